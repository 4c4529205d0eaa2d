#pragma once

#include <QMainWindow>

#include "home.h"

namespace trelvax {

// The main window.
class TBrowser : public QMainWindow {
    Q_OBJECT
public:
    explicit TBrowser(const Home& home, QWidget* parent = nullptr);

private:
    Home m_home;
};

}  // namespace trelvax
