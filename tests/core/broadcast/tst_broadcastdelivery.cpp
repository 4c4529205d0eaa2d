// The sender against real peers on loopback: dnsmasq for the MX records, the Python mail server
// for what arrives, and a scripted server for silence and slowness.
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "broadcastrun.h"
#include "inifile.h"
#include "mailpeers.h"
#include "scriptedui.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {
// Result text of a delivered recipient, compared against throughout the tests.
const QString kDelivered = u"Delivered and available to the recipient!"_qs;
}

// Drives BroadcastRun against servers on loopback addresses. The peers start once in
// initTestCase() and are shared by every test function.
class TestBroadcastDelivery : public QObject {
    Q_OBJECT

    DnsServer m_dns;
    SmtpPeer m_mail;              // 127.0.0.1: good.test, amx.test, two.test's second MX
    SmtpPeer m_tlsMail;           // 127.0.0.7: tls.test, offers STARTTLS
    SmtpPeer m_relay;             // 127.0.0.1, its own port: STARTTLS and AUTH required
    ScriptedSmtpServer m_silent;  // 127.0.0.4: silent.test
    ScriptedSmtpServer m_slow;    // 127.0.0.5: slow.test
    // One port number shared by the mail, TLS, silent and slow servers. Each listens on its own
    // loopback address, so the address an MX resolves to decides which server answers.
    quint16 m_port = 0;
    quint16 m_relayPort = 0;

    // A run set up for the test servers; the caller fills the list.
    std::unique_ptr<BroadcastRun> newRun(ScriptedUi& ui) {
        // Every run uses the test name server, the shared SMTP port and a 10-second time-out. Each
        // test changes only what it needs after this.
        auto run = std::make_unique<BroadcastRun>(ui);
        run->sender().setHeloName(u"client.test"_qs);
        run->message().fromName = u"Midwest Machinery"_qs;
        run->message().senderMail = u"sales@dealer.test"_qs;
        run->message().subject = u"New arrivals"_qs;
        run->message().emailType = u"Text"_qs;
        // The name tag is replaced per recipient, as the "Hello Sue" body in opportunisticTls()
        // shows.
        run->message().body = u"Hello <name>"_qs;
        run->delivery().dns = m_dns.address();
        run->delivery().smtpPort = m_port;
        run->delivery().timeout = 10;
        return run;
    }

    // True only if start() accepts the run and finished is emitted within the time limit.
    static bool runToEnd(BroadcastRun& run, int timeoutMs = 60000) {
        QSignalSpy done(&run, &BroadcastRun::finished);
        if (!run.start()) return false;
        return done.wait(timeoutMs);
    }

    // Result texts in list order, one per recipient.
    static QStringList results(const BroadcastRun& run) {
        QStringList out;
        for (const auto& e : run.entries()) out << e.result;
        return out;
    }

