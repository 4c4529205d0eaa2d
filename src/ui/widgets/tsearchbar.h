#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QHBoxLayout;

namespace trelvax {

class DataView;

// "Search:" and "By:": typing moves the view to the first row whose key in the chosen index
// starts with the text; leaving the box clears it. Choosing another index reorders the view.
class TSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit TSearchBar(QWidget* parent = nullptr);

    void setView(DataView* view);
    DataView* view() const { return m_view; }
    QLineEdit* searchEdit() const { return m_edit; }
    QComboBox* indexChooser() const { return m_by; }
    // With a fixed field the box locates on that field and the "By:" list is hidden (broadcast
    // selection); empty returns to the index search.
    void setFixedField(const QString& field);
    // Room for page controls after the search box.
    QHBoxLayout* extraLayout() const { return m_extra; }
    // Updates "By:" after the view's order was changed elsewhere.
    void refreshIndexes();
    // Words for index names in "By:" ("Date - Desc" for "DateDescSI").
    void setIndexCaptions(const QHash<QString, QString>& captions);

private:
    void search(const QString& text);
    void chooseIndex(int i);

    QPointer<DataView> m_view;
    QLineEdit* m_edit;
    QComboBox* m_by;
    QLabel* m_byLabel;
    QHBoxLayout* m_extra;
    QString m_fixedField;
    QHash<QString, QString> m_captions;
    bool m_filling = false;
};

}  // namespace trelvax
