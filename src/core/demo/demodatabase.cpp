/*
 * Creates a demo dealer: fills an empty database with code lists, sales persons, companies,
 * contacts, equipment, documents and schedules, then writes photos, a home page and dealer
 * settings. createDemoHome prepares the directories and schema, opens a connection under a unique
 * name, refuses a database that already holds contacts, and hands the connection to DemoBuilder.
 * run executes the steps in a fixed order inside one transaction, and each step reads what earlier
 * steps left in the builder's lists: companies, inventory, sold machines, sales names and ids, and
 * resource ids. Every random choice except passwords comes from one generator seeded by the
 * options, and all dates count back from one fixed today. Photos and the home page are written
 * after commit, and the settings only after full success.
 */
#include "demodatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

#include "databaseinit.h"
#include "democategories.h"
#include "demophotos.h"
#include "demoschedule.h"
#include "inifile.h"
#include "money.h"
#include "passwordhash.h"
#include "safefile.h"

namespace trelvax {

namespace {

using demo::categories;
using demo::Category;

// State code and name pairs, inserted into States in this order.
const char* const kStates[][2] = {
    {"AL", "Alabama"},        {"AK", "Alaska"},       {"AZ", "Arizona"},      {"AR", "Arkansas"},
    {"CA", "California"},     {"CO", "Colorado"},     {"CT", "Connecticut"},  {"DE", "Delaware"},
    {"FL", "Florida"},        {"GA", "Georgia"},      {"HI", "Hawaii"},       {"ID", "Idaho"},
    {"IL", "Illinois"},       {"IN", "Indiana"},      {"IA", "Iowa"},         {"KS", "Kansas"},
    {"KY", "Kentucky"},       {"LA", "Louisiana"},    {"ME", "Maine"},        {"MD", "Maryland"},
    {"MA", "Massachusetts"},  {"MI", "Michigan"},     {"MN", "Minnesota"},    {"MS", "Mississippi"},
    {"MO", "Missouri"},       {"MT", "Montana"},      {"NE", "Nebraska"},     {"NV", "Nevada"},
    {"NH", "New Hampshire"},  {"NJ", "New Jersey"},   {"NM", "New Mexico"},   {"NY", "New York"},
    {"NC", "North Carolina"}, {"ND", "North Dakota"}, {"OH", "Ohio"},         {"OK", "Oklahoma"},
    {"OR", "Oregon"},         {"PA", "Pennsylvania"}, {"RI", "Rhode Island"}, {"SC", "South Carolina"},
    {"SD", "South Dakota"},   {"TN", "Tennessee"},    {"TX", "Texas"},        {"UT", "Utah"},
    {"VT", "Vermont"},        {"VA", "Virginia"},     {"WA", "Washington"},   {"WV", "West Virginia"},
    {"WI", "Wisconsin"},      {"WY", "Wyoming"},
};

// City, state code and a three-digit zip prefix. contacts() appends two random digits, so "441"
// becomes a zip such as "44107".
const char* const kCities[][3] = {
    {"Cleveland", "OH", "441"},  {"Dayton", "OH", "454"},       {"Toledo", "OH", "436"},
    {"Detroit", "MI", "482"},    {"Grand Rapids", "MI", "495"}, {"Chicago", "IL", "606"},
    {"Rockford", "IL", "611"},   {"Milwaukee", "WI", "532"},    {"Indianapolis", "IN", "462"},
    {"Fort Wayne", "IN", "468"}, {"Pittsburgh", "PA", "152"},   {"Erie", "PA", "165"},
    {"Buffalo", "NY", "142"},    {"Rochester", "NY", "146"},    {"Hartford", "CT", "061"},
    {"Worcester", "MA", "016"},  {"Charlotte", "NC", "282"},    {"Greenville", "SC", "296"},
    {"Atlanta", "GA", "303"},    {"Nashville", "TN", "372"},    {"Houston", "TX", "770"},
    {"Dallas", "TX", "752"},     {"Tulsa", "OK", "741"},        {"Wichita", "KS", "672"},
    {"St. Louis", "MO", "631"},  {"Minneapolis", "MN", "554"},  {"Denver", "CO", "802"},
    {"Phoenix", "AZ", "850"},    {"Los Angeles", "CA", "900"},  {"San Jose", "CA", "951"},
    {"Portland", "OR", "972"},   {"Seattle", "WA", "981"},
};

// The order matters: contacts() gives the salutation Mr. to names at even positions and Ms. to
// names at odd ones, so inserting one name here flips every later one.
const char* const kFirst[] = {
    "James",   "Mary",    "Robert", "Linda", "Michael", "Barbara", "William", "Susan",  "David",  "Karen",
    "Richard", "Nancy",   "Joseph", "Lisa",  "Thomas",  "Betty",   "Charles", "Sandra", "Daniel", "Donna",
    "Mark",    "Carol",   "Paul",   "Ann",   "Steven",  "Ruth",    "Kevin",   "Sharon", "Brian",  "Laura",
    "Gary",    "Cynthia", "Ronald", "Amy",   "Edward",  "Angela",  "Dennis",  "Helen",  "Frank",  "Diane",
    "Greg",    "Janet",   "Ray",    "Kathy", "Walter",  "Joyce",   "Carl",    "Gloria"};
// Used for the surname and, with apostrophes removed, in the email address, so Mary O'Brien gets
// "mobrien@…".
const char* const kLast[] = {
    "Smith",    "Johnson",  "Williams", "Brown",   "Jones",   "Miller",   "Davis",   "Wilson", "Anderson",
    "Taylor",   "Thomas",   "Moore",    "Martin",  "Jackson", "Thompson", "White",   "Harris", "Clark",
    "Lewis",    "Robinson", "Walker",   "Young",   "Allen",   "King",     "Wright",  "Scott",  "Hill",
    "Green",    "Adams",    "Baker",    "Nelson",  "Carter",  "Mitchell", "Roberts", "Turner", "Phillips",
    "Campbell", "Parker",   "Evans",    "Edwards", "Collins", "Stewart",  "Morris",  "Murphy", "Cook",
    "Rogers",   "Kowalski", "Novak",    "Schmidt", "Lee",     "Nguyen",   "Garcia",  "Lopez",  "O'Brien"};
// Company names are "%1 %2 %3" from these three lists, such as "Summit Gear LLC". The first word,
// lowered and without hyphens, also starts the company's domain.
const char* const kCompanyA[] = {"Precision", "Allied",   "Great Lakes", "Midwest",  "Summit",   "Keystone",
                                 "Liberty",   "Eagle",    "Tri-State",   "American", "Northern", "Superior",
                                 "Valley",    "Quality",  "Advanced",    "Delta",    "Pioneer",  "Heritage",
                                 "Acme",      "Standard", "Atlas",       "Omega"};
const char* const kCompanyB[] = {"Machine",     "Tool & Die",  "Manufacturing", "Fabrication",
                                 "Stamping",    "Gear",        "Products",      "Industries",
                                 "Metal Works", "Engineering", "Plastics",      "Screw Machine"};
// "Inc." is listed twice, so it is drawn twice as often as each other suffix.
const char* const kCompanyC[] = {"Inc.", "Co.", "LLC", "Corp.", "Company", "Inc."};
const char* const kStreets[] = {"Industrial Pkwy", "Commerce Dr",    "Main St",        "Factory Rd",
                                "Enterprise Blvd", "Mill St",        "Technology Way", "Railroad Ave",
                                "Airport Rd",      "Lake Shore Blvd"};
const char* const kConditions[] = {"Excellent", "Very Good", "Good", "Fair", "Rebuilt", "As Is"};
const char* const kLocations[] = {"Our Warehouse", "Customer Plant", "Bay 3", "Yard", "Consignor Site"};
// Inserted into CCats and also drawn as the category of each company.
const char* const kCustCats[] = {"End User", "Dealer", "Broker", "Auctioneer", "Rebuilder", "OEM"};

// Picks a uniform index in [0, N). N comes from the array type, so the index stays in range, and
// each call uses exactly one draw from rng.
template <size_t N>
const char* pick(const char* const (&arr)[N], QRandomGenerator& rng) {
    return arr[rng.bounded(quint32(N))];
}

// One prepared INSERT reused for every row of a table.
class Inserter {
public:
    // Table and column names pass through the dialect's ident, and there is one positional ? per
    // column, so values must be bound in the order of cols.
    Inserter(QSqlDatabase db, const Dialect& d, const QString& table, const QStringList& cols) : m_q(db) {
        QStringList names, marks;
        for (const QString& c : cols) {
            names << d.ident(c);
            marks << u"?"_qs;
        }
        m_q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(d.ident(table), names.join(u", "), marks.join(u", ")));
    }
    // Binds values by position and executes. On failure it keeps the driver's error text for the
    // builder to copy.
    bool insert(const QVariantList& values) {
        for (qsizetype i = 0; i < values.size(); ++i) m_q.bindValue(int(i), values[i]);
        if (m_q.exec()) return true;
        m_error = m_q.lastError().text();
        return false;
    }
    const QString& error() const { return m_error; }

private:
    QSqlQuery m_q;
    QString m_error;
};

// Converts a dollar amount to Money's raw value, the form that every currency column below is
// bound with.
QVariant money(double units) {
    return Money::fromDouble(units).raw();
}
// Typed nulls: each is a null QVariant that still carries its metatype, for optional text, integer
// and date columns.
QVariant nullText() {
    return QVariant(QMetaType(QMetaType::QString));
}
QVariant nullInt() {
    return QVariant(QMetaType(QMetaType::Int));
}
QVariant nullDate() {
    return QVariant(QMetaType(QMetaType::QDate));
}

// From the system's random source, not the demo's seeded one: every demo home gets passwords of
// its own, which nobody can work out from the program.
QString randomPassword() {
    // The eight characters are drawn from the 31 letters and digits of this string. sizeof - 1
    // leaves out the terminating zero.
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    QString pw;
    for (int i = 0; i < 8; ++i)
        pw += QChar(alphabet[QRandomGenerator::system()->bounded(quint32(sizeof alphabet - 1))]);
    return pw;
}

// Auto-flush is off so that the writes collect and reach the file once, at the final flush.
// createDemoHome calls this only after the demo has been built successfully.
void writeDealerSettings(const Home& home) {
    IniFile ini(home.settingsPath());
    ini.setAutoFlush(false);
    ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@midwest-machinery.example"_qs);
    ini.writeString(u"Address"_qs, u"Company"_qs, u"Midwest Machinery Exchange"_qs);
    ini.writeString(u"Address"_qs, u"Street"_qs, u"4400 Industrial Pkwy"_qs);
    ini.writeString(u"Address"_qs, u"City"_qs, u"Cleveland"_qs);
    ini.writeString(u"Address"_qs, u"State"_qs, u"OH"_qs);
    ini.writeString(u"Address"_qs, u"Zip"_qs, u"44135"_qs);
    ini.writeString(u"Address"_qs, u"Phone"_qs, u"(216) 555-0142"_qs);
    ini.writeString(u"Address"_qs, u"Fax"_qs, u"(216) 555-0143"_qs);
    ini.writeString(u"Website"_qs, u"URL"_qs, u"http://www.midwest-machinery.example"_qs);
    ini.writeString(u"HTML"_qs, u"content"_qs, u"used machinery, used equipment, machine tools"_qs);
    ini.writeString(u"HTML"_qs, u"WebPhotos"_qs, u"3"_qs);
    ini.writeString(u"HTML"_qs, u"QuotePhotos"_qs, u"1"_qs);
    ini.writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, true);
    ini.writeString(u"Invoice"_qs, u"Percent"_qs, u"5.5"_qs);
    ini.writeString(u"PO"_qs, u"Percent"_qs, u"5.5"_qs);
    ini.writeFlag(u"StockNo"_qs, u"Auto"_qs, true);
    ini.writeFlag(u"Highlight Inventory"_qs, u"Enabled"_qs, true);
    ini.writeString(u"User Captions"_qs, u"CUTab"_qs, u"Plant Info"_qs);
    ini.writeString(u"User Captions"_qs, u"CU1"_qs, u"Shifts"_qs);
    ini.writeString(u"User Captions"_qs, u"CU2"_qs, u"Employees"_qs);
    ini.writeString(u"User Captions"_qs, u"MU1"_qs, u"Rigging"_qs);
    ini.writeString(u"User Captions"_qs, u"MU2"_qs, u"Power"_qs);
    ini.flush();
}

