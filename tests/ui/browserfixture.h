#pragma once

// The main window on a small demo home, for the widget tests: a window logged in as the first demo
// sales person, and helpers that answer the modal windows a command opens.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "demodatabase.h"
#include "tbrowser.h"
#include "testsupport.h"
#include "tlogindlg.h"

namespace trelvax::test {

// Runs fn once on the next modal window of type T (a dialog or a message box). Set it up before
// the call that opens the window: that call does not return until the window closes.
template <typename T>
inline void onModal(std::function<void(T*)> fn) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            fn(w);
        }
    });
    timer->start();
}

// Closes the next message box and keeps its text.
inline void closeNextMessage(QString* text) {
    onModal<QMessageBox>([text](QMessageBox* box) {
        if (text) *text = box->text();
        box->done(QMessageBox::Ok);
    });
}

// Closes every message box until the one whose text is `last`, keeping the texts in order.
inline void closeMessagesUntil(const QString& last, QStringList* texts) {
    onModal<QMessageBox>([last, texts](QMessageBox* box) {
        const QString text = box->text();
        if (texts) texts->append(text);
        if (text != last) closeMessagesUntil(last, texts);
        box->done(QMessageBox::Ok);
    });
}

// A small demo home shared by the tests, with one extra sales person whose password is still
// in clear text (an older database) and whose ID is in capitals.
struct Demo {
    test::TempHome temp;
    DemoResult result;
    bool ok = false;

    Demo() {
        DemoOptions o;
        o.companies = 8;
        o.contacts = 40;
        o.equipment = 30;
        o.photoEvery = 0;
        const Home home = temp.home();
        QString error;
        if (!home.ensureDirectories(&error)) return;
        result = createDemoHome(home, ConnectionSettings::forHome(home), o);
        if (!result.ok) return;
        ok = true;
    }
};

// A window logged in as the first demo sales person.
inline std::unique_ptr<TBrowser> openBrowser(const Demo& demo) {
    auto b = std::make_unique<TBrowser>(demo.temp.home());
    if (!b->ok()) return nullptr;
    const DemoResult::Login login = demo.result.logins.first();
    onModal<TLoginDlg>([login](TLoginDlg* dlg) {
        dlg->userId()->setEditText(login.id);
        dlg->password()->setText(login.password);
        dlg->accept();
    });
    b->show();
    if (!QTest::qWaitFor([&] { return b->loggedIn(); }, 5000)) return nullptr;
    QApplication::setActiveWindow(b.get());
    if (!QTest::qWaitForWindowActive(b.get())) return nullptr;
    return b;
}

}  // namespace trelvax::test
