/*
 * Builds the Companies window and the Select Contacts picker that puts contacts into the current
 * company. The constructor opens the shared company and contact views it needs and makes three
 * detail views of its own that follow the current company. It saves the all-contacts order and
 * switches it to company-name order; done() restores it. It then lays out the menu, the navigator,
 * a Listing grid and a Detail tab holding a bound form and five sub-grids. The navigator follows
 * whichever grid or form has the focus. Each command leaves edit mode with checkBrowseMode before
 * it reads or writes rows.
 */
#include "tcompsdlg.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogue.h"
#include "contactfields.h"
#include "contactrules.h"
#include "csvimporter.h"
#include "exportcommands.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "tnamedtabs.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

TCompsDlg::TCompsDlg(TTrelvaxDM& dm, Ui& ui, QWidget* parent) : QDialog(parent), m_dm(dm), m_ui(ui) {
    setObjectName(u"CompsDlg"_qs);
    setWindowTitle(u"Companies"_qs);
    setSizeGripEnabled(true);
    DataView& all = dm.CustAllTB();
    // The view must be open before its current order can be read and saved.
    if (!all.isOpen()) all.open();
    // done() puts this order back, so the shared contact list leaves the window in the order it
    // came in.
    m_contactsOrder = all.order();
    all.setOrder(u"CNameSI"_qs);
    // Each view is opened only if it is not open already, and it stays open after the window
    // closes.
    for (DataView* v : {&dm.CompsTB(), &dm.CompContTB(), &dm.CompCommTB()})
        if (!v->isOpen()) v->open();
    // The company's wanteds and equipment are this window's own views; they follow its company.
    auto detailOf = [&](const char* name, const char* table, const char* order, const char* link,
                        const char* filter) {
        // The window owns this view, so the view lasts exactly as long as the window. setMaster
        // keys it on the current company. For example, the For Sale view matches
        // Machine.CompMachID to CompsTB's CompID, and its fixed filter then narrows those rows.
        auto v = std::make_unique<DataView>(dm.database(), QString::fromLatin1(name));
        v->setTable(QString::fromLatin1(table));
        v->setOrder(QString::fromLatin1(order));
        v->setMaster(&dm.CompsTB(), {{QString::fromLatin1(link), u"CompID"_qs}});
        v->setFilter(QString::fromLatin1(filter));
        // A failed post is shown as an application message, and the post is reported as failed
        // rather than retried.
        v->events().onPostError = [&ui](DataView&, const StoreError& e) {
            ui.appMessage(e.message, MsgKind::Error);
            return PostErrorAction::Fail;
        };
        v->open();
        return v;
    };
    // The filter keeps only wanteds whose Fulfilled is 'N', so fulfilled wanteds never appear
    // here.
    m_wanted = detailOf("CompWantedTB", "Wanted", "PrimaryKey", "CompID", "Fulfilled = 'N'");
    m_forSale = detailOf("CompForSaleTB", "Machine", "StockNoSI", "CompMachID",
                         "Status IN ('A', 'B', 'C', 'D', 'J', 'H')");
    // grid() turns off cell editing for read-only views, so the For Sale and Purchased grids can
    // only be browsed.
    m_forSale->setReadOnly(true);
    m_sold = detailOf("CompSoldTB", "MachSold", "StockNoSI", "CompSoldID", "Status = 'S'");
    m_sold->setReadOnly(true);

    auto* lay = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    // Each action gets an object name that can be found later. The dialog is the connection
    // context, so the connection goes away with the dialog.
    auto add = [this](QMenu* menu, const QString& caption, const QString& name, auto fn) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, fn);
    };
    QMenu* file = bar->addMenu(u"&File"_qs);
    add(file->addMenu(u"&Import"_qs), u"&Companies"_qs, u"ImportCompanies"_qs, [this] { importCompanies(); });
    add(file->addMenu(u"&Export"_qs), u"&Companies"_qs, u"ExportCompanies"_qs, [this] { exportCompanies(); });
    file->addSeparator();
    // Close goes through accept() and so through done(), which can refuse to close while a pending
    // edit fails to post.
    add(file, u"&Close"_qs, u"CloseCompanies"_qs, [this] { accept(); });
    QMenu* edit = bar->addMenu(u"&Edit"_qs);
    add(edit, u"&Select Contacts"_qs, u"SelectContacts"_qs, [this] { selectContacts(); });
    lay->setMenuBar(bar);

    auto* tools = new QHBoxLayout;
    m_nav = new TRecordNavigator(ui, this);
    tools->addWidget(m_nav);
    auto* select = new QPushButton(u"Select contacts"_qs, this);
    select->setObjectName(u"SelectContactsBtn"_qs);
    // Without this, Enter typed in the form would press the first auto-default button of the
    // dialog.
    select->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, &TCompsDlg::selectContacts);
    tools->addWidget(select);
    tools->addStretch(1);
    lay->addLayout(tools);

    m_tabs = new TNamedTabs(u"CompsTabs"_qs, this);
    DataView& comps = dm.CompsTB();
    QStringList fields, titles;
    for (const char* f : {"CompanyName", "Address1", "Address2", "Address3", "City", "State", "Zip", "Phone",
                          "Fax", "Email", "CompanyCategory"})
        fields << QString::fromLatin1(f);
    titles << u"Company Name"_qs << u"Address Line 1"_qs << u"Address Line 2"_qs << u"Address Line 3"_qs
           << u"City"_qs << u"State"_qs << u"Zip"_qs << u"Phone"_qs << u"Fax"_qs << u"Email"_qs
           << u"Category"_qs;
    // Fields and titles pair by position: eleven of each, so "CompanyName" is headed "Company
    // Name".
    m_listing = grid(u"CompsGD"_qs, comps, fields, titles);
    m_tabs->addNamedTab(m_listing, u"Listing"_qs, u"Listing"_qs);

    auto* detail = new QWidget(m_tabs);
    auto* dl = new QVBoxLayout(detail);
    FormSpec specs;
    // Most fields become text boxes whose caption is the column title plus a colon; for example, a
    // title "City" gives "City:". State and CompanyCategory become drop-downs filled from their
    // look-up tables.
    for (const LookupColumn& c : companyFields()) {
        if (c.field == u"State")
            specs << FieldSpec::dropDown(c.field, u"State:"_qs, &dm.StatesTB(), u"State"_qs);
        else if (c.field == u"CompanyCategory")
            specs << FieldSpec::dropDown(c.field, u"Category:"_qs, &dm.CCatTB(), u"CustomerCategory"_qs);
        else
            specs << FieldSpec::text(c.field, c.title + u':');
    }
    // The form is bound to CompsTB, so it always edits the row the Listing grid and the navigator
    // are on.
    m_form = new TBoundForm(comps, specs, FormContext{&ui, &dm}, 3, detail);
    dl->addWidget(m_form);
    auto* pages = new TNamedTabs(u"CompPages"_qs, detail);
    pages->addNamedTab(grid(u"CompContGD"_qs, dm.CompContTB(),
                            {u"Fname"_qs, u"Lname"_qs, u"Title"_qs, u"Phone"_qs, u"MobilePhone"_qs,
                             u"Email"_qs, u"City"_qs, u"LastContact"_qs, u"NextContact"_qs},
                            {u"First Name"_qs, u"Last Name"_qs, u"Title"_qs, u"Phone"_qs, u"Cell Phone"_qs,
                             u"Email"_qs, u"City"_qs, u"Last Contact"_qs, u"Next Contact"_qs}),
                       u"Contacts"_qs, u"Contacts"_qs);
    pages->addNamedTab(grid(u"CompCommGD"_qs, dm.CompCommTB(),
                            {u"QuoteDate"_qs, u"CallBack"_qs, u"StockNo"_qs, u"QuoteAmount"_qs,
                             u"SalesPerson"_qs, u"DocFileName"_qs, u"Note"_qs},
                            {u"Date"_qs, u"Call Back"_qs, u"Stock Number"_qs, u"Amount"_qs,
                             u"Sales Person"_qs, u"Document Name"_qs, u"Note"_qs}),
                       u"Quotes"_qs, u"Quotes"_qs);
    pages->addNamedTab(grid(u"CompWantedGD"_qs, *m_wanted,
                            {u"Date"_qs, u"MCode"_qs, u"Category"_qs, u"SubCategory"_qs, u"Description"_qs,
                             u"Manufacturer"_qs, u"Model"_qs, u"SalesPerson"_qs},
                            {u"Date"_qs, u"Code"_qs, u"Category"_qs, u"Subcategory"_qs, u"Description"_qs,
                             u"Manufacturer"_qs, u"Model"_qs, u"Sales Person"_qs}),
                       u"Wanted"_qs, u"Wanted"_qs);
    // The titles list is empty, so grid() skips setColumnTitles and the grid keeps its default
    // headers.
    pages->addNamedTab(grid(u"CompForSaleGD"_qs, *m_forSale,
                            {u"StockNo"_qs, u"MCode"_qs, u"Category"_qs, u"SubCategory"_qs, u"MachDescrip"_qs,
                             u"Manufacturer"_qs, u"Model"_qs, u"SerialNo"_qs, u"Age"_qs, u"Condition"_qs},
                            {}),
                       u"ForSale"_qs, u"For Sale"_qs);
    pages->addNamedTab(
        grid(u"CompPurchasedGD"_qs, *m_sold,
             {u"StockNo"_qs, u"MachDescrip"_qs, u"Manufacturer"_qs, u"Model"_qs, u"SerialNo"_qs,
              u"SoldPrice"_qs, u"SoldTo"_qs, u"SoldDate"_qs, u"SoldBy"_qs},
             {u"Stock Number"_qs, u"Equipment Title"_qs, u"Manufacturer"_qs, u"Model"_qs, u"SerialNo"_qs,
              u"Sold Price"_qs, u"Sold To"_qs, u"Sold Date"_qs, u"Sold By"_qs}),
        u"Purchased"_qs, u"Purchased"_qs);
    dl->addWidget(pages, 1);
    m_tabs->addNamedTab(detail, u"Detail"_qs, u"Detail"_qs);
    lay->addWidget(m_tabs, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button reports rejected. Routing it to accept() gives it the same path and result
    // as File > Close.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    lay->addWidget(buttons);

    m_nav->setView(&comps);
    // The dialog is the context object, so this connection cannot outlive it. The destructor also
    // drops it explicitly.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    resize(1000, 640);
}

