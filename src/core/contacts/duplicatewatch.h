#pragma once

#include <QObject>
#include <QPointer>

#include "dataview.h"
#include "duplicatefinder.h"

namespace trelvax {

class TTrelvaxDM;

// Looks for likely duplicates whenever a contact is saved through the contacts view with a new
// name, company, city, e-mail or phone, whichever screen edited it, and says so by a signal once
// the save is done (at the next turn of the event loop); the window shows a note and never asks.
// Imports and other bulk inserts are not watched.
class DuplicateWatch : public QObject {
    Q_OBJECT
public:
    explicit DuplicateWatch(TTrelvaxDM& dm, QObject* parent = nullptr);
    ~DuplicateWatch() override;

    // The contact of a view's current row.
    static ContactCard cardOf(const DataView& contacts);

Q_SIGNALS:
    // The contact just saved and its likely duplicates; an empty list when it has none (any note
    // shown for it before can go).
    void checked(const trelvax::ContactCard& contact, const QList<trelvax::DuplicateMatch>& matches);

private:
    bool beforePost(DataView& v);
    void afterPost(DataView& v);
    void checkQueued();

    TTrelvaxDM& m_dm;
    QPointer<DataView> m_view;
    std::function<bool(DataView&)> m_prevBeforePost;
    std::function<void(DataView&)> m_prevAfterPost;
    bool m_pending = false;
    QList<ContactCard> m_queue;
};

}  // namespace trelvax
