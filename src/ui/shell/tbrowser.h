#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "home.h"
#include "pagesetup.h"
#include "reportoptions.h"
#include "windowsettings.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolBar;
class QToolBox;
class QDockWidget;

namespace trelvax {

class DataView;
class TActivitiesPage;
class TBrowserListingHost;
class TContactsPage;
class TDataGrid;
class TDocumentsPage;
class TEquipmentPage;
class TLocateDlg;
class TQuotationsPage;
class TRecordNavigator;
class TTrelvaxDM;
class TWantedsPage;
class WidgetUi;

// The main window: eight pages over the data module's views, the menus and toolbars, one record
// navigator and one Locate dialog that follow the focused grid, the status bar with its progress
// bar and "Show Matching", and the settings it re-reads whenever it becomes active.
class TBrowser : public QMainWindow {
    Q_OBJECT
public:
    explicit TBrowser(const Home& home, QWidget* parent = nullptr);
    ~TBrowser() override;

    // False when the data module could not be opened (the reason was shown).
    bool ok() const { return m_dm != nullptr; }
    TTrelvaxDM& dm() const { return *m_dm; }
    WidgetUi& ui() const { return *m_ui; }
    const Home& home() const { return m_home; }
    bool loggedIn() const { return m_loggedIn; }

    // --- pages
    QTabWidget* pageControl() const { return m_pages; }
    MainPage currentPage() const;
    void showPage(MainPage page);
    TQuotationsPage* quotationsPage() const { return m_quotes; }
    TActivitiesPage* activitiesPage() const { return m_activities; }
    TContactsPage* contactsPage() const { return m_contacts; }
    TEquipmentPage* equipmentPage() const { return m_equipment; }
    TWantedsPage* wantedsPage() const { return m_wanteds; }
    TDocumentsPage* invoicesPage() const { return m_invoices; }
    TDocumentsPage* purchaseOrdersPage() const { return m_pos; }
    QList<TDataGrid*> grids() const;

    // --- frame
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    QToolBar* toolBar(const QString& name) const;
    TRecordNavigator* navigator() const { return m_navigator; }
    TLocateDlg* locateDialog() const { return m_locate; }
    QProgressBar* progressBar() const { return m_progress; }
    QCheckBox* showMatchingBox() const { return m_showMatching; }
    QDockWidget* outlookBar() const { return m_outlookDock; }
    const WindowSettings& settings() const { return m_settings; }
    const PageSetup& pageState() const { return m_pageSetup; }
    int tabStyle() const { return m_tabStyle; }
    bool broadcastSelection() const { return m_broadcast; }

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

    // --- commands whose engines come later; each says so and is wired in one line when they land
    void FileImportContactsClick();
    void FileImportEquipmentClick();
    void FileExportClick(const QString& what);
    void FileBackupClick();
    void WebsiteGenerateClick();
    void MirrorListingClick();
    void XMLExportClick();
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
    void RecViewBtnClick();
    void EquipmentTemplatesClick();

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
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption, std::function<void()> fn);
    void notAvailable();
    void pageChanged();
    void gridEntered(TDataGrid* grid);
    void bindNavigator(DataView* view);
    void setUpQuoteMode();
    void applyWindowSettings(const WindowSettings& s, bool afterPreferences);
    void applyTabStyle(int style);
    void applyHistoryLook();
    void restoreGridLayouts();
    void firstShow();
    void showDefaultActivitiesTab();
    void importFile(const QString& table);
    // Builds a report of the catalogue (asking its date range first when it needs one) and previews it.
    void showReport(const QString& id, ReportOptions options = ReportOptions());
    SystemColours systemColours() const;

    Home m_home;
    std::unique_ptr<WidgetUi> m_ui;
    std::unique_ptr<TTrelvaxDM> m_dm;
    std::unique_ptr<TBrowserListingHost> m_listingHost;
    WindowSettings m_settings;
    PageSetup m_pageSetup;
    bool m_shownOnce = false;
    bool m_loggedIn = false;
    bool m_broadcast = false;
    int m_tabStyle = 0;
    QString m_appliedContactsSort, m_appliedEquipmentSort;
    QString m_browserDocument;  // the file the Browser page shows

    QTabWidget* m_pages = nullptr;
    TQuotationsPage* m_quotes = nullptr;
    TActivitiesPage* m_activities = nullptr;
    TContactsPage* m_contacts = nullptr;
    TEquipmentPage* m_equipment = nullptr;
    TWantedsPage* m_wanteds = nullptr;
    TDocumentsPage* m_invoices = nullptr;
    TDocumentsPage* m_pos = nullptr;

    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QList<QToolBar*> m_toolBars;
    TRecordNavigator* m_navigator = nullptr;
    TLocateDlg* m_locate = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_showMatching = nullptr;
    QLabel* m_userLabel = nullptr;
    QDockWidget* m_outlookDock = nullptr;
};

}  // namespace trelvax
