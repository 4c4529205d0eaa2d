/*
 * Collects the input for one kind of prospect search and returns it as a ProspectRequest. The
 * constructor builds only the fields that the kind needs: a code look-up, a category with a
 * subcategory, or a date with text. request tests each pointer before reading it. Subcategories
 * are loaded when their drop-down opens, for the category chosen at that moment, and are cleared
 * whenever the category changes. accept validates through prospectInputMessage, and ask wraps the
 * modal run, returning nullopt on cancel.
 */
#include "tprospectdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "tdateedit.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// A drop-down that asks before it opens.
class GuardedCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Returning false keeps the list closed; when no function is set, the popup always opens.
    std::function<bool()> beforePopup;
    void showPopup() override {
        if (!beforePopup || beforePopup()) QComboBox::showPopup();
    }
};

// A look-up of codes with their descriptions, dropped down as a two-column table.
QComboBox* codeLookup(DataView& list, const QString& codeField, const QString& descriptionField,
                      QWidget* parent) {
    auto* box = new QComboBox(parent);
    // Two columns, Code and Description. The combo displays and returns column 0, while the popup
    // table shows both.
    auto* model = new QStandardItemModel(0, 2, box);
    model->setHorizontalHeaderLabels({u"Code"_qs, u"Description"_qs});
    // The look-up view is opened on demand before its rows are read.
    if (!list.isOpen()) list.open();
    // The blank first row is the initial current item, so the look-up starts with no code.
    model->appendRow({new QStandardItem(), new QStandardItem()});
    for (int r = 0; r < list.recordCount(); ++r)
        model->appendRow({new QStandardItem(list.valueAt(r, codeField).toString()),
                          new QStandardItem(list.valueAt(r, descriptionField).toString())});
    auto* view = new QTableView(box);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    // A minimum width for the popup table holding both columns.
    view->setMinimumWidth(360);
    box->setModel(model);
    box->setView(view);
    box->setModelColumn(0);
    box->setMinimumContentsLength(12);
    return box;
}
}  // namespace

TProspectDlg::TProspectDlg(ProspectKind kind, TTrelvaxDM& dm, Ui& ui, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_dm(dm), m_ui(ui) {
    setObjectName(u"ProspectDlg"_qs);
    setWindowTitle(prospectCaption(kind));
    auto* form = new QFormLayout;
    switch (kind) {
        case ProspectKind::SicCode:
            m_code = codeLookup(dm.SICTB(), u"SICCode"_qs, u"SICDescription"_qs, this);
            form->addRow(u"SIC Code:"_qs, m_code);
            break;
        case ProspectKind::MachineryUsedCode:
            m_code = codeLookup(dm.MusedTB(), u"MUCode"_qs, u"MUDescription"_qs, this);
            form->addRow(u"Machinery Used Code:"_qs, m_code);
            break;
        case ProspectKind::TypesQuoted:
        case ProspectKind::TypesPurchased: {
            m_category = new QComboBox(this);
            DataView& cats = dm.CatsTB();
            if (!cats.isOpen()) cats.open();
            // An empty first entry makes "no category" the starting choice.
            m_category->addItem(QString());
            for (int r = 0; r < cats.recordCount(); ++r)
                m_category->addItem(cats.valueAt(r, u"Category"_qs).toString());
            auto* sub = new GuardedCombo(this);
            // offerSubcategories reloads the list each time before it opens; a false return keeps
            // it shut.
            sub->beforePopup = [this] { return offerSubcategories(); };
            m_subcategory = sub;
            m_subcategory->setMinimumContentsLength(20);
            form->addRow(u"Category:"_qs, m_category);
            form->addRow(u"Subcategory:"_qs, m_subcategory);
            // A category change empties the subcategory list, so a list from the previous category
            // is never offered.
            connect(m_category, &QComboBox::currentTextChanged, m_subcategory, &QComboBox::clear);
            break;
        }
        case ProspectKind::Wanted:
            m_date = new TDateEdit(this);
            m_text = new QLineEdit(this);
            m_text->setMaxLength(200);
            form->addRow(u"Later than:"_qs, m_date);
            form->addRow(u"Containing:"_qs, m_text);
            break;
    }
    // Each label becomes the buddy of its field, so the label's mnemonic moves focus to that
    // field.
    for (int i = 0; i < form->rowCount(); ++i)
        if (auto* label = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget()))
            label->setBuddy(form->itemAt(i, QFormLayout::FieldRole)->widget());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TProspectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TProspectDlg::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addStretch(1);
    lay->addWidget(buttons);
    // The width is fixed at 440, and the height is just what the built rows need.
    resize(440, sizeHint().height());
}

bool TProspectDlg::offerSubcategories() {
    const SubcategoryOffer offer = subcategoriesFor(m_dm, m_category->currentText());
    // A non-empty message means no list can be offered; the message is shown and the popup stays
    // closed.
    if (!offer.message.isEmpty()) {
        m_ui.appMessage(offer.message, MsgKind::Information);
        return false;
    }
    const QString keep = m_subcategory->currentText();
    m_subcategory->clear();
    m_subcategory->addItems(offer.subcategories);
    // The current text survives the refill when it is in the new list. Otherwise indexOf gives -1,
    // and max turns that into the first entry.
    m_subcategory->setCurrentIndex(std::max<int>(0, int(offer.subcategories.indexOf(keep))));
    return true;
}

ProspectRequest TProspectDlg::request() const {
    ProspectRequest r;
    r.kind = m_kind;
    if (m_code) r.code = m_code->currentText();
    if (m_category) r.category = m_category->currentText();
    if (m_subcategory) r.subcategory = m_subcategory->currentText();
    if (m_date) r.since = m_date->date();
    if (m_text) r.text = m_text->text();
    return r;
}

void TProspectDlg::accept() {
    const QString missing = prospectInputMessage(request());
    // An empty message means the input is complete; otherwise the dialog stays open behind the
    // message.
    if (!missing.isEmpty()) {
        m_ui.appMessage(missing, MsgKind::Information);
        return;
    }
    QDialog::accept();
}

std::optional<ProspectRequest> TProspectDlg::ask(ProspectKind kind, TTrelvaxDM& dm, Ui& ui, QWidget* parent) {
    TProspectDlg dlg(kind, dm, ui, parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // The request is read before dlg is destroyed on return.
    return dlg.request();
}

}  // namespace trelvax
