/*
 * A tab widget whose pages are found by a name stored as a property on each page, so callers
 * switch, hide or retitle tabs without indexes. On a switch the page left and the page shown are
 * told, when they are TTab pages, and the new tab's name is emitted.
 */
#include "tnamedtabs.h"

namespace trelvax {

namespace {
const char* const kTabName = "tabName";
}

TNamedTabs::TNamedTabs(const QString& objectName, QWidget* parent) : QTabWidget(parent) {
    setObjectName(objectName);
    connect(this, &QTabWidget::currentChanged, this, &TNamedTabs::changed);
}

int TNamedTabs::addNamedTab(QWidget* page, const QString& name, const QString& caption) {
    page->setProperty(kTabName, name);
    const QSignalBlocker block(this);  // the first tab added is not a switch
    const int i = addTab(page, caption);
    // The first page counts as shown, so the first real switch tells it that it is hidden.
    if (count() == 1) m_shown = page;
    return i;
}

QWidget* TNamedTabs::tab(const QString& name) const {
    // The first page with the name wins; an unknown name gives null, and the setters then do
    // nothing.
    for (int i = 0; i < count(); ++i)
        if (widget(i)->property(kTabName).toString() == name) return widget(i);
    return nullptr;
}

QString TNamedTabs::tabName(int index) const {
    QWidget* w = widget(index);
    return w ? w->property(kTabName).toString() : QString();
}

bool TNamedTabs::setCurrentTab(const QString& name) {
    QWidget* w = tab(name);
    // A hidden tab is not made current, and the call reports false.
    if (!w || !isTabVisible(indexOf(w))) return false;
    setCurrentWidget(w);
    return true;
}

void TNamedTabs::setTabShown(const QString& name, bool shown) {
    if (QWidget* w = tab(name)) setTabVisible(indexOf(w), shown);
}

void TNamedTabs::setTabCaption(const QString& name, const QString& caption) {
    if (QWidget* w = tab(name)) setTabText(indexOf(w), caption);
}

void TNamedTabs::changed(int index) {
    QWidget* now = widget(index);
    // Nothing is sent when the page already counts as shown.
    if (now == m_shown) return;
    if (auto* old = qobject_cast<TTab*>(m_shown)) old->tabHidden();
    m_shown = now;
    if (auto* t = qobject_cast<TTab*>(now)) t->tabShown();
    Q_EMIT tabChanged(tabName(index));
}

}  // namespace trelvax