class DemoBuilder {
public:
    // The generator is seeded from the options, and today is captured once, so every date the
    // builder makes counts back from the same day.
    DemoBuilder(QSqlDatabase db, const Dialect& dialect, const Home& home, const DemoOptions& o)
        : m_db(db), m_dialect(dialect), m_home(home), m_o(o), m_rng(o.seed), m_today(QDate::currentDate()) {}

    // Store steps run inside one transaction, and any failure rolls all of them back. Photos come
    // after commit, so a photo failure leaves the committed data in place while r.ok stays false.
    // The home page is written only when the photos succeed or are skipped. progress, when set,
    // gets each step's name before it starts.
    bool run(DemoResult& r, const std::function<void(const QString&)>& progress) {
        auto step = [&](const char* what) {
            if (progress) progress(QString::fromLatin1(what));
        };
        // A transaction that cannot start fails without rollback, since nothing has been written
        // yet.
        if (!m_db.transaction()) return fail(r, m_db.lastError().text());
        step("code lists");
        if (!codeLists()) return rollback(r);
        step("sales persons");
        if (!salesPersons(r)) return rollback(r);
        step("companies and contacts");
        if (!contacts()) return rollback(r);
        step("equipment");
        if (!equipment()) return rollback(r);
        step("quotes, wanteds, invoices and purchase orders");
        if (!documents()) return rollback(r);
        step("schedules");
        // The schedule is built for the resource ids that salesPersons recorded, and it reports
        // its error through m_error like the other steps.
        if (!addDemoSchedule(m_db, m_dialect, m_resourceIds, m_today, m_o.seed, &m_error)) return rollback(r);
        if (!m_db.commit()) return fail(r, m_db.lastError().text());
        // A photoEvery of zero or less skips photos entirely.
        if (m_o.photoEvery > 0) {
            step("photos");
            if (!photos(r)) return fail(r, m_error);
        }
        homePage();
        r.ok = true;
        return true;
    }

private:
    // Only sets the error. r.ok stays false, because only run sets it.
    bool fail(DemoResult& r, const QString& e) {
        r.error = e;
        return false;
    }
    // Reports m_error, which the failed step set before returning false.
    bool rollback(DemoResult& r) {
        m_db.rollback();
        return fail(r, m_error);
    }
    bool ins(Inserter& in, const QVariantList& v) {
        if (in.insert(v)) return true;
        m_error = in.error();
        return false;
    }
    // Runs one statement with no binds and keeps its error text on failure.
    bool exec(const QString& sql) {
        QSqlQuery q(m_db);
        if (q.exec(sql)) return true;
        m_error = q.lastError().text();
        return false;
    }
    // A date between today and maxDays - 1 days before it. For example, daysAgo(400) gives up to
    // 399 days back.
    QDate daysAgo(int maxDays) { return m_today.addDays(-qint64(m_rng.bounded(quint32(maxDays)))); }

