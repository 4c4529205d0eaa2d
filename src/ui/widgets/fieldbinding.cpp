/*
 * Binds one editor widget to one field of a DataView. The constructor builds the widget for the
 * spec's EditorKind, tags it with the view and field, and connects the view's signals so read()
 * refreshes the value and read-only state. User edits go through write(), which checks editable()
 * before calling the view's setValue. m_reading drops writes raised while show() fills the widget,
 * and m_writing stops read() from overwriting the editor while the view reports the change. An
 * event filter on the input and its inner part handles double-click, F2 and focus changes.
 */
#include "fieldbinding.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

#include "dataview.h"
#include "dataviewmodel.h"
#include "fielddialogs.h"
#include "money.h"
#include "tdateedit.h"
#include "tdropdown.h"
#include "ui.h"

namespace trelvax {

namespace {

// A value of a check box as the field stores it.
QVariant checkValue(const FieldSpec& s, bool on) {
    // With a checked value given (yesNo sets "Y" and "N"), the stored value is that or the
    // unchecked one; otherwise the Boolean itself is stored.
    if (s.checkedValue.isValid()) return on ? s.checkedValue : s.uncheckedValue;
    return on;
}

// The fixed entries of a drop-down: texts, with their stored codes when they stand for codes.
void addFixedItems(QComboBox* box, const FieldSpec& s) {
    // Items past the end of fixedValues get invalid data, so choosing one writes its text instead
    // (see the activated handler in build).
    for (int i = 0; i < s.fixedItems.size(); ++i)
        box->addItem(s.fixedItems[i], i < s.fixedValues.size() ? QVariant(s.fixedValues[i]) : QVariant());
}

bool isChecked(const FieldSpec& s, const QVariant& v) {
    // Text values match without regard to case, so a stored "y" ticks a box whose checked value is
    // "Y"; any other text, the unchecked value included, leaves it clear.
    if (s.checkedValue.isValid())
        return v.toString().compare(s.checkedValue.toString(), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

}  // namespace

FieldBinding::FieldBinding(DataView& view, FieldSpec spec, const FormContext& context, QWidget* parent)
    : QObject(parent), m_view(&view), m_spec(std::move(spec)), m_context(context) {
    // build must come first: it creates m_input, which every following line uses.
    build(parent);
    // The properties go on the input rather than the wrapping box, because the input is the widget
    // that takes the focus.
    m_input->setProperty(kBoundViewProperty, QVariant::fromValue<QObject*>(&view));
    m_input->setProperty(kBoundFieldProperty, m_spec.field);
    m_input->setObjectName(m_spec.name.isEmpty() ? m_spec.field + u"Edit"_qs : m_spec.name);
    m_input->installEventFilter(this);
    // A date box takes its clicks and focus in its own text box, a memo its clicks in its viewport.
    if (auto* d = qobject_cast<TDateEdit*>(m_input))
        m_inner = d->lineEdit();
    else if (auto* a = qobject_cast<QAbstractScrollArea*>(m_input))
        m_inner = a->viewport();
    // Double-clicks and key presses reach the inner line edit or viewport rather than the outer
    // widget, so the filter watches both.
    if (m_inner) m_inner->installEventFilter(this);
    connect(&view, &DataView::currentChanged, this, &FieldBinding::read);
    connect(&view, &DataView::reset, this, &FieldBinding::read);
    connect(&view, &DataView::stateChanged, this, &FieldBinding::read);
    // A post or a refresh brings the row's stored values back after the state has changed.
    connect(&view, &DataView::rowChanged, this, [this](int row) {
        // rowChanged is raised for any row; only the current row is shown here. m_view is a
        // QPointer and is null once the view is gone.
        if (m_view && row == m_view->position()) read();
    });
    // Calculated and looked-up values change with the fields they come from.
    const ViewColumn* col = view.column(m_spec.field);
    // A calculated or looked-up column cannot say which fields it depends on, so it re-reads on
    // every field change.
    const bool derived = col && col->kind != ViewColumn::Stored;
    connect(&view, &DataView::fieldChanged, this, [this, derived](const QString& f) {
        // Field names compare without case; a look-up also re-reads when its shownField changes,
        // because that column is what it displays.
        if (derived || f.compare(m_spec.field, Qt::CaseInsensitive) == 0 ||
            (!m_spec.lookup.shownField.isEmpty() &&
             f.compare(m_spec.lookup.shownField, Qt::CaseInsensitive) == 0))
            read();
    });
    // The first read shows the value and sets the read-only state before any signal from the view
    // arrives.
    read();
}

QString FieldBinding::caption() const {
    // A caption from the spec is used as given, with no colon added; a column labelled "Stock No"
    // gives "Stock No:".
    if (!m_spec.caption.isEmpty()) return m_spec.caption;
    const ViewColumn* c = m_view ? m_view->column(m_spec.field) : nullptr;
    return (c ? c->displayLabel() : m_spec.field) + u':';
}

void FieldBinding::build(QWidget* parent) {
    // col is null when the view has no such column; each use below checks it.
    const ViewColumn* col = m_view->column(m_spec.field);
    switch (m_spec.kind) {
        case EditorKind::Text:
        case EditorKind::Display:
        case EditorKind::Picker:
        case EditorKind::Lookup: {
            auto* e = new QLineEdit(parent);
            if (col && col->type == FieldType::String && col->size > 0) e->setMaxLength(col->size);
            // With commitOnLeave the text is written only on Enter or on leaving; otherwise each
            // user keystroke writes. textEdited is not raised by setText, so show() never triggers
            // it.
            if (m_spec.commitOnLeave)
                connect(e, &QLineEdit::editingFinished, this, &FieldBinding::commitTyping);
            else
                connect(e, &QLineEdit::textEdited, this, [this](const QString& t) { writeText(t); });
            m_input = e;
            break;
        }
        case EditorKind::Memo: {
            auto* e = new QPlainTextEdit(parent);
            e->setTabChangesFocus(true);
            // Three lines of text plus 10 pixels of frame.
            e->setMinimumHeight(e->fontMetrics().lineSpacing() * 3 + 10);
            connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
                // textChanged is raised by setPlainText in show() too, so the m_reading guard is
                // what stops that from writing back.
                if (!m_reading) writeText(e->toPlainText());
            });
            m_input = e;
            break;
        }
        case EditorKind::Check: {
            auto* e = new QCheckBox(parent);
            // clicked is raised only by the user and not by setChecked in show(), so this needs no
            // m_reading guard.
            connect(e, &QCheckBox::clicked, this, [this](bool on) { write(checkValue(m_spec, on)); });
            m_input = e;
            break;
        }
        case EditorKind::Date: {
            auto* e = new TDateEdit(parent);
            connect(e, &TDateEdit::dateEdited, this,
                    [this](const QDate& d) { write(d.isValid() ? QVariant(d) : QVariant()); });
            connect(e, &TDateEdit::invalidDate, this, &FieldBinding::invalidDate);
            m_input = e;
            break;
        }
        case EditorKind::Integer: {
            auto* e = new QSpinBox(parent);
            // The double limits are cut to int; the default maximum of 999999999 still fits.
            e->setRange(int(m_spec.minimum), int(m_spec.maximum));
            connect(e, &QSpinBox::valueChanged, this, [this](int v) {
                // setValue in show() raises valueChanged as well, hence the guard.
                if (!m_reading) write(v);
            });
            m_input = e;
            break;
        }
        case EditorKind::Number: {
            auto* e = new QDoubleSpinBox(parent);
            e->setRange(m_spec.minimum, m_spec.maximum);
            e->setSingleStep(m_spec.step);
            e->setDecimals(m_spec.decimals);
            connect(e, &QDoubleSpinBox::valueChanged, this, [this](double v) {
                if (!m_reading) write(v);
            });
            m_input = e;
            break;
        }
        case EditorKind::Money: {
            auto* e = new QLineEdit(parent);
            e->setAlignment(Qt::AlignRight);
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(u"-?[0-9,]*\\.?[0-9]{0,4}"_qs), e));
            connect(e, &QLineEdit::editingFinished, this, [this, e] {
                // editingFinished is raised on Enter and on leaving; show() clears the modified
                // flag, so only what the user typed since then is written. Text that Money::parse
                // rejects is replaced by the stored value.
                if (!e->isModified()) return;
                e->setModified(false);
                Money m;
                if (e->text().trimmed().isEmpty())
                    write(QVariant());
                else if (Money::parse(e->text(), &m))
                    write(QVariant::fromValue(m));
                else
                    read();
            });
            m_input = e;
            break;
        }
        case EditorKind::DropDown: {
            auto* e = new TDropDown(parent);
            e->setEditable(m_spec.editableList);
            e->setInsertPolicy(QComboBox::NoInsert);
            if (m_spec.editableList && col && col->type == FieldType::String && col->size > 0)
                e->lineEdit()->setMaxLength(col->size);
            // Rebuilds the list: the fixed items first, then one item per row of the items view,
            // with itemField as the text and itemValueField (or itemField) as the data. reread
            // refreshes a view that is already open.
            auto populate = [this, e](bool reread) {
                e->clear();
                addFixedItems(e, m_spec);
                if (DataView* items = m_spec.items) {
                    // Values typed into other records since the last time show too.
                    if (!items->isOpen())
                        items->open();
                    else if (reread)
                        items->refresh();
                    const QString valueField =
                        m_spec.itemValueField.isEmpty() ? m_spec.itemField : m_spec.itemValueField;
                    for (int r = 0; r < items->recordCount(); ++r)
                        e->addItem(items->valueAt(r, m_spec.itemField).toString(),
                                   items->valueAt(r, valueField));
                }
            };
            // Runs before each popup. clear() drops the selection, so read() afterwards selects
            // the stored value again in the rebuilt list.
            auto fill = [this, populate] {
                m_reading = true;
                populate(true);
                m_reading = false;
                read();
            };
            // A fixed list is there from the start, so that the stored code shows as its text.
            if (!m_spec.items) {
                addFixedItems(e, m_spec);
            } else {
                // So is a list over a view that cannot be typed into: its value shows only as an item.
                if (!m_spec.editableList) populate(false);
                e->setBeforePopup(fill);
            }
            // activated is raised only by the user's choice; the item's data is stored when it has
            // any, else its text.
            connect(e, &QComboBox::activated, this, [this, e](int i) {
                const QVariant data = e->itemData(i);
                write(data.isValid() ? data : QVariant(e->itemText(i)));
            });
            if (m_spec.editableList)
                connect(e->lineEdit(), &QLineEdit::textEdited, this,
                        [this](const QString& t) { writeText(t); });
            m_input = e;
            break;
        }
    }
    // The input is also the widget to lay out, unless a button is added below and the two are
    // wrapped in a box.
    m_editor = m_input;
    // Pickers and look-ups get a button that opens their dialog; a field with a command of its own
    // (the asking price's dialog, producing a document) gets that command's button.
    const bool dialog = m_spec.kind == EditorKind::Picker || m_spec.kind == EditorKind::Lookup;
    if (dialog || m_spec.onButton) {
        auto* box = new QWidget(parent);
        auto* lay = new QHBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(1);
        m_input->setParent(box);
        lay->addWidget(m_input, 1);
        auto* b = new QToolButton(box);
        // Without its own text the button shows an ellipsis.
        b->setText(m_spec.onButton && !m_spec.buttonText.isEmpty() ? m_spec.buttonText : u"\u2026"_qs);
        b->setObjectName(m_spec.field + u"Btn"_qs);
        if (!m_spec.onButton)
            b->setToolTip(m_spec.kind == EditorKind::Picker ? m_spec.picker.caption : m_spec.lookup.caption);
        // The button takes no focus, so Tab skips it and clicking it leaves the focus and any
        // typing in the input.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this] {
            // A field's own command takes the place of the dialog, and it runs only when the view
            // has a row.
            if (!m_spec.onButton)
                openDialog();
            else if (m_view && !m_view->isEmpty())
                m_spec.onButton(*m_view);
        });
        lay->addWidget(b);
        m_button = b;
        m_editor = box;
        // Focusing the box, by tab order or a label's buddy, passes the focus on to the input.
        box->setFocusProxy(m_input);
    }
}

