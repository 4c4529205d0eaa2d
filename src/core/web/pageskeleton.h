#pragma once

#include <QString>

#include "ansitextwriter.h"
#include "webpagecontext.h"

namespace trelvax {

// The beginning and end shared by the index page and the category pages: head, body start,
// banner, and after the page's own part the button bar, logo, address lines, credit, include
// files and the closing lines.
class PageSkeleton {
public:
    enum class Kind { Index, Category };

    PageSkeleton(const WebPageContext& context, AnsiTextWriter& out, Kind kind, const QString& category = {});

    void writeBeginning();
    void writeEnding(const QString& buttonBar);
    // An include file of this kind of page ("middle" gives "middle_i.txt" or "middle_c.txt"),
    // wrapped in a centred paragraph; nothing when the file is missing.
    void writeWrappedInclude(const QString& stem);
    void writeWrappedIncludeFile(const QString& fileName);
    // The lines of an include file alone.
    void writeIncludeLines(const QString& fileName);

    // The page's path prefix to the output folder: "" or "../".
    const QString& prefix() const { return m_prefix; }

private:
    QString includeName(const QString& stem) const;
    void writeAddressLines(const PageAddressPrefs& prefs);

    const WebPageContext& m_context;
    const WebsiteSettings& m_s;
    AnsiTextWriter& m_out;
    Kind m_kind;
    QString m_category;
    QString m_prefix;
    QString m_alt;  // banner and logo text before " inventory"
};

}  // namespace trelvax
