#pragma once

#include <QDialog>
#include <optional>

#include "savedfilters.h"

class QListWidget;

namespace trelvax {

// "Select Filter": the names of a page's saved filters. The Delete key removes the selected name
// from the list (the file loses it only on OK); a double-click is OK.
class TSelectFilterDlg : public QDialog {
    Q_OBJECT
public:
    TSelectFilterDlg(const QStringList& names, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    FilterPick pick() const;

    // Shows the list; nullopt on Cancel.
    static std::optional<FilterPick> ask(const QStringList& names, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
};

}  // namespace trelvax
