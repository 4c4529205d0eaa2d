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

#include "defaulttemplates.h"
#include "demodatabase.h"
#include "stores.h"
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
// in clear text (an older database) and whose ID is in capitals. With TRELVAX_TEST_BACKEND=postgres
// its database is on the test server (a suite runs once that way too). The templates are installed
// as the program's start installs them.
struct Demo {
    test::TempHome temp;
    std::unique_ptr<test::TestDatabase> server;
    DemoResult result;
    bool ok = false;
    bool skipped = false;

    Demo() {
        DemoOptions o;
        o.companies = 8;
        o.contacts = 40;
        o.equipment = 30;
        o.photoEvery = 0;
        if (qEnvironmentVariable("TRELVAX_TEST_BACKEND") == u"postgres") {
            server = std::make_unique<test::TestDatabase>(u"postgres"_qs, false);
            skipped = server->skipped();
            if (!server->ok()) {
                result.error = server->error();
                return;
            }
        }
        const Home h = home();
        if (!h.ensureDirectories(&result.error)) return;
        result = createDemoHome(h, ConnectionSettings::forHome(h), o);
        if (!result.ok) return;
        QString error;
        DefaultTemplates::installMissing(h.dataDir(), DealerLetterhead::read(settingsFile(h)), &error);
        if (!error.isEmpty()) {
            result.error = error;
            return;
        }
        ok = true;
    }
    Home home() const { return server ? server->home() : temp.home(); }
    QString path(const QString& relative) const { return home().path(relative); }
};

// A window logged in as the first demo sales person.
inline std::unique_ptr<TBrowser> openBrowser(const Demo& demo) {
    auto b = std::make_unique<TBrowser>(demo.home());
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
