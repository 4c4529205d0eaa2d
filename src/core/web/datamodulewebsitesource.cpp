/*
 * Supplies the website generator with data from the data module. beginRun brings the equipment and
 * specs views to browse mode, leaves history mode, clears the customer criteria and turns off the
 * displays of both views. It then narrows the equipment view to rows flagged WebGen and closes the
 * two match queries; endRun undoes the restriction only when beginRun made it. Between the two
 * calls, webEquipment reads the restricted view, while categoryEquipment, specs and categoryDir
 * query the database directly. Both equipment paths go through fromRow, so columns are mapped to
 * fields in one place.
 */
#include "datamodulewebsitesource.h"

#include <QSqlQuery>

#include "trelvaxdm.h"

namespace trelvax {

namespace {
// Builds one equipment record from a column lookup, so view rows and SQL results share one
// mapping. A name the lookup does not know yields a null QVariant, which becomes an empty string
// here, or false for the bool fields.
WebEquipment fromRow(const std::function<QVariant(const QString&)>& value) {
    WebEquipment e;
    e.machId = value(u"MachID"_qs);
    e.stockNo = value(u"StockNo"_qs).toString();
    e.category = value(u"Category"_qs).toString();
    e.subCategory = value(u"SubCategory"_qs).toString();
    e.machDescrip = value(u"MachDescrip"_qs).toString();
    e.indepthDescrip = value(u"IndepthDescrip"_qs).toString();
    e.equippedWith = value(u"EquipedWith"_qs).toString();
    e.manufacturer = value(u"Manufacturer"_qs).toString();
    e.model = value(u"Model"_qs).toString();
    e.serialNo = value(u"SerialNo"_qs).toString();
    e.status = value(u"Status"_qs).toString();
    e.age = value(u"Age"_qs).toString();
    e.condition = value(u"Condition"_qs).toString();
    e.subCatSort = value(u"SubCatSort"_qs).toString();
    e.adLine = value(u"AdLine"_qs).toString();
    // A null price is not converted, so askingPrice keeps whatever a default WebEquipment holds.
    const QVariant price = value(u"AskingPrice"_qs);
    if (!price.isNull()) e.askingPrice = price.value<Money>();
    e.warranty = value(u"Warranty"_qs).toBool();
    e.youTubeUrl = value(u"YouTubeURL"_qs).toString();
    e.wideVideo = value(u"WideVideo"_qs).toBool();
    e.brochureUrl = value(u"BrochureURL"_qs).toString();
    return e;
}
}  // namespace

// Both views are put in browse mode before their criteria or displays change.
void DataModuleWebsiteSource::beginRun() {
    DataView& mach = m_dm.MachTB();
    mach.checkBrowseMode();
    m_dm.SpecsTB().checkBrowseMode();
    // The site is the inventory, even when the listing shows the history right now.
    if (m_dm.historyShown()) m_dm.setHistoryShown(false);
    // Clears the customer view's criteria.
    m_dm.CustTB().setCriteria({});
    mach.disableDisplays();
    m_dm.SpecsTB().disableDisplays();
    // Only rows with WebGen true stay in the view; m_restricted lets endRun tell whether this run
    // made the restriction.
    mach.setCriteria({{u"WebGen"_qs, Criterion::Equal, true}});
    m_restricted = true;
    m_dm.MatchMachSQL().close();
    m_dm.MatchWantedSQL().close();
}

// Returns at once unless beginRun restricted the view, so a second call, or a call without
// beginRun, leaves the criteria alone.
void DataModuleWebsiteSource::endRun() {
    if (!m_restricted) return;
    m_restricted = false;
    m_dm.MachTB().setCriteria({});
    // Displays come back after the criteria are cleared, so the views redisplay only once the full
    // equipment set is back.
    m_dm.SpecsTB().enableDisplays();
    m_dm.MachTB().enableDisplays();
}

// An open index query is refreshed rather than reopened; each of its rows gives a category name
// and its directory.
QList<WebCategory> DataModuleWebsiteSource::categories() {
    DataView& q = m_dm.IndexSQL();
    if (q.isOpen())
        q.refresh();
    else
        q.open();
    QList<WebCategory> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out.append({q.valueAt(r, u"Category"_qs).toString(), q.valueAt(r, u"Dir"_qs).toString()});
    return out;
}

// sortOrder 0 orders by Category, SubCategory, SubCatSort. 1 replaces SubCatSort with AdLine when
// useAdLine is set and with MachDescrip otherwise. 2 orders by Category, SubCategory,
// Manufacturer, then Age built with a different last orderTerm flag. Any other value adds no ORDER
// BY. For example, sortOrder 1 with useAdLine false orders by D.Category, D.SubCategory,
// D.MachDescrip, each term shaped by the dialect.
QList<WebEquipment> DataModuleWebsiteSource::categoryEquipment(const QString& category, int sortOrder,
                                                               bool useAdLine) {
    const Dialect& d = m_dm.database().dialect();
    auto text = [&](const char* c) {
        return d.orderTerm(u"D."_qs + QString::fromLatin1(c), true, false, false);
    };
    QString order;
    switch (sortOrder) {
        case 0:
            order = text("Category") + u", "_qs + text("SubCategory") + u", "_qs + text("SubCatSort");
            break;
        case 1:
            order = text("Category") + u", "_qs + text("SubCategory") + u", "_qs +
                    (useAdLine ? text("AdLine") : text("MachDescrip"));
            break;
        case 2:
            order = text("Category") + u", "_qs + text("SubCategory") + u", "_qs + text("Manufacturer") +
                    u", "_qs + d.orderTerm(u"D.Age"_qs, true, false, true);
            break;
        default:
            break;
    }
    QSqlQuery q(m_dm.database().sql());
    // Each result row is read once, in order, so a forward-only query is enough.
    q.setForwardOnly(true);
    // The category is bound as a parameter, and the true literal comes from the dialect. The inner
    // join with Cats drops equipment whose category has no Cats row.
    const QString sql =
        u"SELECT D.MachID, D.StockNo, D.Category, D.SubCategory, D.MachDescrip, D.IndepthDescrip, "
        u"D.EquipedWith, "
        "D.Manufacturer, D.Model, D.SerialNo, D.Status, D.AskingPrice, D.Age, D.SubCatSort, D.AdLine, D1.Dir "
        "FROM Machine D, Cats D1 WHERE (D.Category = ?) AND (D.WebGen = "_qs +
        d.boolLiteral(true) + u") AND (D1.Category = D.Category)"_qs +
        (order.isEmpty() ? QString() : u" ORDER BY "_qs + order);
    QList<WebEquipment> out;
    // A failed exec returns an empty list, the same as a category with no web equipment.
    if (!m_dm.database().exec(q, sql, {category})) return out;
    // A name's position in this list is its column index in the SELECT, so the two lists must stay
    // in the same order; AskingPrice, for example, is column 11. Warranty, YouTubeURL, WideVideo
    // and BrochureURL are absent, so rows read here get empty strings and false for them.
    const QStringList names = {u"MachID"_qs,      u"StockNo"_qs,        u"Category"_qs,    u"SubCategory"_qs,
                               u"MachDescrip"_qs, u"IndepthDescrip"_qs, u"EquipedWith"_qs, u"Manufacturer"_qs,
                               u"Model"_qs,       u"SerialNo"_qs,       u"Status"_qs,      u"AskingPrice"_qs,
                               u"Age"_qs,         u"SubCatSort"_qs,     u"AdLine"_qs};
    while (q.next()) {
        out << fromRow([&](const QString& name) {
            const int i = int(names.indexOf(name));
            if (i < 0) return QVariant();
            // AskingPrice is read as a raw integer and wrapped with Money::fromRaw. A null price
            // stays null, so fromRow leaves the price unset.
            if (name == u"AskingPrice")
                return q.value(i).isNull() ? QVariant()
                                           : QVariant::fromValue(Money::fromRaw(q.value(i).toLongLong()));
            return q.value(i);
        });
    }
    return out;
}

// Reads the equipment view as it currently stands; only after beginRun does it hold just the
// WebGen rows.
QList<WebEquipment> DataModuleWebsiteSource::webEquipment() {
    DataView& mach = m_dm.MachTB();
    QList<WebEquipment> out;
    out.reserve(mach.recordCount());
    for (int r = 0; r < mach.recordCount(); ++r)
        out << fromRow([&](const QString& name) { return mach.valueAt(r, name); });
    return out;
}

QString DataModuleWebsiteSource::categoryDir(const QString& category) {
    return m_dm.database().scalar(u"SELECT Dir FROM Cats WHERE Category = ?"_qs, {category}).toString();
}

// Specifications come in Spec_No order; a failed query gives an empty list.
QList<WebSpec> DataModuleWebsiteSource::specs(const WebEquipment& machine) {
    QSqlQuery q(m_dm.database().sql());
    q.setForwardOnly(true);
    QList<WebSpec> out;
    if (!m_dm.database().exec(
            q, u"SELECT Specification, Description FROM Specs WHERE MachID = ? ORDER BY Spec_No"_qs,
            {machine.machId}))
        return out;
    while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Returns true whenever nothing needs to be written, including when the row cannot be located or
// setValue refuses the value. It returns false only when posting fails. When the view already sits
// on this machine, the check uses the view's value. Otherwise the stored value is read first, so
// the view is moved to the row only when the address differs.
bool DataModuleWebsiteSource::setYouTubeEmbedded(const WebEquipment& machine, const QString& address) {
    DataView& mach = m_dm.MachTB();
    // Written through the equipment view, so that its record rules and other workstations' changes
    // are respected; an address already stored costs nothing.
    if (mach.isOpen() && mach.asInt(u"MachID"_qs) == machine.machId.toInt()) {
        if (mach.asString(u"YouTubeEmbedded"_qs) == address) return true;
    } else {
        const QVariant stored = m_dm.database().scalar(
            u"SELECT YouTubeEmbedded FROM Machine WHERE MachID = ?"_qs, {machine.machId});
        if (stored.toString() == address) return true;
        // Moves the view to the machine's row; from here on setValue and post act on that row.
        if (!mach.locate(u"MachID"_qs, machine.machId)) return true;
    }
    if (!mach.setValue(u"YouTubeEmbedded"_qs, address)) return true;
    if (mach.post()) return true;
    // The view has shown the store's message; the row goes back to what is stored.
    mach.cancel();
    return false;
}

}  // namespace trelvax
