#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "catalogue.h"
#include "filtercriteria.h"
#include "money.h"
#include "storeerror.h"
#include "viewcolumn.h"

class QDate;

namespace trelvax {

class Database;
class DataView;

enum class ViewState { Inactive, Browse, Edit, Insert };
enum class PostErrorAction { Fail, Retry, Abort };

// Read access to one row of a view: the current row (with pending edits) or any fetched row.
class RecordRef {
public:
    RecordRef(const DataView& view, int row) : m_view(view), m_row(row) {}
    QVariant value(const QString& name) const;
    Money money(const QString& name) const { return value(name).value<Money>(); }
    double number(const QString& name) const { return value(name).toDouble(); }
    QString text(const QString& name) const { return value(name).toString(); }
    const DataView& view() const { return m_view; }
    // Row key of the row (0 for a row being inserted).
    qint64 key() const;

private:
    const DataView& m_view;
    int m_row;  // -1: the current row, pending edits included
};

// A user or program condition on one column; the value is always bound as a parameter.
struct Criterion {
    enum Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        StartsWith,
        Contains,
        IsNull,
        IsNotNull,
        IsNotTrue
    };
    QString column;
    Op op = Equal;
    QVariant value;
    bool caseInsensitive = true;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// The handlers a view calls around its operations. The Before* handlers return false to stop the
// operation (the data stays as it was). One handler per event; the record rules use them.
struct DataViewEvents {
    std::function<bool(DataView&)> beforeInsert;
    std::function<void(DataView&)> onNewRecord;
    std::function<void(DataView&)> afterInsert;
    std::function<bool(DataView&)> beforeEdit;
    std::function<bool(DataView&)> beforePost;
    std::function<void(DataView&)> afterPost;
    std::function<void(DataView&)> afterCancel;
    std::function<bool(DataView&)> beforeDelete;
    std::function<void(DataView&)> afterDelete;
    std::function<void(DataView&)> afterScroll;
    std::function<void(DataView&, const QString& field)> onFieldChange;
    std::function<PostErrorAction(DataView&, const StoreError&)> onPostError;
};

// A navigational view of one table or query: an order, a filter, a range, a master link, a
// cursor, and a pending row while editing or inserting. Every screen, generator, report and
// rule reads and writes the database through views.
//
// Table views never load the whole table: they keep the ordered list of row keys and fetch the
// rows themselves in pages. A post writes only the fields that changed and checks that nobody
// else changed them meanwhile.
class DataView : public QObject {
    Q_OBJECT
public:
    DataView(Database& db, const QString& name, QObject* parent = nullptr);
    ~DataView() override;

    const QString& name() const { return m_name; }
    Database& database() const { return m_db; }

