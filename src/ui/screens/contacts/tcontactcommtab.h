#pragma once

#include "tcontactgridtab.h"

class QPushButton;

namespace trelvax {

class TContactCommands;
class TTrelvaxDM;
struct FormContext;

// "Communications": the contact's correspondence, newest first, with its letters. Choosing a
// sales person in the grid makes that person the current user.
class TContactCommTab : public TContactGridTab {
    Q_OBJECT
public:
    TContactCommTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                    QWidget* parent = nullptr);

    TDataGrid* grid() const { return m_grid; }
    QPushButton* letterButton() const { return m_letter; }

Q_SIGNALS:
    // The sales person chosen in the grid became the current user.
    void currentUserChanged();

private:
    TDataGrid* m_grid;
    QPushButton* m_letter;
};

}  // namespace trelvax