bool FieldBinding::editable() const {
    DataView* v = m_view;
    // A closed view, a read-only spec or a Display field can never be edited.
    if (!v || !v->isOpen() || m_spec.readOnly || m_spec.kind == EditorKind::Display) return false;
    const ViewColumn* c = v->column(m_spec.field);
    // The column must exist, be stored rather than calculated and be writable, and the view must
    // allow changes.
    if (!c || c->readOnly || c->kind != ViewColumn::Stored || !v->canModify()) return false;
    // An empty list has no row to change; with Auto Edit off a row must be put into edit first.
    if (v->isEmpty()) return false;
    // With a row, editing is allowed when the view is already editing or Auto Edit is on.
    return v->isEditing() || v->autoEdit();
}

void FieldBinding::read() {
    // During write() the view's own signals call back here; skipping them keeps the editor exactly
    // as typed.
    if (m_writing || !m_view) return;
    const bool hasRow = m_view->isOpen() && !m_view->isEmpty();
    // A look-up with a shownField displays that target column in place of the key it stores.
    const QString shown = m_spec.kind == EditorKind::Lookup && !m_spec.lookup.shownField.isEmpty()
                              ? m_spec.lookup.shownField
                              : m_spec.field;
    // A closed or empty view shows a null value.
    show(hasRow ? m_view->value(shown) : QVariant());
    const bool canEdit = editable();
    m_reading = true;
    if (auto* e = qobject_cast<QLineEdit*>(m_input)) {
        // Picked and looked-up values are chosen, not typed, unless the field is plain text.
        e->setReadOnly(!canEdit || m_spec.kind == EditorKind::Lookup ||
                       (m_spec.kind == EditorKind::Picker && !m_spec.picker.typing));
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(m_input)) {
        e->setReadOnly(!canEdit);
    } else if (auto* e = qobject_cast<TDateEdit*>(m_input)) {
        e->setReadOnly(!canEdit);
    } else if (auto* e = qobject_cast<QAbstractSpinBox*>(m_input)) {
        e->setReadOnly(!canEdit);
    } else if (auto* e = qobject_cast<TDropDown*>(m_input); e && e->isEditable()) {
        // Shown like a read-only box: the text stays readable, the list does not open.
        e->lineEdit()->setReadOnly(!canEdit);
        e->setLocked(!canEdit);
    } else {
        // Check boxes and non-editable drop-downs have no read-only mode, so they are disabled
        // instead.
        m_input->setEnabled(canEdit);
    }
    // A command beside the field (the asking price's dialog) works on a record that is shown.
    if (m_button) m_button->setEnabled(m_spec.onButton ? hasRow : canEdit);
    m_reading = false;
}

