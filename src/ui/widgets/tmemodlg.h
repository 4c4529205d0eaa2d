#pragma once

#include <QDialog>
#include <optional>

#include "fieldspec.h"

class QPlainTextEdit;

namespace trelvax {

// The memo editor: a resizable window over one memo's text, OK keeps the text, Cancel drops it.
class TMemoDlg : public QDialog {
    Q_OBJECT
public:
    // The stamp the text was given says where typing starts: under a stamp on top, after one at the end.
    TMemoDlg(const QString& caption, const QString& text, bool readOnly, QWidget* parent = nullptr,
             MemoStamp stamp = MemoStamp::None);

    QString text() const;
    QPlainTextEdit* editor() const { return m_edit; }

    // Runs the editor; nullopt when cancelled (or read-only).
    static std::optional<QString> edit(const QString& caption, const QString& text, bool readOnly,
                                       QWidget* parent, MemoStamp stamp = MemoStamp::None);

private:
    QPlainTextEdit* m_edit;
};

}  // namespace trelvax
