#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace trelvax {

class IniFile;

// The column layout of one grid as the per-user store keeps it under the grid's section:
// "Columns" lists the shown columns in their order and "<column>" holds a width in pixels.
struct GridLayout {
    struct Column {
        QString name;
        int width = 0;
    };
    QList<Column> columns;

    bool isEmpty() const { return columns.isEmpty(); }
    QStringList names() const;
    int width(const QString& name) const;  // 0 when unknown

    // Replaces the section's layout; false when the store cannot be written.
    bool save(IniFile& store, const QString& section) const;
    // Empty when the section holds no layout (the grid keeps its designed layout).
    static GridLayout load(const IniFile& store, const QString& section);
};

// The sections "&Restore Grid Defaults" erases.
const QStringList& restorableGridSections();

}  // namespace trelvax
