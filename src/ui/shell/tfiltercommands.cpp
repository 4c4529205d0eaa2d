/*
 * Runs the window's Filter and Prospect commands by pairing each dialog with the core call behind
 * it. define and load both end in m_store.apply, so the criteria the store keeps for each filter
 * kind are the ones the dialog opens with next time, and save writes those same stored criteria.
 * clear and prospect pass straight to core helpers, and each step that changes data holds a
 * BusyCursor until it returns.
 */
#include "tfiltercommands.h"

#include "savedfilters.h"
#include "tfilterdlg.h"
#include "tprospectdlg.h"
#include "trelvaxdm.h"
#include "tselectfilterdlg.h"
#include "ui.h"

namespace trelvax {

TFilterCommands::TFilterCommands(TTrelvaxDM& dm, Ui& ui, QWidget* window)
    : QObject(window), m_dm(dm), m_ui(ui), m_window(window) {}

bool TFilterCommands::define(FilterKind kind) {
    const QList<FilterField> fields = filterFields(kind, m_dm);
    // The dialog starts from the kind's current criteria, so a cancel leaves both the store and
    // the data as they were.
    TFilterDlg dlg(filterCaption(kind), fields, m_store.criteria(kind), defaultFilterField(kind, fields),
                   m_ui, m_window);
    if (dlg.exec() != QDialog::Accepted) return false;
    BusyCursor busy(m_ui);
    m_store.apply(kind, dlg.criteria(), m_dm);
    return true;
}

bool TFilterCommands::clear(MainPage page, bool contactsMaster, bool showMatching) {
    BusyCursor busy(m_ui);
    return clearPageFilters(page, contactsMaster, showMatching, m_store, m_dm);
}

void TFilterCommands::save(FilterKind kind, const QString& path) {
    saveFilterAs(m_ui, path, m_store.criteria(kind));
}

bool TFilterCommands::load(FilterKind kind, const QString& path) {
    const auto picked = loadFilter(
        m_ui, path, [this](const QStringList& names) { return TSelectFilterDlg::ask(names, m_window); });
    if (!picked) return false;
    QStringList dropped;
    // Criteria that test fields missing from this kind's field list are collected in dropped and
    // left out, and the rest are still applied.
    const FilterCriteria criteria = offeredCriteria(*picked, filterFields(kind, m_dm), &dropped);
    if (!dropped.isEmpty())
        m_ui.appMessage(
            u"The saved filter tests fields this list does not have; these criteria were left out: "_qs +
                dropped.join(u", "_qs),
            MsgKind::Warning);
    BusyCursor busy(m_ui);
    m_store.apply(kind, criteria, m_dm);
    return true;
}

std::optional<int> TFilterCommands::prospect(ProspectKind kind) {
    const std::optional<ProspectRequest> r = TProspectDlg::ask(kind, m_dm, m_ui, m_window);
    if (!r) return std::nullopt;
    const int found = runProspect(m_dm, *r);
    // A negative count from runProspect marks a failed query and is reported as nullopt, the same
    // as a cancelled dialog.
    if (found < 0) return std::nullopt;
    return found;
}

}  // namespace trelvax