void FieldBinding::show(const QVariant& value) {
    // Setting values below raises the widgets' change signals; the flag keeps those from writing
    // back.
    m_reading = true;
    const ViewColumn* col = m_view->column(m_spec.field);
    const FieldType type = col ? col->type : FieldType::String;
    if (auto* e = qobject_cast<QLineEdit*>(m_input)) {
        // With a shownSourceField, the key is turned into text by a query on the look-up's source
        // table.
        const bool shown = m_spec.kind == EditorKind::Lookup && !m_spec.lookup.shownSourceField.isEmpty();
        const QString t =
            shown ? lookupShownText(m_spec.lookup, value) : DataViewModel::displayText(value, type);
        // The text is replaced only when it differs, so a re-read during typing does not reset the
        // cursor.
        if (e->text() != t) e->setText(t);
        // Clearing the flag means commitTyping and the money handler write only what is typed
        // after this.
        e->setModified(false);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(m_input)) {
        const QString t = value.toString();
        if (e->toPlainText() != t) e->setPlainText(t);
    } else if (auto* e = qobject_cast<QCheckBox*>(m_input)) {
        e->setChecked(isChecked(m_spec, value));
    } else if (auto* e = qobject_cast<TDateEdit*>(m_input)) {
        e->setDate(value.toDate());
    } else if (auto* e = qobject_cast<QSpinBox*>(m_input)) {
        e->setValue(value.toInt());
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(m_input)) {
        e->setValue(value.toDouble());
    } else if (auto* e = qobject_cast<QComboBox*>(m_input)) {
        const int i = e->findData(value);
        // A null value takes the text path, even if an item's data matches it.
        if (i >= 0 && !value.isNull())
            e->setCurrentIndex(i);
        else if (e->isEditable())
            e->setEditText(value.toString());
        else
            e->setCurrentIndex(e->findText(value.toString()));
    }
    m_reading = false;
}

