/*
 * Builds the quote dialog over a QuoteEditor: bound forms for the quote row, its contact and its
 * notes, a grid of equipment lines, a record navigator and Ok/Cancel. The quote row and the lines
 * belong to the editor. The dialog edits them and asks the editor to produce the document, change
 * the currency, save, keep or cancel. Every change to the row's fields, state or current record,
 * and every reset of the lines, leads to refreshContact and refreshState, which decide what may
 * still be edited. Once a document has been produced, the lines, the fax choice and the currency
 * are frozen, and Cancel keeps the quote instead of discarding it.
 */
#include "taddquotedlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "dataview.h"
#include "documentfiles.h"
#include "documentpdf.h"
#include "quoteeditor.h"
#include "recordtitle.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// These are the two captions of the document button; refreshState switches to the second once a
// document exists.
const QString kProduce = u"&Produce Document"_qs;
const QString kOpen = u"Open Doc&ument"_qs;
}  // namespace

// All boxes are built before any signal is connected. The first refreshContact and refreshState
// calls then set the read-only contact fields and the enabled states from the editor's current
// row.
TAddQuoteDLG::TAddQuoteDLG(QuoteEditor& editor, TTrelvaxDM& dm, const EquipmentHighlight& highlight,
                           QWidget* parent)
    : QDialog(parent), m_editor(editor), m_dm(dm), m_ui(dm.ui()), m_highlight(highlight) {
    setObjectName(u"AddQuoteDLG"_qs);
    setWindowTitle(u"Quote"_qs);
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(buildQuoteBox());
    lay->addWidget(buildContactBox());
    lay->addWidget(buildEquipmentBox(), 3);

    auto* notesBox = new QGroupBox(u"&Notes"_qs, this);
    auto* nl = new QVBoxLayout(notesBox);
    nl->setContentsMargins(2, 2, 2, 2);
    // The notes memo is bound to the same quote row as the other forms. Its own caption is hidden
    // because the group box title already names it.
    m_notesForm = new TBoundForm(
        row(), {FieldSpec::memo(u"Note"_qs, {}, u"Quote Notes"_qs, MemoStamp::AtEnd).named(u"NotesMemo"_qs)},
        FormContext{&m_ui, &dm}, 1, notesBox);
    m_notesForm->label(u"Note"_qs)->hide();
    m_notesForm->editor(u"Note"_qs)->setToolTip(u"Double-click to add a dated line in the notes editor"_qs);
    nl->addWidget(m_notesForm);
    lay->addWidget(notesBox, 2);

    auto* bottom = new QHBoxLayout;
    m_nav = new TRecordNavigator(m_ui, this);
    m_nav->setObjectName(u"DBNav"_qs);
    m_nav->setView(&row());
    bottom->addWidget(m_nav, 1);
    m_okButton = new QPushButton(u"&Ok"_qs, this);
    m_okButton->setObjectName(u"OKBtn"_qs);
    m_okButton->setToolTip(u"Save Quote"_qs);
    m_okButton->setDefault(true);
    auto* cancel = new QPushButton(u"&Cancel"_qs, this);
    cancel->setObjectName(u"CancelBtn"_qs);
    cancel->setToolTip(u"Cancel Quote"_qs);
    bottom->addWidget(m_okButton);
    bottom->addWidget(cancel);
    lay->addLayout(bottom);
    connect(m_okButton, &QPushButton::clicked, this, &TAddQuoteDLG::accept);
    connect(cancel, &QPushButton::clicked, this, &TAddQuoteDLG::reject);
    // After the navigator's own work.
    connect(m_nav->button(u"Insert"_qs), &QToolButton::clicked, this, &TAddQuoteDLG::navigatorInserted);
    connect(m_nav->button(u"Cancel"_qs), &QToolButton::clicked, this, &TAddQuoteDLG::navigatorCancelled);

    DataView& q = row();
    // A change to CustID also refreshes the company and name. Every field change refreshes the
    // enabled states, because DocFileName is among the fields that decide them.
    connect(&q, &DataView::fieldChanged, this, [this](const QString& field) {
        if (field.compare(u"CustID"_qs, Qt::CaseInsensitive) == 0) refreshContact();
        refreshState();
    });
    connect(&q, &DataView::stateChanged, this, [this] {
        refreshContact();
        refreshState();
    });
    connect(&q, &DataView::currentChanged, this, &TAddQuoteDLG::refreshContact);
    connect(&dm, &TTrelvaxDM::quoteContactCleared, this, &TAddQuoteDLG::refreshContact);
    // Adding or removing lines resets the lines view, which can change whether Remove is enabled.
    connect(&editor.lines(), &DataView::reset, this, &TAddQuoteDLG::refreshState);
    refreshContact();
    refreshState();
    resize(960, 680);
    // Where the user starts: the contact when it is to be chosen, else the equipment or the date.
    if (!editor.contactFixed())
        m_contactForm->editor(u"CustID"_qs)->setFocus();
    else if (m_machButton->isEnabled())
        m_machButton->setFocus();
    else
        m_quoteForm->editor(u"QuoteDate"_qs)->setFocus();
}

