#pragma once

#include <QLabel>

namespace trelvax {

// A tab whose screen is not built yet, saying so plainly.
class TPlaceholder : public QLabel {
    Q_OBJECT
public:
    TPlaceholder(const QString& what, QWidget* parent = nullptr) : QLabel(parent) {
        setObjectName(u"Placeholder"_qs);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setText(u"<p style='color:#666'><b>"_qs + what.toHtmlEscaped() +
                u"</b><br>This screen is not available yet.</p>"_qs);
    }
};

}  // namespace trelvax
