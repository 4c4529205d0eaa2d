#pragma once

#include <QDialog>

#include "contactmergeplan.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace trelvax {

class TTrelvaxDM;

// Two contacts side by side: field by field the user chooses the value that survives (the
// defaults of the plan preselected), sees what moves to the survivor, and merges.
class TMergeContactsDlg : public QDialog {
    Q_OBJECT
public:
    TMergeContactsDlg(TTrelvaxDM& dm, ContactMergePlan plan, QWidget* parent = nullptr);

    const ContactMergePlan& plan() const { return m_plan; }
    QTableWidget* table() const { return m_table; }
    // The choice of one field's row ("Contact 12", "Contact 57", "Both, joined").
    QComboBox* choice(const QString& field) const;
    QPushButton* mergeButton() const { return m_merge; }
    QPushButton* swapButton() const { return m_swap; }
    QCheckBox* allFieldsBox() const { return m_allFields; }

    // Runs the merge (it asks once more); closes the dialog when it is done.
    void accept() override;

private:
    void fill();
    void swap();
    void picked(const QString& field, int index);
    void showResult(int row, const QString& field);
    QString label(const QString& field) const;
    QString shown(const QString& field, const QVariant& value) const;

    TTrelvaxDM& m_dm;
    ContactMergePlan m_plan;
    QLabel* m_heading;
    QLabel* m_moves;
    QTableWidget* m_table;
    QCheckBox* m_allFields;
    QPushButton* m_swap;
    QPushButton* m_merge;
};

}  // namespace trelvax
