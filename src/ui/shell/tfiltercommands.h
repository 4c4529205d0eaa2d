#pragma once

#include <QObject>
#include <optional>

#include "filterkinds.h"
#include "prospecting.h"

class QWidget;

namespace trelvax {

class TTrelvaxDM;
class Ui;

// The Filter and Prospect commands of the main window over the core: the filter dialogs (whose
// criteria live here for the whole run), Clear, Save and Load of a page's saved filters, and the
// prospect dialogs.
class TFilterCommands : public QObject {
    Q_OBJECT
public:
    TFilterCommands(TTrelvaxDM& dm, Ui& ui, QWidget* window);

    FilterCriteriaStore& store() { return m_store; }

    // Opens the dialog; OK keeps and applies its criteria. False when cancelled.
    bool define(FilterKind kind);
    // Clears the page's filters (see clearFiltersRule); true when broadcast selection mode is to end.
    bool clear(MainPage page, bool contactsMaster, bool showMatching);
    // The page's saved-filter file: `path` is the file in the filter folder.
    void save(FilterKind kind, const QString& path);
    bool load(FilterKind kind, const QString& path);
    // Asks for the prospect and fills the contacts query. The number of contacts found, or nullopt
    // when the dialog was cancelled or the query failed.
    std::optional<int> prospect(ProspectKind kind);

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    QWidget* m_window;
    FilterCriteriaStore m_store;
};

}  // namespace trelvax
