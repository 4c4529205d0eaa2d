#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace trelvax {

class DataView;
class Ui;

// The main window's one record navigator: first, prior, next, last, insert, delete, edit, post,
// cancel and refresh on whichever view has the focus.
class TRecordNavigator : public QWidget {
    Q_OBJECT
public:
    TRecordNavigator(Ui& ui, QWidget* parent = nullptr);

    // nullptr disables the navigator.
    void setView(DataView* view);
    DataView* view() const { return m_view; }
    QToolButton* button(const QString& name) const;
    // The "Move backward/forward 10 records" buttons (hidden unless asked for).
    void setPaging(bool on);

private:
    void updateButtons();
    void act(const QString& name);

    Ui& m_ui;
    QPointer<DataView> m_view;
    QList<QToolButton*> m_buttons;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace trelvax