// Every form, the navigator and every check read the quote through the editor's row, so the dialog
// holds no copy of it.
DataView& TAddQuoteDLG::row() const {
    return m_editor.quoteRow();
}

QWidget* TAddQuoteDLG::buildQuoteBox() {
    auto* box = new QWidget(this);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    // The sales person is chosen from StaffTB. salesPersonChanged is emitted only when the editor
    // accepts the change.
    FieldSpec salesPerson =
        FieldSpec::dropDown(u"SalesPerson"_qs, u"&Sales Person:"_qs, &m_dm.StaffTB(), u"SalesPerson"_qs)
            .named(u"SalesPersonLUC"_qs)
            .changed([this](DataView& v) {
                // The quote's sales person is the one at the keyboard from now on.
                if (m_editor.setSalesPerson(v.asString(u"SalesPerson"_qs))) Q_EMIT salesPersonChanged();
            });
    // Not editable, so only names from the staff list can be chosen.
    salesPerson.editableList = false;
    // The form has three columns. The document field spans them all and carries the Produce/Open
    // button.
    const FormSpec fields = {
        FieldSpec::display(u"DocFileName"_qs, u"Document:"_qs)
            .named(u"DocNameFld"_qs)
            .spanning(3)
            .button(kProduce, [this](DataView&) { produceDocument(); }),
        salesPerson,
        FieldSpec::date(u"QuoteDate"_qs, u"&Date:"_qs)
            .named(u"QuoteDateEdit"_qs)
            .doubleClick([this](DataView&) { m_editor.setQuoteDateToday(); }),
        FieldSpec::date(u"CallBack"_qs, u"Call&back:"_qs)
            .named(u"CallBackDateEdit"_qs)
            .doubleClick([this](DataView&) { m_editor.setCallbackFromQuoteDate(); }),
    };
    m_quoteForm = new TBoundForm(row(), fields, FormContext{&m_ui, &m_dm}, 3, box);
    m_quoteForm->editor(u"QuoteDate"_qs)->setToolTip(u"Double-click for today"_qs);
    m_quoteForm->editor(u"CallBack"_qs)
        ->setToolTip(u"Double-click for the quote date plus the call-back days"_qs);
    documentButton()->setToolTip(u"Write the quote document from the template, or open the one written"_qs);
    QGridLayout* g = m_quoteForm->grid();
    // This is the first row after the form's own rows, where the fax and currency controls go. The
    // PDF button goes in column 6 of row 0.
    const int r = g->rowCount();
    m_pdfButton = new QPushButton(u"Sa&ve as PDF"_qs, box);
    m_pdfButton->setObjectName(u"PdfBtn"_qs);
    m_pdfButton->setToolTip(u"Save the quote document as a PDF file, to send by e-mail"_qs);
    // The button is hidden, not just disabled, when DocumentPdf::available() is false.
    m_pdfButton->setVisible(DocumentPdf::available());
    g->addWidget(m_pdfButton, 0, 6);
    connect(m_pdfButton, &QPushButton::clicked, this, &TAddQuoteDLG::saveAsPdf);
    auto* faxLabel = new QLabel(u"To be &faxed:"_qs, box);
    m_fax = new QCheckBox(box);
    m_fax->setObjectName(u"FaxCB"_qs);
    m_fax->setToolTip(u"Use the fax template"_qs);
    faxLabel->setBuddy(m_fax);
    g->addWidget(faxLabel, r, 0);
    g->addWidget(m_fax, r, 1);
    auto* currencyLabel = new QLabel(u"&Currency:"_qs, box);
    m_currency = new QComboBox(box);
    m_currency->setObjectName(u"wwDBLookupCombo1"_qs);
    m_currency->setToolTip(u"Leave blank for default currency"_qs);
    currencyLabel->setBuddy(m_currency);
    g->addWidget(currencyLabel, r, 2);
    g->addWidget(m_currency, r, 3);
    // The currency list is filled once, when the dialog is built.
    fillCurrencies();
    // activated fires only on a user's choice, not on setCurrentIndex, so the reset done in
    // currencyChosen does not trigger this slot again.
    connect(m_currency, &QComboBox::activated, this, &TAddQuoteDLG::currencyChosen);
    bl->addWidget(m_quoteForm);
    return box;
}

