#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariantList>
#include <memory>

#include "actionids.h"
#include "duplicatefinder.h"
#include "home.h"
#include "pagesetup.h"
#include "reportoptions.h"
#include "tpage.h"
#include "windowsettings.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QToolBox;
class QDockWidget;

namespace trelvax {

class DataView;
class DuplicateWatch;
class MatchWatch;
struct MatchNotice;
class QuoteEditor;
class TActivitiesPage;
class TBrowserListingHost;
class TBrowserPage;
class TContactsPage;
class TDataGrid;
class TDocumentsPage;
class TEquipmentPage;
class TFilterCommands;
class TLocateDlg;
class TQuotationsPage;
class TRecordNavigator;
class TTrelvaxDM;
class TWantedsPage;
class WidgetUi;

// The main window: eight pages over the data module's views, the menus and toolbars, one record
// navigator and one Locate dialog that follow the focused grid, the status bar with its progress
// bar and "Show Matching", and the settings it re-reads whenever it becomes active.
class TBrowser : public QMainWindow, public PageHost {
    Q_OBJECT
public:
    explicit TBrowser(const Home& home, QWidget* parent = nullptr);
    ~TBrowser() override;

    // False when the data module could not be opened (the reason was shown).
    bool ok() const { return m_dm != nullptr; }
    TTrelvaxDM& dm() const override { return *m_dm; }
    WidgetUi& ui() const override { return *m_ui; }
    const Home& home() const { return m_home; }
    bool loggedIn() const { return m_loggedIn; }

    // --- pages
    QTabWidget* pageControl() const { return m_pageControl; }
    MainPage currentPage() const;
    void showPage(MainPage page) override;
    TPage* page(MainPage page) const override { return m_pages.value(int(page)); }
    const QList<TPage*>& pages() const { return m_pages; }
    TQuotationsPage* quotationsPage() const;
    TActivitiesPage* activitiesPage() const;
    TContactsPage* contactsPage() const;
    TEquipmentPage* equipmentPage() const;
    TWantedsPage* wantedsPage() const;
    // The note of the last save that matched (hidden when none).
    QWidget* matchNote() const { return m_matchNote; }
    TDocumentsPage* invoicesPage() const;
    TDocumentsPage* purchaseOrdersPage() const;
    TBrowserPage* browserPage() const;
    QList<TDataGrid*> grids() const;

    // --- frame
    QAction* action(QLatin1String id) const override { return m_actions.value(QString(id)); }
    // By object name (tests, and the code-list and report items named from their tables).
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QMenu* menu(QLatin1String id) const { return m_menus.value(QString(id)); }
    QToolBar* toolBar(const QString& name) const;
    TRecordNavigator* navigator() const { return m_navigator; }
    TLocateDlg* locateDialog() const { return m_locate; }
    QProgressBar* progressBar() const { return m_progress; }
    QCheckBox* showMatchingBox() const { return m_showMatching; }
    QDockWidget* outlookBar() const { return m_outlookDock; }
    const WindowSettings& settings() const override { return m_settings; }
    const PageSetup& pageState() const { return m_pageSetup; }
    int tabStyle() const { return m_tabStyle; }
    bool broadcastSelection() const override { return m_broadcast; }
    bool commandBuilt(QLatin1String id) const override;
    TFilterCommands& filters() const { return *m_filters; }
    // The view the navigator and Locate follow (the focused grid's or bound editor's).
    DataView* focusedView() const { return m_focusView; }

    // Runs the login dialog (normally when the window is first shown); false when cancelled.
    bool login();
    // Reads both settings stores and applies them (done whenever the window becomes active).
    void activated();
    // Applies what the preferences dialog stored.
    void applyPreferences();

public Q_SLOTS:
    // --- commands that exist
    void saveGridPreferences();
    void restoreGridDefaults();
    void swapContactsAndEquipment();
    void swapCurrentAndHistory();
    void setShowMatching(bool on);
    void setBroadcastSelection(bool on);
    void locateFirst();
    void locateNext();
    void viewCount();
    void openPreferences(const QString& page = {});
    void editSalesPersons();
    void editCodeList(const QString& dialogClass);
    void editContactUserFields();
    void startCalculator();
    void openTermsOfUse();
    // Shows an address (a file or a web page) on the Browser page.
    void showInBrowser(const QString& address) override;
    // The tooling program beside the program or in the working folder; empty when there is none.
    static QString toolingProgram();
    void editCut();
    void editCopy();
    void editPaste();
    void findDuplicateContacts();

