#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace trelvax {

class DataView;
class TTrelvaxDM;

// What kind of editor a field gets, on a form or in a grid cell.
enum class EditorKind {
    Text,      // one line, cut to the field's size at typing
    Memo,      // several lines; a double-click opens the memo editor when it has a caption
    Check,     // a check box over a Boolean, or over two text values ("Y"/"N", "True"/"False")
    Date,      // mm/dd/yyyy with a calendar; empty allowed
    Integer,   // a spin box within its range
    Number,    // a decimal spin box within its range and step
    Money,     // an amount; letters are refused at typing
    DropDown,  // a list whose values come from a view re-read each time it drops down
    Picker,    // text plus a button choosing a value from a list (appended or replacing)
    Lookup,    // text plus a button choosing a row of another view, with copy rules
    Display,   // read-only text
};

enum class MemoStamp { None, OnTop, AtEnd };

struct LookupColumn {
    QString field;
    QString title;
};

// A dialog choosing a row of another view: what it shows and what the choice copies.
struct LookupSpec {
    QString caption;             // "Lookup Contacts"
    DataView* source = nullptr;  // the rows to choose from
    QString match;               // the source's field the bound field holds
    QList<LookupColumn> columns;
    bool contactButtons = false;  // "&New Contact" and "&Edit Contact"
    // Other lists' record buttons ("&New Company", "&Edit Company"): the function adds (isNew) or
    // edits the source's current row in its record dialog and says whether it was saved.
    QString newCaption, editCaption;
    std::function<bool(DataView& source, bool isNew, QWidget* parent)> editRecord;
    // The editor shows this field of the source row the key matches, not the key itself (a
    // company's name for its number).
    QString shownSourceField;
    QList<QPair<QString, QString>> copies;  // source field -> target field, after a choice
    std::function<void(DataView& target, DataView& source)> copy;  // rules the pairs cannot say
    bool post = false;                                             // save the record after a choice
    // A column of the target the editor shows in place of the field (a looked-up name for an ID).
    QString shownField;
};

// A list of codes or values to pick from. Appending lists grow by " " + value up to a limit.
struct PickerSpec {
    QString caption;
    DataView* source = nullptr;
    QString valueField;
    QList<LookupColumn> columns;
    bool append = true;
    bool typing = true;  // false: the value is chosen from the list only
    int limit = 250;
    std::function<void(DataView& target, DataView& source)> copy;  // a code fills its category
    bool post = true;                                              // the record is saved after a pick
    // Restricts the list before it shows (the subcategories of the record's category).
    std::function<void(DataView& target, DataView& source)> prepare;
    std::function<void(DataView& source)> finish;
};

// One field of a form or one column of a grid, with its editor and its rules. Forms and grids are
// declared as lists of these, not wired widget by widget.
struct FieldSpec {
    QString field;
    EditorKind kind = EditorKind::Text;
    QString caption;  // the label; empty: the column's label and ":"
    QString name;     // the editor's object name; empty: field + "Edit"

    // Check: the stored values for ticked and clear (Booleans when left invalid).
    QVariant checkedValue, uncheckedValue;
    // DropDown: the view whose rows are offered, the column shown and the column stored.
    DataView* items = nullptr;
    QString itemField, itemValueField;
    QStringList fixedItems;
    QStringList fixedValues;  // stored in place of the fixed items' texts (same order), when given
    bool editableList = true;
    // Integer and Number.
    double minimum = 0, maximum = 999999999, step = 1;
    int decimals = 2;
    // Memo: the editor's caption ("Customer Notes") and where the stamp goes.
    QString memoCaption;
    MemoStamp stamp = MemoStamp::None;
    LookupSpec lookup;
    PickerSpec picker;

    bool readOnly = false;
    // Text goes to the view when the editor is left (or Enter is pressed) rather than at each key:
    // for fields whose rules ask a question when they change (the stock number).
    bool commitOnLeave = false;
    int span = 1;  // form columns the editor takes
    // Shortcuts and rules of the field: a double-click (today's date), leaving it (lower case;
    // in a grid, closing the cell's editor), entering it (copy defaults), a button beside the
    // editor or in a grid cell.
    std::function<void(DataView&)> onDoubleClick;
    std::function<void(DataView&)> onLeave;
    std::function<void(DataView&)> onEnter;
    QString buttonText;
    std::function<void(DataView&)> onButton;
    // After the user changed the value through the editor or the cell (a sales person chosen
    // becomes the current user).
    std::function<void(DataView&)> onChanged;

