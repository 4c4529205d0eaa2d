/*
 * Defines the names of every main-window action and menu as X-macro lists, then expands each list
 * once into a namespace of string constants. TRELVAX_ACTIONS and TRELVAX_MENUS take a macro X and
 * apply it to each bare name. The two ID macros below pass in a definer that turns a name into a
 * constant whose text is that same name spelled out. Code then writes act::EditCopy or
 * menu::Reports instead of string literals. Other files can also expand the lists with their own
 * X, for example to create one action per name.
 */
#pragma once

#include <QLatin1String>

// The names of the main window's actions and menus. Every file that reaches an action does it
// through these constants, so a misspelt name fails to compile instead of finding nothing. The
// name is also the action's object name (what tests and the pop-up menus look up).

// clang-format off
#define TRELVAX_ACTIONS(X)                                                                                        \
    /* File */                                                                                                    \
    X(FileImportContacts) X(FileImportEquipment) X(FileExportContactsCsv) X(FileExportContactsXls) X(FileExportContactsVcf)                \
    X(FileExportCategories) X(FileExportEquipmentCsv) X(FileExportEquipmentXls) X(FileExportEquipmentXml) X(FileExportSpecificationsCsv)    \
    X(FileExportSpecificationsXls) X(FileExportSpecificationsXml) X(FileExportJobCostsCsv) X(FileExportJobCostsXls) X(FileExportWantedsCsv)      \
    X(FileExportWantedsXls) X(FileExportQuoted) X(FileExportOneClick) X(FileExportHanDBase) X(FileBackup)         \
    X(FileSaveGrids) X(FileRestoreGrids) X(FileExit)                                                              \
    /* Edit */                                                                                                    \
    X(EditCut) X(EditCopy) X(EditPaste) X(EditSalesPersons) X(EditTemplates) X(AddMachineToTemplate) X(ECUserFields)                      \
    /* View */                                                                                                    \
    X(VCount) X(VDetails) X(VSwapMode) X(VSwapHistory) X(ViewLocateFirst) X(ViewLocateNext)                       \
    X(ViewToolbarNavigator) X(ViewToolbarSearch) X(ViewToolbarQuote) X(ViewToolbarWebsite)                        \
    /* Filter and Prospect */                                                                                     \
    X(FilterMaster) X(FilterQuotes) X(FilterClear) X(FilterSave) X(FilterLoad) X(ProspectSIC) X(ProspectUsed)     \
    X(ProspectQuoted) X(ProspectPurchased) X(ProspectWanted)                                                      \
    /* Reports */                                                                                                 \
    X(CurrentReport) X(PrintScreen) X(ReportTCWReport) X(ReportTIReport) X(ReportTPOReport) X(ReportTSRReport)        \
    X(AdListExportSelect) X(AdListExportAll)                                                                               \
    /* Website and Broadcast */                                                                                   \
    X(WGenerateWebsite) X(WGenerateMirror) X(WGenerateXML) X(WTooling) X(WEBay) X(WPreferences) X(WBrowse)        \
    X(BSelectOn) X(BSelectOff) X(BGenerateEmail) X(BServer)                                                       \
    /* Tools */                                                                                                   \
    X(ToolsFindDuplicates)                                                                                        \
    /* Preferences and Help */                                                                                    \
    X(PView) X(PTemplates) X(PWebsite) X(PBroadcastEmail) X(PInvoices) X(PMisc) X(HHelp) X(HCalculator) X(HTerms) \
    X(HRepairTables) X(HDatabaseUtility)                                                                          \
    /* Toolbar buttons that are not menu items */                                                                 \
    X(QuoteBtn) X(NewQuoteBtn) X(ViewCurrentQuote) X(PrintBtn) X(SwapModeBtn) X(SwapHistoryBtn) X(FilterBtn) X(ClearFilterBtn)         \
    X(DetailsBtn)
// clang-format on

// clang-format off
#define TRELVAX_MENUS(X)                                                                                          \
    X(File) X(FileImport) X(FileExport) X(FileExportContacts) X(FileExportEquipment) X(FileExportSpecifications)  \
    X(FileExportJobCosts) X(FileExportWanteds) X(Edit) X(View) X(ViewToolbars) X(ViewPages) X(Filter) X(Prospect)  \
    X(Reports) X(ReportsEquipmentSummaries) X(ReportsCatalogs) X(ReportsAdListing) X(ReportsAdListingExport) X(ReportsEquipmentDetails)      \
    X(ReportsJobCosts) X(ReportsWantedSummaries) X(Website) X(WebsiteGenerate) X(Broadcast) X(Tools) X(Preferences) X(Help)
// clang-format on

namespace trelvax {

namespace act {
// Stringizes the name. X(FileExit) becomes `inline constexpr QLatin1String FileExit{"FileExit"};`,
// so the identifier and the object name can never differ. `inline` lets every file that includes
// this header share one definition without a link-time clash.
#define TRELVAX_ACTION_ID(n) inline constexpr QLatin1String n{#n};
// Expands once per action name, so act holds one constant for every name in the list. The #undef
// keeps the helper from leaking into files that include this header.
TRELVAX_ACTIONS(TRELVAX_ACTION_ID)
#undef TRELVAX_ACTION_ID
}  // namespace act

namespace menu {
// The same expansion for menus. Because it sits in its own namespace, a menu name is spelled
// menu::X and is kept apart from the act:: names.
#define TRELVAX_MENU_ID(n) inline constexpr QLatin1String n{#n};
TRELVAX_MENUS(TRELVAX_MENU_ID)
#undef TRELVAX_MENU_ID
}  // namespace menu

}  // namespace trelvax