    // Each category adds a Cats row, and each of its subcategories adds a Subcats row and a
    // MachCode row whose description is the subcategory name. Makers are collected across all
    // categories into a set, so a maker shared by several categories becomes one Manufacturer row.
    bool codeLists() {
        Inserter cats(m_db, m_dialect, u"Cats"_qs, {u"Category"_qs, u"Dir"_qs});
        Inserter subs(m_db, m_dialect, u"Subcats"_qs, {u"Category"_qs, u"SubCategory"_qs, u"MCode"_qs});
        Inserter codes(m_db, m_dialect, u"MachCode"_qs, {u"MCode"_qs, u"Description"_qs});
        Inserter manf(m_db, m_dialect, u"Manufacturer"_qs, {u"Manufacturer"_qs});
        QSet<QString> makers;
        for (const Category& c : categories()) {
            if (!ins(cats, {c.name, c.dir})) return false;
            for (const auto& [sub, code] : c.subcats)
                if (!ins(subs, {c.name, sub, code}) || !ins(codes, {code, sub})) return false;
            for (const char* m : c.makers) makers.insert(QString::fromUtf8(m));
        }
        // The set's iteration order is unspecified, so sorting fixes the order in which makers are
        // inserted.
        QStringList sorted(makers.begin(), makers.end());
        sorted.sort(Qt::CaseInsensitive);
        for (const QString& m : sorted)
            if (!ins(manf, {m})) return false;
        Inserter states(m_db, m_dialect, u"States"_qs, {u"State"_qs, u"State_Name"_qs});
        for (const auto& s : kStates)
            if (!ins(states, {s[0], s[1]})) return false;
        Inserter sal(m_db, m_dialect, u"Salutate"_qs, {u"Salutation"_qs});
        for (const char* s : {"Mr.", "Mrs.", "Ms.", "Dr."})
            if (!ins(sal, {s})) return false;
        Inserter ccat(m_db, m_dialect, u"CCats"_qs, {u"CustomerCategory"_qs});
        for (const char* s : kCustCats)
            if (!ins(ccat, {s})) return false;
        Inserter ctry(m_db, m_dialect, u"CCountry"_qs, {u"Country"_qs});
        for (const char* s : {"USA", "Canada", "Mexico", "United Kingdom", "Germany"})
            if (!ins(ctry, {s})) return false;
        Inserter exp(m_db, m_dialect, u"Expenses"_qs, {u"ExpID"_qs, u"ExpDescrip"_qs});
        for (const auto& e : {std::pair{"RIG", "Rigging"},
                              {"FRT", "Freight"},
                              {"REP", "Repairs"},
                              {"CLN", "Cleaning"},
                              {"PNT", "Painting"},
                              {"ELE", "Electrical"},
                              {"COM", "Commission"},
                              {"INS", "Inspection"}})
            if (!ins(exp, {e.first, e.second})) return false;
        Inserter sic(m_db, m_dialect, u"SICs"_qs, {u"SICCode"_qs, u"SICDescription"_qs});
        for (const auto& e : {std::pair{"3541", "Machine Tools, Metal Cutting"},
                              {"3542", "Machine Tools, Metal Forming"},
                              {"3544", "Special Dies and Tools"},
                              {"3599", "Industrial Machinery, NEC"},
                              {"3089", "Plastics Products, NEC"},
                              {"3469", "Metal Stampings, NEC"}})
            if (!ins(sic, {e.first, e.second})) return false;
        Inserter mu(m_db, m_dialect, u"MUsed"_qs, {u"MUCode"_qs, u"MUDescription"_qs});
        // Each category adds one MUsed row: the first two characters of its first subcategory's
        // code, with the category name. This needs every category to have at least one
        // subcategory.
        for (const Category& c : categories())
            if (!ins(mu, {QString::fromLatin1(c.subcats.front().second).left(2), c.name})) return false;
        Inserter cur(m_db, m_dialect, u"Currency"_qs, {u"Currency"_qs, u"Exchange"_qs});
        // Exchange rates relative to USD at 1.0.
        for (const auto& e :
             {std::pair{"USD", 1.0}, {"EUR", 0.9}, {"CAD", 1.36}, {"GBP", 0.79}, {"MXN", 17.2}})
            if (!ins(cur, {e.first, e.second})) return false;
        Inserter pubs(m_db, m_dialect, u"Pubs"_qs, {u"PubCode"_qs, u"PubDescription"_qs});
        for (const auto& e :
             {std::pair{"MTT", "Machine Tool Trader"}, {"SURP", "Surplus Record"}, {"WEB", "Our Website"}})
            if (!ins(pubs, {e.first, e.second})) return false;
        Inserter prod(m_db, m_dialect, u"Products"_qs, {u"Products"_qs});
        for (const char* s :
             {"Automotive Parts", "Aerospace Parts", "Medical Devices", "Hydraulic Fittings", "Fasteners"})
            if (!ins(prod, {s})) return false;
        // Single-column lists. Each gets its own Inserter for its table and column.
        for (const auto& [table, col, values] :
             {std::tuple{"SGNew", "SalesGroupNew",
                         std::vector<const char*>{"North", "South", "OEM Accounts"}},
              {"SGUsed", "SalesGroupUsed", {"Region 1", "Region 2", "Region 3"}},
              {"SGOther", "SalesGroupOther", {"Tooling", "Service"}},
              {"CUser1", "User", {"1 Shift", "2 Shifts", "3 Shifts"}},
              {"CUser2", "User", {"1-20", "21-100", "101-500", "Over 500"}}}) {
            Inserter in(m_db, m_dialect, QString::fromLatin1(table), {QString::fromLatin1(col)});
            for (const char* v : values)
                if (!ins(in, {v})) return false;
        }
        return true;
    }

