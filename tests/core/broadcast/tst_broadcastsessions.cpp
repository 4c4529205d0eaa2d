// Connections shared by the recipients of one server, pipelined commands, and runs carried on
// after a stop, against real peers on loopback: dnsmasq for the MX records, the Python mail server
// for what arrives, and the scripted server where the test needs to see the commands themselves.
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "broadcastrun.h"
#include "broadcastrunlog.h"
#include "deliveryresult.h"
#include "inifile.h"
#include "mailpeers.h"
#include "scriptedui.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {
const QString kDelivered = u"Delivered and available to the recipient!"_qs;
}

class TestBroadcastSessions : public QObject {
    Q_OBJECT

    DnsServer m_dns;
    SmtpPeer m_mail;                // 127.0.0.1: good.test
    SmtpPeer m_pipe;                // 127.0.0.6: pipe.test and pipe2.test
    SmtpPeer m_tls;                 // 127.0.0.7: tls.test, offers STARTTLS
    ScriptedSmtpServer m_scripted;  // 127.0.0.5: scripted.test
    quint16 m_port = 0;

    std::unique_ptr<BroadcastRun> newRun(ScriptedUi& ui) {
        auto run = std::make_unique<BroadcastRun>(ui);
        run->sender().setHeloName(u"client.test"_qs);
        run->message().fromName = u"Midwest Machinery"_qs;
        run->message().senderMail = u"sales@dealer.test"_qs;
        run->message().subject = u"New arrivals"_qs;
        run->message().emailType = u"Text"_qs;
        run->message().body = u"Hello <name>"_qs;
        run->delivery().dns = m_dns.address();
        run->delivery().smtpPort = m_port;
        run->delivery().timeout = 10;
        return run;
    }

    static bool runToEnd(BroadcastRun& run, bool resume = false) {
        QSignalSpy done(&run, &BroadcastRun::finished);
        if (!(resume ? run.resume() : run.start())) return false;
        return !done.isEmpty() || done.wait(60000);
    }

    static QStringList results(const BroadcastRun& run) {
        QStringList out;
        for (const auto& e : run.entries()) out << e.result;
        return out;
    }

    // How many times each recipient got a message.
    static QMap<QString, int> deliveries(const QJsonArray& all) {
        QMap<QString, int> out;
        for (const auto& m : all)
            for (const auto& r : m[u"envelope"_qs][u"rcpt_tos"_qs].toArray()) ++out[r.toString()];
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        m_port = freePort(QHostAddress(u"127.0.0.1"_qs));
        QVERIFY(m_port);
        QVERIFY2(
            m_dns.start(
                {u"--mx-host=good.test,mail.good.test,10"_qs, u"--host-record=mail.good.test,127.0.0.1"_qs,
                 u"--mx-host=pipe.test,mx.pipe.test,10"_qs, u"--mx-host=pipe2.test,mx.pipe.test,10"_qs,
                 u"--host-record=mx.pipe.test,127.0.0.6"_qs, u"--mx-host=tls.test,mx.tls.test,10"_qs,
                 u"--host-record=mx.tls.test,127.0.0.7"_qs, u"--mx-host=scripted.test,mx.scripted.test,10"_qs,
                 u"--host-record=mx.scripted.test,127.0.0.5"_qs},
                &error),
            qPrintable(error));
        QVERIFY2(m_mail.start(u"127.0.0.1"_qs, m_port, {}, &error), qPrintable(error));
        QVERIFY2(m_pipe.start(u"127.0.0.6"_qs, m_port, {}, &error), qPrintable(error));
        QVERIFY2(m_tls.start(u"127.0.0.7"_qs, m_port,
                             {u"--cert"_qs, broadcastData(u"relay-cert.pem"_qs), u"--key"_qs,
                              broadcastData(u"relay-key.pem"_qs)},
                             &error),
                 qPrintable(error));
        QVERIFY(m_scripted.listen(QHostAddress(u"127.0.0.5"_qs), m_port));
    }

