#pragma once

#include <QPointer>
#include <QTabWidget>

namespace trelvax {

// A tab of a page that wants to know when it shows and hides (re-reading its data set, binding
// the navigator). Plain widgets may be tabs too.
class TTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void tabShown() {}
    virtual void tabHidden() {}
};

// A tab widget whose tabs are addressed by name ("Listing", "Detail", "Primary"), not by index,
// so that a hidden or added tab never shifts what a command opens.
class TNamedTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit TNamedTabs(const QString& objectName, QWidget* parent = nullptr);

    // name: the tab's address; caption: what the tab shows (may carry "&&").
    int addNamedTab(QWidget* page, const QString& name, const QString& caption);
    QWidget* tab(const QString& name) const;
    QString tabName(int index) const;
    QString currentTabName() const { return tabName(currentIndex()); }
    // False when there is no such tab or it is hidden.
    bool setCurrentTab(const QString& name);
    void setTabShown(const QString& name, bool shown);
    void setTabCaption(const QString& name, const QString& caption);

Q_SIGNALS:
    void tabChanged(const QString& name);

private:
    void changed(int index);
    QPointer<QWidget> m_shown;
};

}  // namespace trelvax
