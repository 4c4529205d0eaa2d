#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "windowsettings.h"

namespace trelvax {

class IniFile;

// One setting the preferences dialog edits: where it lives, how it is stored, its default in the
// dialog, and the control that shows it (name, page, group, caption). The table is in the order
// in which confirming the dialog writes the settings.
struct PrefItem {
    enum Store { File, User };
    enum Kind {
        String,       // text; an edit box
        YesNo,        // "Yes"/"No"; a check box
        Flag,         // 1/0; a check box
        IntegerText,  // whole number kept as text; a spin box from min to max
        Integer,      // whole number; radio buttons (options) or a spin box
        Colour,       // 0x00BBGGRR; a colour panel
        NumberText,   // decimal kept as text; a spin box with step
        WholeText,    // text that must hold a whole number when confirmed (photo size)
        Multiline,    // text with line breaks
        Folder,       // text with a "Select" folder chooser
        Font,         // a font name
        IndexName,    // a sort index of a table
        CheckList,    // one flag per caption under the section
        Constant,     // written with a fixed value, no control
    };

    const char* control;
    Store store;
    const char* section;
    const char* key;       // as readers spell it
    const char* writeKey;  // as the dialog spells it when writing; nullptr: the same
    Kind kind;
    const char* def;  // default shown by the dialog (text form)
    const char* page;
    const char* group;
    const char* label;
    int min = 0, max = 0;
    double step = 0;
    const char* options = nullptr;  // radio captions, '|' separated; for IndexName the table
};

// Where the colours that come from the desktop's palette are needed.
struct PrefsContext {
    SystemColours colours;
    bool broadcastSelection = false;  // the contact sort list is empty and disabled
    QStringList contactIndexes;       // index names of the contact table
    QStringList equipmentIndexes;
};

// The values of the preferences dialog, loaded from and written back to the two stores with
// the dialog's rules. Keyed by control name.
class PrefsModel {
public:
    static const std::vector<PrefItem>& items();
    static const PrefItem* item(const QString& control);
    // Captions of a check list (the column lists of the Viewing page and the bookmark lists).
    static QStringList checkListCaptions(const QString& control);
    // The pages of the dialog in tab order, and the sub-pages of the two pages that have them.
    static QStringList pages();
    static QString placeholderUrl() { return u"http://www.example.com"_qs; }
    static QString placeholderEmail() { return u"sales@example.com"_qs; }

    void load(const IniFile& file, const IniFile& user, const PrefsContext& context);

    QVariant value(const QString& control) const { return m_values.value(control); }
    void setValue(const QString& control, const QVariant& v) { m_values.insert(control, v); }
    bool checked(const QString& list, const QString& caption) const;
    void setChecked(const QString& list, const QString& caption, bool on);

    // Whether the dependent fields are enabled, as the dialog's rules say.
    bool formMailUrlEnabled() const;
    bool warrantyUrlEnabled() const;
    bool webDriveEnabled() const;
    // Checking one inquiry box clears the other.
    void setFormMail(bool on);
    void setShoppingCart(bool on);

    // Writes every setting in the dialog's order. Returns the message to show when it cannot:
    // "'%s' is not a valid integer value" for a photo size, "Unable to write to %s" for a store
    // that cannot be written. Sizes are checked before anything is written.
    QString confirm(IniFile& file, IniFile& user) const;

private:
    QHash<QString, QVariant> m_values;
    QHash<QString, QSet<QString>> m_checks;
};

}  // namespace trelvax
