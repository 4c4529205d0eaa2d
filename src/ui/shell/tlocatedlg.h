#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace trelvax {

class DataView;
class Ui;

// The one Locate dialog of the main window, re-bound to the focused grid: all fields of the
// view, a value matched at the start of the field without regard to case.
class TLocateDlg : public QDialog {
    Q_OBJECT
public:
    TLocateDlg(Ui& ui, QWidget* parent = nullptr);

    void bind(DataView* view, const QString& caption, const QString& field);
    DataView* view() const { return m_view; }
    QString field() const;
    void setField(const QString& field);
    QString value() const;
    void setValue(const QString& value);

    // From the top, and from the row after the current one.
    bool findFirst();
    bool findNext();

Q_SIGNALS:
    void valueChanged(bool hasValue);

private:
    void fillFields();
    bool find(bool next);

    Ui& m_ui;
    QPointer<DataView> m_view;
    QComboBox* m_field;
    QLineEdit* m_value;
    QPushButton* m_first;
    QPushButton* m_next;
};

}  // namespace trelvax
