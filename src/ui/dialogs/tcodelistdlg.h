#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

namespace trelvax {

class TDataGrid;
class TRecordNavigator;
class TTrelvaxDM;
class Ui;

// One of the code-list dialogs: the grids over the data module's shared views, what OK and
// Cancel do, and the Edit menu entry that opens it.
struct CodeListInfo {
    QString dialogClass;  // "TCatsDLG"
    QString caption;      // "Equipment Categories"
    QString menuCaption;  // empty: opened from elsewhere
    struct Grid {
        QString view;
        QStringList columns;  // empty: every field
        QStringList titles;   // empty: the fields' own names
        QString label;        // caption above the grid
    };
    QList<Grid> grids;
    bool postOrCancel = true;  // false: OK and Cancel only close
    int columns = 1;           // grids per row
};

// The code-list dialogs edit the shared views in place with one navigator that follows the
// focused grid. Entering a grid first saves what is pending in the dialog's other grids.
class TCodeListDlg : public QDialog {
    Q_OBJECT
public:
    static const QList<CodeListInfo>& lists();
    static const CodeListInfo* find(const QString& dialogClass);

    TCodeListDlg(TTrelvaxDM& dm, Ui& ui, const QString& dialogClass, QWidget* parent = nullptr);

    const CodeListInfo& info() const { return m_info; }
    QList<TDataGrid*> grids() const { return m_grids; }
    TRecordNavigator* navigator() const { return m_nav; }

    void accept() override;
    void reject() override;

private:
    void gridEntered(TDataGrid* grid);

    TTrelvaxDM& m_dm;
    CodeListInfo m_info;
    QList<TDataGrid*> m_grids;
    TRecordNavigator* m_nav;
};

}  // namespace trelvax
