#pragma once

#include <QDialog>
#include <optional>

#include "prospecting.h"

class QComboBox;
class QLineEdit;

namespace trelvax {

class TDateEdit;
class TTrelvaxDM;
class Ui;

// The prospect dialogs: a code (SIC or machinery used), a category and subcategory (quoted or
// purchased), or a date and a text (wanted). OK keeps the dialog open, with the message, while an
// input is missing.
class TProspectDlg : public QDialog {
    Q_OBJECT
public:
    TProspectDlg(ProspectKind kind, TTrelvaxDM& dm, Ui& ui, QWidget* parent = nullptr);

    ProspectRequest request() const;
    QComboBox* codeBox() const { return m_code; }
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* subcategoryBox() const { return m_subcategory; }
    TDateEdit* dateEdit() const { return m_date; }
    QLineEdit* textEdit() const { return m_text; }

    // Shows the dialog; the request, or nullopt when cancelled.
    static std::optional<ProspectRequest> ask(ProspectKind kind, TTrelvaxDM& dm, Ui& ui, QWidget* parent);

public Q_SLOTS:
    void accept() override;

private:
    // The subcategory drop-down: only the category's subcategories, and a message instead of an
    // empty list.
    bool offerSubcategories();

    ProspectKind m_kind;
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    QComboBox* m_code = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_subcategory = nullptr;
    TDateEdit* m_date = nullptr;
    QLineEdit* m_text = nullptr;
};

}  // namespace trelvax
