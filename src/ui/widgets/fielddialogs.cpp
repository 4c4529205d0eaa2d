/*
 * Holds the dialog-driven edits that form editors and grid cells share, always working on the
 * target view's current row. runPicker and runLookup show a TLookupDlg over the spec's source
 * view; when it is accepted, applyPick or applyLookup writes the chosen row into the target, runs
 * the copy rules and posts if the spec asks. runMemo opens TMemoDlg with the text, stamped when
 * editable, and stores the result only if it differs. lookupShownText turns a stored key into
 * display text with a single-value query.
 */
#include "fielddialogs.h"

#include "database.h"
#include "dataview.h"
#include "memorules.h"
#include "tlookupdlg.h"
#include "tmemodlg.h"
#include "tnewcontdlg.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

bool applyPick(DataView& target, const FieldSpec& spec, DataView& source, const FormContext& context) {
    const PickerSpec& p = spec.picker;
    if (source.isEmpty() || target.isEmpty()) return false;
    const QString value = source.asString(p.valueField);
    QString result = value;
    if (p.append) {
        // An empty result means the combined text would pass p.limit; the user is told and the
        // field is left as it was.
        const auto list = appendToList(target.asString(spec.field), value, p.limit);
        if (!list) {
            if (context.ui) context.ui->appMessage(listLimitMessage(p.limit), MsgKind::Information);
            return false;
        }
        result = *list;
    }
    // A refused value stops here, before the copy rule and the post.
    if (!target.setValue(spec.field, result)) return false;
    if (p.copy) p.copy(target, source);
    if (p.post) target.post();
    return true;
}

bool applyLookup(DataView& target, const FieldSpec& spec, DataView& source) {
    const LookupSpec& l = spec.lookup;
    if (source.isEmpty() || target.isEmpty()) return false;
    if (!target.setValue(spec.field, source.value(l.match))) return false;
    // The copies follow the key; their results are not checked.
    for (const auto& [from, to] : l.copies) target.setValue(to, source.value(from));
    if (l.copy) l.copy(target, source);
    if (l.post) target.post();
    return true;
}

QString lookupShownText(const LookupSpec& l, const QVariant& key) {
    // With no source, shown field, key or table name, empty text is returned and no query runs.
    if (!l.source || l.shownSourceField.isEmpty() || key.isNull() || key.toString().isEmpty() ||
        l.source->tableName().isEmpty())
        return {};
    Database& db = l.source->database();
    const Dialect& d = db.dialect();
    // The identifiers are quoted by the dialect and the key is bound as a parameter.
    return db
        .scalar(u"SELECT "_qs + d.ident(l.shownSourceField) + u" FROM "_qs + d.ident(l.source->tableName()) +
                    u" WHERE "_qs + d.ident(l.match) + u" = ?"_qs,
                {key})
        .toString();
}

QString memoEditorText(const DataView& target, const FieldSpec& spec, const FormContext& context) {
    const QString text = target.asString(spec.field);
    const QString user = context.dm ? context.dm->currentSalesPerson().name : QString();
    const QDateTime now = QDateTime::currentDateTime();
    switch (spec.stamp) {
        case MemoStamp::OnTop:
            return stampOnTop(text, now, user);
        case MemoStamp::AtEnd:
            return stampAtEnd(text, now, user);
        case MemoStamp::None:
            break;
    }
    return text;
}

bool runPicker(DataView& target, const FieldSpec& spec, const FormContext& context, QWidget* parent) {
    const PickerSpec& p = spec.picker;
    if (!p.source || target.isEmpty()) return false;
    if (p.prepare) p.prepare(target, *p.source);
    bool ok = false;
    {
        TLookupDlg dlg(*p.source, p.caption, p.columns, parent);
        // An appending picker does not position the list, because its field holds a list of values
        // rather than one.
        if (!p.append) dlg.position(p.valueField, target.value(spec.field));
        if (dlg.exec() == QDialog::Accepted) ok = applyPick(target, spec, *p.source, context);
    }
    // finish runs whether or not the dialog was accepted, and after the dialog has gone out of
    // scope.
    if (p.finish) p.finish(*p.source);
    return ok;
}

bool runLookup(DataView& target, const FieldSpec& spec, const FormContext& context, QWidget* parent) {
    const LookupSpec& l = spec.lookup;
    if (!l.source || target.isEmpty()) return false;
    TLookupDlg dlg(*l.source, l.caption, l.columns, parent);
    dlg.position(l.match, target.value(spec.field));
    if (l.contactButtons && context.dm) {
        TTrelvaxDM* dm = context.dm;
        DataView* source = l.source;
        QWidget* owner = &dlg;
        // The dialog is the parent of the record dialog, so it opens over the list.
        dlg.addRecordButtons(u"&New Contact"_qs, u"&Edit Contact"_qs, [dm, source, owner](bool isNew) {
            return TNewContDlg::run(*dm, *source, isNew, owner);
        });
    } else if (l.editRecord) {
        DataView* source = l.source;
        QWidget* owner = &dlg;
        dlg.addRecordButtons(l.newCaption, l.editCaption, [fn = l.editRecord, source, owner](bool isNew) {
            return fn(*source, isNew, owner);
        });
    }
    if (dlg.exec() != QDialog::Accepted) return false;
    return applyLookup(target, spec, *l.source);
}

bool runMemo(DataView& target, const FieldSpec& spec, const FormContext& context, bool editable,
             QWidget* parent) {
    if (target.isEmpty()) return false;
    const QString caption = spec.memoCaption.isEmpty() ? spec.caption : spec.memoCaption;
    const auto text = TMemoDlg::edit(
        caption, editable ? memoEditorText(target, spec, context) : target.asString(spec.field), !editable,
        parent, spec.stamp);
    // A cancelled dialog gives no text; unchanged text is not written.
    if (!text || *text == target.asString(spec.field)) return false;
    // Emptied text is stored as null.
    return target.setValue(spec.field, text->isEmpty() ? QVariant() : QVariant(*text));
}

}  // namespace trelvax
