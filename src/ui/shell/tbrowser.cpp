#include "tbrowser.h"

#include <QLabel>
#include <QStatusBar>

namespace trelvax {

TBrowser::TBrowser(const Home& home, QWidget* parent) : QMainWindow(parent), m_home(home) {
    setWindowTitle(u"Trelvax"_qs);
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setText(u"Trelvax\n"_qs + m_home.dir());
    setCentralWidget(label);
    statusBar()->showMessage(m_home.databasePath());
    resize(1024, 700);
}

}  // namespace trelvax
