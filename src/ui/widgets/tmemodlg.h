#pragma once

#include <QDialog>
#include <optional>

class QPlainTextEdit;

namespace trelvax {

// The memo editor: a resizable window over one memo's text, OK keeps the text, Cancel drops it.
class TMemoDlg : public QDialog {
    Q_OBJECT
public:
    TMemoDlg(const QString& caption, const QString& text, bool readOnly, QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* editor() const { return m_edit; }

    // Runs the editor; nullopt when cancelled (or read-only).
    static std::optional<QString> edit(const QString& caption, const QString& text, bool readOnly, QWidget* parent);

private:
    QPlainTextEdit* m_edit;
};

}  // namespace trelvax