    // --- source
    // A table of the catalogue. Its fields become the stored columns; added columns stay.
    void setTable(const QString& table);
    const TableDef* table() const { return m_table; }
    QString tableName() const { return m_table ? m_table->name : QString(); }
    // A query with named parameters (:name). Result columns take their types from the first of
    // typeTables that has a field of that name. With a base table (and its row key selected as
    // "_rk"), rows can be edited, inserted and deleted in that table.
    void setQuery(const QString& sql, const QStringList& typeTables = {}, const QString& baseTable = {});
    bool isQuery() const { return !m_sql.isEmpty(); }
    const QString& sql() const { return m_sql; }
    // Another statement with the same result columns (another order, say); declared and added
    // columns stay.
    void setSql(const QString& sql);
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name.toLower()); }
    // The parameter follows a field of another view's current row.
    void bindParam(const QString& name, DataView* source, const QString& field);
    // Declares the type (and label) of a computed or joined query column.
    void setColumnType(const QString& column, FieldType type, int size = 0, const QString& label = {});

    // --- columns
    void addLookup(const QString& name, const QString& keyField, const QString& lookupTable,
                   const QString& matchField, const QString& resultField, const QString& label = {});
    void addCalculatedSql(const QString& name, FieldType type, const QString& sql, const QString& label = {});
    void addCalculated(const QString& name, FieldType type, std::function<QVariant(const RecordRef&)> compute,
                       const QString& label = {}, int size = 0);
    const QVector<ViewColumn>& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
    ViewColumn* column(const QString& name);
    void setColumnVisible(const QString& name, bool visible);
    void setColumnLabel(const QString& name, const QString& label);
    QStringList visibleColumns() const;

    // --- order, filter, range, master
    // An index of the table by name; "PrimaryKey" or empty for the primary index.
    bool setOrder(const QString& indexName);
    QString order() const { return m_orderName; }
    QStringList orderFields() const;
    // A condition written by the program (never containing user text) with its parameters.
    void setFilter(const QString& sqlCondition, const QVariantMap& params = {});
    QString filter() const { return m_filterSql; }
    void setCriteria(const QList<Criterion>& criteria);
    const QList<Criterion>& criteria() const { return m_criteria; }
    // The user's filter (the filter dialogs), kept apart from the program's conditions above.
    // Criteria on columns the view lacks or computes in code are left out.
    void setUserFilter(const FilterCriteria& criteria);
    const FilterCriteria& userFilter() const { return m_userFilter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // Limits the rows to keys between low and high on the order's leading fields.
    void setRange(const QVariantList& low, const QVariantList& high);
    void cancelRange();
    // The view shows the rows whose detail fields equal the master's current row.
    void setMaster(DataView* master, const QList<QPair<QString, QString>>& links);
    DataView* master() const { return m_master; }
    const QList<QPair<QString, QString>>& masterLinks() const { return m_links; }
    // Applies order, filter, range and parameters in one go instead of after each change.
    void beginUpdate() { ++m_updating; }
    void endUpdate();

    // --- open and close
    bool open();
    void close();
    bool isOpen() const { return m_state != ViewState::Inactive; }
    bool refresh();

    // --- cursor
    int recordCount() const;
    // Rows shown, counting a row being inserted.
    int displayCount() const { return recordCount() + (m_state == ViewState::Insert ? 1 : 0); }
    int position() const;  // 0-based; -1 when empty
    bool isEmpty() const { return recordCount() == 0 && m_state != ViewState::Insert; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool first();
    bool last();
    bool next();
    bool prior();
    bool moveBy(int delta);
    bool moveTo(int position);
    qint64 currentKey() const;
    qint64 keyAt(int row) const;
    int rowOfKey(qint64 key) const;
    bool gotoKey(qint64 key);
    bool locate(const QStringList& columns, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& column, const QVariant& value, LocateOptions options = {}) {
        return locate(QStringList{column}, QVariantList{value}, options);
    }
    // Exact match on the order's leading fields.
    bool findKey(const QVariantList& values);
    // The first row at or after the values in the current order (incremental search).
    bool findNearest(const QVariantList& values);

    // --- values of the current row (pending edits included)
    QVariant value(const QString& name) const;
    QString asString(const QString& name) const { return value(name).toString(); }
    int asInt(const QString& name) const { return value(name).toInt(); }
    double asDouble(const QString& name) const { return value(name).toDouble(); }
    bool asBool(const QString& name) const { return value(name).toBool(); }
    Money asMoney(const QString& name) const { return value(name).value<Money>(); }
    QDate asDate(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // The value as stored before the pending edit.
    QVariant oldValue(const QString& name) const;
    // Value at a display row without moving the cursor (grids).
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString& name) const;
    // Sets a field of the current row; starts editing when auto-edit is on. Text is cut to size.
    bool setValue(const QString& name, const QVariant& value);
    bool isModified(const QString& name) const;
    bool modified() const;

    // --- state
    ViewState state() const { return m_state; }
    bool isEditing() const { return m_state == ViewState::Edit || m_state == ViewState::Insert; }
    bool isInserting() const { return m_state == ViewState::Insert; }
    bool appending() const { return m_appending; }
    bool edit();
    bool insert();
    bool append();
    bool post();
    void cancel();
    bool deleteRecord();
    // Posts a pending edit; false when the post failed and the row is still being edited.
    bool checkBrowseMode();
    bool canModify() const;
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }
    // Lets an AutoInc field take a given value on insert (moving equipment back to the inventory).
    void setAcceptOwnNumbers(bool on) { m_acceptOwnNumbers = on; }

    DataViewEvents& events() { return m_events; }
    // Called with 10, 20, ... 90 while a query view reads its rows.
    void setLoadProgress(std::function<void(int percent)> fn) { m_loadProgress = std::move(fn); }
    StoreError lastError() const { return m_lastError; }

    // --- displays
    void disableDisplays();
    void enableDisplays();
    bool displaysEnabled() const { return m_displaysDisabled == 0; }

    // --- multi-select as a set of row keys
    const QSet<qint64>& selection() const { return m_selection; }
    // The selected keys in the order they were selected (documents list them so).
    const QList<qint64>& selectionOrder() const { return m_selectionOrder; }
    void setSelected(qint64 key, bool selected);
    void clearSelection();
    bool isSelected(qint64 key) const { return m_selection.contains(key); }

Q_SIGNALS:
    void reset();                  // rows, order or columns changed
    void currentChanged(int row);  // the cursor moved
    void rowChanged(int row);      // a row's values changed
    void stateChanged();
    void fieldChanged(const QString& field);
    // A row being inserted appears and disappears (grids insert and remove one row).
    void beginInsertRow(int row);
    void endInsertRow();
    void beginRemoveRow(int row);
    void endRemoveRow();
    void selectionChanged();

private:
    struct Row {
        QVector<QVariant> values;
    };

    friend class RecordRef;

    void resetColumns();
    void buildQueryColumns(const QStringList& names);
    QString selectList() const;
    QString fromClause() const;
    QString whereClause(QVariantList* binds) const;
    QString orderClause() const;
    QString columnExpr(const ViewColumn& c) const;
    QString rowKeyExpr() const;
    bool loadKeys();
    bool loadQueryRows();
    const Row* fetchRow(int row) const;
    Row readRow(const class QSqlQuery& q, int offset) const;
    bool refetchKey(qint64 key, Row* out) const;
    QVariant computed(const ViewColumn& c, int row) const;
    QVariant rawValue(int row, int column) const;
    void moveToPosition(int pos, bool fireScroll);
    bool writeInsert(qint64* newKey);
    bool writeUpdate();
    bool writeDelete(qint64 key);
    void initBuffer();
    // Starts a new row at the cursor or after the last row (insert and append).
    bool startInsert(bool atEnd);
    void afterReload(qint64 keepKey, int fallbackPos, bool fireScroll);
    void masterMoved();
    void changed(bool fireScroll = true);
    void notifyDependents();
    void refreshLookups(const QString& keyField);
    bool touchesSelection(int column) const;
    QString prepareSql(const QString& sql, QVariantList* binds) const;
    bool runPostLoop(const std::function<bool()>& write);
    void emitReset();

    Database& m_db;
    QString m_name;
    const TableDef* m_table = nullptr;
    QString m_sql;
    QStringList m_typeTables;
    const TableDef* m_baseTable = nullptr;
    struct DeclaredColumn {
        FieldType type;
        int size;
        QString label;
    };
    QHash<QString, DeclaredColumn> m_columnTypes;
    QVariantMap m_params;
    struct ParamBinding {
        QString param;
        DataView* source;
        QString field;
    };
    QList<ParamBinding> m_paramBindings;
    QList<DataView*> m_dependents;  // details and parameter followers of this view

    QVector<ViewColumn> m_columns;
    QHash<QString, int> m_columnIndex;
    QString m_orderName;
    const IndexDef* m_index = nullptr;
    QString m_filterSql;
    QVariantMap m_filterParams;
    QList<Criterion> m_criteria;
    FilterCriteria m_userFilter;
    bool m_filtered = true;
    QVariantList m_rangeLow, m_rangeHigh;
    DataView* m_master = nullptr;
    QList<QPair<QString, QString>> m_links;

    ViewState m_state = ViewState::Inactive;
    std::vector<qint64> m_keys;
    mutable QHash<qint64, Row> m_cache;
    QVector<Row> m_queryRows;         // query views hold their rows
    QVector<qint64> m_queryBaseKeys;  // row keys in the base table of an editable query
    int m_pos = -1;
    bool m_bof = true, m_eof = true;
    Row m_buffer;
    Row m_original;
    QVector<bool> m_modified;
    int m_insertPos = -1;
    bool m_appending = false;
    qint64 m_editKey = 0;
    bool m_readOnly = false;
    bool m_autoEdit = true;
    bool m_acceptOwnNumbers = false;
    int m_updating = 0;
    bool m_pendingRefresh = false;
    int m_displaysDisabled = 0;
    bool m_resetPending = false;
    bool m_inEvent = false;
    QSet<qint64> m_selection;
    QList<qint64> m_selectionOrder;
    DataViewEvents m_events;
    std::function<void(int)> m_loadProgress;
    StoreError m_lastError;
};

}  // namespace trelvax
