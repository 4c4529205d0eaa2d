#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace trelvax {

class DataView;

// Edits a code cell through a drop-down of a code list (code and description shown); only the
// code is stored, in capitals.
class TCodeComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCodeComboDelegate(DataView& codes, const QString& codeField, const QString& descriptionField,
                       QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QPointer<DataView> m_codes;
    QString m_code, m_description;
};

}  // namespace trelvax
