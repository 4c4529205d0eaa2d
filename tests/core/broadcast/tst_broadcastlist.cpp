// The sender's list and texts: recipients from the selection and from the editor, placeholders,
// address formats, result texts, and what the window reads when it opens.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "broadcastrun.h"
#include "deliveryresult.h"
#include "inifile.h"
#include "mailrecipient.h"
#include "scriptedui.h"

using namespace trelvax;

using Recipients = QList<MailRecipient>;
// Registering the recipient list type lets QTest data columns and QFETCH carry whole expected
// lists; the SelectedContact list is registered the same way for the selection.
Q_DECLARE_METATYPE(Recipients)
Q_DECLARE_METATYPE(QList<SelectedContact>)

class TestBroadcastList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a delivery code with the exact text shown for it; the rows for -12 and 451
    // have no wording of their own and expect texts built around the number itself.
    void resultTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << u"Delivered and available to the recipient!"_qs;
        QTest::newRow("-1") << -1 << u"Failed: Invalid DNS"_qs;
        QTest::newRow("-2") << -2 << u"Failed: Time Out - Recipient's SMTP Server didn't respond"_qs;
        QTest::newRow("-3") << -3 << u"Failed: Could not perform the OPEN command"_qs;
        QTest::newRow("-4") << -4 << u"Failed: Could not perform the RCPT command"_qs;
        QTest::newRow("-5") << -5 << u"Failed: Could not perform the MAILFROM command"_qs;
        QTest::newRow("-6") << -6 << u"Failed: Could not perform the QUIT command"_qs;
        QTest::newRow("-7") << -7 << u"Failed: Could not perform the DATA command"_qs;
        QTest::newRow("-8") << -8 << u"Failed: Aborted by user"_qs;
        QTest::newRow("-9") << -9 << u"Failed: DNS Server not responding"_qs;
        QTest::newRow("-12") << -12 << u"Failed: Error -12"_qs;
        QTest::newRow("550") << 550 << u"Failed: Mailbox unavailable"_qs;
        QTest::newRow("551") << 551 << u"Failed: User not local"_qs;
        QTest::newRow("552") << 552 << u"Failed: Exceeded storage allocation"_qs;
        QTest::newRow("554") << 554 << u"Failed: Transaction failed"_qs;
        // The double space is part of the expected text, so the comparison requires it exactly.
        QTest::newRow("451") << 451 << u"Failed: Recipient's  SMTP server returned error 451"_qs;
    }
    void resultTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        // QCOMPARE is exact, so any change in wording, case or spacing of a text fails its row.
        QCOMPARE(DeliveryResult::text(code), text);
    }

    // The rows fix how placeholders are filled: tags match in any letter case, a missing name
    // becomes empty, and substituted values are not scanned again.
    void placeholders_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("out");
        QTest::newRow("capitals") << u"Dear <NAME>,"_qs << u"Ann Lee"_qs << u"Dear Ann Lee,"_qs;
        QTest::newRow("both, mixed case")
            << u"<Name> at <eMail>; <name>"_qs << u"Ann"_qs << u"Ann at ann@x.test; Ann"_qs;
        // A null name removes the tag and keeps the text around it, so "Hi <name>!" becomes "Hi
        // !".
        QTest::newRow("no name") << u"Hi <name>!"_qs << QString() << u"Hi !"_qs;
        // A name spelled like a placeholder stays literal, so a second substitution pass would
        // break this row.
        QTest::newRow("name holding a placeholder")
            << u"<name> <name>"_qs << u"<NAME>"_qs << u"<NAME> <NAME>"_qs;
        // Even a name that reads as the email tag is kept as is, so the address must not be filled
        // in after the name.
        QTest::newRow("name holding <email>") << u"<name>"_qs << u"<email>"_qs << u"<email>"_qs;
        // Tags other than the two placeholders, such as HTML markup, pass through untouched.
        QTest::newRow("none") << u"<b>plain</b>"_qs << u"Ann"_qs << u"<b>plain</b>"_qs;
    }
    void placeholders() {
        QFETCH(QString, body);
        QFETCH(QString, name);
        QFETCH(QString, out);
        // The address is the same for every row; only the body and the name vary.
        QCOMPARE(personaliseBody(body, u"ann@x.test"_qs, name), out);
    }

    // A name is quoted before the address in angle brackets; with no name only the bracketed
    // address is produced.
    void mailboxFormat() {
        QCOMPARE(formatMailbox(u"Ann Lee"_qs, u"ann@x.test"_qs), u"\"Ann Lee\" <ann@x.test>"_qs);
        QCOMPARE(formatMailbox(QString(), u"ann@x.test"_qs), u"<ann@x.test>"_qs);
    }

    // One recipient per line: the address comes before the first comma, the rest is the name, and
    // both are trimmed.
    void editorText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Recipients>("list");
        QTest::newRow("address only") << u"  ann@x.test  "_qs << Recipients{{u"ann@x.test"_qs, {}}};
        QTest::newRow("address and name")
            << u"ann@x.test , Ann Lee "_qs << Recipients{{u"ann@x.test"_qs, u"Ann Lee"_qs}};
        // Only the first comma separates, so "Lee, Ann" stays whole as the name.
        QTest::newRow("first comma only")
            << u"ann@x.test, Lee, Ann"_qs << Recipients{{u"ann@x.test"_qs, u"Lee, Ann"_qs}};
        // A 300-character name is cut to its first 255 characters.
        QTest::newRow("name cut at 255")
            << u"a@x.test,"_qs + QString(300, u'n') << Recipients{{u"a@x.test"_qs, QString(255, u'n')}};
        // A blank line inside the text yields an empty recipient in its place, while the final
        // newline adds none.
        QTest::newRow("empty line inside")
            << u"a@x.test\n\nb@x.test\n"_qs << Recipients{{u"a@x.test"_qs, {}}, {}, {u"b@x.test"_qs, {}}};
        // The carriage return before each newline is dropped, so Windows line ends give the same
        // list.
        QTest::newRow("windows line ends") << u"a@x.test, A\r\nb@x.test\r\n"_qs
                                           << Recipients{{u"a@x.test"_qs, u"A"_qs}, {u"b@x.test"_qs, {}}};
        // Empty text gives an empty list, not one empty entry.
        QTest::newRow("empty text") << QString() << Recipients{};
    }
    void editorText() {
        QFETCH(QString, text);
        QFETCH(Recipients, list);
        QCOMPARE(parseRecipientList(text), list);
    }

    // Joining writes "address, name" per line, or the bare address when there is no name, with no
    // trailing newline; parsing that text gives the same list back.
    void editorRoundTrip() {
        const Recipients list{{u"a@x.test"_qs, u"Ann Lee"_qs}, {u"b@x.test"_qs, {}}};
        QCOMPARE(recipientListText(list), u"a@x.test, Ann Lee\nb@x.test"_qs);
        QCOMPARE(parseRecipientList(recipientListText(list)), list);
    }

    // The contacts fix the filter: a no-mail flag that is true or unset excludes a contact, as
    // does an empty or blank address.
    void selectedContacts() {
        const QList<SelectedContact> contacts{
            {u" ann@x.test "_qs, u" Ann"_qs, u"Lee "_qs, false},
            {u"no@x.test"_qs, u"No"_qs, u"Mail"_qs, true},
            {u"unset@x.test"_qs, u"Un"_qs, u"Set"_qs, std::nullopt},
            {QString(), u"Empty"_qs, u"Address"_qs, false},
            {u"   "_qs, u"Blank"_qs, u"Address"_qs, false},
            {u"bob@x.test"_qs, u"Bob"_qs, QString(), false},
            {u"co@x.test"_qs, QString(), QString(), false},
        };
        // Three of seven remain, in order: Ann's padded fields trimmed and joined with one space,
        // Bob with no last name giving "Bob" with no trailing space, and a contact with no names
        // getting an empty name.
        QCOMPARE(recipientsFromContacts(contacts), (Recipients{{u"ann@x.test"_qs, u"Ann Lee"_qs},
                                                               {u"bob@x.test"_qs, u"Bob"_qs},
                                                               {u"co@x.test"_qs, {}}}));
    }

    // The window's opening: settings (with their defaults), the document, the selection.
    void opening() {
        // A fresh directory means the settings file does not exist at first, so every setting
        // takes its default.
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"trelvaxall.ini"_qs);
        ScriptedUi ui;
        {
            // The inner scope ends the first run before the settings are written, so the second
            // run reads them anew.
            BroadcastRun run(ui);
            // Neither the settings file nor the document exists, and no selection is passed.
            run.open(ini, dir.filePath(u"missing.htm"_qs), std::nullopt);
            QCOMPARE(run.message().fromName, u"company name"_qs);
            QCOMPARE(run.message().senderMail, u"name@example.com"_qs);
            // With no document the type is Text and the body is the default prompt.
            QCOMPARE(run.message().emailType, u"Text"_qs);
            QCOMPARE(run.message().body, u"Write your message here! \n\n"_qs);
            QCOMPARE(run.delivery().dns, QString());
            QCOMPARE(run.delivery().smtpPort, quint16(25));
            QVERIFY(!run.delivery().relay.enabled());
            // Without a selection the list stays empty.
            QVERIFY(run.entries().isEmpty());
        }
        // No relay port is written, so the second run must fall back to its default.
        IniFile w(ini);
        w.writeString(u"Address"_qs, u"Company"_qs, u"Midwest Machinery"_qs);
        w.writeString(u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs);
        w.writeString(u"Broadcast"_qs, u"DNS"_qs, u"192.0.2.53"_qs);
        w.writeInteger(u"Broadcast"_qs, u"SmtpPort"_qs, 2525);
        w.writeString(u"Broadcast"_qs, u"RelayHost"_qs, u"smtp.provider.test"_qs);
        w.writeString(u"Broadcast"_qs, u"RelayUser"_qs, u"dealer"_qs);
        const QString doc = dir.filePath(u"Email.htm"_qs);
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html>Caf\xe9 \x80 5</html>\r\n");  // the Windows code page the document is written in
        f.close();
        BroadcastRun run(ui);
        // The second contact is flagged as not wanting mail, so only one recipient should result.
        run.open(ini, doc,
                 QList<SelectedContact>{{u"ann@x.test"_qs, u"Ann"_qs, u"Lee"_qs, false},
                                        {u"no@x.test"_qs, u"No"_qs, u"Mail"_qs, true}});
        QCOMPARE(run.message().fromName, u"Midwest Machinery"_qs);
        QCOMPARE(run.message().senderMail, u"sales@dealer.test"_qs);
        // An existing document makes the type HTML.
        QCOMPARE(run.message().emailType, u"HTML"_qs);
        // The document's single bytes are read through its code page, not as UTF-8, and its CRLF
        // is kept.
        QCOMPARE(run.message().body, u"<html>Café € 5</html>\r\n"_qs);
        QCOMPARE(run.delivery().dns, u"192.0.2.53"_qs);
        QCOMPARE(run.delivery().smtpPort, quint16(2525));
        QCOMPARE(run.delivery().relay.host, u"smtp.provider.test"_qs);
        // 587 is the relay port taken when none is set.
        QCOMPARE(run.delivery().relay.port, quint16(587));
        QCOMPARE(run.delivery().relay.user, u"dealer"_qs);
        QCOMPARE(run.recipients(), (Recipients{{u"ann@x.test"_qs, u"Ann Lee"_qs}}));
        // Right after opening, the one recipient is the total, with nothing waiting, good or bad
        // and no elapsed time.
        QCOMPARE(run.statusTexts(), (QStringList{u"Elapsed: 00:00:00"_qs, u"Total: 1"_qs, u"Waiting: 0"_qs,
                                                 u"Good: 0"_qs, u"Bad: 0"_qs}));
    }
};

// The test runs without a widget application, as all dialogs go through ScriptedUi.
QTEST_GUILESS_MAIN(TestBroadcastList)
#include "tst_broadcastlist.moc"