TCompsDlg::~TCompsDlg() {
    // Child widgets are destroyed after this point and focus can move while they go. Disconnecting
    // first stops focusMoved from running on a half-destroyed window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The grids let go of the window's own views before those go.
    delete m_tabs;
    // After this, tabs() returns null instead of a deleted pointer.
    m_tabs = nullptr;
    // The owned views are destroyed with the members, before QDialog deletes the navigator as a
    // child widget. Clearing the navigator's view now means it never holds a destroyed view.
    m_nav->setView(nullptr);
}

// Builds a grid bound to the view with the given columns. The titles are applied only when given,
// and editing is turned off when the view is read-only.
TDataGrid* TCompsDlg::grid(const QString& name, DataView& view, const QStringList& columns,
                           const QStringList& titles) {
    auto* g = new TDataGrid(name, this);
    g->setView(&view, columns);
    if (!titles.isEmpty()) g->setColumnTitles(titles);
    g->setFormContext(FormContext{&m_ui, &m_dm});
    if (view.readOnly()) g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void TCompsDlg::focusMoved(QWidget* now) {
    // The window's navigator follows the grid or form that has the focus, as the main window's does.
    if (!now || now->window() != this) return;
    // Walks up from the focused widget toward the dialog. The first grid, or the first widget
    // carrying a bound-view property, decides which view the navigator shows.
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        DataView* v = nullptr;
        if (auto* g = qobject_cast<TDataGrid*>(w))
            v = g->view();
        else
            v = qobject_cast<DataView*>(w->property(kBoundViewProperty).value<QObject*>());
        if (!v) continue;
        if (m_nav->view() != v) {
            // The view losing the navigator first leaves edit mode, so its pending edit is posted
            // before the navigator moves on.
            if (m_nav->view() && m_nav->view()->isEditing()) m_nav->view()->checkBrowseMode();
            m_nav->setView(v);
        }
        return;
    }
}

