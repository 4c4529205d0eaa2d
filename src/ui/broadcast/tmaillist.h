#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace trelvax {

// The recipient list as text, one "e-mail, name" per line.
class TMailList : public QDialog {
    Q_OBJECT
public:
    explicit TMailList(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_memo;
};

}  // namespace trelvax
