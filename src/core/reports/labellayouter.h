#pragma once

#include <QStringList>
#include <functional>

#include "labelsheet.h"
#include "reportdocument.h"
#include "reportsource.h"

namespace trelvax {

class Ui;

// Lays rows out as labels, one label per row, filling each sheet across and then down.
class LabelLayouter {
public:
    using Lines = std::function<QStringList(const ReportRow&)>;

    static ReportDocument layout(ReportSource& source, const Lines& lines, const LabelSheet& sheet = {},
                                 const QString& title = {}, Ui* ui = nullptr);
};

}  // namespace trelvax
