/*
 * Gives the base page its default answers, each derived from the page id and the data module's
 * MasterIsContacts flag.
 */
#include "tpage.h"

#include "tdatagrid.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "widgetui.h"

namespace trelvax {

TPage::TPage(MainPage id, PageHost& host, QWidget* parent) : QWidget(parent), m_id(id), m_host(host) {}

PageSetup TPage::setup() const {
    return pageSetup(m_id, dm().MasterIsContacts(), false);
}

DataView* TPage::navigatorView() const {
    const QString name = setup().navigatorView;
    // An empty navigator name in the set-up never reaches dm().view and yields nullptr.
    return name.isEmpty() ? nullptr : dm().view(name);
}

std::optional<FilterKind> TPage::filterKind() const {
    return masterFilter(m_id, dm().MasterIsContacts());
}

bool TPage::showTab(const QString& name) {
    for (TNamedTabs* t : tabWidgets()) {
        QWidget* w = t->tab(name);
        if (!w) continue;
        // A nested tab shows its parents' tabs first ("Job Costs" lives on "Detail").
        for (QWidget* child = t; child && child != this; child = child->parentWidget())
            if (auto* outer = qobject_cast<TNamedTabs*>(
                    child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr))
                outer->setCurrentWidget(child);
        return t->setCurrentTab(name);
    }
    return false;
}

QString TPage::layoutSection(const TDataGrid* grid) const {
    return grid->objectName();
}

FormContext TPage::formContext() const {
    return FormContext{&m_host.ui(), &m_host.dm()};
}

QList<TDataGrid*> TPage::grids() const {
    // findChildren searches recursively, so grids and tab widgets on nested tabs are included too.
    return findChildren<TDataGrid*>();
}

QList<TNamedTabs*> TPage::tabWidgets() const {
    return findChildren<TNamedTabs*>();
}

}  // namespace trelvax