    void init() {
        for (SmtpPeer* p : {&m_mail, &m_pipe, &m_tls}) p->clear();
        m_pipe.setControl({{u"pipelining"_qs, true}});
        m_scripted.reset();
    }

    // Thirty recipients over three servers, listed in turn: one connection to each server, each
    // recipient still with a message of its own.
    void oneConnectionPerServer() {
        ScriptedUi ui;
        auto run = newRun(ui);
        run->delivery().sessions = 10;
        const QStringList domains{u"good.test"_qs, u"pipe.test"_qs, u"tls.test"_qs};
        QList<MailRecipient> list;
        for (int i = 0; i < 30; ++i)
            list.append({u"r%1@%2"_qs.arg(i).arg(domains[i % 3]), u"Buyer %1"_qs.arg(i)});
        run->setRecipients(list);
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), QStringList(30, kDelivered));
        for (SmtpPeer* server : {&m_mail, &m_pipe, &m_tls}) {
            QCOMPARE(server->connections(), 1);
            const QJsonArray all = server->messages();
            QCOMPARE(all.size(), 10);
            for (const auto& m : all) {
                const QString rcpt = m[u"envelope"_qs][u"rcpt_tos"_qs][0].toString();
                const QString n = rcpt.section(u'@', 0, 0).mid(1);
                QCOMPARE(m[u"body"_qs].toString(), u"Hello Buyer %1\n"_qs.arg(n));
                QCOMPARE(m[u"to"_qs][0][u"address"_qs].toString(), rcpt);
            }
        }
        QVERIFY(m_tls.messages()[9][u"envelope"_qs][u"tls"_qs].toBool());
    }

    // A server that ends a connection after five messages, by hanging up or with 421: the
    // message in flight goes again on a new connection, and everyone gets exactly one.
    void serverEndsConnectionAfterFive_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("pipelining");
        QTest::newRow("hangs up") << u"hang_up_after"_qs << true;
        QTest::newRow("hangs up, one command at a time") << u"hang_up_after"_qs << false;
        QTest::newRow("421") << u"refuse_after"_qs << true;
        QTest::newRow("421, one command at a time") << u"refuse_after"_qs << false;
    }
    void serverEndsConnectionAfterFive() {
        QFETCH(QString, limit);
        QFETCH(bool, pipelining);
        m_pipe.setControl({{u"pipelining"_qs, pipelining}, {limit, 5}});
        ScriptedUi ui;
        auto run = newRun(ui);
        QList<MailRecipient> list;
        for (int i = 0; i < 23; ++i) list.append({u"r%1@pipe.test"_qs.arg(i), {}});
        run->setRecipients(list);
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), QStringList(23, kDelivered));
        const QMap<QString, int> got = deliveries(m_pipe.messages());
        QCOMPARE(got.size(), 23);
        for (int times : got) QCOMPARE(times, 1);
        QCOMPARE(m_pipe.connections(), 5);
    }

    // The same list gives the same results whether the commands go together or one by one, and
    // together they do go where the server offers it.
    void pipeliningOnAndOffAgree_data() {
        QTest::addColumn<bool>("serverOffers");
        QTest::addColumn<bool>("clientAllows");
        QTest::newRow("pipelined") << true << true;
        QTest::newRow("client does not") << true << false;
        QTest::newRow("server does not offer it") << false << true;
    }
    void pipeliningOnAndOffAgree() {
        QFETCH(bool, serverOffers);
        QFETCH(bool, clientAllows);
        m_pipe.setControl({{u"pipelining"_qs, serverOffers}, {u"reject_data"_qs, u"spam"_qs}});
        ScriptedUi ui;
        auto run = newRun(ui);
        run->sender().setPipelining(clientAllows);
        run->setRecipients({{u"ann@pipe.test"_qs, {}},
                            {u"nobody@pipe.test"_qs, {}},
                            {u"bob@pipe.test"_qs, {}},
                            {u"spam@pipe.test"_qs, {}},
                            {u"carl@pipe.test"_qs, {}}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), (QStringList{kDelivered, u"Failed: Mailbox unavailable"_qs, kDelivered,
                                             u"Failed: Transaction failed"_qs, kDelivered}));
        QCOMPARE(deliveries(m_pipe.messages()).keys(),
                 (QStringList{u"ann@pipe.test"_qs, u"bob@pipe.test"_qs, u"carl@pipe.test"_qs}));
        QCOMPARE(m_pipe.connections(), 1);

        m_scripted.setPipelining(serverOffers);
        auto again = newRun(ui);
        again->sender().setPipelining(clientAllows);
        again->setRecipients({{u"a@scripted.test"_qs, {}}, {u"b@scripted.test"_qs, {}}});
        QVERIFY(runToEnd(*again));
        QCOMPARE(results(*again), QStringList(2, kDelivered));
        // The end of the first message, then RSET, MAIL, RCPT and DATA of the second, wait for
        // their replies together.
        QCOMPARE(m_scripted.maxOutstanding(), serverOffers && clientAllows ? 5 : 1);
    }

    // A message whose end went out but whose answer never came may be the server's: it is not
    // sent again, nor counted as delivered, and its record says so.
    void endSentWithoutAnswerIsNotSentAgain() {
        QTemporaryDir logs;
        m_scripted.setDropAtEndOf(2);
        ScriptedUi ui;
        auto run = newRun(ui);
        run->setRunLogDirectory(logs.path());
        run->setRecipients(
            {{u"a@scripted.test"_qs, {}}, {u"b@scripted.test"_qs, {}}, {u"c@scripted.test"_qs, {}}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run),
                 (QStringList{kDelivered, u"Failed: Could not perform the DATA command"_qs, kDelivered}));
        QCOMPARE(run->good(), 2);
        QCOMPARE(m_scripted.messageEnds(), 3);
        QCOMPARE(m_scripted.connections(), 2);
        const auto log = BroadcastRunLog::read(BroadcastRunLog::pathFor(logs.path(), QString()));
        QVERIFY(log);
        QCOMPARE(log->results.value(1), int(DeliveryResult::DataFailed));
        QVERIFY(log->inDoubt.contains(1));
        QVERIFY(!log->unfinished());
    }

    // A record left by a stop: one recipient delivered, one whose end had gone out, one not
    // begun, and a line cut short. Resume sends to the one not begun only.
    void resumeSendsOnlyToThoseWithoutResult() {
        QTemporaryDir dir;
        const QString doc = dir.filePath(u"Email.htm"_qs);
        QFile(doc).open(QIODevice::WriteOnly);
        BroadcastRunLog::Run started;
        started.document = QFileInfo(doc).absoluteFilePath();
        started.started = QDateTime::currentDateTimeUtc();
        started.message = {u"Midwest Machinery"_qs, u"sales@dealer.test"_qs, u"Arrivals"_qs, u"Text"_qs,
                           u"Dear <name>"_qs};
        started.recipients = {{u"doubt@pipe.test"_qs, u"Dee"_qs},
                              {u"rest@pipe.test"_qs, u"Rae"_qs},
                              {u"done@pipe.test"_qs, u"Don"_qs}};
        const QString path = BroadcastRunLog::pathFor(dir.path(), doc);
        {
            BroadcastRunLog log;
            QString error;
            QVERIFY(log.lock(path, &error));
            QVERIFY2(log.create(started, &error) && log.commit(&error), qPrintable(error));
            QVERIFY(log.recordResult(2, u"done@pipe.test"_qs, 0, &error));
            QVERIFY(log.recordInDoubt(0, u"doubt@pipe.test"_qs, &error));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("{\"i\":1,\"e\":\"rest@pi");
        f.close();

        ScriptedUi ui;
        auto run = newRun(ui);
        run->setRunLogDirectory(dir.path());
        run->setDocument(doc);
        QVERIFY(run->resumable());
        QVERIFY(runToEnd(*run, true));
        QCOMPARE(run->message().subject, u"Arrivals"_qs);
        QCOMPARE(results(*run),
                 (QStringList{u"Failed: Could not perform the DATA command"_qs, kDelivered, kDelivered}));
        QCOMPARE(run->statusTexts().mid(1),
                 (QStringList{u"Total: 3"_qs, u"Waiting: 0"_qs, u"Good: 2"_qs, u"Bad: 1"_qs}));
        const QJsonArray all = m_pipe.messages();
        QCOMPARE(deliveries(all).keys(), QStringList{u"rest@pipe.test"_qs});
        QCOMPARE(all[0][u"body"_qs].toString(), u"Dear Rae\n"_qs);
        QVERIFY(!run->resumable());
        QVERIFY(!BroadcastRunLog::read(path)->unfinished());
    }

    // The command line killed after 40 of 100 results, then resumed: the other 60 get the
    // message and none of the first 40 a second one. Meanwhile an ordinary start asks before
    // mailing everyone again, and nobody is there to say yes.
    void killedRunResumes() {
        const QString cli = QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli");
        QVERIFY2(QFileInfo::exists(cli), "build trelvax-cli first");
        QTemporaryDir home;
        IniFile ini(home.filePath(u"trelvaxall.ini"_qs));
        ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs);
        ini.writeString(u"Broadcast"_qs, u"DNS"_qs, m_dns.address());
        ini.writeInteger(u"Broadcast"_qs, u"SmtpPort"_qs, m_port);
        QFile doc(home.filePath(u"Email.htm"_qs));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("<p>Hello <name></p>\r\n");
        doc.close();
        QFile list(home.filePath(u"list.txt"_qs));
        QVERIFY(list.open(QIODevice::WriteOnly));
        for (int i = 0; i < 100; ++i)
            list.write(u"r%1@pipe%2.test, Buyer %1\n"_qs.arg(i).arg(i % 2 ? u"2"_qs : QString()).toUtf8());
        list.close();
        // The 41st message waits at the server, so that the kill comes before it is taken.
        m_pipe.setControl({{u"pipelining"_qs, true}, {u"hold_after"_qs, 40}, {u"hold_seconds"_qs, 10}});
        const QStringList send{u"send"_qs, u"--home"_qs, home.path(), u"--doc"_qs, doc.fileName()};

        QProcess first;
        first.start(cli,
                    send + QStringList{u"--recipients"_qs, list.fileName(), u"--subject"_qs, u"Arrivals"_qs});
        int lines = 0;
        QElapsedTimer clock;
        clock.start();
        while (lines < 40 && clock.elapsed() < 60000) {
            if (!first.canReadLine() && !first.waitForReadyRead(1000)) continue;
            while (first.canReadLine()) {
                QVERIFY(first.readLine().endsWith("Delivered and available to the recipient!\n"));
                ++lines;
            }
        }
        QCOMPARE(lines, 40);
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        QCOMPARE(m_pipe.messages().size(), 40);

        QProcess p;
        p.start(cli, send + QStringList{u"--recipients"_qs, list.fileName()});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains(
            "The last run of Email.htm stopped after 40 of 100 recipients."));
        p.start(cli, send + QStringList{u"--resume"_qs, u"--subject"_qs, u"Other"_qs});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(m_pipe.messages().size(), 40);

        p.start(cli, send + QStringList{u"--resume"_qs});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput().count('\n'), 60);
        const QJsonArray all = m_pipe.messages();
        const QMap<QString, int> got = deliveries(all);
        QCOMPARE(got.size(), 100);
        QCOMPARE(all.size(), 100);
        for (const auto& m : all) {
            const QString n = m[u"envelope"_qs][u"rcpt_tos"_qs][0].toString().section(u'@', 0, 0).mid(1);
            QCOMPARE(m[u"body"_qs].toString(), u"<p>Hello Buyer %1</p>\n"_qs.arg(n));
            QCOMPARE(m[u"subject"_qs].toString(), u"Arrivals"_qs);
        }
    }
};

QTEST_GUILESS_MAIN(TestBroadcastSessions)
#include "tst_broadcastsessions.moc"
