#pragma once

#include <QString>
#include <optional>

namespace trelvax {

class DataView;
class Home;

// The one-line advertising text of an equipment record, in the layout the dealer chose
// ("Adline" "Display"): 0 "Vorla Format", 1 "SCS + Vorla Format", 2 "Other".
class AdLine {
public:
    struct Fields {
        QString stockNo, manufacturer, model, machDescrip, age, subCatSort;
    };

    // The ad line of the fields in a layout; any other layout keeps `current`.
    static QString compose(const Fields& f, int layout, const QString& current);
    // The layout the settings file names (default 0).
    static int layout(const Home& home);

    // The fields of a row of an equipment view, without moving its cursor.
    static Fields fieldsAt(const DataView& machines, int row);
    static Fields currentFields(const DataView& machines);
    // Builds the ad line of the view's current row and stores it in "AdLine", putting the row
    // into edit mode (the caller or the user posts it). False when the row cannot be edited.
    static bool refresh(DataView& machines, int layout);
    // Builds and posts the ad line of the row with the given key, then puts the cursor back
    // where it was; the line as stored (cut to the field's size) or nullopt on failure.
    // *refused tells that the database refused the line (the view has reported why).
    static std::optional<QString> rebuildRow(DataView& machines, qint64 key, int layout,
                                             bool* refused = nullptr);
};

}  // namespace trelvax