    // Returns an empty object unless exactly one message arrived, so later field checks fail when
    // there are none or several.
    static QJsonObject onlyMessage(const QJsonArray& all) {
        return all.size() == 1 ? all[0].toObject() : QJsonObject();
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // freePort() returns 0 when it cannot listen, which the check below catches.
        m_port = freePort(QHostAddress(u"127.0.0.1"_qs));
        m_relayPort = freePort(QHostAddress(u"127.0.0.1"_qs));
        QVERIFY(m_port && m_relayPort);
        QVERIFY2(
            m_dns.start(
                {u"--mx-host=good.test,mail.good.test,10"_qs, u"--host-record=mail.good.test,127.0.0.1"_qs,
                 u"--mx-host=two.test,mail.two.test,20"_qs, u"--mx-host=two.test,down.two.test,5"_qs,
                 u"--host-record=down.two.test,127.0.0.8"_qs, u"--host-record=mail.two.test,127.0.0.1"_qs,
                 u"--host-record=amx.test,127.0.0.1"_qs, u"--mx-host=nullmx.test,.,0"_qs,
                 u"--host-record=nullmx.test,127.0.0.1"_qs, u"--mx-host=silent.test,mx.silent.test,10"_qs,
                 u"--host-record=mx.silent.test,127.0.0.4"_qs, u"--mx-host=slow.test,mx.slow.test,10"_qs,
                 u"--host-record=mx.slow.test,127.0.0.5"_qs, u"--mx-host=tls.test,mx.tls.test,10"_qs,
                 u"--host-record=mx.tls.test,127.0.0.7"_qs},
                &error),
            qPrintable(error));
        QVERIFY2(m_mail.start(u"127.0.0.1"_qs, m_port, {}, &error), qPrintable(error));
        QVERIFY2(m_tlsMail.start(u"127.0.0.7"_qs, m_port,
                                 {u"--cert"_qs, broadcastData(u"relay-cert.pem"_qs), u"--key"_qs,
                                  broadcastData(u"relay-key.pem"_qs)},
                                 &error),
                 qPrintable(error));
        // The relay demands TLS and a login; its user and password are the ones relay() uses, and
        // its certificate is the one relay() trusts.
        QVERIFY2(m_relay.start(u"127.0.0.1"_qs, m_relayPort,
                               {u"--cert"_qs, broadcastData(u"relay-cert.pem"_qs), u"--key"_qs,
                                broadcastData(u"relay-key.pem"_qs), u"--require-tls"_qs, u"--auth"_qs,
                                u"dealer:s3cret pass"_qs},
                               &error),
                 qPrintable(error));
        // The silent server takes connections and never writes anything.
        m_silent.setSilent(true);
        QVERIFY(m_silent.listen(QHostAddress(u"127.0.0.4"_qs), m_port));
        // The slow server answers every command 150 ms late.
        m_slow.setDelay(150);
        QVERIFY(m_slow.listen(QHostAddress(u"127.0.0.5"_qs), m_port));
    }

    // Empties the stored mail and the slow server's counters before every test; reset() leaves the
    // delay and silence settings as they are.
    void init() {
        m_mail.clear();
        m_tlsMail.clear();
        m_relay.clear();
        m_slow.reset();
    }

