/*
 * Puts save handlers in front of and behind the handlers already on the machine view and both
 * wanted views, and after a save that counts, counts the matching rows on the other side and emits
 * the result as a MatchNotice. Before the save, a hook decides whether the save counts: a new row,
 * a changed matching field, or for wanteds a changed Fulfilled flag. It then copies the kept
 * columns into its Hook, because the view may show another row afterwards. After the save it hands
 * that copy to saved, which filters and counts. The destructor gives each view back the handlers
 * it wrapped.
 */
#include "matchwatch.h"

#include "sqlvalue.h"
#include "trelvaxdm.h"
#include "wantedmatching.h"

namespace trelvax {

namespace {
// A change to any of these fields alters what a row matches, so it makes the save count.
const char* const kCompared[] = {"Category", "SubCategory", "Manufacturer", "MCode"};
// Columns copied from the view before the save; saved reads its text and the notice key from this
// copy, and a column the view lacks reads as empty.
const char* const kKept[] = {"Category",  "SubCategory", "Manufacturer", "MCode",
                             "Fulfilled", "StockNo",     "MachDescrip",  "MachID",
                             "Requester", "Description", "CustID",       "Date"};
}  // namespace

// Only a count of exactly one takes the singular wording; zero and larger counts read as plural.
QString MatchNotice::text() const {
    if (kind == WantedsForEquipment)
        return count == 1 ? QStringLiteral("1 open wanted matches %1").arg(subject)
                          : QStringLiteral("%1 open wanteds match %2").arg(count).arg(subject);
    return count == 1 ? QStringLiteral("1 machine in stock matches the wanted of %1").arg(subject)
                      : QStringLiteral("%1 machines in stock match the wanted of %2").arg(count).arg(subject);
}

// Machines are watched as equipment and both wanted views as wanteds, so a save from either wanted
// screen is counted.
MatchWatch::MatchWatch(TTrelvaxDM& dm, QObject* parent) : QObject(parent), m_dm(dm) {
    watch(dm.MachTB(), true);
    watch(dm.WantedTB(), false);
    watch(dm.CWantedTB(), false);
}

// A view that has already been destroyed is skipped, because its QPointer reads as null.
MatchWatch::~MatchWatch() {
    for (const auto& h : m_hooks) {
        if (!h->view) continue;
        h->view->events().beforePost = h->prevBefore;
        h->view->events().afterPost = h->prevAfter;
    }
}

void MatchWatch::watch(DataView& view, bool equipment) {
    // The rules keep their own handlers on the view; these run after them.
    auto hook = std::make_unique<Hook>();
    // The lambdas hold this raw pointer; the unique_ptr kept in m_hooks holds the Hook at a fixed
    // address for as long as this object lives.
    Hook* h = hook.get();
    h->view = &view;
    h->prevBefore = view.events().beforePost;
    h->prevAfter = view.events().afterPost;
    // When the handler chained before refuses the save, the refusal is passed on and nothing is
    // recorded. pending starts as whether the row is new and turns true when a compared field
    // really differs from its old value; rewriting the same value does not count.
    view.events().beforePost = [h, equipment](DataView& v) {
        if (h->prevBefore && !h->prevBefore(v)) return false;
        h->pending = v.isInserting();
        for (const char* f : kCompared) {
            const QString name = QString::fromLatin1(f);
            if (v.isModified(name) && !sameValue(v.value(name), v.oldValue(name))) h->pending = true;
        }
        // A wanted opened again is a new want.
        const QString done = u"Fulfilled"_qs;
        // Closing a wanted also sets pending; saved later drops rows that are not open.
        if (!equipment && v.isModified(done) && !sameValue(v.value(done), v.oldValue(done)))
            h->pending = true;
        // Cleared on every save so that a save that does not count leaves no earlier row behind.
        h->row.clear();
        if (h->pending)
            for (const char* f : kKept)
                if (v.hasColumn(QString::fromLatin1(f)))
                    h->row.insert(QString::fromLatin1(f), v.value(QString::fromLatin1(f)));
        return true;
    };
    // The handler chained before runs first. std::exchange also resets pending, so one save yields
    // at most one notice.
    view.events().afterPost = [this, h, equipment](DataView& v) {
        if (h->prevAfter) h->prevAfter(v);
        if (!std::exchange(h->pending, false)) return;
        // An inserted machine has its number only now.
        if (equipment && h->row.value(u"MachID"_qs).toInt() == 0)
            h->row.insert(u"MachID"_qs, v.value(u"MachID"_qs));
        saved(h->row, equipment);
    };
    m_hooks.push_back(std::move(hook));
}

void MatchWatch::saved(const QVariantMap& row, bool equipment) {
    // Rows written during a bulk insert are never counted.
    if (m_dm.bulkInsert()) return;
    auto text = [&](const char* f) { return row.value(QString::fromLatin1(f)).toString().trimmed(); };
    MatchNotice n;
    const MatchFields fields{text("Category"), text("SubCategory"), text("Manufacturer"), text("MCode")};
    if (equipment) {
        // Sold and removed machines are not for sale.
        if (m_dm.historyShown() || text("Status") == u"S" || text("Status") == u"R") return;
        // The basis for counting comes from the option currently chosen for the machine match
        // query.
        const auto o = matchOption(currentMatchOption(m_dm.MatchMachSQL()));
        n.kind = MatchNotice::WantedsForEquipment;
        n.count = countOpenWantedsMatching(m_dm.database(), fields, o->basis);
        n.subject = text("StockNo");
        // A machine with no stock number is named by its description.
        if (n.subject.isEmpty()) n.subject = text("MachDescrip");
        n.key = {row.value(u"MachID"_qs)};
    } else {
        // Only open wanteds (Fulfilled N) give a notice, so a wanted that was just closed is
        // dropped here.
        if (text("Fulfilled") != u"N") return;
        const auto o = matchOption(currentMatchOption(m_dm.MatchWantedSQL()));
        n.kind = MatchNotice::EquipmentForWanted;
        n.count = countEquipmentMatching(m_dm.database(), fields, o->basis);
        n.subject = text("Requester");
        // A requester that is empty or only a comma falls back to the wanted's description.
        if (n.subject.isEmpty() || n.subject == u",") n.subject = text("Description");
        // A wanted is found again by contact, date and description together.
        n.key = {row.value(u"CustID"_qs), row.value(u"Date"_qs), row.value(u"Description"_qs)};
    }
    if (n.count < 0) return;  // a hint only: the save itself went through
    Q_EMIT matched(n);
}

}  // namespace trelvax