    // --- builders
    static FieldSpec text(const QString& field, const QString& caption = {}) {
        return make(field, EditorKind::Text, caption);
    }
    static FieldSpec display(const QString& field, const QString& caption = {}) {
        return make(field, EditorKind::Display, caption);
    }
    static FieldSpec memo(const QString& field, const QString& caption, const QString& memoCaption,
                          MemoStamp stamp = MemoStamp::None) {
        FieldSpec s = make(field, EditorKind::Memo, caption);
        s.memoCaption = memoCaption;
        s.stamp = stamp;
        return s;
    }
    static FieldSpec check(const QString& field, const QString& caption = {}) {
        return make(field, EditorKind::Check, caption);
    }
    // A text flag shown as a check box: "Y"/"N".
    static FieldSpec yesNo(const QString& field, const QString& caption = {}) {
        FieldSpec s = make(field, EditorKind::Check, caption);
        s.checkedValue = u"Y"_qs;
        s.uncheckedValue = u"N"_qs;
        return s;
    }
    static FieldSpec date(const QString& field, const QString& caption = {}) {
        return make(field, EditorKind::Date, caption);
    }
    static FieldSpec integer(const QString& field, const QString& caption, int minimum, int maximum) {
        FieldSpec s = make(field, EditorKind::Integer, caption);
        s.minimum = minimum;
        s.maximum = maximum;
        return s;
    }
    static FieldSpec number(const QString& field, const QString& caption, double minimum, double maximum,
                            double step, int decimals = 2) {
        FieldSpec s = make(field, EditorKind::Number, caption);
        s.minimum = minimum;
        s.maximum = maximum;
        s.step = step;
        s.decimals = decimals;
        return s;
    }
    static FieldSpec money(const QString& field, const QString& caption = {}) {
        return make(field, EditorKind::Money, caption);
    }
    static FieldSpec dropDown(const QString& field, const QString& caption, DataView* items,
                              const QString& itemField, const QString& itemValueField = {}) {
        FieldSpec s = make(field, EditorKind::DropDown, caption);
        s.items = items;
        s.itemField = itemField;
        s.itemValueField = itemValueField;
        return s;
    }
    static FieldSpec choices(const QString& field, const QString& caption, const QStringList& values) {
        FieldSpec s = make(field, EditorKind::DropDown, caption);
        s.fixedItems = values;
        s.editableList = false;
        return s;
    }
    // Fixed texts standing for stored codes ("Inventory" for "I").
    static FieldSpec choices(const QString& field, const QString& caption, const QStringList& texts,
                             const QStringList& values) {
        FieldSpec s = choices(field, caption, texts);
        s.fixedValues = values;
        return s;
    }
    static FieldSpec pickerOf(const QString& field, const QString& caption, const PickerSpec& picker) {
        FieldSpec s = make(field, EditorKind::Picker, caption);
        s.picker = picker;
        return s;
    }
    static FieldSpec lookupOf(const QString& field, const QString& caption, const LookupSpec& lookup) {
        FieldSpec s = make(field, EditorKind::Lookup, caption);
        s.lookup = lookup;
        return s;
    }

    // Chainable settings.
    FieldSpec& named(const QString& n) {
        name = n;
        return *this;
    }
    FieldSpec& spanning(int columns) {
        span = columns;
        return *this;
    }
    FieldSpec& readOnlyField(bool on = true) {
        readOnly = on;
        return *this;
    }
    FieldSpec& committingOnLeave(bool on = true) {
        commitOnLeave = on;
        return *this;
    }
    FieldSpec& doubleClick(std::function<void(DataView&)> fn) {
        onDoubleClick = std::move(fn);
        return *this;
    }
    FieldSpec& leaving(std::function<void(DataView&)> fn) {
        onLeave = std::move(fn);
        return *this;
    }
    FieldSpec& entering(std::function<void(DataView&)> fn) {
        onEnter = std::move(fn);
        return *this;
    }
    FieldSpec& changed(std::function<void(DataView&)> fn) {
        onChanged = std::move(fn);
        return *this;
    }
    FieldSpec& button(const QString& text, std::function<void(DataView&)> fn) {
        buttonText = text;
        onButton = std::move(fn);
        return *this;
    }

private:
    static FieldSpec make(const QString& field, EditorKind kind, const QString& caption) {
        FieldSpec s;
        s.field = field;
        s.kind = kind;
        s.caption = caption;
        return s;
    }
};

using FormSpec = QList<FieldSpec>;

}  // namespace trelvax
