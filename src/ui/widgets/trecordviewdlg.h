#pragma once

#include <QDialog>

#include "fieldbinding.h"

class QScrollArea;

namespace trelvax {

class TBoundForm;

// A record view: the current row of a view as a column of labelled fields, each with the editor
// its type asks for (calculated and looked-up values read-only). OK saves what was changed,
// Cancel drops it. It opens with one field focused (the grid's current column).
class TRecordViewDlg : public QDialog {
    Q_OBJECT
public:
    // overrides: editors of fields the type alone does not tell (a "Y"/"N" flag).
    TRecordViewDlg(DataView& view, const QString& caption, const QList<LookupColumn>& fields,
                   const FormContext& context, QWidget* parent = nullptr, const FormSpec& overrides = {});

    TBoundForm* form() const { return m_form; }
    void focusField(const QString& field);
    void accept() override;
    void reject() override;

    // The editor a field of that type gets in a record view.
    static FieldSpec specFor(const DataView& view, const QString& field, const QString& caption);

private:
    DataView& m_view;
    TBoundForm* m_form;
    QScrollArea* m_scroll;
};

}  // namespace trelvax
