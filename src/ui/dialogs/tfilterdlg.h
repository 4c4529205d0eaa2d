#pragma once

#include <QDialog>
#include <memory>

#include "filtereditor.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace trelvax {

class Ui;

// A filter dialog: the list's fields on the left, the criterion of the selected field on the
// right (a value with its match type, or a range), the field order, a summary of all criteria and
// "&New Search". OK checks the values and hands the criteria back.
class TFilterDlg : public QDialog {
    Q_OBJECT
public:
    TFilterDlg(const QString& caption, const QList<FilterField>& fields, const FilterCriteria& criteria,
               const QString& defaultField, Ui& ui, QWidget* parent = nullptr);
    ~TFilterDlg() override;

    FilterCriteria criteria() const;
    QString currentField() const;
    void selectField(const QString& name);
    FilterEditor& editor() { return *m_editor; }

public Q_SLOTS:
    void accept() override;
    void newSearch();
    void toggleSummary();

private:
    void fillFields();
    void showCriterion();
    void storeCriterion();
    void updateSummary();

    Ui& m_ui;
    std::unique_ptr<FilterEditor> m_editor;
    bool m_loading = false;
    QListWidget* m_fields;
    QRadioButton* m_natural;
    QRadioButton* m_alphabetical;
    QRadioButton* m_exact;
    QRadioButton* m_atStart;
    QRadioButton* m_anywhere;
    QRadioButton* m_atEnd;  // shown only for criteria of saved filters that use it
    QRadioButton* m_range;
    QLineEdit* m_value;
    QCheckBox* m_caseSensitive;
    QCheckBox* m_nonMatching;
    QLineEdit* m_minimum;
    QLineEdit* m_maximum;
    QLabel* m_fieldTitle;
    QLabel* m_summary;
};

}  // namespace trelvax