    // Adds three sales persons with resource ids 1 to 3. Each password is random and stored only
    // as a hash, while the plain text goes to r.logins for the caller. The names and short ids are
    // kept for the later steps that assign sales persons, and RecordIDS gets the highest id used,
    // 3.
    bool salesPersons(DemoResult& r) {
        Inserter res(m_db, m_dialect, u"Resources"_qs,
                     {u"ResourceID"_qs, u"Description"_qs, u"ResourceActive"_qs, u"SPID"_qs,
                      u"SalesPerson"_qs, u"Password"_qs, u"SalesPersonEmail"_qs});
        const std::tuple<const char*, const char*, const char*> people[] = {
            {"jd", "John Dalton", "john@midwest-machinery.example"},
            {"mk", "Maria Kowalski", "maria@midwest-machinery.example"},
            {"rt", "Ray Turner", "ray@midwest-machinery.example"},
        };
        int id = 0;
        for (const auto& [spid, name, email] : people) {
            const QString pw = randomPassword();
            if (!ins(res, {++id, name, true, spid, name, hashPassword(pw), email})) return false;
            m_resourceIds << id;
            r.logins.append({QString::fromLatin1(spid), QString::fromLatin1(name), pw});
            m_salesNames << QString::fromLatin1(name);
            m_salesIds << QString::fromLatin1(spid);
        }
        return exec(QStringLiteral("UPDATE RecordIDS SET ResourceID = %1").arg(id));
    }

    bool contacts() {
        Inserter comp(m_db, m_dialect, u"Company"_qs,
                      {u"CompID"_qs, u"CompanyName"_qs, u"Address1"_qs, u"City"_qs, u"State"_qs, u"Zip"_qs,
                       u"Phone"_qs, u"Fax"_qs, u"Email"_qs, u"CompanyCategory"_qs});
        // Company ids run from 1 to companies. Each company's fields are kept in m_companies, and
        // contacts, equipment and documents reuse them.
        for (int i = 1; i <= m_o.companies; ++i) {
            const auto& city = kCities[m_rng.bounded(quint32(std::size(kCities)))];
            Co c;
            c.name =
                QStringLiteral("%1 %2 %3")
                    .arg(QString::fromUtf8(pick(kCompanyA, m_rng)), QString::fromUtf8(pick(kCompanyB, m_rng)),
                         QString::fromUtf8(pick(kCompanyC, m_rng)));
            c.address = QStringLiteral("%1 %2")
                            .arg(100 + m_rng.bounded(9800))
                            .arg(QString::fromUtf8(pick(kStreets, m_rng)));
            c.city = QString::fromUtf8(city[0]);
            c.state = QString::fromUtf8(city[1]);
            // Prefix plus two zero-padded digits, such as "441" and 7 giving "44107".
            c.zip =
                QString::fromUtf8(city[2]) + QStringLiteral("%1").arg(m_rng.bounded(100), 2, 10, QChar(u'0'));
            // Area code 200 to 899, exchange 555 and four zero-padded digits, such as "(347)
            // 555-0082".
            c.phone = QStringLiteral("(%1) 555-%2")
                          .arg(200 + m_rng.bounded(700))
                          .arg(m_rng.bounded(10000), 4, 10, QChar(u'0'));
            c.fax = QStringLiteral("(%1) 555-%2")
                        .arg(200 + m_rng.bounded(700))
                        .arg(m_rng.bounded(10000), 4, 10, QChar(u'0'));
            // Company 12 named "Tri-State Gear Co." gets the domain "tristate12.example". The
            // index keeps domains distinct when first words repeat.
            c.domain =
                c.name.section(u' ', 0, 0).toLower().remove(u'-') + QStringLiteral("%1.example").arg(i);
            c.category = QString::fromUtf8(pick(kCustCats, m_rng));
            if (!ins(comp, {i, c.name, c.address, c.city, c.state, c.zip, c.phone, c.fax,
                            u"info@"_qs + c.domain, c.category}))
                return false;
            m_companies.push_back(c);
        }
        Inserter cust(m_db, m_dialect, u"Customer"_qs,
                      {u"CustID"_qs,
                       u"CompanyName"_qs,
                       u"Salutation"_qs,
                       u"Fname"_qs,
                       u"Lname"_qs,
                       u"Title"_qs,
                       u"Address1"_qs,
                       u"City"_qs,
                       u"State"_qs,
                       u"Zip"_qs,
                       u"Country"_qs,
                       u"Phone"_qs,
                       u"Fax"_qs,
                       u"Email"_qs,
                       u"LastContact"_qs,
                       u"NextContact"_qs,
                       u"MailingList"_qs,
                       u"Notes"_qs,
                       u"CustomerCategory"_qs,
                       u"MobilePhone"_qs,
                       u"User1"_qs,
                       u"User2"_qs,
                       u"NoFax"_qs,
                       u"NoEmail"_qs,
                       u"CompID"_qs,
                       u"CustomerSICs"_qs,
                       u"ListedBy"_qs,
                       u"AssistantNoEmail"_qs,
                       u"A2ndContactNoEmail"_qs});
        static const char* const titles[] = {"Plant Manager", "Purchasing Agent",    "President",
                                             "Owner",         "Maintenance Manager", "Engineer",
                                             "Buyer",         "Operations Manager"};
        // Contact ids run from 1 to contacts. Each contact takes a random company's name, address
        // and phones, and its CompID is compIndex + 1 to match the 1-based company ids.
        for (int i = 1; i <= m_o.contacts; ++i) {
            const int compIndex = int(m_rng.bounded(quint32(m_o.companies)));
            const Co& c = m_companies[size_t(compIndex)];
            const QString first = QString::fromUtf8(pick(kFirst, m_rng));
            const QString last = QString::fromUtf8(pick(kLast, m_rng));
            const QDate lastContact = daysAgo(400);
            const bool noEmail = m_rng.bounded(20) == 0;
            QString email = (first.left(1) + last).toLower().remove(u'\'') + u'@' + c.domain;
            // The first names alternate: men's at even places, women's at odd ones.
            const bool female = (std::find_if(std::begin(kFirst), std::end(kFirst),
                                              [&](const char* n) { return first == QLatin1String(n); }) -
                                 std::begin(kFirst)) %
                                    2 ==
                                1;
            // Braced-list elements are evaluated left to right, so the generator's draws come in a
            // fixed order and one seed gives the same contacts. NextContact falls 3 to 62 days
            // after LastContact. MailingList is Y for two draws in three, and Notes are null for
            // three in four.
            if (!ins(
                    cust,
                    {i,
                     c.name,
                     female ? u"Ms."_qs : u"Mr."_qs,
                     first,
                     last,
                     QString::fromUtf8(pick(titles, m_rng)),
                     c.address,
                     c.city,
                     c.state,
                     c.zip,
                     u"USA"_qs,
                     c.phone,
                     c.fax,
                     email,
                     lastContact,
                     lastContact.addDays(3 + m_rng.bounded(60)),
                     m_rng.bounded(3) ? u"Y"_qs : u"N"_qs,
                     m_rng.bounded(4)
                         ? nullText()
                         : QVariant(QStringLiteral("Met at the %1 trade show.").arg(2018 + m_rng.bounded(8))),
                     c.category,
                     QStringLiteral("(%1) 555-%2")
                         .arg(200 + m_rng.bounded(700))
                         .arg(m_rng.bounded(10000), 4, 10, QChar(u'0')),
                     QStringLiteral("%1 Shift%2").arg(1 + m_rng.bounded(3)).arg(u"s"_qs),
                     nullText(),
                     false,
                     noEmail,
                     compIndex + 1,
                     m_rng.bounded(2) ? QVariant(u"3541"_qs) : nullText(),
                     m_salesIds[qsizetype(m_rng.bounded(quint32(m_salesIds.size())))],
                     false,
                     false}))
                return false;
        }
        // The code rows behind the contacts' code lists, which the prospects by code search.
        return exec(
                   u"INSERT INTO CustSics (CustID, SICCode) SELECT CustID, CustomerSICs FROM Customer "
                   "WHERE CustomerSICs IS NOT NULL"_qs) &&
               exec(
                   u"INSERT INTO CustSics (CustID, SICCode) SELECT CustID, '3599' FROM Customer WHERE CustID % 5 = 0"_qs) &&
               exec(
                   u"INSERT INTO CustMUsed (CustID, MUCode) SELECT c.CustID, m.MUCode FROM Customer c, "
                   "(SELECT MIN(MUCode) AS MUCode FROM MUsed) m WHERE c.CustID % 4 = 0"_qs);
    }

