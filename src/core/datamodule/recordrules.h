#pragma once

#include <QString>
#include <optional>

namespace trelvax {

class DataView;
class TTrelvaxDM;

// The rules the data module attaches to its views: defaults of new rows, counter numbers, spec
// and line numbering, line amounts and document totals, cascades, the guards that refuse an
// operation, and the moves of equipment between the inventory and the history. They run on the
// views' events, so they hold wherever a row changes, and they talk to the user only through Ui.
class RecordRules {
public:
    explicit RecordRules(TTrelvaxDM& dm);
    void attach();

    bool moveToHistory();
    bool moveToInventory();

private:
    void attachContacts();
    void attachCorrespondence();
    void attachEquipment();
    void attachForSale();
    void attachNumbering();
    void attachDocuments();
    void attachCodeLists();

    // Spec rows (Specs and SpecsTemp): the number of the row about to be inserted.
    bool beforeSpecInsert(DataView& specs, DataView& owner, const QString& table);
    // Line rows of an invoice or purchase order.
    void beforeLineInsert(DataView& lines);
    void lineAmounts(DataView& lines, double taxPercent);
    void documentTotals(bool invoice);
    bool equipmentBeforeInsert(DataView& v);
    void copyEquipmentInfo(DataView& v);
    void deleteEquipmentFiles(const QString& stockNo, const QString& category, bool askPhotos);
    bool move(bool toHistory);
    bool execDelete(const QString& sql, const QVariantList& values);

    TTrelvaxDM& m_dm;

    // What the before steps leave for the after steps.
    struct {
        int custId = 0;
        QString company;
        bool empty = true;
    } m_prevContact;
    struct {
        int machId = 0;
        QString stockNo;
        bool empty = true;
    } m_prevEquipment;
    QString m_deletedStock, m_deletedCategory, m_deletedDoc;
    int m_nextNumber = 0;
    std::optional<int> m_drawnStock, m_drawnInvoice, m_drawnPO, m_drawnSR;
    bool m_stockDraw = false;
    bool m_moving = false;
};

}  // namespace trelvax
