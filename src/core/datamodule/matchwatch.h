#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>

#include "dataview.h"

namespace trelvax {

class TTrelvaxDM;

// What a save matched: the open wanteds that match a machine just saved, or the machines in
// stock that match a wanted just saved, counted by the option chosen on the matching panel.
struct MatchNotice {
    enum Kind { WantedsForEquipment, EquipmentForWanted };
    Kind kind = WantedsForEquipment;
    int count = 0;
    QString subject;  // the stock number, or the wanted's contact
    // Finds the saved row again: MachID; or CustID, Date, Description of the wanted.
    QVariantList key;
    // "3 open wanteds match AB-12", "1 machine in stock matches the wanted of Acme, Jo Bloggs"
    QString text() const;
};

// Counts the matches whenever a machine in stock or an open wanted is saved new or with another
// category, subcategory, manufacturer or code, whichever screen saved it, and says so by a
// signal. Imports and other bulk inserts, and the history, are not watched.
class MatchWatch : public QObject {
    Q_OBJECT
public:
    explicit MatchWatch(TTrelvaxDM& dm, QObject* parent = nullptr);
    ~MatchWatch() override;

Q_SIGNALS:
    void matched(const trelvax::MatchNotice& notice);

private:
    struct Hook {
        QPointer<DataView> view;
        std::function<bool(DataView&)> prevBefore;
        std::function<void(DataView&)> prevAfter;
        bool pending = false;
        // The row as it is written: after the save the view may show another row (a wanted
        // ticked done leaves the filtered list).
        QVariantMap row;
    };
    void watch(DataView& view, bool equipment);
    void saved(const QVariantMap& row, bool equipment);

    TTrelvaxDM& m_dm;
    std::vector<std::unique_ptr<Hook>> m_hooks;
};

}  // namespace trelvax