bool FieldBinding::write(const QVariant& value) {
    // Writes raised while show() fills the widget are dropped.
    if (m_reading || !m_view) return false;
    if (!editable()) {
        // A field that cannot be changed re-reads, which puts back the stored value and the
        // read-only state.
        read();
        return false;
    }
    m_writing = true;
    // m_writing keeps read() from running while the view reports the change.
    const bool ok = m_view->setValue(m_spec.field, value);
    m_writing = false;
    // A refused or changed value (cut to size, a rule) shows as stored.
    if (!ok || m_spec.kind != EditorKind::Text) read();
    // onChanged runs only after the view has accepted the value.
    if (ok && m_spec.onChanged && m_view) m_spec.onChanged(*m_view);
    return ok;
}

void FieldBinding::writeText(const QString& text) {
    if (m_reading) return;
    // Empty text is stored as null, not as an empty string.
    write(text.isEmpty() ? QVariant() : QVariant(text));
}

void FieldBinding::commitTyping() {
    auto* e = qobject_cast<QLineEdit*>(m_input);
    if (!m_spec.commitOnLeave || !e || !e->isModified() || m_reading) return;
    // Leaving a line edit raises both editingFinished and FocusOut; clearing the flag first makes
    // the second call write nothing.
    e->setModified(false);
    writeText(e->text());
}

