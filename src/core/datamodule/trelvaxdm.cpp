/*
 * Owns the program's data module: the database connection, every named data view and query, the
 * record rules and the planner store, plus values read from the settings file and the user's
 * store. create() builds these in a fixed order (private folder, connection, scratch table, views,
 * queries, rules, settings, sort orders) and then opens the table views, returning null with a
 * reason on failure. Switching the master between contacts and equipment, and between inventory
 * and history, picks which detail query follows the master. Post errors become messages or retry
 * questions here, and the destructor posts pending edits before the views are released.
 */
#include "trelvaxdm.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>

#include "ddl.h"
#include "inifile.h"
#include "plannerstore.h"
#include "recordrules.h"
#include "stores.h"
#include "ui.h"
#include "viewprefs.h"
#include "windowsettings.h"

namespace trelvax {

// Fields are joined as "street, city, state zip" with no checks for empty parts.
QString DealerIdentity::addressLine() const {
    return street + u", "_qs + city + u", "_qs + state + u' ' + zip;
}

TTrelvaxDM::TTrelvaxDM(const Home& home, Ui& ui) : m_home(home), m_ui(ui) {}

TTrelvaxDM::~TTrelvaxDM() {
    // Closing the program saves what is being edited; the scratch table goes with the session.
    postPendingEdits();
    if (m_MQTB) {
        m_MQTB->close();
        QSqlQuery q(m_db->sql());
        m_db->exec(q, u"DROP TABLE IF EXISTS mqtb"_qs);
    }
    // Views go before the connection they use.
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it) delete *it;
    m_views.clear();
}

namespace {
// The user's default orders hold for every command, so the command line lists contacts and
// equipment as the main window does.
void applyDefaultSorts(TTrelvaxDM& dm) {
    // CNameSI and CategorySI apply when the user has no DefaultSort entries.
    const IniFile user = userStore();
    dm.CustTB().setOrder(sortIndexName(user.readString(u"DefaultSort"_qs, u"contacts"_qs, u"CNameSI"_qs)));
    dm.MachTB().setOrder(sortIndexName(user.readString(u"DefaultSort"_qs, u"Machines"_qs, u"CategorySI"_qs)));
}
}  // namespace

// Any failure returns null and writes *error when it is given, and the partly built module is
// destroyed with the unique_ptr. A failure to make the private folder reports its own text,
// without the kFailed prefix.
std::unique_ptr<TTrelvaxDM> TTrelvaxDM::create(const Home& home, Ui& ui, QString* error) {
    std::unique_ptr<TTrelvaxDM> dm(new TTrelvaxDM(home, ui));
    if (!dm->createPrivateDir(error)) return nullptr;
    // The program's own words first, then what really went wrong.
    const QString kFailed = u"Error getting data directory name"_qs;
    QString reason;
    dm->m_db = Database::open(ConnectionSettings::forHome(home), &reason);
    // The scratch table is needed before the views are defined. If it cannot be made, the
    // connection's last error becomes the reason.
    if (dm->m_db && !dm->CreateScratchTable()) reason = dm->m_db->lastError().message;
    if (!dm->m_db || !reason.isEmpty()) {
        // A connection that failed without a reason gets the bare kFailed text.
        if (error) *error = reason.isEmpty() ? kFailed : kFailed + u": "_qs + reason;
        return nullptr;
    }
    if (dm->m_db->onNetworkFileSystem())
        ui.appMessage(
            u"The database is on a network drive, where its file locks cannot be trusted. "
            "Workstations that share data should use a PostgreSQL server (section Database of "
            "trelvaxall.ini)."_qs,
            MsgKind::Warning);
    dm->m_interactiveEdits = true;
    dm->m_planner = std::make_unique<PlannerStore>(*dm->m_db, ui);
    // A sales person saved or deleted: the planner's owners follow, still showing the current one.
    QObject::connect(dm.get(), &TTrelvaxDM::salesPersonsChanged, dm->m_planner.get(), [d = dm.get()] {
        d->m_planner->reloadResources();
        d->m_planner->selectOwner(d->m_salesPerson.resourceId, d->m_salesPerson.name);
    });
    // Rules attach to the views and queries, so those must exist first. Sorts are applied after
    // the settings are read and before the views open.
    dm->defineViews();
    dm->defineQueries();
    dm->m_rules = std::make_unique<RecordRules>(*dm);
    dm->m_rules->attach();
    dm->readSettings();
    applyDefaultSorts(*dm);
    // Open every table view of the module; queries open where they are used, and so do the two
    // unlinked lists of all contacts, which only dialogs and reports read.
    for (DataView* v : dm->m_views) {
        if (v->isQuery() || v == dm->m_CustAllTB || v == dm->m_CustSQL) continue;
        // The first view that fails to open stops create, and its name and store message are
        // appended to kFailed.
        if (!v->open()) {
            if (error) *error = kFailed + u": "_qs + v->name() + u": "_qs + v->lastError().message;
            return nullptr;
        }
    }
    // These three have just passed the open check in the loop; they then start closed.
    dm->m_MachSoldTB->close();
    dm->m_MachineTB->close();
    dm->m_NextNumTB->close();
    // The first detail is m_CustMachSQL, the query that SetContactsMaster and setHistoryShown pick
    // for contacts as master with history hidden.
    dm->m_detail = dm->m_CustMachSQL;
    return dm;
}