    // Machine and MachSold share one column list, so the same row vector goes into either table.
    // About one machine in eight is sold.
    bool equipment() {
        const QStringList cols = {u"MachID"_qs,       u"StockNo"_qs,          u"Category"_qs,
                                  u"SubCategory"_qs,  u"MachDescrip"_qs,      u"IndepthDescrip"_qs,
                                  u"EquipedWith"_qs,  u"Manufacturer"_qs,     u"Model"_qs,
                                  u"SerialNo"_qs,     u"Status"_qs,           u"Age"_qs,
                                  u"AskingPrice"_qs,  u"PurchasePrice"_qs,    u"PurchasedFrom"_qs,
                                  u"PurchaseDate"_qs, u"JointVentureWith"_qs, u"JointVenturePercent"_qs,
                                  u"Location"_qs,     u"DeliveryCost"_qs,     u"SoldPrice"_qs,
                                  u"SoldTo"_qs,       u"SoldDate"_qs,         u"SoldBy"_qs,
                                  u"SubCatSort"_qs,   u"WebGen"_qs,           u"CustMachID"_qs,
                                  u"Condition"_qs,    u"CustSoldID"_qs,       u"AdLine"_qs,
                                  u"DateListed"_qs,   u"DateModified"_qs,     u"MCode"_qs,
                                  u"Warranty"_qs,     u"ListedBy"_qs,         u"WideVideo"_qs};
        Inserter inv(m_db, m_dialect, u"Machine"_qs, cols);
        Inserter sold(m_db, m_dialect, u"MachSold"_qs, cols);
        Inserter specs(m_db, m_dialect, u"Specs"_qs,
                       {u"MachID"_qs, u"Spec_No"_qs, u"Specification"_qs, u"Description"_qs});
        Inserter costs(m_db, m_dialect, u"Costs"_qs,
                       {u"MachID"_qs, u"ExpDate"_qs, u"ExpID"_qs, u"CostDescrip"_qs, u"Amount"_qs});
        Inserter mpubs(m_db, m_dialect, u"MPubs"_qs, {u"MachID"_qs, u"PubCode"_qs, u"Book"_qs, u"Web"_qs});
        static const char* const expIds[] = {"RIG", "FRT", "REP", "CLN", "PNT", "ELE"};
        // "I" fills four of the eleven places, so most unsold machines get it. A machine drawn
        // with "J" is always made a joint venture.
        static const char* const statuses[] = {"I", "I", "I", "I", "A", "B", "C", "J", "P", "D", "H"};
        for (int id = 1; id <= m_o.equipment; ++id) {
            const Category& cat = categories()[m_rng.bounded(quint32(categories().size()))];
            const auto& sub = cat.subcats[m_rng.bounded(quint32(cat.subcats.size()))];
            const QString maker = QString::fromUtf8(cat.makers[m_rng.bounded(quint32(cat.makers.size()))]);
            // A model such as "K-4521": a letter A to Z, then 100 to 9099.
            const QString model =
                QStringLiteral("%1-%2").arg(QChar(u'A' + m_rng.bounded(26))).arg(100 + m_rng.bounded(9000));
            const int year = 1965 + int(m_rng.bounded(60));
            const QString subName = QString::fromUtf8(sub.first);
            QString singular = subName;
            // Drops a trailing s for the title, so "Lathes" becomes "Lathe" and the title reads
            // like "Acme K-4521 Lathe".
            if (singular.endsWith(u's')) singular.chop(1);
            const QString title = QStringLiteral("%1 %2 %3").arg(maker, model, singular);
            // Stock numbers follow ids: id 1 is "1001". documents() relies on this when it sets
            // the next stock number to 1001 + equipment.
            const QString stock = QStringLiteral("%1").arg(1000 + id);
            // Nine in ten sold machines get status S and the rest R.
            const bool isSold = m_rng.bounded(8) == 0;
            const QString status =
                isSold ? (m_rng.bounded(10) ? u"S"_qs : u"R"_qs) : QString::fromLatin1(pick(statuses, m_rng));
            // Asking price runs from 1500 to 121000 in steps of 500, since 1500 + 239 × 500 =
            // 121000. Purchase price is 35% to 64% of asking.
            const double asking = double(1500 + m_rng.bounded(240) * 500);
            const double purchase = asking * (0.35 + m_rng.bounded(30) / 100.0);
            const QDate bought = daysAgo(1500);
            const bool jv = status == u"J" || m_rng.bounded(15) == 0;
            // Supplier and buyer are contact ids from 1 to contacts. The buyer is used only for
            // sold machines.
            const int supplier = 1 + int(m_rng.bounded(quint32(m_o.contacts)));
            const int buyer = 1 + int(m_rng.bounded(quint32(m_o.contacts)));
            // Sold within the year after buying, and never later than today.
            const QDate soldDate = std::min(bought.addDays(30 + m_rng.bounded(400)), m_today);
            const QString cond = QString::fromUtf8(pick(kConditions, m_rng));
            const QString adline =
                QStringLiteral("%1 %2 %3, %4, %5").arg(maker, model, singular).arg(year).arg(cond);
            QString equipped;
            // Two to five lines drawn from eight items, so an item can repeat.
            for (int k = 0, n = 2 + int(m_rng.bounded(4)); k < n; ++k)
                equipped += (k ? u"\n"_qs : QString()) +
                            QStringList{u"Coolant system"_qs, u"Work light"_qs,     u"Digital readout"_qs,
                                        u"Chip conveyor"_qs,  u"Power drawbar"_qs,  u"Manuals"_qs,
                                        u"Steady rest"_qs,    u"Tooling package"_qs}[m_rng.bounded(8)];
            // The values must follow the order of cols. JointVenturePercent is 50 for joint
            // ventures and 100 otherwise, SubCatSort is three zero-padded digits such as "007",
            // and WebGen is set for nine in ten unsold machines.
            const QVariantList row = {
                id,
                stock,
                cat.name,
                subName,
                title,
                QStringLiteral("This %1 %2 is in %3 condition and can be seen under power. Call for details.")
                    .arg(maker, singular.toLower(), cond.toLower()),
                equipped,
                maker,
                model,
                QStringLiteral("%1%2").arg(QChar(u'A' + m_rng.bounded(26))).arg(10000 + m_rng.bounded(89999)),
                status,
                QString::number(year),
                money(asking),
                money(purchase),
                m_companies[m_rng.bounded(quint32(m_companies.size()))].name,
                bought,
                jv ? QVariant(u"Great Lakes Machinery Partners"_qs) : nullText(),
                jv ? 50.0 : 100.0,
                QString::fromUtf8(pick(kLocations, m_rng)),
                money(double(m_rng.bounded(40)) * 50),
                isSold ? money(asking * (0.85 + m_rng.bounded(15) / 100.0))
                       : QVariant(QMetaType(QMetaType::LongLong)),
                isSold ? QVariant(m_companies[m_rng.bounded(quint32(m_companies.size()))].name) : nullText(),
                isSold ? QVariant(soldDate) : nullDate(),
                isSold ? QVariant(m_salesNames[qsizetype(m_rng.bounded(quint32(m_salesNames.size())))])
                       : nullText(),
                QStringLiteral("%1").arg(m_rng.bounded(100), 3, 10, QChar(u'0')),
                !isSold && m_rng.bounded(10) != 0,
                supplier,
                cond,
                isSold ? QVariant(buyer) : nullInt(),
                adline,
                bought,
                bought.addDays(m_rng.bounded(30)),
                QString::fromLatin1(sub.second),
                m_rng.bounded(6) == 0,
                m_salesIds[qsizetype(m_rng.bounded(quint32(m_salesIds.size())))],
                false};
            // Unsold machines feed quotes, purchase orders and photos. Sold machines, with their
            // buyer and date, feed invoices and shipping records.
            if (!ins(isSold ? sold : inv, row)) return false;
            if (!isSold)
                m_inventory.push_back({id, stock, title, asking});
            else
                m_sold.push_back({id, stock, title, asking, buyer, soldDate});
            // Each spec line is kept with four chances in five. Spec_No counts only the kept
            // lines, so the numbers run 1, 2, 3 without gaps.
            int specNo = 0;
            for (const auto& [spec, value] : cat.specs)
                if (m_rng.bounded(5) && !ins(specs, {id, ++specNo, spec, value})) return false;
            // Zero to three cost rows dated within 60 days of purchase, each from 50 to 1025 in
            // steps of 25.
            for (int k = 0, n = int(m_rng.bounded(4)); k < n; ++k) {
                const char* e = pick(expIds, m_rng);
                if (!ins(costs, {id, bought.addDays(m_rng.bounded(60)), e,
                                 QStringLiteral("%1 - %2").arg(QString::fromLatin1(e), stock),
                                 money(double(50 + m_rng.bounded(40) * 25))}))
                    return false;
            }
            // About a third of unsold machines get a publication listing, always in the book and
            // in half the draws also on the web.
            if (!isSold && m_rng.bounded(3) == 0 &&
                !ins(mpubs, {id, m_rng.bounded(2) ? u"MTT"_qs : u"SURP"_qs, u"Y"_qs,
                             m_rng.bounded(2) ? u"Y"_qs : u"N"_qs}))
                return false;
        }
        // Rows were inserted with their own numbers; the store's number generators move past them.
        for (const auto& [table, field] :
             {std::pair{"Machine", "MachID"}, {"Customer", "CustID"}, {"Company", "CompID"}}) {
            // An empty statement means the dialect has nothing to move, so nothing is run.
            const QString sql =
                m_dialect.syncNumberingSql(QString::fromLatin1(table), QString::fromLatin1(field));
            if (!sql.isEmpty() && !exec(sql)) return false;
        }
        return true;
    }