void FieldBinding::invalidDate(const QString& text) {
    // The message goes through ui when the context has one; read() then restores the stored date.
    if (m_context.ui) m_context.ui->appMessage(u"'"_qs + text + u"' is not a valid date."_qs, MsgKind::Error);
    read();
}

void FieldBinding::setTint(const QColor& colour) {
    // Starts from the application's palette for the widget, so an invalid colour restores the
    // default background.
    QPalette p = QApplication::palette(m_input);
    if (colour.isValid()) p.setColor(QPalette::Base, colour);
    m_input->setPalette(p);
    if (auto* d = qobject_cast<TDateEdit*>(m_input)) {
        // The date box's line edit carries the colour.
        QPalette lp = QApplication::palette(d->lineEdit());
        if (colour.isValid()) lp.setColor(QPalette::Base, colour);
        d->lineEdit()->setPalette(lp);
    }
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* event) {
    // Only the input and its inner part are handled, and nothing at all once the view is gone.
    if ((watched == m_input || (m_inner && watched == m_inner)) && m_view) {
        switch (event->type()) {
            case QEvent::MouseButtonDblClick:
                if (m_spec.onDoubleClick) {
                    // A double-click rule takes the place of the dialog; the event is consumed
                    // even when there is no row.
                    if (!m_view->isEmpty()) m_spec.onDoubleClick(*m_view);
                    return true;
                }
                // Memos that have a caption, and look-ups, open their dialog on a double-click;
                // pickers open theirs only by button or F2.
                if ((m_spec.kind == EditorKind::Memo && !m_spec.memoCaption.isEmpty()) ||
                    m_spec.kind == EditorKind::Lookup) {
                    openDialog();
                    return true;
                }
                break;
            case QEvent::KeyPress:
                // F2 opens the field's dialog from the keyboard, as in the grids.
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
                    (m_spec.kind == EditorKind::Lookup || m_spec.kind == EditorKind::Picker ||
                     (m_spec.kind == EditorKind::Memo && !m_spec.memoCaption.isEmpty()))) {
                    openDialog();
                    return true;
                }
                break;
            case QEvent::FocusIn:
                if (m_spec.onEnter && !m_view->isEmpty()) m_spec.onEnter(*m_view);
                break;
            case QEvent::FocusOut:
                // What was typed is in the row before the leaving rule looks at it.
                commitTyping();
                if (m_spec.onLeave && !m_view->isEmpty()) m_spec.onLeave(*m_view);
                break;
            default:
                break;
        }
    }
    // Every event is passed on, handled or not, except those consumed above.
    return QObject::eventFilter(watched, event);
}

bool FieldBinding::openDialog() {
    // Without a row there is nothing to edit; the re-read below is skipped.
    if (!m_view || m_view->isEmpty()) return false;
    const bool canEdit = editable();
    bool changed = false;
    switch (m_spec.kind) {
        case EditorKind::Picker:
            // Pickers and look-ups run only when the field is editable; the memo dialog opens
            // read-only otherwise.
            changed = canEdit && runPicker(*m_view, m_spec, m_context, m_input->window());
            break;
        case EditorKind::Lookup:
            changed = canEdit && runLookup(*m_view, m_spec, m_context, m_input->window());
            break;
        case EditorKind::Memo:
            changed = runMemo(*m_view, m_spec, m_context, canEdit, m_input->window());
            break;
        default:
            break;
    }
    // Re-reads whatever the result, because the dialog may have changed the row or the view's
    // state.
    read();
    return changed;
}

}  // namespace trelvax
