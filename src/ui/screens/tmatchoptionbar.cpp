#include "tmatchoptionbar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

#include "trelvaxdm.h"

namespace trelvax {

TMatchOptionBar::TMatchOptionBar(TTrelvaxDM& dm, const QList<MatchOption>& options, QWidget* parent)
    : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 0, 2, 0);
    auto* group = new QButtonGroup(this);
    const bool equipment = options.value(0).number == 1;
    const int current = currentMatchOption(equipment ? dm.MatchWantedSQL() : dm.MatchMachSQL());
    for (const MatchOption& o : options) {
        auto* b = new QRadioButton(o.caption, this);
        b->setObjectName(QStringLiteral("MatchOption%1").arg(o.number));
        b->setChecked(o.number == current);
        group->addButton(b, o.number);
        lay->addWidget(b);
        m_buttons.insert(o.number, b);
    }
    lay->addStretch(1);
    connect(group, &QButtonGroup::idToggled, this, [&dm](int id, bool on) {
        if (on) applyMatchOption(dm, id);
    });
}

}  // namespace trelvax
