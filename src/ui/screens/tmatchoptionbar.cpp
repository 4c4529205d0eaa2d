/*
 * Lays the match options out as radio buttons, `columns` to a row, and checks the one that equals
 * the current option of the panel's query. Turning a button on applies its option at once through
 * applyMatchOption. Buttons are kept by option number for button().
 */
#include "tmatchoptionbar.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "trelvaxdm.h"

namespace trelvax {

TMatchOptionBar::TMatchOptionBar(TTrelvaxDM& dm, const QList<MatchOption>& options, int columns,
                                 QWidget* parent)
    : QWidget(parent) {
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(2, 0, 2, 0);
    lay->setVerticalSpacing(2);
    auto* group = new QButtonGroup(this);
    // A list whose first option is number 1 is taken as the equipment set, whose current option is
    // read from MatchWantedSQL.
    const bool equipment = options.value(0).number == 1;
    const int current = currentMatchOption(equipment ? dm.MatchWantedSQL() : dm.MatchMachSQL());
    for (const MatchOption& o : options) {
        auto* b = new QRadioButton(o.caption, this);
        b->setObjectName(QStringLiteral("MatchOption%1").arg(o.number));
        b->setChecked(o.number == current);
        group->addButton(b, o.number);
        // Row is index / columns and column is index % columns. With 2 columns, the fifth button
        // (index 4) goes to row 2, column 0.
        lay->addWidget(b, int(m_buttons.size()) / columns, int(m_buttons.size()) % columns);
        m_buttons.insert(o.number, b);
    }
    lay->setColumnStretch(columns, 1);
    connect(group, &QButtonGroup::idToggled, this, [&dm](int id, bool on) {
        // idToggled fires for the button going off as well; only the one going on is applied.
        if (on) applyMatchOption(dm, id);
    });
}

}  // namespace trelvax
