#pragma once

#include "tpage.h"

namespace trelvax {

// The Browser page: shows the generated website, listings and e-mail documents.
class TBrowserPage : public TPage {
    Q_OBJECT
public:
    TBrowserPage(PageHost& host, QWidget* parent = nullptr);

    // The file or address the page shows.
    void setDocument(const QString& pathOrUrl) { m_document = pathOrUrl; }
    const QString& document() const { return m_document; }

private:
    QString m_document;
};

}  // namespace trelvax
