#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace trelvax {

// A date typed as mm/dd/yyyy or chosen from a calendar; unlike QDateEdit it may be empty.
class TDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    QDate date() const;  // null when empty or not a date
    void setDate(const QDate& date);
    QString text() const;
    void setReadOnly(bool on);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }

    // Reads "12/31/2026", "1/2/2026" and "1/2/26"; an invalid QDate when the text is no date.
    static QDate parse(const QString& text);

Q_SIGNALS:
    // The user finished typing or chose a date; empty text gives a null date.
    void dateEdited(const QDate& date);
    // The user left text that is not a date.
    void invalidDate(const QString& text);

private:
    void finished();
    void popUp();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QString m_shown;
};

}  // namespace trelvax
