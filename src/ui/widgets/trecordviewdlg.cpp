/*
 * Shows the current row of a DataView in a dialog holding a scrollable TBoundForm bound to that
 * view. The constructor turns each requested column the view has into a FieldSpec and hands the
 * list to the form. A spec comes from specFor() by column type, unless an override names the same
 * field. OK and Cancel settle the view's pending edit: accept() closes only once checkBrowseMode()
 * succeeds, and reject() cancels an edit in progress before closing.
 */
#include "trecordviewdlg.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "dataview.h"
#include "tboundform.h"

namespace trelvax {

// Maps a column to an editor. A missing or non-stored column gets a display field, and stored
// Boolean, Date, Memo, Currency and String columns get their own editors. Any other stored type
// gets a display field, made read-only when the column is.
FieldSpec TRecordViewDlg::specFor(const DataView& view, const QString& field, const QString& caption) {
    const ViewColumn* c = const_cast<DataView&>(view).column(field);
    // Example: the caption "Price" gives the label "Price:", while an empty caption gives an empty
    // label rather than a lone colon.
    const QString label = caption.isEmpty() ? QString() : caption + u':';
    if (!c || c->kind != ViewColumn::Stored) return FieldSpec::display(field, label);
    switch (c->type) {
        case FieldType::Boolean:
            return FieldSpec::check(field, label);
        case FieldType::Date:
            return FieldSpec::date(field, label);
        case FieldType::Memo:
            return FieldSpec::memo(field, label, caption);
        case FieldType::Currency:
            return FieldSpec::money(field, label);
        case FieldType::String:
            return FieldSpec::text(field, label);
        default:
            return FieldSpec::display(field, label).readOnlyField(c->readOnly);
    }
}

TRecordViewDlg::TRecordViewDlg(DataView& view, const QString& caption, const QList<LookupColumn>& fields,
                               const FormContext& context, QWidget* parent, const FormSpec& overrides)
    : QDialog(parent), m_view(view) {
    setObjectName(u"RecordViewDlg"_qs);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    FormSpec specs;
    for (const LookupColumn& f : fields) {
        // Requested fields the view lacks are skipped, so the form never binds an unknown column.
        if (!view.hasColumn(f.field)) continue;
        FieldSpec spec = specFor(view, f.field, f.title);
        // Overrides match the field name case-insensitively and replace the derived spec whole. If
        // several match, the last one wins, and an override with no caption takes the column title
        // plus a colon.
        for (const FieldSpec& o : overrides)
            if (o.field.compare(f.field, Qt::CaseInsensitive) == 0) {
                spec = o;
                if (spec.caption.isEmpty()) spec.caption = f.title + u':';
            }
        specs << spec;
    }
    auto* lay = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_form = new TBoundForm(view, specs, context, 1, m_scroll);
    m_scroll->setWidget(m_form);
    lay->addWidget(m_scroll, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"OkBtn"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRecordViewDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRecordViewDlg::reject);
    // As tall as the screen allows; long records scroll.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The width is 560. The height is the form's hint plus 80, capped at the screen's available
    // height minus 60. Example: a hint of 900 on an 800-pixel screen gives 740.
    resize(560, std::min(m_form->sizeHint().height() + 80, screen.height() - 60));
}

void TRecordViewDlg::focusField(const QString& field) {
    QWidget* w = m_form->editor(field);
    // With no editor for the field, focus goes to the first binding's input instead, if the form
    // has any binding.
    if (!w) {
        if (!m_form->bindings().isEmpty()) m_form->bindings().first()->input()->setFocus();
        return;
    }
    w->setFocus();
    // Scrolls a field outside the visible area into view.
    m_scroll->ensureWidgetVisible(w);
}

void TRecordViewDlg::accept() {
    // The dialog stays open when checkBrowseMode() returns false.
    if (!m_view.checkBrowseMode()) return;
    QDialog::accept();
}

void TRecordViewDlg::reject() {
    // Drops an edit in progress, so closing never leaves the view editing.
    if (m_view.isEditing()) m_view.cancel();
    QDialog::reject();
}

}  // namespace trelvax
