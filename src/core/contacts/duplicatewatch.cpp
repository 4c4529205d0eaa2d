#include "duplicatewatch.h"

#include <QTimer>

#include "sqlvalue.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {
const char* const kWatched[] = {"Fname", "Lname", "CompanyName", "City",
                                "Email", "Phone", "AltPhone",    "MobilePhone"};
}  // namespace

DuplicateWatch::DuplicateWatch(TTrelvaxDM& dm, QObject* parent)
    : QObject(parent), m_dm(dm), m_view(&dm.CustTB()) {
    // The rules keep their own handlers on the view; these run after them.
    DataViewEvents& e = m_view->events();
    m_prevBeforePost = e.beforePost;
    m_prevAfterPost = e.afterPost;
    e.beforePost = [this](DataView& v) { return beforePost(v); };
    e.afterPost = [this](DataView& v) { afterPost(v); };
}

DuplicateWatch::~DuplicateWatch() {
    if (!m_view) return;
    m_view->events().beforePost = m_prevBeforePost;
    m_view->events().afterPost = m_prevAfterPost;
}

ContactCard DuplicateWatch::cardOf(const DataView& v) {
    ContactCard c;
    c.id = v.asInt(u"CustID"_qs);
    c.company = v.asString(u"CompanyName"_qs);
    c.firstName = v.asString(u"Fname"_qs);
    c.lastName = v.asString(u"Lname"_qs);
    c.city = v.asString(u"City"_qs);
    c.phone = v.asString(u"Phone"_qs);
    c.altPhone = v.asString(u"AltPhone"_qs);
    c.mobilePhone = v.asString(u"MobilePhone"_qs);
    c.email = v.asString(u"Email"_qs);
    return c;
}

bool DuplicateWatch::beforePost(DataView& v) {
    if (m_prevBeforePost && !m_prevBeforePost(v)) return false;
    m_pending = v.isInserting();
    for (const char* f : kWatched) {
        const QString name = QString::fromLatin1(f);
        if (v.isModified(name) && !sameValue(v.value(name), v.oldValue(name))) m_pending = true;
    }
    return true;
}

void DuplicateWatch::afterPost(DataView& v) {
    if (m_prevAfterPost) m_prevAfterPost(v);
    const bool pending = std::exchange(m_pending, false);
    if (!pending || m_dm.bulkInsert()) return;
    const ContactCard card = cardOf(v);
    // A row the program has just started (the new-contact rule posts it at once, perhaps with the
    // previous contact's company and phone) is judged once the person is typed in.
    if (card.firstName.trimmed().isEmpty() && card.lastName.trimmed().isEmpty() &&
        card.email.trimmed().isEmpty())
        return;
    // The look-up runs once the save is done and the screen has caught up.
    for (ContactCard& queued : m_queue)
        if (queued.id == card.id) {
            queued = card;
            return;
        }
    m_queue.append(card);
    if (m_queue.size() == 1) QTimer::singleShot(0, this, &DuplicateWatch::checkQueued);
}

void DuplicateWatch::checkQueued() {
    const QList<ContactCard> cards = std::exchange(m_queue, {});
    for (const ContactCard& card : cards) {
        bool ok = false;
        const QList<DuplicateMatch> matches = DuplicateFinder::findFor(m_dm.database(), card, &ok);
        // The note is a hint: the contact is saved either way, so a failed look-up shows none.
        if (ok) Q_EMIT checked(card, matches);
    }
}

}  // namespace trelvax
