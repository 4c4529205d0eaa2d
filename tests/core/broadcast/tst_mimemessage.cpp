// The message in internet mail form: encodings, line limits, dot-stuffing and header safety.
#include <QTest>
#include <QTimeZone>

#include "mimemessage.h"

using namespace trelvax;

namespace {
// Splits on LF and then drops a trailing CR from each piece, so CR LF and a bare LF both end a
// line. A text that ends in CR LF yields a final empty element, and subjectFolding relies on that
// element.
QList<QByteArray> lines(const QByteArray& crlf) {
    QList<QByteArray> out = crlf.split('\n');
    for (QByteArray& l : out)
        if (l.endsWith('\r')) l.chop(1);
    return out;
}

// The header block as (name, unfolded value) pairs; a continuation line belongs to the header above.
QList<QPair<QByteArray, QByteArray>> headers(const QByteArray& message) {
    QList<QPair<QByteArray, QByteArray>> out;
    // The first empty line is the blank line between the header block and the body, so the loop
    // never reads body lines as headers.
    for (const QByteArray& l : lines(message)) {
        if (l.isEmpty()) break;
        if (l.startsWith(' ') || l.startsWith('\t'))
            out.last().second += l;
        else
            out.append({l.left(l.indexOf(':')), l.mid(l.indexOf(':') + 1)});
    }
    return out;
}
}  // namespace

class TestMimeMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quotedPrintable_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("plain") << QByteArray("Hello") << QByteArray("Hello");
        QTest::newRow("equals sign") << QByteArray("a=b") << QByteArray("a=3Db");
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << QByteArray("caf=E9");
        // A space or tab just before a hard line break is escaped, as =20 and =09, while the CR LF
        // itself stays a real break. A tab at the very end of the input counts as being before a
        // line end too. The next row shows that a blank in mid-line stays literal.
        QTest::newRow("blank before line end") << QByteArray("a \r\nb\t") << QByteArray("a=20\r\nb=09");
        QTest::newRow("blank inside") << QByteArray("a b") << QByteArray("a b");
        QTest::newRow("control") << QByteArray("a\x01") << QByteArray("a=01");
        QTest::newRow("soft break") << QByteArray(80, 'x')
                                    << QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x');
        // The 74 x's plus the three characters of "=E9" would pass 75 characters before the
        // soft-break "=". So the break comes before the escape, and "=E9" is never cut across two
        // lines.
        QTest::newRow("escape not split") << QByteArray(74, 'x') + "\xe9" << QByteArray(74, 'x') + "=\r\n=E9";
    }
    void quotedPrintable() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(MimeMessage::quotedPrintable(in), out);
    }

    // Each expected output ends with the lone-dot line "." CR LF that closes the data. Only a dot
    // at the start of a line is doubled, and a missing final CR LF is added before the closing
    // line.
    void dotStuffing_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("no dots") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n.\r\n");
        QTest::newRow("first line") << QByteArray(".a\r\n") << QByteArray("..a\r\n.\r\n");
        QTest::newRow("lone dot line")
            << QByteArray("a\r\n.\r\nb\r\n") << QByteArray("a\r\n..\r\nb\r\n.\r\n");
        QTest::newRow("dot inside a line") << QByteArray("a.b\r\n") << QByteArray("a.b\r\n.\r\n");
        QTest::newRow("no final line end") << QByteArray("a") << QByteArray("a\r\n.\r\n");
    }
    void dotStuffing() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(MimeMessage::dotStuffed(in), out);
    }

    void bodyInMessageCharset_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QByteArray>("bytes");
        // LF, CR LF and a lone CR each become CR LF.
        QTest::newRow("line ends") << u"a\nb\r\nc\rd"_qs << false << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("latin-1 kept") << u"café"_qs << false << QByteArray("caf\xe9");
        // A character outside Latin-1 becomes a decimal character reference in HTML. In plain text
        // it becomes "?", as the next row shows.
        QTest::newRow("euro in html") << u"5 €"_qs << true << QByteArray("5 &#8364;");
        QTest::newRow("euro in text") << u"5 €"_qs << false << QByteArray("5 ?");
        // A character beyond the BMP gives one reference for the whole code point (128512), not
        // one per UTF-16 half.
        QTest::newRow("beyond the BMP") << u"a 😀"_qs << true << QByteArray("a &#128512;");
    }
    void bodyInMessageCharset() {
        QFETCH(QString, text);
        QFETCH(bool, html);
        QFETCH(QByteArray, bytes);
        QCOMPARE(MimeMessage::bodyBytes(text, html), bytes);
    }

    void headerValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("header");
        // With no display name, only the address in angle brackets is written.
        QTest::newRow("no name") << QString() << QByteArray("To: <ann@x.test>\r\n");
        QTest::newRow("name") << u"Ann Lee"_qs << QByteArray("To: \"Ann Lee\" <ann@x.test>\r\n");
        QTest::newRow("quote and backslash")
            << u"A \"B\" \\ C"_qs << QByteArray("To: \"A \\\"B\\\" \\\\ C\" <ann@x.test>\r\n");
        QTest::newRow("latin-1 name")
            << u"Müller"_qs << QByteArray("To: =?iso-8859-1?Q?M=FCller?= <ann@x.test>\r\n");
        QTest::newRow("other name") << u"Łukasz"_qs
                                    << QByteArray("To: =?utf-8?Q?=C5=81ukasz?= <ann@x.test>\r\n");
        // CR and LF each turn into a space. The injected text then stays inside the quoted name
        // and never starts a Bcc header of its own.
        QTest::newRow("line break") << u"Ann\r\nBcc: x@y.test"_qs
                                    << QByteArray("To: \"Ann  Bcc: x@y.test\" <ann@x.test>\r\n");
        // A name shaped like an encoded word is itself encoded, with "=" and "?" escaped as =3D
        // and =3F. A reader therefore shows the literal text instead of decoding it.
        QTest::newRow("looks encoded")
            << u"=?utf-8?Q?x?="_qs
            << QByteArray("To: =?iso-8859-1?Q?=3D=3Futf-8=3FQ=3Fx=3F=3D?= <ann@x.test>\r\n");
    }
    void headerValues() {
        QFETCH(QString, name);
        QFETCH(QByteArray, header);
        QCOMPARE(MimeMessage::mailboxHeader("To", name, u"ann@x.test"_qs), header);
    }

    // Long and hostile subjects stay one header, folded under 78 columns, and read back the same.
    void subjectFolding_data() {
        QTest::addColumn<QString>("subject");
        QTest::newRow("long words") << QString(u"machine "_qs).repeated(30).trimmed();
        // A 2000-character word gives no blank to fold at, yet every line must still fit in 78
        // columns.
        QTest::newRow("one endless word") << QString(2000, u'x');
        QTest::newRow("accents") << QString(u"Prix spécial "_qs).repeated(12).trimmed();
        QTest::newRow("line breaks") << u"Offer\r\nBcc: x@y.test\nX-Other: 1"_qs;
    }
    void subjectFolding() {
        QFETCH(QString, subject);
        // The returned header ends in CR LF, so lines() gives it a final empty element, which the
        // next check requires.
        const QByteArray h = MimeMessage::textHeader("Subject", subject);
        const QList<QByteArray> ls = lines(h);
        QVERIFY(ls.last().isEmpty());
        QVERIFY(ls.first().startsWith("Subject: "));
        // The loop stops before that empty element. Every line other than the first must begin
        // with a space, so it continues the same header instead of starting a new one.
        for (qsizetype i = 0; i + 1 < ls.size(); ++i) {
            QVERIFY2(ls[i].size() <= 78, ls[i].constData());
            if (i > 0) QVERIFY(ls[i].startsWith(' '));
        }
        // No line may begin with the injected header names, whatever the folding made of the line
        // breaks.
        QVERIFY(!h.contains("\nBcc") && !h.contains("\nX-Other"));
    }

    void addresses_data() {
        QTest::addColumn<QString>("in");
        // An empty expected value means the address is refused; value_or turns the empty optional
        // into an empty string for the comparison.
        QTest::addColumn<QString>("out");  // empty: refused
        QTest::newRow("plain") << u"ann@x.test"_qs << u"ann@x.test"_qs;
        QTest::newRow("specials") << u"a.b+c_d@x-y.test"_qs << u"a.b+c_d@x-y.test"_qs;
        // A non-ASCII domain label is converted to its IDNA ASCII form, while the mailbox part
        // must stay ASCII (see "non-ascii mailbox").
        QTest::newRow("idn domain") << u"ann@bücher.test"_qs << u"ann@xn--bcher-kva.test"_qs;
        QTest::newRow("address literal") << u"ann@[127.0.0.1]"_qs << u"ann@[127.0.0.1]"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no at") << u"ann.x.test"_qs << QString();
        QTest::newRow("no domain") << u"ann@"_qs << QString();
        QTest::newRow("blank") << u"ann lee@x.test"_qs << QString();
        QTest::newRow("line break") << u"ann@x.test\r\nRCPT TO:<b@y.test>"_qs << QString();
        QTest::newRow("angle brackets") << u"ann@x.test>"_qs << QString();
        QTest::newRow("non-ascii mailbox") << u"zoë@x.test"_qs << QString();
        QTest::newRow("double dot") << u"a..b@x.test"_qs << QString();
        QTest::newRow("bad label") << u"ann@-x.test"_qs << QString();
    }
    void addresses() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(MimeMessage::normalisedAddress(in).value_or(QString()), out);
    }

    void wholeMessage() {
        MimeMessage m;
        m.fromName = u"Dealer"_qs;
        m.fromEmail = u"sales@dealer.test"_qs;
        m.toEmail = u"ann@x.test"_qs;
        m.subject = u"Hi"_qs;
        // The 3000-character body forces quoted-printable soft breaks, so the line-length check
        // below also covers the body.
        m.body = u"<p>a</p>\n"_qs + QString(3000, u'y');
        m.html = true;
        // An offset of -5 * 3600 seconds is written as "-0500" in the Date header.
        m.date = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), QTimeZone(-5 * 3600));
        m.messageId = u"1@dealer.test"_qs;
        m.unsubscribeAddress = u"sales@dealer.test"_qs;
        const QByteArray bytes = m.toBytes();
        // The comparison is ordered, so the headers must appear in exactly this sequence, with any
        // folded continuation already joined back by headers().
        QCOMPARE(headers(bytes),
                 (QList<QPair<QByteArray, QByteArray>>{
                     {"Date", " Tue, 5 Mar 2024 09:07:03 -0500"},
                     {"From", " \"Dealer\" <sales@dealer.test>"},
                     {"To", " <ann@x.test>"},
                     {"Subject", " Hi"},
                     {"Message-ID", " <1@dealer.test>"},
                     {"MIME-Version", " 1.0"},
                     {"Content-Type", " text/html; charset=iso-8859-1"},
                     {"Content-Transfer-Encoding", " quoted-printable"},
                     {"List-Unsubscribe",
                      " <mailto:sales@dealer.test?subject=Please%20remove%20from%20email%20list>"}}));
        QVERIFY(bytes.endsWith("\r\n"));
        // Once every CR LF is removed, no LF may remain, so no line ends in a bare LF.
        QVERIFY(!QByteArray(bytes).replace("\r\n", "").contains('\n'));
        for (const QByteArray& l : lines(bytes))
            QVERIFY(l.size() <= (l.startsWith("List-Unsubscribe:") ? 998 : 78));
        m.html = false;
        QVERIFY(m.toBytes().contains("\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestMimeMessage)
#include "tst_mimemessage.moc"
