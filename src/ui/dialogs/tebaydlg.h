#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace trelvax {

class Home;

// "eBay Code": the listing written for the current equipment, in a box the dealer selects and
// copies the code from.
class TeBayDlg : public QDialog {
    Q_OBJECT
public:
    TeBayDlg(const Home& home, const QString& stockNo, QWidget* parent = nullptr);
    QPlainTextEdit* htmlMemo() const { return m_memo; }

private:
    QPlainTextEdit* m_memo;
};

}  // namespace trelvax