    // There is one quote per six contacts, at least one, and none at all when there is no
    // inventory. A quote is 95% of asking and calls back after 14 days. It is marked done when it
    // is older than 30 days, and sales persons take quotes in turn.
    bool documents() {
        Inserter quotes(m_db, m_dialect, u"Quotes"_qs,
                        {u"CustID"_qs, u"MachID"_qs, u"DocFileName"_qs, u"SalesPerson"_qs, u"QuoteAmount"_qs,
                         u"Note"_qs, u"QuoteDate"_qs, u"CallBack"_qs, u"Done"_qs, u"CompID"_qs});
        const int quoteCount = std::max(1, m_o.contacts / 6);
        for (int i = 0; i < quoteCount && !m_inventory.empty(); ++i) {
            const Mach& m = m_inventory[m_rng.bounded(quint32(m_inventory.size()))];
            const int cust = 1 + int(m_rng.bounded(quint32(m_o.contacts)));
            const QDate d = daysAgo(300);
            if (!ins(quotes, {cust, m.id, QStringLiteral("Q%1-%2.docx").arg(cust).arg(i + 1),
                              m_salesNames[i % m_salesNames.size()], money(m.asking * 0.95),
                              QStringLiteral("Quoted %1").arg(m.title), d, d.addDays(14),
                              d < m_today.addDays(-30), 1 + int(m_rng.bounded(quint32(m_o.companies)))}))
                return false;
        }
        Inserter wanted(m_db, m_dialect, u"Wanted"_qs,
                        {u"CustID"_qs, u"Date"_qs, u"Description"_qs, u"CallRecord"_qs, u"Fulfilled"_qs,
                         u"SalesPerson"_qs, u"Category"_qs, u"SubCategory"_qs, u"Manufacturer"_qs,
                         u"Priority"_qs, u"MCode"_qs});
        // There is one wanted per thirteen contacts, at least one. Category, subcategory, maker
        // and code come from the same lists as the equipment, so the wanteds can meet stock under
        // the match options, and one in five is already fulfilled.
        for (int i = 0; i < std::max(1, m_o.contacts / 13); ++i) {
            const Category& cat = categories()[m_rng.bounded(quint32(categories().size()))];
            const auto& sub = cat.subcats[m_rng.bounded(quint32(cat.subcats.size()))];
            const QString maker = QString::fromUtf8(cat.makers[m_rng.bounded(quint32(cat.makers.size()))]);
            if (!ins(wanted, {1 + int(m_rng.bounded(quint32(m_o.contacts))), daysAgo(365),
                              QStringLiteral("Looking for a %1 %2 #%3")
                                  .arg(maker, QString::fromUtf8(sub.first))
                                  .arg(i + 1),
                              u"Called about our current listings."_qs, m_rng.bounded(5) ? u"N"_qs : u"Y"_qs,
                              m_salesNames[i % m_salesNames.size()], cat.name, sub.first, maker,
                              1 + int(m_rng.bounded(3)), sub.second}))
                return false;
        }
        // Invoices for part of the sold history, purchase orders for part of the inventory.
        Inserter inv(m_db, m_dialect, u"Invoice"_qs,
                     {u"InvoiceNo"_qs, u"CustID"_qs,       u"BCompanyName"_qs,  u"BAddressLine1"_qs,
                      u"BCSZ"_qs,      u"InvoiceDate"_qs,  u"InvoiceTotal"_qs,  u"InvoicePrinted"_qs,
                      u"Memo"_qs,      u"SCompanyName"_qs, u"SAddressLine1"_qs, u"SCSZ"_qs,
                      u"SCountry"_qs,  u"SDate"_qs,        u"SMethod"_qs,       u"SFOB"_qs,
                      u"STerms"_qs,    u"SCustID"_qs,      u"BContactName"_qs,  u"Void"_qs});
        Inserter invMach(
            m_db, m_dialect, u"InvMachItem"_qs,
            {u"InvoiceNo"_qs, u"LineItem"_qs, u"MachID"_qs, u"StockNo"_qs, u"MachDescrip"_qs, u"Price"_qs});
        Inserter invLine(m_db, m_dialect, u"LineItem"_qs,
                         {u"InvoiceNo"_qs, u"LineItem"_qs, u"ExpID"_qs, u"ItemQty"_qs, u"ExpDescrip"_qs,
                          u"ItemPrice"_qs, u"ItemTaxed"_qs, u"ItemTax"_qs, u"ItemTotal"_qs});
        // Invoices are numbered from 5001 and cover at most the first 80 sold machines.
        int invoiceNo = 5000;
        for (size_t i = 0; i < m_sold.size() && i < 80; ++i) {
            const Mach& m = m_sold[i];
            // The buyer is a contact id, mapped onto a company by remainder, so the billing
            // company need not be the contact's own.
            const Co& c = m_companies[size_t(m.buyer) % m_companies.size()];
            // The price is 90% of asking, so asking 10000 bills 9000, and freight is a fixed 450
            // taxed at 5.5 percent. The total is price, freight and tax rounded to cents.
            const Money price = Money::fromDouble(m.asking * 0.9);
            const Money freight = Money::fromUnits(450);
            const Money tax = freight.percent(5.5);
            const Money total = (price + freight + tax).roundedToCents();
            ++invoiceNo;
            const QString csz = c.city + u", "_qs + c.state + u' ' + c.zip;
            if (!ins(inv, {invoiceNo,
                           m.buyer,
                           c.name,
                           c.address,
                           csz,
                           m.soldDate,
                           total.raw(),
                           true,
                           u"Thank you for your business."_qs,
                           c.name,
                           c.address,
                           csz,
                           u"USA"_qs,
                           m.soldDate.addDays(7),
                           u"Flatbed"_qs,
                           u"Our Dock"_qs,
                           u"Net 30"_qs,
                           m.buyer,
                           nullText(),
                           false}) ||
                !ins(invMach, {invoiceNo, 1, m.id, m.stock, m.title, price.raw()}) ||
                !ins(invLine, {invoiceNo, 1, u"FRT"_qs, 1.0, u"Freight"_qs, freight.raw(), true, tax.raw(),
                               freight.raw()}))
                return false;
        }
        Inserter po(m_db, m_dialect, u"Po"_qs,
                    {u"PONo"_qs, u"CustID"_qs, u"BCompanyName"_qs, u"BAddressLine1"_qs, u"BCSZ"_qs,
                     u"PODate"_qs, u"POTotal"_qs, u"POPrinted"_qs, u"STerms"_qs, u"Void"_qs});
        Inserter poMach(
            m_db, m_dialect, u"POMachItem"_qs,
            {u"PONo"_qs, u"LineItem"_qs, u"MachID"_qs, u"StockNo"_qs, u"MachDescrip"_qs, u"Price"_qs});
        // Purchase orders are numbered from 701, at most 50. Index i × 7 spreads them over the
        // inventory: with 100 machines, i = 0 to 49 picks 0, 7, …, 98, then 5, 12 and so on.
        int poNo = 700;
        for (size_t i = 0; i < m_inventory.size() && i < 50; ++i) {
            const Mach& m = m_inventory[i * 7 % m_inventory.size()];
            const Money price = Money::fromDouble(m.asking * 0.5).roundedToCents();
            ++poNo;
            const Co& seller = m_companies[i % m_companies.size()];
            if (!ins(po, {poNo, 1 + int(i), seller.name, seller.address,
                          seller.city + u", "_qs + seller.state + u' ' + seller.zip, daysAgo(700),
                          price.raw(), true, u"Net 10"_qs, false}) ||
                !ins(poMach, {poNo, 1, m.id, m.stock, m.title, price.raw()}))
                return false;
        }
        Inserter ship(m_db, m_dialect, u"Shipping"_qs,
                      {u"SRNo"_qs, u"SRDate"_qs, u"SRPrinted"_qs, u"PCompanyName"_qs, u"SCompanyName"_qs,
                       u"Equipment"_qs, u"SalesPerson"_qs});
        // Shipping records are numbered from 301 and cover at most the first 20 sold machines,
        // each dated three days after its sale.
        int srNo = 300;
        for (size_t i = 0; i < m_sold.size() && i < 20; ++i) {
            if (!ins(ship, {++srNo, m_sold[i].soldDate.addDays(3), false, u"Midwest Machinery Exchange"_qs,
                            m_companies[size_t(m_sold[i].buyer) % m_companies.size()].name,
                            m_sold[i].stock + u" "_qs + m_sold[i].title, m_salesNames.first()}))
                return false;
        }
        // The last stock number used is 1000 + equipment. Each NextNums value is one past the last
        // number used, so with no sold machines the next invoice is 5001.
        const int nextStock = 1001 + m_o.equipment;
        return exec(
            QStringLiteral("UPDATE NextNums SET Invoice = %1, PONumber = %2, SRNumber = %3, StockNo = %4, "
                           "InvoiceMemo = 'Thank you for your business.', "
                           "POMemo = 'Please reference our PO number on all correspondence.', "
                           "BroadcastEmailHeader = 'Here is the latest equipment in our inventory.', "
                           "BroadcastEmailFooter = 'Call us today for more information.'")
                .arg(invoiceNo + 1)
                .arg(poNo + 1)
                .arg(srNo + 1)
                .arg(nextStock));
    }

