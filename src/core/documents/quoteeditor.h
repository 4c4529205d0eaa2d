#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "mergecontext.h"
#include "mergetext.h"
#include "money.h"
#include "quotedocumentmerge.h"

namespace trelvax {

class DataView;
class TTrelvaxDM;
class Ui;

// The quote being assembled: one contact, the equipment lines in the session's scratch table
// (MQTB) with their quoted prices, and the pending Quotes row of Mny2MnySQL that the dialog edits
// (sales person, dates, note, document name). Producing the document writes one Quotes row per
// line that got into it, all sharing the document name; saving posts the last one and moves the
// contact's call-back dates on. The quote dialog is a view over this class; the command line
// drives it directly.
class QuoteEditor {
public:
    QuoteEditor(TTrelvaxDM& dm, Ui& ui);
    // Cancels a row still pending and closes Mny2MnySQL.
    ~QuoteEditor();
    QuoteEditor(const QuoteEditor&) = delete;
    QuoteEditor& operator=(const QuoteEditor&) = delete;

    // --- entry points: each saves what the main lists are editing, prepares the lines and
    // inserts the pending Quotes row with its defaults.
    // "Quote" on the quote lists. By contact (contacts are the master): the current contact, no
    // lines yet. By equipment: the current equipment as the one line, the contact to be chosen.
    // False, showing nothing, while the equipment history is shown.
    bool openNew();
    // Quoting the equipment matching a wanted to the wanted's contact (the main contact list is
    // unfiltered and put on it, as for the next entry): one line per equipment ID in the order given.
    bool openForMatchingEquipment(int custId, const QList<int>& machIds);
    // Quoting the current equipment to the contact of a matching wanted.
    bool openForWanted(int custId);

    // Every line goes into the document (quote lists by contact) or only the one line.
    bool allLines() const { return m_allLines; }
    bool contactFixed() const { return m_contactFixed; }
    // The equipment button: by contact, not for the one piece of equipment being quoted.
    bool canChooseEquipment() const { return m_canChoose; }

    // --- what the dialog shows and edits
    DataView& quoteRow();   // Mny2MnySQL, the pending Quotes row
    DataView& lines();      // MQTB: MachID, StockNo, MachDescrip, PurchasePrice, AskingPrice, QuoteAmount
    DataView& contacts();   // the contacts to choose from, in the main contact list's order
    DataView& equipment();  // the equipment to choose from, with its money summary columns
    DataView& equipmentSpecs();  // the specifications of equipment()'s current row

    // --- contact
    bool setContact(int custId);
    int contactId() const;
    QString contactName() const;  // first name, a blank, last name
    QString companyName() const;

    // --- equipment lines
    // Empties the lines and puts the equipment list in the main equipment list's order.
    void startEquipmentSelection();
    // Adds a line for the equipment; asks before quoting the equipment to its own seller. False
    // when the equipment is unknown, already a line, or the user declined.
    bool selectEquipment(int machId);
    void deselectEquipment(int machId);
    bool setQuoteAmount(int machId, std::optional<Money> amount);
    QList<QuoteLine> quoteLines() const;

    // --- other choices
    // The currency table's codes, and the rate of one; an empty code is the default currency.
    QStringList currencyCodes() const;
    // False, saying why, for a code not in the table or one without an exchange rate.
    bool setCurrency(const QString& code);
    const QuoteCurrency& currency() const { return m_currency; }
    void setFax(bool on) { m_fax = on; }
    bool fax() const { return m_fax; }
    void setNote(const QString& note);
    void setQuoteDateToday();
    // Call back = quote date + the callback increment; a message and false without a quote date.
    bool setCallbackFromQuoteDate();
    // The sales person of the quote, who also becomes the program's current user.
    bool setSalesPerson(const QString& name);

    // --- commands
    // Opens the document the quote already has, or produces it: the document, one Quotes row
    // per line in it, and the follow-up task. False when nothing was produced or opened.
    bool produceDocument();
    const QString& documentName() const { return m_documentName; }
    const QString& summary() const { return m_summary; }
    // Posts the pending row (the database refusing it leaves it pending, after its message),
    // then moves the contact's call-back dates on when the user's settings say so.
    bool save();
    // Closing without OK once the document was produced: the rows it recorded are kept whole (the
    // pending one is posted too), but the contact's dates stay as they were.
    bool keepProduced();
    void cancel();

    // The moment documents and tasks are stamped with; now unless set.
    void setNow(const QDateTime& now) { m_now = now; }

private:
    bool prepare(bool allLines, bool contactFixed, int custId, int machId);
    void clearLines();
    bool appendLine(const QVariantMap& machine);
    bool postRow(DataView& view);
    // The Quotes rows of a prepared document, then the document itself; false leaves neither.
    bool storeRows(const QuoteResult& r, int custId, const QVariant& compId);
    bool locateContact(int custId);
    // The main contact list unfiltered, in its primary order, on the contact.
    bool showContactInList(int custId);
    bool postPending();
    void moveContactDates(int custId);
    MergeContext context() const;

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    std::unique_ptr<DataView> m_contacts;
    std::unique_ptr<DataView> m_equipment;
    std::unique_ptr<DataView> m_specs;
    bool m_allLines = true;
    bool m_canChoose = true;
    bool m_contactFixed = true;
    bool m_fax = false;
    QuoteCurrency m_currency;
    QString m_documentName;
    QString m_summary;
    std::optional<QDateTime> m_now;
};

}  // namespace trelvax
