#pragma once

#include <QDialog>

#include "tnewmachdlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace trelvax {

class DataView;
class QuoteEditor;
class TBoundForm;
class TDataGrid;
class TRecordNavigator;
class TTrelvaxDM;
class Ui;

// "Quote": the quote editor's window over the pending Quotes row and its equipment lines. The
// entry that opens it has already prepared the editor (by contact, by equipment, or from the
// matching lists); the window shows what that fixed and lets the user choose the rest, produce
// the document (which records the quote) and save it.
class TAddQuoteDLG : public QDialog {
    Q_OBJECT
public:
    TAddQuoteDLG(QuoteEditor& editor, TTrelvaxDM& dm, const EquipmentHighlight& highlight,
                 QWidget* parent = nullptr);

    TBoundForm* quoteForm() const { return m_quoteForm; }      // document, sales person, dates
    TBoundForm* contactForm() const { return m_contactForm; }  // the contact look-up
    TBoundForm* notesForm() const { return m_notesForm; }
    TDataGrid* linesGrid() const { return m_lines; }
    QLineEdit* companyEdit() const { return m_company; }
    QLineEdit* contactEdit() const { return m_contact; }
    QCheckBox* faxBox() const { return m_fax; }
    QComboBox* currencyBox() const { return m_currency; }
    QPushButton* equipmentButton() const { return m_machButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QToolButton* documentButton() const;
    QPushButton* pdfButton() const { return m_pdfButton; }
    QPushButton* okButton() const { return m_okButton; }
    TRecordNavigator* navigator() const { return m_nav; }

    // The commands of the buttons.
    void chooseEquipment();
    bool removeLine();
    bool produceDocument();
    bool saveAsPdf();
    void accept() override;
    void reject() override;

Q_SIGNALS:
    // The sales person chosen became the program's current user.
    void salesPersonChanged();

private:
    QWidget* buildQuoteBox();
    QWidget* buildContactBox();
    QWidget* buildEquipmentBox();
    void fillCurrencies();
    void currencyChosen(int index);
    void refreshContact();
    void refreshState();
    void navigatorInserted();
    void navigatorCancelled();
    QString documentPath() const;
    DataView& row() const;

    QuoteEditor& m_editor;
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    EquipmentHighlight m_highlight;
    TBoundForm* m_quoteForm = nullptr;
    TBoundForm* m_contactForm = nullptr;
    TBoundForm* m_notesForm = nullptr;
    TDataGrid* m_lines = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_contact = nullptr;
    QCheckBox* m_fax = nullptr;
    QComboBox* m_currency = nullptr;
    QPushButton* m_machButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_pdfButton = nullptr;
    QPushButton* m_okButton = nullptr;
    TRecordNavigator* m_nav = nullptr;
    int m_currencyIndex = 0;
};

}  // namespace trelvax
