#include "tbrowserpage.h"

#include <QVBoxLayout>

#include "tplaceholder.h"

namespace trelvax {

TBrowserPage::TBrowserPage(PageHost& host, QWidget* parent) : TPage(MainPage::Browser, host, parent) {
    setObjectName(u"BrowserTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new TPlaceholder(u"Web browser: the generated website and the dealer's home page"_qs, this));
}

}  // namespace trelvax
