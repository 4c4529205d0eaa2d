#pragma once

#include <QDialog>
#include <optional>

#include "reportdaterange.h"

class QDateEdit;

namespace trelvax {

class Ui;

// The date range dialog: a start and an end date, both today when it opens. OK checks the range
// and keeps the dialog open with the error while it cannot be used.
class TDateRangeDlg : public QDialog {
    Q_OBJECT
public:
    // Messages go through `ui` when given, else through message boxes over the dialog.
    explicit TDateRangeDlg(QWidget* parent = nullptr, Ui* ui = nullptr);
    ~TDateRangeDlg() override;

    // An empty date is an invalid QDate.
    ReportDateRange range() const;
    void setRange(const ReportDateRange& range);

    // Shows the dialog; the range chosen, or nullopt when cancelled.
    static std::optional<ReportDateRange> ask(QWidget* parent);

public Q_SLOTS:
    void accept() override;

private:
    QDateEdit* m_start;
    QDateEdit* m_end;
    Ui* m_ui;
    Ui* m_ownUi = nullptr;
};

}  // namespace trelvax
