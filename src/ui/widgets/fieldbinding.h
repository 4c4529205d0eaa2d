#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include "dataview.h"
#include "fieldspec.h"

class QLabel;

namespace trelvax {

class DataView;
class TTrelvaxDM;
class Ui;

// Properties every bound editor carries, so that the main window can tell which view and field
// the focused widget edits (the navigator and Locate follow it).
inline constexpr char kBoundViewProperty[] = "trelvaxBoundView";
inline constexpr char kBoundFieldProperty[] = "trelvaxBoundField";

// What editors need beyond their view: the messages, and the data module for the memo stamp's
// user and the contact dialog of the look-ups (optional).
struct FormContext {
    Ui* ui = nullptr;
    TTrelvaxDM* dm = nullptr;
};

// Ties one editor widget to one field of a data view. It shows the current row's value on every
// move, reset and change of state; what the user types or chooses goes through the view, so the
// record rules and Auto Edit hold as in the grids. The field's size, label and read-only state
// come from the view's column (and so from the table catalogue).
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(DataView& view, FieldSpec spec, const FormContext& context, QWidget* parent);

    DataView* view() const { return m_view; }
    const FieldSpec& spec() const { return m_spec; }
    // The widget to lay out (an editor with its button, say) and the one that takes the typing.
    QWidget* editor() const { return m_editor; }
    QWidget* input() const { return m_input; }
    // The button beside the editor (a look-up's, a picker's or the field's own command), or nullptr.
    QWidget* button() const { return m_button; }
    // The label text: the field's caption, else the column's label and ":".
    QString caption() const;

    // Shows the current value and whether it may be changed.
    void read();
    // Writes a value through the view; false when the view refused it (the stored value shows again).
    bool write(const QVariant& value);
    // The field's dialog: the memo editor, the picker or the look-up. False when cancelled.
    bool openDialog();
    void setTint(const QColor& colour);
    // A preference may allow or forbid typing into the field while the form is open.
    void setReadOnly(bool on) {
        m_spec.readOnly = on;
        read();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* parent);
    void show(const QVariant& value);
    bool editable() const;
    void writeText(const QString& text);
    // A field that commits on leaving: what was typed goes to the view now.
    void commitTyping();
    void invalidDate(const QString& text);

    QPointer<DataView> m_view;
    FieldSpec m_spec;
    FormContext m_context;
    QWidget* m_editor = nullptr;
    QWidget* m_input = nullptr;
    QWidget* m_button = nullptr;
    QWidget* m_inner = nullptr;  // the part of the editor that gets the clicks, when not the editor itself
    bool m_reading = false;
    bool m_writing = false;
};

}  // namespace trelvax