    // The dealer's own home page, which the website run leaves alone; the browser page opens it.
    void homePage() {
        // An existing page is kept as it is. A failed save is not reported, and the demo counts as
        // built either way.
        const QString path = m_home.path(u"html/index.htm"_qs);
        if (QFile::exists(path)) return;
        QDir().mkpath(m_home.path(u"html"_qs));
        static const char page[] =
            "<html>\r\n<head><title>Midwest Machinery Exchange</title></head>\r\n<body>\r\n"
            "<h1>Midwest Machinery Exchange</h1>\r\n"
            "<p>Used and surplus industrial machinery, bought and sold.</p>\r\n"
            "<p><a href=\"machines.htm\">See our equipment for sale</a></p>\r\n</body>\r\n</html>\r\n";
        // Without it the browser page says the home page is missing; the demo is whole either way.
        QString error;
        SafeFile::save(path, QByteArrayView(page), &error);
    }

    // Every photoEvery-th unsold machine gets one to three JPEG photos: the first is named
    // "1005.jpg" and the others "1005_1.jpg" and "1005_2.jpg". The photos_th directory is created
    // empty. Drawing the photos consumes the same seeded generator, so they too follow the seed.
    bool photos(DemoResult& r) {
        const QString dir = m_home.path(u"html/photos"_qs);
        QDir().mkpath(dir);
        QDir().mkpath(m_home.path(u"html/photos_th"_qs));
        for (size_t i = 0; i < m_inventory.size(); i += size_t(m_o.photoEvery)) {
            const Mach& m = m_inventory[i];
            const int count = 1 + int(m_rng.bounded(3));
            for (int n = 0; n < count; ++n) {
                const QString file = n == 0 ? dir + u'/' + m.stock + u".jpg"_qs
                                            : dir + u'/' + m.stock + u'_' + QString::number(n) + u".jpg"_qs;
                SafeFile out(file);
                QImageWriter writer(&out, "jpeg");
                writer.setQuality(85);
                if (!out.open() || !writer.write(drawDemoPhoto(m.title, m.stock, n, m_rng)) ||
                    !out.commit()) {
                    // Uses the file's error text when it has one, and the image writer's
                    // otherwise.
                    m_error = u"Cannot write "_qs + QDir::toNativeSeparators(file) + u": "_qs +
                              (out.errorString().isEmpty() ? writer.errorString() : out.errorString());
                    return false;
                }
                ++r.photos;
            }
        }
        return true;
    }

