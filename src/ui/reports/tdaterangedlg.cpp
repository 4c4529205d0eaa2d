/*
 * Asks for a start and an end date with two date edits that can also be left blank. Blank is
 * stored as the edits' minimum date, which they display as a space; range() turns it into an
 * invalid QDate, and setRange() turns an invalid date back into it. accept() closes only when
 * ReportDateRange::error() reports nothing.
 */
#include "tdaterangedlg.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QProgressBar>  // WidgetUi keeps a guarded pointer to one
#include <QVBoxLayout>

#include "widgetui.h"

namespace trelvax {

namespace {
// The lowest date of an edit stands for "no date": it shows blank.
const QDate kNoDate(1900, 1, 1);

QDateEdit* dateEdit(QWidget* parent) {
    auto* e = new QDateEdit(parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"MM/dd/yyyy"_qs);
    e->setMinimumDate(kNoDate);
    // A QDateEdit shows its special-value text when its date equals the minimum, so 1/1/1900
    // appears as a blank field.
    e->setSpecialValueText(u" "_qs);
    e->setDate(QDate::currentDate());
    return e;
}

QDate dateOf(const QDateEdit* e) {
    return e->date() == kNoDate ? QDate() : e->date();
}
}  // namespace

TDateRangeDlg::TDateRangeDlg(QWidget* parent, Ui* ui) : QDialog(parent), m_ui(ui) {
    if (!m_ui) m_ui = m_ownUi = new WidgetUi(this);
    setWindowTitle(u"Date Range"_qs);
    auto* group = new QGroupBox(u"Select a date range:"_qs, this);
    auto* form = new QFormLayout(group);
    m_start = dateEdit(group);
    m_end = dateEdit(group);
    form->addRow(u"Starting Date:"_qs, m_start);
    form->addRow(u"Ending Date:"_qs, m_end);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDateRangeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDateRangeDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

TDateRangeDlg::~TDateRangeDlg() {
    delete m_ownUi;
}

ReportDateRange TDateRangeDlg::range() const {
    return {dateOf(m_start), dateOf(m_end)};
}

void TDateRangeDlg::setRange(const ReportDateRange& range) {
    // An invalid date becomes the blank minimum, so range() after setRange gives the same invalid
    // date back.
    m_start->setDate(range.start.isValid() ? range.start : kNoDate);
    m_end->setDate(range.end.isValid() ? range.end : kNoDate);
}

void TDateRangeDlg::accept() {
    const QString error = range().error();
    if (!error.isEmpty()) {
        m_ui->appMessage(error, MsgKind::Error);
        return;
    }
    QDialog::accept();
}

std::optional<ReportDateRange> TDateRangeDlg::ask(QWidget* parent) {
    // No Ui is passed, so this dialog makes its own.
    TDateRangeDlg dlg(parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.range();
}

}  // namespace trelvax