// The planner moves to the new owner before the signal, so listeners already see it on that
// person.
void TTrelvaxDM::setCurrentSalesPerson(const SalesPerson& sp) {
    m_salesPerson = sp;
    if (m_planner) m_planner->selectOwner(sp.resourceId, sp.name);
    Q_EMIT currentSalesPersonChanged();
}

// Scans the loaded staff rows, and the first row whose SalesPerson equals name exactly, case
// included, wins, so a duplicate name picks the earliest row. With no match it returns false and
// leaves the current person as it is.
bool TTrelvaxDM::chooseSalesPerson(const QString& name) {
    const DataView& staff = *m_StaffTB;
    for (int r = 0; r < staff.recordCount(); ++r) {
        if (staff.valueAt(r, u"SalesPerson"_qs).toString() != name) continue;
        setCurrentSalesPerson({staff.valueAt(r, u"SPID"_qs).toString(), name,
                               staff.valueAt(r, u"SalesPersonEmail"_qs).toString(),
                               staff.valueAt(r, u"ResourceID"_qs).toInt()});
        return true;
    }
    return false;
}

bool TTrelvaxDM::createPrivateDir(QString* error) {
    // The working folder of a session: per user, never shared with other users of the machine.
    const QString user = qEnvironmentVariable("USER", u"user"_qs);
    m_privateDir = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                       .filePath(u"trelvaxtemp-"_qs + user);
    // mkpath also succeeds when the folder exists, and the owner-only permissions are set again on
    // every start.
    if (QDir().mkpath(m_privateDir)) {
        QFile::setPermissions(m_privateDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }
    if (error) *error = u"Cannot create "_qs + m_privateDir;
    return false;
}

// Reuses the scratch table's definition and turns its first statement into a temporary one.
// Replacing the leading CREATE TABLE with CREATE TEMP TABLE IF NOT EXISTS makes the table live
// with the connection and a repeat call harmless. Only sql[0] runs.
bool TTrelvaxDM::CreateScratchTable() {
    QStringList sql = ddl::createTable(scratchTable(), m_db->dialect(), u"mqtb"_qs);
    sql[0].replace(0, qsizetype(strlen("CREATE TABLE")), u"CREATE TEMP TABLE IF NOT EXISTS"_qs);
    QSqlQuery q(m_db->sql());
    return m_db->exec(q, sql[0]);
}

// m_views owns each view, and the destructor deletes them in reverse order. Names are keyed in
// lower case, so view() ignores case, and a repeated name replaces the map entry while both views
// stay in m_views.
DataView* TTrelvaxDM::makeView(const QString& name) {
    auto* v = new DataView(*m_db, name);
    m_views.push_back(v);
    m_byName.insert(name.toLower(), v);
    return v;
}

DataView* TTrelvaxDM::view(const QString& name) const {
    return m_byName.value(name.toLower());
}

// n is clamped to 1..10, so 0 gives m_CUser1TB and 12 gives m_CUser10TB.
DataView& TTrelvaxDM::userListView(int n) const {
    static const std::array<DataView * TTrelvaxDM::*, 10> lists = {
        &TTrelvaxDM::m_CUser1TB, &TTrelvaxDM::m_CUser2TB, &TTrelvaxDM::m_CUser3TB, &TTrelvaxDM::m_CUser4TB,
        &TTrelvaxDM::m_CUser5TB, &TTrelvaxDM::m_CUser6TB, &TTrelvaxDM::m_CUser7TB, &TTrelvaxDM::m_CUser8TB,
        &TTrelvaxDM::m_CUser9TB, &TTrelvaxDM::m_CUser10TB};
    return *(this->*lists[size_t(std::clamp(n, 1, 10) - 1)]);
}

QString TTrelvaxDM::descTerm(const QString& column) const {
    return m_db->dialect().orderTerm(column, false, false, true);
}

// Missing entries fall back to placeholder text; the website comes from its own section.
void TTrelvaxDM::readDealerIdentity() {
    const IniFile ini = settingsFile(m_home);
    const QString a = u"Address"_qs;
    m_dealer.company = ini.readString(a, u"Company"_qs, u"XYZ Company"_qs);
    m_dealer.street = ini.readString(a, u"Street"_qs, u"XYZ Street"_qs);
    m_dealer.city = ini.readString(a, u"City"_qs, u"XYZ City"_qs);
    m_dealer.state = ini.readString(a, u"State"_qs, u"XYZ State"_qs);
    m_dealer.zip = ini.readString(a, u"Zip"_qs, u"XYZ Zip"_qs);
    m_dealer.phone = ini.readString(a, u"Phone"_qs, u"(000) 000-0000"_qs);
    m_dealer.fax = ini.readString(a, u"Fax"_qs, u"(000) 000-0000"_qs);
    m_dealer.url = ini.readString(u"Website"_qs, u"URL"_qs, u"http://www.example.com"_qs);
}

// Nothing happens when the state is unchanged. checkBrowseMode settles the machine view before its
// table switches between Machine and MachSold. The view is reopened if needed, and the detail
// becomes the query for the current master and history state.
void TTrelvaxDM::setHistoryShown(bool on) {
    if (m_historyShown == on) return;
    m_MachTB->checkBrowseMode();
    m_historyShown = on;
    m_MachTB->setTable(on ? u"MachSold"_qs : u"Machine"_qs);
    if (!m_MachTB->isOpen()) m_MachTB->open();
    setDetail(m_masterIsContacts ? (on ? m_CustSMachSQL : m_CustMachSQL)
                                 : (on ? m_SMachCustSQL : m_MachCustSQL));
    Q_EMIT historyChanged(on);
}

// The open state carries over: the new detail opens only if the old one was open and matching is
// shown. masterChanged fires only on a real change.
void TTrelvaxDM::setDetail(DataView* detail) {
    if (m_detail == detail) return;
    const bool wasOpen = m_detail && m_detail->isOpen();
    if (m_detail) m_detail->close();
    m_detail = detail;
    if (wasOpen && m_showMatching) m_detail->open();
    Q_EMIT masterChanged();
}

// Shows or hides the view's columns by the user's flags in the section. The key list follows the
// section name, and any other name uses the by-machine keys. Columns the view lacks are skipped,
// and displays are disabled around the loop.
void TTrelvaxDM::applyFieldPrefs(DataView& v, const char* section, bool detailQuery) {
    const IniFile user = userStore();
    const QString sec = QString::fromLatin1(section);
    const auto& keys = QByteArrayView(section) == "Cust Fields"     ? custFieldKeys()
                       : QByteArrayView(section) == "Mach Fields"   ? machFieldKeys()
                       : QByteArrayView(section) == "ByCust Fields" ? byCustFieldKeys()
                                                                    : byMachFieldKeys();
    Q_UNUSED(detailQuery);
    v.disableDisplays();
    for (const ViewPrefKey& k : keys) {
        if (ViewColumn* c = v.column(QString::fromLatin1(k.column)))
            c->visible = user.readFlag(sec, QString::fromLatin1(k.key), k.defaultOn);
    }
    v.enableDisplays();
}

// The equipment-first details close first, so only the detail that setUpMaster picks can stay
// open.
void TTrelvaxDM::SetContactsMaster() {
    m_MachCustSQL->close();
    m_SMachCustSQL->close();
    m_masterIsContacts = true;
    setUpMaster(*m_CustTB, "Cust Fields", "CU", 10, m_historyShown ? m_CustSMachSQL : m_CustMachSQL,
                "ByCust Fields");
}

void TTrelvaxDM::SetEquipmentMaster() {
    m_CustMachSQL->close();
    m_CustSMachSQL->close();
    m_masterIsContacts = false;
    setUpMaster(*m_MachTB, "Mach Fields", "MU", 4, m_historyShown ? m_SMachCustSQL : m_MachCustSQL,
                "ByMach Fields");
}

// The callback increment is 3 when missing or not a number. Each grid height is stored as lines
// times 100, so 2 gives 200, and missing, zero or bad text takes the default. Captions of User1 to
// User<userFields> use keys such as CU3 or MU2.
void TTrelvaxDM::setUpMaster(DataView& master, const char* fields, const char* captionKey, int userFields,
                             DataView* detail, const char* detailFields) {
    const IniFile user = userStore();
    const IniFile file = settingsFile(m_home);
    bool ok = false;
    const int inc = user.readString(u"Callback"_qs, u"Increment"_qs, u"3"_qs).trimmed().toInt(&ok);
    m_callbackIncrement = ok ? inc : 3;
    auto rows = [&](const char* key, int def) {
        const QString text = user.readString(u"RowHeight"_qs, QString::fromLatin1(key));
        bool good = false;
        const int lines = text.trimmed().toInt(&good);
        m_rowHeights.insert(QString::fromLatin1(key), good && lines > 0 ? lines * 100 : def);
    };
    rows("CMGrid", 100);
    rows("QuotationsGrid", 100);
    rows("RequestsGrid", 200);
    rows("ActivitiesGrid", 100);
    if (!master.isOpen()) master.open();
    applyFieldPrefs(master, fields, false);
    master.disableDisplays();
    for (int i = 1; i <= userFields; ++i)
        if (ViewColumn* c = master.column(QStringLiteral("User%1").arg(i)))
            c->label =
                file.readString(u"User Captions"_qs, QString::fromLatin1(captionKey) + QString::number(i),
                                QStringLiteral("User %1").arg(i));
    master.enableDisplays();
    // m_detail is set directly, not through setDetail, so closing the other details is left to the
    // caller.
    m_detail = detail;
    if (m_showMatching) {
        // Run again when open, so that quotes written meanwhile show.
        if (m_detail->isOpen())
            m_detail->refresh();
        else
            m_detail->open();
        applyFieldPrefs(*m_detail, detailFields, true);
        m_MatchMachSQL->open();
        m_MatchWantedSQL->open();
    } else {
        m_detail->close();
        m_MatchMachSQL->close();
        m_MatchWantedSQL->close();
    }
    Q_EMIT masterChanged();
}

void TTrelvaxDM::ApplyAutoEdit(bool enabled) {
    for (DataView* v : m_views) v->setAutoEdit(enabled);
}

// Program errors show their message without a beep, and store errors beep first. Only Locked can
// give Retry, and only when the user answers Yes.
PostErrorAction TTrelvaxDM::CommTBPostError(DataView& view, const StoreError& error) {
    if (!error.fromStore) {
        m_ui.appMessage(error.message, MsgKind::Error);
        return PostErrorAction::Fail;
    }
    m_ui.beep();
    switch (error.code) {
        case StoreError::DuplicateKey:
            m_ui.appMessage(u"Duplicate record, please change or locate the other record!"_qs,
                            MsgKind::Error);
            return PostErrorAction::Fail;
        case StoreError::RequiredField: {
            // The server reports names in lower case; show the field as the layout spells it.
            QString field = error.field;
            if (const ViewColumn* c = view.column(field)) field = c->name;
            m_ui.appMessage(QStringLiteral("Field '%1' must have a value.").arg(field), MsgKind::Error);
            return PostErrorAction::Fail;
        }
        case StoreError::Locked: {
            const QString text = error.changedByOther
                                     ? u"Another user changed this record while you were editing it. "
                                       "Save your changes over theirs?"_qs
                                     : u"File is locked by another user. Try again?"_qs;
            return m_ui.ask(text, MsgIcon::Warning, MsgButtons::YesNo) == MsgButton::Yes
                       ? PostErrorAction::Retry
                       : PostErrorAction::Fail;
        }
        default:
            m_ui.appMessage(error.message, MsgKind::Error);
            return PostErrorAction::Fail;
    }
}

void TTrelvaxDM::openActivities(const QDate& from, const QDate& to) {
    // The progress scope counts 9 steps, and each load step advances it.
    ProgressScope progress(m_ui, 9);
    m_QuotesSQL->setLoadProgress([this](int) { m_ui.progressStep(); });
    // adf and adt are set together between beginUpdate and endUpdate. The query is opened only
    // when it is closed.
    m_QuotesSQL->beginUpdate();
    m_QuotesSQL->setParam(u"adf"_qs, from);
    m_QuotesSQL->setParam(u"adt"_qs, to);
    m_QuotesSQL->endUpdate();
    if (!m_QuotesSQL->isOpen()) m_QuotesSQL->open();
    // The callback is cleared so that later loads do not step the finished progress.
    m_QuotesSQL->setLoadProgress({});
}

bool TTrelvaxDM::MoveToHistory() {
    return m_rules->moveToHistory();
}
bool TTrelvaxDM::MoveToInventory() {
    return m_rules->moveToInventory();
}

// The defaults are automatic stock numbers off, both tax rates at 5.5 and callback update on.
void TTrelvaxDM::readSettings() {
    const IniFile file = settingsFile(m_home);
    const IniFile user = userStore();
    m_autoStock = file.readFlag(u"StockNo"_qs, u"Auto"_qs, false);
    m_invoiceTax = file.readNumber(u"Invoice"_qs, u"Percent"_qs, 5.5);
    m_poTax = file.readNumber(u"PO"_qs, u"Percent"_qs, 5.5);
    m_updateCallback = user.readFlag(u"Callback"_qs, u"Update"_qs, true);
    readDealerIdentity();
}

void TTrelvaxDM::postPendingEdits() {
    // Posts each view that is editing, in creation order; the results of post are not checked.
    for (DataView* v : m_views)
        if (v->isEditing()) v->post();
}

}  // namespace trelvax
