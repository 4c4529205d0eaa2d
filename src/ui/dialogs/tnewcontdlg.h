#pragma once

#include <QDialog>

namespace trelvax {

class DataView;
class TBoundForm;
class TTrelvaxDM;

// The contact record dialog every contact look-up opens: "New Contact" on a row just inserted,
// "Edit Contact" on the current one. OK saves the contact, Cancel drops what was typed (and the
// new row).
class TNewContDlg : public QDialog {
    Q_OBJECT
public:
    TNewContDlg(TTrelvaxDM& dm, DataView& contacts, const QString& caption, QWidget* parent = nullptr);

    TBoundForm* form() const { return m_form; }
    void accept() override;
    void reject() override;

    // Inserts a contact (without the offer to copy the previous one) or edits the current one in
    // the dialog; true when it was saved.
    static bool run(TTrelvaxDM& dm, DataView& contacts, bool isNew, QWidget* parent);

private:
    DataView& m_view;
    TBoundForm* m_form;
};

}  // namespace trelvax
