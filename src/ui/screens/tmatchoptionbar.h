#pragma once

#include <QHash>
#include <QWidget>

#include "wantedmatching.h"

class QRadioButton;

namespace trelvax {

class TTrelvaxDM;

// The option buttons above a matching panel: choosing one re-writes and re-runs the panel's
// statement at once. The option last chosen stays chosen while the program runs.
class TMatchOptionBar : public QWidget {
    Q_OBJECT
public:
    // `columns` buttons to a row.
    TMatchOptionBar(TTrelvaxDM& dm, const QList<MatchOption>& options, int columns,
                    QWidget* parent = nullptr);
    QRadioButton* button(int option) const { return m_buttons.value(option); }

private:
    QHash<int, QRadioButton*> m_buttons;
};

}  // namespace trelvax