void TCompsDlg::importCompanies() {
    // Several files at once.
    const QStringList files =
        QFileDialog::getOpenFileNames(this, u"Import Companies"_qs, m_dm.home().dataDir(),
                                      u"CSV files (*.csv);;Text files (*.txt);;All files (*)"_qs);
    // Nothing happens when the file dialog is cancelled.
    if (files.isEmpty()) return;
    DataView& comps = m_dm.CompsTB();
    // Any company edit is posted first, so the refresh after the import does not discard it.
    comps.checkBrowseMode();
    {
        BusyCursor busy(m_ui);
        CsvImporter importer(m_dm.database().sql(), m_dm.database().dialect(), *findTable(u"Company"_qs));
        // Files are read in the order chosen. stopAfter gets the files not yet read; for example,
        // when the first of three fails, files.mid(1) holds the other two, and stopAfter decides
        // whether to go on.
        for (qsizetype i = 0; i < files.size(); ++i)
            if (CsvImporter::stopAfter(importer.run(files[i], m_ui), files.mid(i + 1), m_ui)) break;
    }
    // Runs after the busy cursor's scope has ended. The company view is then reread so the
    // imported rows appear in it.
    comps.refresh();
}

void TCompsDlg::exportCompanies() {
    // Any pending company edit is posted so the export sees the saved values.
    m_dm.CompsTB().checkBrowseMode();
    BusyCursor busy(m_ui);
    ExportCommands(m_dm).companies();
}