    // Personalised bodies, the headers the recipient's program shows, and a message any MIME
    // parser takes: through an MX, through the second MX when the first is down, and to a domain
    // that has only an address record.
    void deliversPersonalisedMessages() {
        ScriptedUi ui;
        auto run = newRun(ui);
        // A non-ASCII name and subject, an HTML body with dot-led lines, a character outside
        // Latin-1 and a 2000-character line test header encoding, dot handling and line wrapping
        // together.
        run->message().fromName = u"Müller Machinery"_qs;
        run->message().subject = u"Prix spécial – décembre"_qs;
        run->message().emailType = u"HTML"_qs;
        const QString longLine = QString(2000, u'x');
        run->message().body =
            u"<p>Dear <NAME>,</p>\n<p>This went to <Email>.</p>\n.one dot\n..two dots\ncafé €\n"_qs +
            longLine + u"\nend"_qs;
        // The tags differ in case (<NAME>, <Email>) and are all replaced. Bob has no name, and
        // Carl's name contains quotes.
        run->setRecipients({{u"ann@good.test"_qs, u"Ann Lee"_qs},
                            {u"bob@amx.test"_qs, {}},
                            {u"carl@two.test"_qs, u"Carl \"the Crane\" Berg"_qs}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), QStringList(3, kDelivered));
        // The first status text is skipped; the rest are the counters.
        QCOMPARE(run->statusTexts().mid(1),
                 (QStringList{u"Total: 3"_qs, u"Waiting: 0"_qs, u"Good: 3"_qs, u"Bad: 0"_qs}));

        const QJsonArray all = m_mail.messages();
        QCOMPARE(all.size(), 3);
        QHash<QString, QJsonObject> byRcpt;
        // Messages are indexed by their first envelope recipient, so the checks do not depend on
        // arrival order.
        for (const auto& v : all) byRcpt[v[u"envelope"_qs][u"rcpt_tos"_qs][0].toString()] = v.toObject();

        const QJsonObject ann = byRcpt.value(u"ann@good.test"_qs);
        QCOMPARE(ann[u"envelope"_qs][u"mail_from"_qs].toString(), u"sales@dealer.test"_qs);
        QCOMPARE(ann[u"envelope"_qs][u"helo"_qs].toString(), u"client.test"_qs);
        QCOMPARE(ann[u"defects"_qs].toArray().size(), 0);
        QCOMPARE(ann[u"bare_lf"_qs].toBool(), false);
        // E-mail lines are limited to 998 characters, so the 2000-character line must have been
        // broken up by the quoted-printable encoding.
        QVERIFY(ann[u"longest_line"_qs].toInt() < 998);
        QCOMPARE(ann[u"from"_qs][0][u"name"_qs].toString(), u"Müller Machinery"_qs);
        QCOMPARE(ann[u"from"_qs][0][u"address"_qs].toString(), u"sales@dealer.test"_qs);
        QCOMPARE(ann[u"to"_qs][0][u"name"_qs].toString(), u"Ann Lee"_qs);
        QCOMPARE(ann[u"to"_qs][0][u"address"_qs].toString(), u"ann@good.test"_qs);
        QCOMPARE(ann[u"subject"_qs].toString(), u"Prix spécial – décembre"_qs);
        QCOMPARE(ann[u"headers"_qs][u"list-unsubscribe"_qs][0].toString(),
                 u"<mailto:sales@dealer.test?subject=Please%20remove%20from%20email%20list>"_qs);
        QCOMPARE(ann[u"headers"_qs][u"mime-version"_qs][0].toString(), u"1.0"_qs);
        QVERIFY(ann[u"headers"_qs][u"message-id"_qs][0].toString().endsWith(u"@dealer.test>"_qs));
        QCOMPARE(ann[u"headers"_qs][u"date"_qs].toArray().size(), 1);
        QCOMPARE(ann[u"content_type"_qs].toString(), u"text/html"_qs);
        QCOMPARE(ann[u"charset"_qs].toString(), u"iso-8859-1"_qs);
        QCOMPARE(ann[u"transfer_encoding"_qs].toString(), u"quoted-printable"_qs);
        // Leading dots come back as they were sent, and the character outside Latin-1 arrives as
        // an HTML numeric reference.
        QCOMPARE(
            ann[u"body"_qs].toString(),
            u"<p>Dear Ann Lee,</p>\n<p>This went to ann@good.test.</p>\n.one dot\n..two dots\ncafé &#8364;\n"_qs +
                longLine + u"\nend\n"_qs);

        // Bob's message arriving shows delivery to a domain with no MX, through its address
        // record.
        const QJsonObject bob = byRcpt.value(u"bob@amx.test"_qs);
        QCOMPARE(bob[u"raw_headers"_qs][u"to"_qs][0].toString(), u"<bob@amx.test>"_qs);
        // With no name, the To header carries only the address and the tag is replaced by nothing.
        QVERIFY(bob[u"body"_qs].toString().startsWith(u"<p>Dear ,</p>"_qs));

        // Carl's message reaching m_mail shows the sender moved on from the preference 5 MX, which
        // nothing answers, to the preference 20 one.
        const QJsonObject carl = byRcpt.value(u"carl@two.test"_qs);
        QCOMPARE(carl[u"to"_qs][0][u"name"_qs].toString(), u"Carl \"the Crane\" Berg"_qs);
        // The quotes inside the display name are backslash-escaped within a quoted string.
        QCOMPARE(carl[u"raw_headers"_qs][u"to"_qs][0].toString(),
                 u"\"Carl \\\"the Crane\\\" Berg\" <carl@two.test>"_qs);
        QCOMPARE(carl[u"defects"_qs].toArray().size(), 0);
    }