    // The fields of a company that later rows copy.
    struct Co {
        QString name, address, city, state, zip, phone, fax, domain, category;
    };
    // A machine kept for the documents step. buyer and soldDate are set only for sold machines.
    struct Mach {
        int id;
        QString stock, title;
        double asking;
        int buyer = 0;
        QDate soldDate;
    };

    // The connection is shared with createDemoHome, which closes it after run returns.
    QSqlDatabase m_db;
    Dialect m_dialect;
    Home m_home;
    DemoOptions m_o;
    QRandomGenerator m_rng;
    QDate m_today;
    QString m_error;
    std::vector<Co> m_companies;
    std::vector<Mach> m_inventory, m_sold;
    QStringList m_salesNames, m_salesIds;
    // The resource ids of the sales persons, which the schedule step assigns to.
    QList<int> m_resourceIds;
};

}  // namespace

// The schema is initialized first, then a connection is opened under a unique "demo-" name so it
// cannot clash with other connections. A database that already holds contacts is refused before
// anything is written. The inner scope destroys the connection and query objects before
// removeDatabase, as Qt requires, and the dealer settings are written only when the build
// succeeds.
DemoResult createDemoHome(const Home& home, const ConnectionSettings& connection, const DemoOptions& options,
                          const std::function<void(const QString&)>& progress) {
    DemoResult r;
    if (!home.ensureDirectories(&r.error)) return r;
    if (!initializeDatabase(connection, &r.error)) return r;
    const QString name = u"demo-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        OpenedDatabase opened = openDatabase(connection, name);
        if (!opened.ok()) {
            r.error = opened.error;
        } else {
            QSqlQuery q(opened.db);
            // A bulk load touches every index page; a large cache keeps it from thrashing.
            if (const QString sql = Dialect(connection.kind).pageCacheSql(131072); !sql.isEmpty())
                q.exec(sql);
            if (q.exec(u"SELECT COUNT(*) FROM Customer"_qs) && q.next() && q.value(0).toInt() > 0) {
                r.error = QStringLiteral("The database already holds contacts; the demo needs an empty one.");
            } else {
                DemoBuilder(opened.db, Dialect(connection.kind), home, options).run(r, progress);
            }
        }
        opened.db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (r.ok) writeDealerSettings(home);
    return r;
}

}  // namespace trelvax
