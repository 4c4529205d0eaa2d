#pragma once

#include <QDialog>
#include <functional>

#include "fieldspec.h"

class QPushButton;

namespace trelvax {

class DataView;
class TDataGrid;
class TSearchBar;

// Chooses a row of a view: a grid of the columns a screen names, an incremental search over the
// view's orders, OK and Cancel, and optionally buttons that add or edit a row of the list (the
// contact look-ups' "&New Contact" and "&Edit Contact"). The view's cursor is the choice.
class TLookupDlg : public QDialog {
    Q_OBJECT
public:
    TLookupDlg(DataView& source, const QString& caption, const QList<LookupColumn>& columns,
               QWidget* parent = nullptr);

    // Buttons that add (isNew true) or edit the current row; the function runs the record dialog
    // and says whether the row was saved.
    void addRecordButtons(const QString& newCaption, const QString& editCaption,
                          std::function<bool(bool isNew)> fn);
    // Puts the cursor on the row whose field holds the value (the bound field's current value).
    void position(const QString& field, const QVariant& value);

    DataView& source() const { return m_source; }
    TDataGrid* grid() const { return m_grid; }
    TSearchBar* searchBar() const { return m_search; }
    QPushButton* button(const QString& objectName) const;

    void accept() override;

private:
    DataView& m_source;
    TDataGrid* m_grid;
    TSearchBar* m_search;
    QPushButton* m_ok;
};

}  // namespace trelvax
