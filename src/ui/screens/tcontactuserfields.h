#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace trelvax {

class DataView;

// The contact's ten user-defined fields, labelled by the settings' user captions; a field whose
// caption is empty is hidden with its label.
class TContactUserFields : public QWidget {
    Q_OBJECT
public:
    TContactUserFields(DataView& contacts, QWidget* parent = nullptr);

    void setCaption(int field, const QString& caption);  // field 1..10
    QLabel* label(int field) const { return m_labels[field - 1]; }
    QLineEdit* edit(int field) const { return m_edits[field - 1]; }

private:
    void load();

    QPointer<DataView> m_view;
    QLabel* m_labels[10];
    QLineEdit* m_edits[10];
};

}  // namespace trelvax
