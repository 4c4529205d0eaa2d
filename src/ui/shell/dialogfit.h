#pragma once

#include <QObject>

namespace trelvax {

// Every dialog the program opens fits the screen it opens on (a 1366x768 laptop included) and is
// wide enough to show its whole title. Installed once on the application.
class DialogFit : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace trelvax
