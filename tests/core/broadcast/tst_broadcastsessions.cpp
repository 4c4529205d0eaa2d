// Connections shared by the recipients of one server and pipelined commands, against real peers
// on loopback: dnsmasq for the MX records, the Python mail server
// for what arrives, and the scripted server where the test needs to see the commands themselves.
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "broadcastrun.h"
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

    static bool runToEnd(BroadcastRun& run) {
        QSignalSpy done(&run, &BroadcastRun::finished);
        if (!run.start()) return false;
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
    // sent again, nor counted as delivered.
    void endSentWithoutAnswerIsNotSentAgain() {
        m_scripted.setDropAtEndOf(2);
        ScriptedUi ui;
        auto run = newRun(ui);
        run->setRecipients(
            {{u"a@scripted.test"_qs, {}}, {u"b@scripted.test"_qs, {}}, {u"c@scripted.test"_qs, {}}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run),
                 (QStringList{kDelivered, u"Failed: Could not perform the DATA command"_qs, kDelivered}));
        QCOMPARE(run->good(), 2);
        QCOMPARE(m_scripted.messageEnds(), 3);
        QCOMPARE(m_scripted.connections(), 2);
    }
};

QTEST_GUILESS_MAIN(TestBroadcastSessions)
#include "tst_broadcastsessions.moc"