QWidget* TAddQuoteDLG::buildContactBox() {
    auto* box = new QGroupBox(u"&Contact:"_qs, this);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(2, 2, 2, 2);
    LookupSpec lookup;
    lookup.caption = u"Lookup Contacts"_qs;
    lookup.source = &m_editor.contacts();
    lookup.match = u"CustID"_qs;
    lookup.columns = {{u"CustID"_qs, u"Contact ID"_qs},
                      {u"CompanyName"_qs, u"Company Name"_qs},
                      {u"Lname"_qs, u"Last Name"_qs},
                      {u"Fname"_qs, u"First Name"_qs},
                      {u"Phone"_qs, u"Phone"_qs}};
    lookup.contactButtons = true;
    lookup.copies = {{u"CompID"_qs, u"CompID"_qs}};
    // The contact ID is read-only when the editor fixes the contact. The lookup matches on CustID
    // and also carries CompID across through its copies list.
    m_contactForm = new TBoundForm(row(),
                                   {FieldSpec::lookupOf(u"CustID"_qs, u"Contact ID:"_qs, lookup)
                                        .named(u"CustIDLUFld"_qs)
                                        .readOnlyField(m_editor.contactFixed())},
                                   FormContext{&m_ui, &m_dm}, 1, box);
    QGridLayout* g = m_contactForm->grid();
    m_company = new QLineEdit(box);
    m_company->setObjectName(u"CompanyEdit"_qs);
    m_contact = new QLineEdit(box);
    m_contact->setObjectName(u"ContactEdit"_qs);
    int r = g->rowCount();
    // Company and name are read-only and take focus only by click, so Tab skips them.
    for (auto [caption, edit] : {std::pair{u"Company:"_qs, m_company}, {u"Name:"_qs, m_contact}}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        g->addWidget(new QLabel(caption, box), r, 0);
        g->addWidget(edit, r++, 1);
    }
    bl->addWidget(m_contactForm);
    return box;
}

QWidget* TAddQuoteDLG::buildEquipmentBox() {
    auto* box = new QGroupBox(u"&Equipment:"_qs, this);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QHBoxLayout;
    m_machButton = new QPushButton(u"Se&lect Equipment..."_qs, box);
    m_machButton->setObjectName(u"MachLUBtn"_qs);
    m_machButton->setToolTip(u"Choose the equipment to quote"_qs);
    m_machButton->setAutoDefault(false);
    m_removeButton = new QPushButton(u"&Remove"_qs, box);
    m_removeButton->setObjectName(u"RemoveLineBtn"_qs);
    m_removeButton->setToolTip(u"Take the selected line out of the quote"_qs);
    m_removeButton->setAutoDefault(false);
    buttons->addWidget(m_machButton);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(new QLabel(u"Type the price quoted in the \"Quote\" column."_qs, box), 1);
    bl->addLayout(buttons);
    m_lines = new TDataGrid(u"MQGrid"_qs, box);
    m_lines->setView(&m_editor.lines(), {u"StockNo"_qs, u"MachDescrip"_qs, u"PurchasePrice"_qs,
                                         u"AskingPrice"_qs, u"QuoteAmount"_qs});
    m_lines->setColumnTitles(
        {u"Stock Number"_qs, u"Description"_qs, u"Purchase"_qs, u"Asking"_qs, u"Quote"_qs});
    m_lines->setFormContext(FormContext{&m_ui, &m_dm});
    m_lines->setColumnSpecs({FieldSpec::display(u"StockNo"_qs), FieldSpec::display(u"MachDescrip"_qs),
                             FieldSpec::display(u"PurchasePrice"_qs), FieldSpec::display(u"AskingPrice"_qs),
                             FieldSpec::money(u"QuoteAmount"_qs)});
    m_lines->horizontalHeader()->setSectionResizeMode(m_lines->dataModel()->columnOf(u"MachDescrip"_qs),
                                                      QHeaderView::Stretch);
    bl->addWidget(m_lines, 1);
    auto* del = new QShortcut(QKeySequence(QKeySequence::Delete), m_lines);
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &TAddQuoteDLG::removeLine);
    connect(m_machButton, &QPushButton::clicked, this, &TAddQuoteDLG::chooseEquipment);
    connect(m_removeButton, &QPushButton::clicked, this, &TAddQuoteDLG::removeLine);
    return box;
}

