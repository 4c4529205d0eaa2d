#pragma once

#include <QHash>
#include <QWidget>

#include "fieldbinding.h"

class QGridLayout;
class QLabel;

namespace trelvax {

// A form built from a list of fields: each gets its label and its editor, bound to the view,
// laid out in rows of label and editor pairs (columns pairs a row). Screens declare forms, they
// do not wire editors one by one.
class TBoundForm : public QWidget {
    Q_OBJECT
public:
    TBoundForm(DataView& view, const FormSpec& fields, const FormContext& context, int columns = 1,
               QWidget* parent = nullptr);

    DataView* view() const { return m_view; }
    const QList<FieldBinding*>& bindings() const { return m_bindings; }
    FieldBinding* binding(const QString& field) const;
    // The widget that takes the typing, and the field's label.
    QWidget* editor(const QString& field) const;
    QLabel* label(const QString& field) const;
    // Hides or shows a field with its label; renames a label.
    void setFieldShown(const QString& field, bool shown);
    void setCaption(const QString& field, const QString& caption);
    void setTint(const QColor& colour);
    // Puts a widget (a button) right of a field's editor, in the editor's cell.
    void addBeside(const QString& field, QWidget* widget);
    // Reads every field again (after the view's columns changed).
    void readAll();
    QGridLayout* grid() const { return m_grid; }

private:
    DataView* m_view;
    QGridLayout* m_grid;
    QList<FieldBinding*> m_bindings;
    QHash<QString, QLabel*> m_labels;
    QHash<QString, QWidget*> m_cells;  // editors with a widget beside them
};

}  // namespace trelvax