    // --- commands whose engines come later; each says so and is wired in one line when they land
    void FileImportContactsClick();
    void FileImportEquipmentClick();
    void FileExportClick(const QString& what);
    void FileBackupClick();
    void WebsiteGenerateClick();
    void MirrorListingClick();
    void XMLExportClick();
    void ListingFeedClick(bool all);
    void ToolingClick();
    void EBayListingClick();
    void BrowseWebsiteClick();
    void BroadcastGenerateEmailClick();
    void BroadcastServerClick();
    void ReportsClick(const QString& report);
    void CurrentReportClick();
    void PrintScreenClick();
    void RepairTablesClick();
    void DatabaseUtilityClick();
    void HelpClick();
    void FilterClick(const QString& which);
    void ProspectClick(const QString& which);
    void QuoteClick();
    void ViewCurrentQuoteClick();
    void RecViewBtnClick();
    void EquipmentTemplatesClick();
    void AddMachineToTemplateClick();

Q_SIGNALS:
    void loginCancelled();
    void pageSetUp(MainPage page);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void buildPages();
    void buildOutlookBar();
    // The note in the status bar after a contact is saved that looks like another one.
    void buildDuplicateNote();
    void duplicatesChecked(const ContactCard& contact, const QList<DuplicateMatch>& matches);
    void showNotedDuplicates();
    // The note in the status bar after a machine or an open wanted is saved that has matches
    // (tbrowser_matches.cpp); one click shows them on the matching panel.
    void buildMatchNote();
    void matchesNoticed(const MatchNotice& notice);
    void showNotedMatches();
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption, std::function<void()> fn);
    QAction* addAction(QMenu* menu, QLatin1String id, const QString& caption, std::function<void()> fn) {
        return addAction(menu, QString(id), caption, std::move(fn));
    }
    QMenu* addMenu(QWidget* parent, QLatin1String id, const QString& caption);
    void pageChanged();
    // The navigator and Locate follow the view of the grid or bound editor that takes the focus.
    void focusChanged(QWidget* old, QWidget* now);
    void followView(DataView* view, const QString& field);
    void bindNavigator(DataView* view);
    void setUpQuoteMode();
    void applyWindowSettings(const WindowSettings& s, bool afterPreferences);
    void applyTabStyle(int style);
    void applyHistoryLook();
    void applyRowHeights();
    void restoreGridLayouts();
    void firstShow();
    void showDefaultActivitiesTab();
    void showDetailTab(const QString& pageName);
    void importFile(const QString& table);
    // --- quoting (tbrowser_quotes.cpp)
    void buildMatchingQuoteButtons();
    // Returns the focus to back (else to where it was) once the editor closes.
    void quoteFromQuoteLists(QWidget* back = nullptr);
    void quoteFromListing(bool contacts);
    void quoteMatchingEquipment();
    void quoteToMatchingWanted();
    void setQuoteMode(bool contacts);
    void runQuoteEditor(QuoteEditor& editor);
    // Builds a report of the catalogue (asking its date range first when it needs one) and previews it.
    void showReport(const QString& id, ReportOptions options = ReportOptions());
    SystemColours systemColours() const;

    Home m_home;
    std::unique_ptr<WidgetUi> m_ui;
    std::unique_ptr<TTrelvaxDM> m_dm;
    std::unique_ptr<TBrowserListingHost> m_listingHost;
    TFilterCommands* m_filters = nullptr;
    WindowSettings m_settings;
    PageSetup m_pageSetup;
    bool m_shownOnce = false;
    bool m_loggedIn = false;
    bool m_broadcast = false;
    int m_tabStyle = 0;
    QString m_appliedContactsSort, m_appliedEquipmentSort;

    QTabWidget* m_pageControl = nullptr;
    QList<TPage*> m_pages;  // in tab order, indexed by MainPage
    QPointer<DataView> m_focusView;

    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QList<QToolBar*> m_toolBars;
    TRecordNavigator* m_navigator = nullptr;
    TLocateDlg* m_locate = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_showMatching = nullptr;
    QLabel* m_userLabel = nullptr;
    QDockWidget* m_outlookDock = nullptr;
    std::unique_ptr<DuplicateWatch> m_duplicateWatch;
    QWidget* m_duplicateNote = nullptr;
    QLabel* m_duplicateText = nullptr;
    DuplicateReport m_notedDuplicates;
    int m_notedContact = 0;
    std::unique_ptr<MatchWatch> m_matchWatch;
    QWidget* m_matchNote = nullptr;
    QToolButton* m_matchText = nullptr;
    int m_notedMatchKind = -1;
    QVariantList m_notedMatchKey;
};

}  // namespace trelvax