// qobject_cast gives null when the binding's button is not a QToolButton; refreshState checks for
// that.
QToolButton* TAddQuoteDLG::documentButton() const {
    return qobject_cast<QToolButton*>(m_quoteForm->binding(u"DocFileName"_qs)->button());
}

// Column 0 holds the code shown in the combo and column 1 the exchange rate with four decimals, so
// a rate of 1.2 shows as 1.2000 and a null rate shows blank. The first row is blank and selected,
// which stands for the default currency.
void TAddQuoteDLG::fillCurrencies() {
    auto* model = new QStandardItemModel(0, 2, m_currency);
    model->setHorizontalHeaderLabels({u"Currency"_qs, u"Exchange Rate"_qs});
    model->appendRow({new QStandardItem(QString()), new QStandardItem(QString())});
    DataView& table = m_dm.CurrencyTB();
    // The currency table is opened here if it is not already open.
    if (!table.isOpen()) table.open();
    for (int r = 0; r < table.recordCount(); ++r) {
        const QVariant rate = table.valueAt(r, u"Exchange"_qs);
        model->appendRow(
            {new QStandardItem(table.valueAt(r, u"Currency"_qs).toString()),
             new QStandardItem(rate.isNull() ? QString() : QString::number(rate.toDouble(), 'f', 4))});
    }
    // A table view replaces the plain drop-down so that both columns are visible when the list
    // opens.
    auto* list = new QTableView(m_currency);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setMinimumWidth(220);
    m_currency->setModel(model);
    m_currency->setView(list);
    m_currency->setModelColumn(0);
    m_currency->setMinimumContentsLength(6);
    m_currency->setCurrentIndex(0);
}

// The editor may refuse a currency. The combo then goes back to the last index the editor
// accepted.
void TAddQuoteDLG::currencyChosen(int index) {
    const QString code = m_currency->itemText(index);
    if (m_editor.setCurrency(code))
        m_currencyIndex = index;
    else
        m_currency->setCurrentIndex(m_currencyIndex);  // the editor said why
}

void TAddQuoteDLG::refreshContact() {
    m_company->setText(m_editor.companyName());
    m_contact->setText(m_editor.contactName());
}

