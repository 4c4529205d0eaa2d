/*
 * Exports the Specs table as an XML document with one RECORD per row and one element per column.
 * run() takes or asks for a file name, resolves it in the data folder, opens the Specs view in
 * browse mode and hands it to build() as a row source. build() formats each value by its field
 * type and escapes it. Each failure is reported and makes run() return false.
 */
#include "specsxmlexport.h"

#include <QDir>

#include "ansitextwriter.h"
#include "dataviewrowsource.h"
#include "exportfilename.h"
#include "exportvalue.h"
#include "rowsource.h"
#include "safefile.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "xmltext.h"

namespace trelvax {
namespace {

// A field name as an element name: characters a name cannot hold become "_".
QString elementName(const QString& field) {
    QString n;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // The first character must be a letter or "_"; later ones may also be digits, "-" or ".".
        // For example, "2nd Spec" becomes "_nd_Spec".
        const bool ok = c.isLetter() || c == u'_' || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        n += ok ? c : QChar(u'_');
    }
    // An empty field name still gives a usable element name.
    return n.isEmpty() ? u"_"_qs : n;
}

QString amount(Money m) {
    const Money cents = m.roundedToCents();
    // After rounding, raw()/100 is used as whole cents. For example, c = 123456789 gives units
    // "1234567" and cents 89, which prints as $1,234,567.89; a negative c gives "-$".
    const qint64 c = cents.raw() / 100;
    const qint64 a = c < 0 ? -c : c;
    QString units = QString::number(a / 100);
    // Commas go in from the right every three digits. The loop stops above position 0, so "123"
    // gets no comma and "1234567" becomes "1,234,567".
    for (qsizetype i = units.size() - 3; i > 0; i -= 3) units.insert(i, u',');
    return (c < 0 ? u"-$"_qs : u"$"_qs) + units + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

QString text(FieldType type, const QVariant& v) {
    // An empty value gives an empty element whatever the type, so Boolean writes neither True nor
    // False for it.
    if (ExportValue::isEmpty(v)) return {};
    switch (type) {
        case FieldType::Date: {
            const auto d = ExportValue::dateTime(v);
            // A value that cannot be read as a date also gives empty text.
            return d ? d->date().toString(u"yyyy/MM/dd"_qs) : QString();
        }
        case FieldType::DateTime: {
            const auto d = ExportValue::dateTime(v);
            return d ? d->toString(u"yyyy/MM/dd hh:mm:ss"_qs) : QString();
        }
        case FieldType::Currency: {
            const auto m = ExportValue::money(v);
            return m ? amount(*m) : QString();
        }
        case FieldType::Boolean:
            return ExportValue::flag(v) ? u"True"_qs : u"False"_qs;
        default:
            return ExportValue::plainText(type, v);
    }
}

}  // namespace

QByteArray SpecsXmlExport::build(RowSource& rows) {
    const QList<ExportColumn> cols = rows.columns();
    QStringList names;
    // Element names are worked out once per export, not once per row.
    for (const ExportColumn& c : cols) names << elementName(c.name);
    AnsiTextWriter out;
    out.writeLine(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_qs);
    out.writeLine(u"<RECORDS>"_qs);
    while (rows.next()) {
        out.writeLine(u"  <RECORD>"_qs);
        for (qsizetype i = 0; i < cols.size(); ++i) {
            out.writeLine(u"    <"_qs + names[i] + u'>' + xmlEscaped(text(cols[i].type, rows.value(int(i)))) +
                          u"</"_qs + names[i] + u'>');
        }
        out.writeLine(u"  </RECORD>"_qs);
    }
    out.writeLine(u"</RECORDS>"_qs);
    return out.bytes();
}

bool SpecsXmlExport::run(std::optional<QString> name) {
    if (!name) name = m_ui.inputBox(u"Export Specifications to XML"_qs, u"File name:"_qs, u"Specs.xml"_qs);
    if (!name) return false;
    const QString dataDir = m_dm.home().dataDir();
    QString refusal;
    // An empty path means the name was refused, and refusal holds the reason to show.
    m_path = ExportFileName::resolve(dataDir, *name, &refusal);
    if (m_path.isEmpty()) {
        m_ui.appMessage(refusal, MsgKind::Warning);
        return false;
    }
    // The data folder is made only after the name is accepted.
    QDir().mkpath(dataDir);
    BusyCursor busy(m_ui);
    DataView& specs = m_dm.SpecsTB();
    if (!specs.isOpen()) specs.open();
    // The view is put into browse mode before the row source reads it.
    specs.checkBrowseMode();
    DataViewRowSource rows(specs);
    QString error;
    if (!SafeFile::save(m_path, build(rows), &error)) {
        m_ui.appMessage(u"Cannot write "_qs + QDir::toNativeSeparators(m_path) + u": "_qs + error,
                        MsgKind::Error);
        return false;
    }
    m_ui.appMessage(
        *name + u" has been created in "_qs + QDir::toNativeSeparators(m_dm.home().dir() + u'/') + u"DATA"_qs,
        MsgKind::Information);
    return true;
}

}  // namespace trelvax
