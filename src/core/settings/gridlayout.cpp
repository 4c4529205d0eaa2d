/*
 * Saves and restores a grid's column layout in one IniFile section. save writes the column order
 * as a comma list and each positive width under the column's own name. load rebuilds the list from
 * those two parts.
 */
#include "gridlayout.h"

#include "inifile.h"

namespace trelvax {

QStringList GridLayout::names() const {
    QStringList out;
    for (const Column& c : columns) out << c.name;
    return out;
}

int GridLayout::width(const QString& name) const {
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c.width;
    return 0;
}

bool GridLayout::save(IniFile& store, const QString& section) const {
    store.setAutoFlush(false);
    // Erasing first drops the widths of columns that are no longer shown.
    store.eraseSection(section);
    store.writeString(section, u"Columns"_qs, names().join(u','));
    for (const Column& c : columns)
        if (c.width > 0) store.writeInteger(section, c.name, c.width);
    return store.flush();
}

GridLayout GridLayout::load(const IniFile& store, const QString& section) {
    GridLayout layout;
    const QString list = store.readString(section, u"Columns"_qs);
    // Empty and blank names are skipped, and negative stored widths become 0.
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts)) {
        const QString n = name.trimmed();
        if (n.isEmpty()) continue;
        layout.columns.append({n, std::max(0, store.readInteger(section, n, 0))});
    }
    return layout;
}

const QStringList& restorableGridSections() {
    static const QStringList sections = {
        u"BrowserActivitiesGrid"_qs, u"BrowserCListGD"_qs,  u"BrowserCommGD"_qs,     u"BrowserCostsGD"_qs,
        u"BrowserCustWantGD"_qs,     u"BrowserMasterGD"_qs, u"BrowserMatchingGD"_qs, u"BrowserMListGD"_qs,
        u"BrowserWantedsGD"_qs,      u"CDetailGrid"_qs,     u"CMasterGrid"_qs,       u"NewMachDlgMachGD"_qs,
        u"MatchingWantedGD"_qs,      u"MatchingMachGD"_qs};
    return sections;
}

}  // namespace trelvax