// Returns the path of the produced document in the Docs folder, or an empty string. The row's
// DocFileName comes first and the editor's documentName is the fallback. A name that is not a
// plain file name, or a file that does not exist, gives an empty result.
QString TAddQuoteDLG::documentPath() const {
    QString name = row().isOpen() && !row().isEmpty() ? row().asString(u"DocFileName"_qs) : QString();
    if (name.isEmpty()) name = m_editor.documentName();
    if (name.isEmpty() || !DocumentFiles::isPlainFileName(name)) return {};
    const QString path =
        QDir(DocumentFiles::folderPath(m_dm.home().dataDir(), DocumentFiles::Folder::Docs)).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

// produced is true when either the editor or the quote row has a document name.
void TAddQuoteDLG::refreshState() {
    DataView& q = row();
    const bool produced = !m_editor.documentName().isEmpty() ||
                          (q.isOpen() && !q.isEmpty() && !q.asString(u"DocFileName"_qs).isEmpty());
    // The lines are what the document quotes: once it is written they stay as they are.
    const bool choosing = m_editor.canChooseEquipment() && q.isEditing() && !produced;
    m_machButton->setEnabled(choosing);
    m_removeButton->setEnabled(choosing && !m_editor.lines().isEmpty());
    // Once there is a document, the grid cannot be edited at all. Otherwise editing starts on a
    // double-click, the platform's edit key or any typed key.
    m_lines->setEditTriggers(produced ? QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers)
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
    m_fax->setEnabled(!produced);
    m_currency->setEnabled(!produced);
    if (QToolButton* b = documentButton()) b->setText(produced ? kOpen : kProduce);
    // PDF needs the document file itself to exist, not just a name for it.
    m_pdfButton->setEnabled(!documentPath().isEmpty());
}

// Returns at once when the button is disabled. Pending grid edits are committed before the editor
// clears the selection and TNewMachDlg opens.
void TAddQuoteDLG::chooseEquipment() {
    if (!m_machButton->isEnabled()) return;
    m_lines->finishEditing(true);
    // A new choice starts from nothing.
    m_editor.startEquipmentSelection();
    TNewMachDlg dlg(m_editor, m_dm, m_highlight, this);
    dlg.exec();
    refreshState();
    m_lines->setFocus();
}

// Returns whether a line was deleted. It returns false when Remove is disabled, the list is empty
// or the user does not confirm. The grid edit is discarded first, and a line still being edited is
// cancelled before the delete.
bool TAddQuoteDLG::removeLine() {
    DataView& lines = m_editor.lines();
    if (!m_removeButton->isEnabled() || lines.isEmpty()) return false;
    m_lines->finishEditing(false);
    if (m_ui.appMessage(deleteQuestion(lines), MsgKind::OkCancel) != MsgButton::Ok) return false;
    if (lines.isEditing()) lines.cancel();
    const bool removed = lines.deleteRecord();
    refreshState();
    return removed;
}

// Grid edits are committed first. Without a document name, in allLines mode with no quote lines,
// it refuses with a message. The fax box is passed to the editor just before producing, so its
// state at that moment is what counts.
bool TAddQuoteDLG::produceDocument() {
    m_lines->finishEditing(true);
    DataView& q = row();
    if (!q.isOpen() || q.isEmpty()) return false;
    if (q.asString(u"DocFileName"_qs).isEmpty() && m_editor.allLines() && m_editor.quoteLines().isEmpty()) {
        m_ui.appMessage(u"Choose the equipment to quote first, with \"Select Equipment...\"."_qs,
                        MsgKind::Information);
        return false;
    }
    m_editor.setFax(m_fax->isChecked());
    const bool ok = m_editor.produceDocument();
    refreshState();
    return ok;
}

bool TAddQuoteDLG::saveAsPdf() {
    const QString path = documentPath();
    if (path.isEmpty()) {
        m_ui.appMessage(u"Produce the quote document first."_qs, MsgKind::Information);
        return false;
    }
    // Conversion uses an "office" folder under the private directory. An empty result returns
    // false without any further message here.
    const QString pdf = DocumentPdf::convert(path, QDir(m_dm.privateDir()).filePath(u"office"_qs), m_ui);
    if (pdf.isEmpty()) return false;
    m_ui.appMessage(u"The quote was saved as "_qs + QDir::toNativeSeparators(pdf), MsgKind::Information);
    m_ui.openDocument(pdf);
    return true;
}

// Grid edits are committed first so that they are part of the save.
void TAddQuoteDLG::accept() {
    m_lines->finishEditing(true);
    DataView& q = row();
    // The quote is recorded with its document; without one the store would refuse it anyway.
    if (q.isEditing() && q.asString(u"DocFileName"_qs).isEmpty() && m_editor.documentName().isEmpty()) {
        m_ui.appMessage(
            u"This quote has no document yet. Press \"Produce Document\" to write it; the quote is "
            "saved with its document."_qs,
            MsgKind::Information);
        return;
    }
    if (!m_editor.save()) return;  // the reason was shown; the quote stays open
    QDialog::accept();
}

// Grid edits are discarded, not committed.
void TAddQuoteDLG::reject() {
    m_lines->finishEditing(false);
    if (!m_editor.documentName().isEmpty()) {
        // The document names every line: the rows it recorded stay whole.
        m_ui.appMessage(u"The quote document has been produced, so the quote is kept."_qs,
                        MsgKind::Information);
        // If keepProduced fails, the dialog stays open.
        if (!m_editor.keepProduced()) return;
    } else {
        DataView& lines = m_editor.lines();
        if (lines.isEditing()) lines.cancel();
        // Without a document, pending line edits are cancelled before the editor discards the
        // quote.
        m_editor.cancel();
    }
    QDialog::reject();
}

void TAddQuoteDLG::navigatorInserted() {
    // A new quote by contact starts without equipment.
    if (row().isInserting() && m_editor.allLines()) m_editor.startEquipmentSelection();
    refreshContact();
    refreshState();
}

void TAddQuoteDLG::navigatorCancelled() {
    // Outside allLines mode, only the display is refreshed.
    if (!m_editor.allLines()) {
        refreshContact();
        refreshState();
        return;
    }
    // By contact the line shows the quote selected in the main window's "Equipment Quoted".
    DataView* quoted = m_dm.detailView();
    DataView& lines = m_editor.lines();
    // This needs an open, non-empty detail view. The line view's current row is reused, or a row
    // is appended when the view is empty. Nothing is copied if the append fails. The six fields
    // are copied by name and then posted.
    if (quoted && quoted->isOpen() && !quoted->isEmpty() && (!lines.isEmpty() || lines.append())) {
        for (const char* f :
             {"MachID", "StockNo", "MachDescrip", "PurchasePrice", "AskingPrice", "QuoteAmount"})
            lines.setValue(QString::fromLatin1(f), quoted->value(QString::fromLatin1(f)));
        lines.post();
    }
    refreshContact();
    refreshState();
}

}  // namespace trelvax