void TCompsDlg::selectContacts() {
    DataView& comps = m_dm.CompsTB();
    // A company still being edited or inserted must be posted first, so that its CompID is saved
    // before contacts are tied to it.
    if (!comps.checkBrowseMode()) return;
    if (comps.isEmpty()) {
        m_ui.appMessage(u"Add the company first, then select its contacts."_qs, MsgKind::Information);
        return;
    }
    DataView& all = m_dm.CustAllTB();
    // The contact list is reread so contacts added elsewhere appear. Clearing the selection means
    // only the rows chosen in this dialog get assigned.
    all.refresh();
    all.clearSelection();
    TSelectContactsDlg dlg(all, this);
    if (dlg.exec() != QDialog::Accepted) return;
    {
        BusyCursor busy(m_ui);
        // Every contact selected in the dialog gets the current company's CompID.
        assignContactsToCompany(all, comps.asInt(u"CompID"_qs));
    }
    all.clearSelection();
    m_dm.CompContTB().refresh();
    // The contact table is reread only when it is not being edited, so an unsaved contact edit is
    // not thrown away.
    if (!m_dm.CustTB().isEditing()) m_dm.CustTB().refresh();
}

void TCompsDlg::done(int result) {
    // Every way of closing the window comes here, Escape included. The window stays open while the
    // navigated view has an edit that cannot be posted.
    if (m_nav->view() && m_nav->view()->isEditing() && !m_nav->view()->checkBrowseMode()) return;
    m_dm.CustAllTB().setOrder(m_contactsOrder);
    QDialog::done(result);
}

// ---------------------------------------------------------------------------- select contacts

TSelectContactsDlg::TSelectContactsDlg(DataView& contacts, QWidget* parent)
    : QDialog(parent), m_contacts(contacts) {
    setObjectName(u"SelectContactsDlg"_qs);
    setWindowTitle(u"Select Contacts"_qs);
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(u"Company &Search:"_qs, this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"CompanySearchEdit"_qs);
    label->setBuddy(m_search);
    row->addWidget(label);
    row->addWidget(m_search, 1);
    lay->addLayout(row);
    lay->addWidget(new QLabel(u"CTRL-click or SHIFT-click rows to select several contacts."_qs, this));
    m_grid = new TDataGrid(u"SelectContactsGD"_qs, this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is bound to the shared all-contacts view. The rows chosen in it are the view's own
    // selection, which the caller reads after OK.
    m_grid->setView(&contacts, {u"CompanyName"_qs, u"Contact"_qs});
    m_grid->setColumnTitles({u"Company"_qs, u"Contact"_qs});
    m_grid->setMultiSelect(true);
    lay->addWidget(m_grid, 1);
    // textEdited fires only for typing, not for setText. An empty box leaves the current row where
    // it is.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty()) m_contacts.locate(u"CompanyName"_qs, text, LocateOptions{true, true});
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"OkBtn"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Cancel is routed to the overriding reject(), so the selection is cleared.
    connect(buttons, &QDialogButtonBox::rejected, this, &TSelectContactsDlg::reject);
    lay->addWidget(buttons);
    resize(520, 560);
    m_search->setFocus();
}

// Rows chosen in a cancelled dialog are not left selected on the shared contact view.
void TSelectContactsDlg::reject() {
    m_contacts.clearSelection();
    QDialog::reject();
}

}  // namespace trelvax
