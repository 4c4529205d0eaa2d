#pragma once

#include <QDialog>
#include <optional>
#include <utility>

#include "duplicatefinder.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace trelvax {

class TTrelvaxDM;

// The groups of likely duplicate contacts with the reason of each member; two contacts of a group
// are merged with "Merge...", and "Show Contact" goes to one in the contact list.
class TDuplicatesDlg : public QDialog {
    Q_OBJECT
public:
    // Searches the whole database when first shown.
    explicit TDuplicatesDlg(TTrelvaxDM& dm, QWidget* parent = nullptr);
    // Shows the groups given (a contact just saved and its likely duplicates).
    TDuplicatesDlg(TTrelvaxDM& dm, DuplicateReport report, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QPushButton* mergeButton() const { return m_merge; }
    QPushButton* showButton() const { return m_show; }
    const DuplicateReport& report() const { return m_report; }

    // Looks through every contact again.
    void search();
    // The two contacts selected in one group, the older one first (the one that stays by default).
    std::optional<std::pair<int, int>> selectedPair() const;
    // Opens the merge of the selected pair; true when the contacts were merged.
    bool mergeSelected();

Q_SIGNALS:
    // "Show Contact" positioned the contact list on a contact.
    void contactShown(int custId);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    void fill();
    void selectionChanged();
    void showSelected();
    void removeContact(int custId);

    TTrelvaxDM& m_dm;
    DuplicateReport m_report;
    bool m_searched = false;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_again = nullptr;
};

}  // namespace trelvax
