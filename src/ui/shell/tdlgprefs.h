#pragma once

#include <QDialog>
#include <QHash>

#include "preferences.h"

class QTabWidget;

namespace trelvax {

class TTrelvaxDM;

// "Preferences": the one editor of the settings file, the per-user store and the NextNums row.
// The controls are made from the settings table and named after their settings; confirming
// writes them all, and closing in any way saves a changed NextNums row.
class TdlgPrefs : public QDialog {
    Q_OBJECT
public:
    TdlgPrefs(TTrelvaxDM& dm, const PrefsContext& context, QWidget* parent = nullptr);
    ~TdlgPrefs() override;

    const PrefsModel& model() const { return m_model; }
    QTabWidget* pages() const { return m_pages; }
    // Shows a page by its caption ("Website", "Word Templates", ...).
    void showPage(const QString& caption);
    // The control of a setting or of a NextNums field ("InvoiceNumEdit").
    QWidget* control(const QString& name) const { return m_controls.value(name); }

    void accept() override;
    void done(int r) override;

private:
    QWidget* makeControl(const PrefItem& item, QWidget* parent);
    QWidget* makeCheckList(const PrefItem& item, QWidget* parent);
    QWidget* makeNextNumField(const QString& name, const QString& field, bool memo,
                              const QString& editorTitle, QWidget* parent);
    QWidget* pageWidget(const QString& page);
    void buildExtras();
    void updateDependents();
    void chooseColour(const QString& control);
    void chooseFolder(const QString& control);
    void setValue(const QString& control, const QVariant& v);
    void openMemoEditor(QWidget* memo, const QString& title);

    TTrelvaxDM& m_dm;
    PrefsContext m_context;
    PrefsModel m_model;
    QTabWidget* m_pages;
    QHash<QString, QTabWidget*> m_subTabs;
    QHash<QString, QWidget*> m_pageWidgets;
    QHash<QString, QWidget*> m_controls;
    bool m_loading = false;
};

}  // namespace trelvax
