#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "contactactions.h"

class QWidget;

namespace trelvax {

class DataView;
class NewContactGuard;
class PageHost;
class TfrmDialer;

// What the contact buttons and pop-up entries do, shared by the listing and the detail tabs: the
// core's contact actions with their windows (the dialer, the browser, the Companies window, the
// letters). `list` is the listing a command came from; the contact table follows its row.
class TContactCommands : public QObject {
    Q_OBJECT
public:
    TContactCommands(PageHost& host, QWidget* owner);
    ~TContactCommands() override;

    void sendEmail(EmailTarget which, DataView* list = nullptr);
    void viewWebsite(DataView* list = nullptr);
    void exportCard(DataView* list = nullptr);
    // The contacts of a listing (its selected rows, else all it lists) into one .vcf file.
    void exportCards(DataView& list);
    void dial(PhoneTarget which, DataView* list = nullptr);
    void companyOverview();
    // The for-sale row's equipment on the Equipment page.
    void showInInventory(const QString& stockNo);
    void forSaleLetter();
    // A new communication row and its letter; the letter of the current row.
    void newLetter();
    void openLetter();

    // Made when first needed and kept (the prefix box keeps its state).
    TfrmDialer* dialer();
    NewContactGuard* newContactGuard() const { return m_guard; }

private:
    // Puts the contact table on the listing's current contact; false when it cannot move.
    bool follow(DataView* list);

    PageHost& m_host;
    QPointer<QWidget> m_owner;
    std::unique_ptr<TfrmDialer> m_dialer;
    NewContactGuard* m_guard;
};

}  // namespace trelvax
