/*
 * Builds the Locate dialog and searches the bound DataView from the chosen column and the typed
 * text. bind must come before a search: it sets the view and refills the field list from the
 * view's visible columns. Each item stores the column's name as its data, so field() returns the
 * name and not the label. Find First starts at row 0 and Find Next at the row after the view's
 * position; both hand over to locateFrom and show a message when it finds nothing.
 */
#include "tlocatedlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dataview.h"
#include "locator.h"
#include "ui.h"

namespace trelvax {

TLocateDlg::TLocateDlg(Ui& ui, QWidget* parent) : QDialog(parent), m_ui(ui) {
    setObjectName(u"LocateDlg"_qs);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_field = new QComboBox(this);
    m_field->setObjectName(u"LocateField"_qs);
    m_value = new QLineEdit(this);
    m_value->setObjectName(u"LocateValue"_qs);
    form->addRow(u"&Field:"_qs, m_field);
    form->addRow(u"&Value:"_qs, m_value);
    lay->addLayout(form);
    auto* hint = new QLabel(u"Matches the start of the field, letter case ignored."_qs, this);
    hint->setEnabled(false);
    lay->addWidget(hint);
    auto* box = new QDialogButtonBox(this);
    m_first = box->addButton(u"Find &First"_qs, QDialogButtonBox::ActionRole);
    m_next = box->addButton(u"Find &Next"_qs, QDialogButtonBox::ActionRole);
    // Find Next is the default button, so Enter repeats the search from the row past the current
    // match.
    m_next->setDefault(true);
    box->addButton(QDialogButtonBox::Close);
    lay->addWidget(box);
    connect(m_first, &QPushButton::clicked, this, &TLocateDlg::findFirst);
    connect(m_next, &QPushButton::clicked, this, &TLocateDlg::findNext);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_value, &QLineEdit::textChanged, this,
            [this](const QString& t) { Q_EMIT valueChanged(!t.isEmpty()); });
    resize(360, 140);
}

void TLocateDlg::bind(DataView* view, const QString& caption, const QString& field) {
    m_view = view;
    if (!caption.isEmpty()) setWindowTitle(caption);
    fillFields();
    // A field that no visible column matches leaves the first column selected, since filling the
    // combo selects its first item.
    if (!field.isEmpty()) setField(field);
}

void TLocateDlg::fillFields() {
    m_field->clear();
    if (!m_view) return;
    for (const ViewColumn& c : m_view->columns())
        if (c.visible) m_field->addItem(c.displayLabel(), c.name);
}

QString TLocateDlg::field() const {
    return m_field->currentData().toString();
}

void TLocateDlg::setField(const QString& field) {
    // Compared case-insensitively with the stored column names, not with the labels shown.
    for (int i = 0; i < m_field->count(); ++i)
        if (m_field->itemData(i).toString().compare(field, Qt::CaseInsensitive) == 0) {
            m_field->setCurrentIndex(i);
            return;
        }
}

QString TLocateDlg::value() const {
    return m_value->text();
}
void TLocateDlg::setValue(const QString& value) {
    m_value->setText(value);
}

bool TLocateDlg::findFirst() {
    return find(false);
}
bool TLocateDlg::findNext() {
    return find(true);
}

bool TLocateDlg::find(bool next) {
    // m_view is a QPointer, so a view that has been deleted reads as null here and the search does
    // nothing.
    if (!m_view || value().isEmpty()) return false;
    // For example, at position 4 Find Next starts at row 5, while Find First always starts at row
    // 0.
    const int from = next ? m_view->position() + 1 : 0;
    BusyCursor busy(m_ui);
    if (locateFrom(*m_view, field(), value(), from)) return true;
    m_ui.appMessage(u"No matching record was found."_qs, MsgKind::Information);
    return false;
}

}  // namespace trelvax