    // One run, every kind of outcome; the run carries on after each failure and the counters add
    // up. The silent server ends with the time-out text, and only after the time-out.
    void eachRecipientGetsItsOutcome() {
        ScriptedUi ui;
        auto run = newRun(ui);
        // A 2-second time-out keeps the wait on the silent server short.
        run->delivery().timeout = 2;
        // Expected outcomes in order: delivered, unknown mailbox, silent server, no such domain,
        // null MX, malformed address, delivered.
        run->setRecipients({{u"first@good.test"_qs, {}},
                            {u"nobody@good.test"_qs, {}},
                            {u"quiet@silent.test"_qs, {}},
                            {u"who@unknown.test"_qs, {}},
                            {u"none@nullmx.test"_qs, {}},
                            {u"not an address"_qs, {}},
                            {u"last@good.test"_qs, {}}});
        QElapsedTimer clock;
        qint64 silentStart = -1, silentTook = -1;
        // Times entry 2, the silent server's recipient, from its switch to Sending until its next
        // change.
        connect(run.get(), &BroadcastRun::entryChanged, this, [&](int i) {
            if (i != 2) return;
            if (run->entries()[i].state == BroadcastRun::EntryState::Sending) {
                clock.start();
                silentStart = 0;
            } else if (silentStart == 0) {
                silentTook = clock.elapsed();
            }
        });
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), (QStringList{kDelivered, u"Failed: Mailbox unavailable"_qs,
                                             u"Failed: Time Out - Recipient's SMTP Server didn't respond"_qs,
                                             u"Failed: Invalid DNS"_qs, u"Failed: Invalid DNS"_qs,
                                             u"Failed: Could not perform the RCPT command"_qs, kDelivered}));
        // The wait must be at least 1900 ms, just under the 2-second time-out, and well short of
        // 10 s.
        QVERIFY2(silentTook >= 1900 && silentTook < 10000, qPrintable(QString::number(silentTook)));
        QCOMPARE(run->good(), 2);
        QCOMPARE(run->bad(), 5);
        QCOMPARE(run->waiting(), 0);
        QCOMPARE(run->good() + run->bad(), run->total());
        // Failures raise no messages: the only text shown is "Finished".
        QCOMPARE(ui.texts(), QStringList{u"Finished"_qs});
        QCOMPARE(ui.busyDepth(), 0);
        // Only the two delivered messages are stored.
        QCOMPARE(m_mail.messages().size(), 2);
    }

    // A display name or subject with a line break never adds a header or a recipient.
    void lineBreaksCannotInjectHeaders() {
        ScriptedUi ui;
        auto run = newRun(ui);
        // Each of the three fields carries a CRLF followed by a Bcc header.
        run->message().fromName = u"Dealer\r\nBcc: from@example.test"_qs;
        run->message().subject = u"Offer\r\nBcc: subject@example.test"_qs;
        run->setRecipients({{u"victim@good.test"_qs, u"Ann\r\nBcc: x@example.test"_qs}});
        QVERIFY(runToEnd(*run));
        const QJsonObject m = onlyMessage(m_mail.messages());
        // Only the listed address may appear in the envelope, with no Bcc header and no extra To
        // or From.
        QCOMPARE(m[u"envelope"_qs][u"rcpt_tos"_qs].toArray(), QJsonArray{u"victim@good.test"_qs});
        QVERIFY(!m[u"headers"_qs].toObject().contains(u"bcc"_qs));
        QCOMPARE(m[u"to"_qs].toArray().size(), 1);
        QCOMPARE(m[u"to"_qs][0][u"address"_qs].toString(), u"victim@good.test"_qs);
        QCOMPARE(m[u"from"_qs].toArray().size(), 1);
        QCOMPARE(m[u"defects"_qs].toArray().size(), 0);
    }

    // Never more than Sessions deliveries at once, and the sessions do run side by side. (Ten
    // messages to one server would share a connection: here each has its own.)
    void sessionsBoundWaiting() {
        ScriptedUi ui;
        auto run = newRun(ui);
        // One message per connection, so ten recipients make ten connections to the slow server.
        run->sender().setMessagesPerSession(1);
        run->delivery().sessions = 3;
        QList<MailRecipient> list;
        for (int i = 0; i < 10; ++i) list.append({u"r%1@slow.test"_qs.arg(i), {}});
        run->setRecipients(list);
        int maxWaiting = 0;
        // Keeps the highest waiting count seen at any counter change; it must reach the session
        // limit and never pass it.
        connect(run.get(), &BroadcastRun::countersChanged, this,
                [&] { maxWaiting = std::max(maxWaiting, run->waiting()); });
        QVERIFY(runToEnd(*run));
        QCOMPARE(run->good(), 10);
        QCOMPARE(maxWaiting, 3);
        // maxConcurrent counts the connections the server has open at the same time.
        QVERIFY(m_slow.maxConcurrent() <= 3);
        QCOMPARE(m_slow.messages(), 10);
    }

    // A connection lost at a stage gives that stage's code; a server without EHLO gets HELO.
    void stageFailures_data() {
        QTest::addColumn<QByteArray>("dropOn");
        QTest::addColumn<bool>("refuseEhlo");
        QTest::addColumn<QString>("result");
        // Each row hangs up at one command. "greeting" drops at EHLO yet reports the OPEN stage,
        // and a drop at the end of the message reports DATA.
        QTest::newRow("greeting") << QByteArray("EHLO") << false
                                  << u"Failed: Could not perform the OPEN command"_qs;
        QTest::newRow("MAIL") << QByteArray("MAIL") << false
                              << u"Failed: Could not perform the MAILFROM command"_qs;
        QTest::newRow("RCPT") << QByteArray("RCPT") << false
                              << u"Failed: Could not perform the RCPT command"_qs;
        QTest::newRow("DATA") << QByteArray("DATA") << false
                              << u"Failed: Could not perform the DATA command"_qs;
        QTest::newRow("message") << QByteArray(".") << false
                                 << u"Failed: Could not perform the DATA command"_qs;
        // A 502 to EHLO must still deliver. The scripted server answers HELO through its catch-all
        // 250, so success here shows the fallback to HELO.
        QTest::newRow("HELO only") << QByteArray() << true << kDelivered;
    }
    void stageFailures() {
        QFETCH(QByteArray, dropOn);
        QFETCH(bool, refuseEhlo);
        QFETCH(QString, result);
        // These rows use no delay. The 150 ms delay is put back afterwards because init()'s
        // reset() does not restore it.
        m_slow.setDelay(0);
        m_slow.setDropOn(dropOn);
        m_slow.setRefuseEhlo(refuseEhlo);
        ScriptedUi ui;
        auto run = newRun(ui);
        run->setRecipients({{u"r@slow.test"_qs, {}}});
        QVERIFY(runToEnd(*run));
        m_slow.setDelay(150);
        QCOMPARE(results(*run), QStringList{result});
    }

    void abortEndsEveryRecipient() {
        ScriptedUi ui;
        auto run = newRun(ui);
        QList<MailRecipient> list;
        for (int i = 0; i < 5; ++i) list.append({u"r%1@slow.test"_qs.arg(i), {}});
        run->setRecipients(list);
        connect(run.get(), &BroadcastRun::entryChanged, this, [&](int i) {
            // Aborts as soon as the second recipient starts sending; entries 1 to 4 must then read
            // as aborted.
            if (i == 1 && run->entries()[1].state == BroadcastRun::EntryState::Sending) run->abort();
        });
        QSignalSpy done(run.get(), &BroadcastRun::finished);
        QVERIFY(runToEnd(*run));
        // finished must be emitted exactly once, with true as its argument.
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0][0].toBool(), true);
        QCOMPARE(results(*run).mid(1), QStringList(4, u"Failed: Aborted by user"_qs));
        QCOMPARE(run->good() + run->bad(), 5);
        QCOMPARE(run->waiting(), 0);
        QCOMPARE(ui.busyDepth(), 0);
    }

    void opportunisticTls() {
        ScriptedUi ui;
        auto run = newRun(ui);
        // No CA certificate is configured here, unlike in the relay rows, yet the message must
        // arrive over TLS.
        run->setRecipients({{u"secure@tls.test"_qs, u"Sue"_qs}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), QStringList{kDelivered});
        const QJsonObject m = onlyMessage(m_tlsMail.messages());
        QCOMPARE(m[u"envelope"_qs][u"tls"_qs].toBool(), true);
        QCOMPARE(m[u"body"_qs].toString(), u"Hello Sue\n"_qs);
    }

    void silentNameServer() {
        ScriptedUi ui;
        auto run = newRun(ui);
        run->delivery().dns = u"127.0.0.9"_qs;  // nothing listens there
        run->setRecipients({{u"ann@good.test"_qs, {}}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(results(*run), QStringList{u"Failed: DNS Server not responding"_qs});
    }

    void refusedStarts_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("dns");
        QTest::addColumn<QByteArray>("resolvConf");
        QTest::addColumn<QStringList>("shown");
        // The rows cover no sender, no name server in either the settings or resolv.conf, a name
        // server in resolv.conf, and a sender containing CRLF. start() succeeds in each case, and
        // the run ends having shown those texts.
        const QStringList fine{u"Finished"_qs};
        QTest::newRow("no sender") << QString() << u"127.0.0.2"_qs << QByteArray()
                                   << QStringList{u"FROM property is empty"_qs, u"Finished"_qs};
        QTest::newRow("no name server") << u"a@dealer.test"_qs << QString() << QByteArray("search x\n")
                                        << QStringList{u"No DNS SERVER Available"_qs, u"Finished"_qs};
        // A nameserver line in resolv.conf is enough to proceed with no DNS set, and the
        // recipient's failure adds no message.
        QTest::newRow("system name server")
            << u"a@dealer.test"_qs << QString() << QByteArray("nameserver 127.0.0.9\n") << fine;
        QTest::newRow("sender with line break")
            << u"a@dealer.test\r\nRCPT TO:<x@y.test>"_qs << u"127.0.0.2"_qs << QByteArray()
            << QStringList{
                   u"The sender's e-mail address \"a@dealer.test\r\nRCPT TO:<x@y.test>\" cannot be used."_qs,
                   u"Finished"_qs};
    }
    void refusedStarts() {
        QFETCH(QString, sender);
        QFETCH(QString, dns);
        QFETCH(QByteArray, resolvConf);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        // The run reads this file instead of the system's resolv.conf.
        const QString conf = dir.filePath(u"resolv.conf"_qs);
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(resolvConf);
        f.close();
        ScriptedUi ui;
        auto run = newRun(ui);
        run->message().senderMail = sender;
        run->delivery().dns = dns;
        run->sender().setResolvConf(conf);
        run->setRecipients({{u"who@unknown.test"_qs, {}}});
        QSignalSpy done(run.get(), &BroadcastRun::finished);
        QVERIFY(run->start());
        // finished may already have been emitted inside start(), so the test waits only if the spy
        // is still empty.
        if (done.isEmpty()) QVERIFY(done.wait(30000));
        QCOMPARE(ui.texts(), shown);
        QCOMPARE(ui.busyDepth(), 0);
        QVERIFY(!run->isRunning());
    }

    void emptyListIsRefused() {
        ScriptedUi ui;
        auto run = newRun(ui);
        // An empty list is refused before the run starts, with a single message.
        QVERIFY(!run->start());
        QCOMPARE(ui.texts(), QStringList{u"Please fill the recipient list"_qs});
        QCOMPARE(ui.busyDepth(), 0);
    }

    // Through a relay: STARTTLS with a verified certificate before the password, AUTH, and a
    // relay failure shared by the rest of the list instead of retried for each.
    void relay_data() {
        QTest::addColumn<bool>("trustCertificate");
        QTest::addColumn<quint16>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("arrived");
        // Port 0 selects m_relayPort and port 1 the plain server; arrived is how many messages the
        // chosen server must store.
        QTest::newRow("delivered") << true << quint16(0) << u"s3cret pass"_qs << kDelivered << 2;
        QTest::newRow("wrong password") << true << quint16(0) << u"guess"_qs
                                        << u"Failed: Recipient's  SMTP server returned error 535"_qs << 0;
        QTest::newRow("certificate not trusted") << false << quint16(0) << u"s3cret pass"_qs
                                                 << u"Failed: Could not perform the OPEN command"_qs << 0;
        QTest::newRow("relay without STARTTLS") << true << quint16(1) << u"s3cret pass"_qs
                                                << u"Failed: Could not perform the OPEN command"_qs << 0;
    }
    void relay() {
        QFETCH(bool, trustCertificate);
        QFETCH(quint16, port);
        QFETCH(QString, password);
        QFETCH(QString, result);
        QFETCH(int, arrived);
        ScriptedUi ui;
        auto run = newRun(ui);
        RelaySettings& r = run->delivery().relay;
        r.host = u"localhost"_qs;
        r.port = port == 1 ? m_port : m_relayPort;  // 1: the plain server, which offers no TLS
        r.user = u"dealer"_qs;
        if (trustCertificate)
            r.caCertificates = QSslCertificate::fromPath(broadcastData(u"relay-cert.pem"_qs));
        // No DNS setting and a resolv.conf that does not exist leave the run with no name server
        // at all.
        run->delivery().dns.clear();
        run->sender().setResolvConf(u"/nonexistent"_qs);  // no name server needed through a relay
        int asked = 0;
        // Counts the prompts; every row expects exactly one for its two recipients.
        run->setPasswordPrompt([&]() -> std::optional<QString> {
            ++asked;
            return password;
        });
        run->setRecipients({{u"one@far.test"_qs, u"One"_qs}, {u"two@far.test"_qs, u"Two"_qs}});
        QVERIFY(runToEnd(*run));
        QCOMPARE(asked, 1);
        // Both recipients must end with the row's result.
        QCOMPARE(results(*run), QStringList(2, result));
        const QJsonArray all = (port == 1 ? m_mail : m_relay).messages();
        QCOMPARE(all.size(), arrived);
        for (const auto& m : all) {
            // Every stored message must have come over TLS with the relay login.
            QCOMPARE(m[u"envelope"_qs][u"tls"_qs].toBool(), true);
            QCOMPARE(m[u"envelope"_qs][u"login"_qs].toString(), u"dealer"_qs);
        }
    }

    // The command line: the document as body, the list from a file, a result line per recipient.
    void commandLine() {
        const QString cli = QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli");
        QVERIFY2(QFileInfo::exists(cli), "build trelvax-cli first");
        QTemporaryDir home;
        // The settings file gives the sender name, sender address, name server and SMTP port that
        // the command line reads from --home.
        IniFile ini(home.filePath(u"trelvaxall.ini"_qs));
        ini.writeString(u"Address"_qs, u"Company"_qs, u"Midwest Machinery"_qs);
        ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs);
        ini.writeString(u"Broadcast"_qs, u"DNS"_qs, m_dns.address());
        ini.writeInteger(u"Broadcast"_qs, u"SmtpPort"_qs, m_port);
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(home.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The document is written as single-byte text ending in CRLF. It must arrive as "café"
        // with a plain newline and with <name> replaced.
        write(u"Email.htm"_qs, "<p>Hello <name>, caf\xe9</p>\r\n");
        // Each list line is an address with an optional name after a comma; the second line has no
        // name.
        write(u"list.txt"_qs, "ann@good.test, Ann Lee\r\nnobody@good.test\r\n");
        QProcess p;
        p.start(cli, {u"send"_qs, u"--home"_qs, home.path(), u"--doc"_qs, home.filePath(u"Email.htm"_qs),
                      u"--recipients"_qs, home.filePath(u"list.txt"_qs), u"--subject"_qs, u"Arrivals"_qs});
        QVERIFY(p.waitForFinished(60000));
        // Each recipient prints its address, name and result separated by tabs, and nobody's name
        // field is empty.
        QCOMPARE(p.exitCode(), 1);  // one recipient failed
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 u"ann@good.test\tAnn Lee\tDelivered and available to the recipient!\n"
                 "nobody@good.test\t\tFailed: Mailbox unavailable\n"_qs);
        const QJsonObject m = onlyMessage(m_mail.messages());
        QCOMPARE(m[u"body"_qs].toString(), u"<p>Hello Ann Lee, café</p>\n"_qs);
        QCOMPARE(m[u"content_type"_qs].toString(), u"text/html"_qs);
        QCOMPARE(m[u"subject"_qs].toString(), u"Arrivals"_qs);
        // The From name comes from the company entry in the settings.
        QCOMPARE(m[u"from"_qs][0][u"name"_qs].toString(), u"Midwest Machinery"_qs);

        // A second run with --to-selected and no other input must exit with code 2.
        p.start(cli, {u"send"_qs, u"--home"_qs, home.path(), u"--to-selected"_qs});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 2);
    }

    void relayPasswordCancelled() {
        ScriptedUi ui;
        auto run = newRun(ui);
        run->delivery().relay.host = u"localhost"_qs;
        run->delivery().relay.user = u"dealer"_qs;
        // A prompt that returns no value makes start() fail, with nothing shown and no busy state
        // left.
        run->setPasswordPrompt([] { return std::nullopt; });
        run->setRecipients({{u"one@far.test"_qs, {}}});
        QVERIFY(!run->start());
        QVERIFY(!run->isRunning());
        QCOMPARE(ui.texts(), QStringList());
        QCOMPARE(ui.busyDepth(), 0);
    }
};

// Runs the tests as a console application, so no display is needed.
QTEST_GUILESS_MAIN(TestBroadcastDelivery)
#include "tst_broadcastdelivery.moc"
