#pragma once

#include <QHash>
#include <QObject>
#include <memory>
#include <vector>

#include "database.h"
#include "dataview.h"
#include "home.h"

namespace trelvax {

class Ui;
class PlannerStore;
class RecordRules;

// The logged-in sales person (stamped into new rows and documents).
struct SalesPerson {
    QString id;    // Resources.SPID
    QString name;  // Resources.SalesPerson
    QString email;
    int resourceId = 0;
};

// The dealer as the settings file names it, read when the main window becomes active.
struct DealerIdentity {
    QString company, street, city, state, zip, phone, fax, url;
    QString addressLine() const;  // street, ", ", city, ", ", state, " ", zip
};

// Every view and query of the data module, for the accessors and members below.
// clang-format off
#define TRELVAX_VIEW(n) \
    DataView& n() const { return *m_##n; }
#define TRELVAX_VIEW_MEMBER(n) DataView* m_##n = nullptr;
#define TRELVAX_VIEWS(X)                                                                                        \
    X(CustTB) X(CustAllTB) X(CompContTB) X(MachTB) X(MachineTB) X(MachSoldTB) X(MachDupTB) X(CForSaleTB)     \
    X(CSoldToTB) X(SpecsTB) X(HtmlSpecsTB) X(AdListSpecsTB) X(CatsTB) X(HtmlCatsTB) X(SubCatsTB) X(SCMCodeTB) \
    X(CommTB) X(CompCommTB) X(WantedTB) X(CWantedTB) X(CostsTB) X(ExpenseTB) X(AskingTB) X(InvoiceTB)         \
    X(InvExpItemTB) X(InvMachItemTB) X(POTB) X(POExpItemTB) X(POMachItemTB) X(NextNumTB) X(ShippingTB)        \
    X(CompsTB) X(CustSICTB) X(SICTB) X(CustMusedTB) X(MusedTB) X(PubsTB) X(MPubsTB) X(StatesTB) X(SalTB)      \
    X(CCatTB) X(CCountryTB) X(ManfTB) X(CurrencyTB) X(MCodeTB) X(ProductsTB) X(SGNewTB) X(SGUsedTB)           \
    X(SGOtherTB) X(CUser1TB) X(CUser2TB) X(CUser3TB) X(CUser4TB) X(CUser5TB) X(CUser6TB) X(CUser7TB)          \
    X(CUser8TB) X(CUser9TB) X(CUser10TB) X(MachTempTB) X(SpecsTempTB) X(StaffTB) X(TasksTB) X(RecordIDTB)     \
    X(MQTB)                                                                                                   \
    X(CustMachSQL) X(CustSMachSQL) X(MachCustSQL) X(SMachCustSQL) X(Mny2MnySQL) X(SubCatSQL) X(IndexSQL)      \
    X(DelCustQuoteSQL) X(DelMachQuoteSQL) X(NewMachSQL) X(NewSpecsSQL) X(NewCustSQL) X(SCSortSQL)            \
    X(TotalCostsSQL) X(JobCostsSQL) X(InvLineTotSQL) X(InvMachTotSQL) X(POLineTotSQL) X(POMachTotSQL)         \
    X(ISMethodSQL) X(IFOBSQL) X(ISTermsSQL) X(PSMethodSQL) X(PFOBSQL) X(PSTermsSQL) X(QuotesSQL) X(CustSQL)   \
    X(ConditionSQL) X(LocationSQL) X(BurlSQL) X(AdListSQL) X(MatchMachSQL) X(MatchWantedSQL) X(CatalogSQL)    \
    X(JVRepSQL) X(JVRep2SQL)
// clang-format on

// The data module: the one owner of the database connection and of every view and query of the
// program, their master/detail links, the module state the record rules read, the common
// post-error handling, and start and end of a session.
class TTrelvaxDM : public QObject {
    Q_OBJECT
public:
    // Opens the database of the home and every view. On failure returns nullptr with the reason
    // ("Error getting data directory name", or "Cannot create " and the private folder).
    static std::unique_ptr<TTrelvaxDM> create(const Home& home, Ui& ui, QString* error);
    ~TTrelvaxDM() override;

    const Home& home() const { return m_home; }
    Database& database() { return *m_db; }
    Ui& ui() { return m_ui; }
    QString privateDir() const { return m_privateDir; }

    // --- views, under their own names
    TRELVAX_VIEWS(TRELVAX_VIEW)

    // Queries, CustAllTB and CustSQL are opened by whoever reads them first (open() is idempotent).
    // Every view in the module's order, and by name ("CustTB"; case-insensitive).
    const std::vector<DataView*>& views() const { return m_views; }
    DataView* view(const QString& name) const;
    // The user-field list view CUser1TB ... CUser10TB.
    DataView& userListView(int n) const;

    // MasterDS: contacts or equipment. DetailDS: the quote query of the master's current row.
    DataView& masterView() const { return m_masterIsContacts ? *m_CustTB : *m_MachTB; }
    DataView* detailView() const { return m_detail; }

    // --- module state
    bool MasterIsContacts() const { return m_masterIsContacts; }
    bool InteractiveEdits() const { return m_interactiveEdits; }
    void setInteractiveEdits(bool on) { m_interactiveEdits = on; }
    int CallbackIncrement() const { return m_callbackIncrement; }
    void setCallbackIncrement(int days) { m_callbackIncrement = days; }

    // State the main window keeps and the module reads.
    bool historyShown() const { return m_historyShown; }
    // Switches the equipment view between the inventory and the history.
    void setHistoryShown(bool on);
    bool showMatching() const { return m_showMatching; }
    void setShowMatching(bool on) { m_showMatching = on; }
    const SalesPerson& currentSalesPerson() const { return m_salesPerson; }
    // Also shows the sales person's calendar in the planner.
    void setCurrentSalesPerson(const SalesPerson& sp);
    // Makes the sales person of that name the current one (the quote editor's and the
    // communications grid's choice); false when there is none.
    bool chooseSalesPerson(const QString& name);
    // The schedule store: the sales persons' calendars and task lists.
    PlannerStore& planner() const { return *m_planner; }
    const DealerIdentity& dealer() const { return m_dealer; }
    void readDealerIdentity();
    // Reads the settings the rules use (stock numbers, tax rates, call-back update, dealer).
    void readSettings();
    // Raised while imports and programmatic inserts run, so insert rules skip their questions.
    bool bulkInsert() const { return m_bulkInsert > 0; }
    void beginBulkInsert() { ++m_bulkInsert; }
    void endBulkInsert() {
        if (m_bulkInsert > 0) --m_bulkInsert;
    }
    // Settings read at start-up and when the preferences dialog closes.
    bool autoStockNumbers() const { return m_autoStock; }
    void setAutoStockNumbers(bool on) { m_autoStock = on; }
    double invoiceTaxPercent() const { return m_invoiceTax; }
    double poTaxPercent() const { return m_poTax; }
    void setTaxPercents(double invoice, double po) {
        m_invoiceTax = invoice;
        m_poTax = po;
    }
    bool updateCallback() const { return m_updateCallback; }
    void setUpdateCallback(bool on) { m_updateCallback = on; }
    // Row heights of the four main grids in percent of a normal row.
    int rowHeightPercent(const QString& grid) const { return m_rowHeights.value(grid, 100); }

    // --- operations
    void SetContactsMaster();
    void SetEquipmentMaster();
    // With auto-edit off, a bound control cannot start editing a row by itself.
    void ApplyAutoEdit(bool enabled);
    // The shared post-error handling: messages through the Ui; Retry only for a lock the user
    // wants to try again.
    PostErrorAction CommTBPostError(DataView& view, const StoreError& error);
    // The activities list for a date range (query parameters adf and adt), with progress.
    void openActivities(const QDate& from, const QDate& to);
    // Posts every pending edit (at the end of a session).
    void postPendingEdits();
    bool CreateScratchTable();
    // Moves the current equipment row between the inventory and the history, keeping its MachID;
    // its specs, quotes and costs stay attached.
    bool MoveToHistory();
    bool MoveToInventory();

Q_SIGNALS:
    // The master or the detail query changed (pages show or hide their quote panels).
    void masterChanged();
    void historyChanged(bool shown);
    // Rules ask the window to show a page's detail tab with a field focused.
    void showDetailTab(const QString& page, const QString& field);
    // A command asks the window to show one of its pages ("Equipment").
    void showPage(const QString& page);
    // The sales persons changed: the planner reloads its owners.
    void salesPersonsChanged();
    // Another sales person is the current one (the window's caption follows).
    void currentSalesPersonChanged();
    // The quote editor clears its contact and company (equipment is the master).
    void quoteContactCleared();

private:
    TTrelvaxDM(const Home& home, Ui& ui);
    DataView* makeView(const QString& name);
    bool createPrivateDir(QString* error);
    void defineViews();
    void defineQueries();
    void addEquipmentColumns(DataView& v, bool contactInfoFirst, bool money);
    void applyFieldPrefs(DataView& v, const char* section, bool detailQuery);
    // What both quote modes set up: the callback increment, grid row heights, the master's
    // field preferences and user captions, and the detail and matching queries.
    void setUpMaster(DataView& master, const char* fields, const char* captionKey, int userFields,
                     DataView* detail, const char* detailFields);
    void setDetail(DataView* detail);
    QString descTerm(const QString& column) const;

    Home m_home;
    Ui& m_ui;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<PlannerStore> m_planner;
    std::unique_ptr<RecordRules> m_rules;
    QString m_privateDir;
    std::vector<DataView*> m_views;
    QHash<QString, DataView*> m_byName;
    TRELVAX_VIEWS(TRELVAX_VIEW_MEMBER)
    DataView* m_detail = nullptr;

    bool m_masterIsContacts = true;
    bool m_interactiveEdits = true;
    int m_callbackIncrement = 3;
    bool m_historyShown = false;
    bool m_showMatching = false;
    SalesPerson m_salesPerson;
    DealerIdentity m_dealer;
    int m_bulkInsert = 0;
    bool m_autoStock = false;
    double m_invoiceTax = 5.5;
    double m_poTax = 5.5;
    bool m_updateCallback = true;
    QHash<QString, int> m_rowHeights;
};

#undef TRELVAX_VIEW
#undef TRELVAX_VIEW_MEMBER

}  // namespace trelvax
