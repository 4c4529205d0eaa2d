#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "inifile.h"

namespace trelvax {

// One bookmark a merge fills: its name and the warning shown when the template lacks it.
struct BookmarkDef {
    QString name;
    QString warning;
};

// The documents whose bookmarks the user switches on and off in the settings file.
enum class MergeKind { Quote, FaxCover, Letter, ForSale, Detail };

// Reads the Word-bookmark switches of one document kind from the settings file: a switch is a
// flag keyed by the bookmark name in the document's section. An absent key counts as on, except
// for the few bookmarks the quote leaves off unless asked.
class BookmarkSwitches {
public:
    BookmarkSwitches(const IniFile& ini, MergeKind kind);

    bool isOn(const QString& bookmark) const;
    const QString& section() const { return m_section; }

    static QString sectionOf(MergeKind kind);
    // Every switch of the kind in the order the preferences dialog lists and writes them.
    static QStringList keys(MergeKind kind);

    // The bookmark tables, in filling order.
    static QList<BookmarkDef> quoteContact();    // quote document, contact section
    static QList<BookmarkDef> faxCover();        // quote document, fax cover section
    static QList<BookmarkDef> quoteEquipment();  // quote document, one piece of equipment
    static QList<BookmarkDef> letter();
    static QList<BookmarkDef> forSaleContact();
    static QList<BookmarkDef> forSaleEquipment();
    // Equipment detail documents; Format Two leaves out the notes, date listed and seller contact.
    static QList<BookmarkDef> detail(bool formatTwo);

private:
    const IniFile& m_ini;
    QString m_section;
    QSet<QString> m_offByDefault;
};

}  // namespace trelvax
