#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace trelvax {

class RowSource;
class TTrelvaxDM;
class Ui;

// The specifications of the current equipment as an XML file in the data folder, for
// spreadsheet and web tools. The layout, one element per field named after it:
//
//   <?xml version="1.0" encoding="ISO-8859-1"?>
//   <RECORDS>
//     <RECORD>
//       <MachID>12</MachID>
//       <Spec_No>1</Spec_No>
//       <Specification>Swing</Specification>
//       <Description>20 in</Description>
//     </RECORD>
//   </RECORDS>
//
// Text in the Windows code page; "&", "<" and ">" escaped; an empty value is an empty element.
// Dates are written yyyy/mm/dd, numbers with a decimal point, amounts as "$1,234.50", flags
// "True" or "False". Lines end with CR LF.
class SpecsXmlExport {
public:
    SpecsXmlExport(TTrelvaxDM& dm, Ui& ui) : m_dm(dm), m_ui(ui) {}

    // Asks for the file name unless given; Cancel ends silently.
    bool run(std::optional<QString> name = {});
    const QString& path() const { return m_path; }

    static QByteArray build(RowSource& rows);

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    QString m_path;
};

}  // namespace trelvax
