// The document engine: filling bookmarks, copying a section, pictures, hostile templates.
#include <QTemporaryDir>
#include <QTest>

#include "docxdocument.h"
#include "docxtestkit.h"
#include "templatelocator.h"

using namespace trelvax;
using namespace trelvax::test;

// Tests of DocxDocument and TemplateLocator; every fixture file lives in m_dir, which exists for
// as long as this test object does, so file names only need to be unique within one run.
class TestDocxDocument : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Packs packageParts(body, isTemplate, settings) into a zip at name in m_dir; isTemplate false
    // is used for the plain .docx fixture. If the fixture can't be written, qFatal stops the whole
    // run, since no later step could mean anything without it.
    QString tmpl(const QString& name, const QString& body, bool isTemplate = true,
                 const QString& settings = {}) {
        const QString path = m_dir.filePath(name);
        if (!writeZip(path, packageParts(body, isTemplate, settings))) qFatal("cannot write fixture");
        return path;
    }
    // A failed save only warns, so the comparison that follows reports what is wrong. The saved
    // zip is read back, handed out through parts when asked for, and word/document.xml is parsed
    // into a DocText for the checks.
    DocText saved(DocxDocument& doc, const QString& name, QMap<QString, QByteArray>* parts = nullptr) {
        const QString out = m_dir.filePath(name);
        if (!doc.saveAs(out)) qWarning() << doc.errorString();
        const auto zip = readZip(out);
        if (parts) *parts = zip;
        return DocText::read(zip.value(u"word/document.xml"_qs));
    }

private Q_SLOTS:
    // Each row gives the value inserted at the bookmark and the paragraph text expected
    // afterwards: \r\n collapses to one \n, a tab stays, and control characters vanish.
    void insertsTextKeepingTheBookmarksFormatting_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("xml specials") << u"Smith & Sons <\"Ltd\">"_qs << u"Smith & Sons <\"Ltd\">"_qs;
        QTest::newRow("line breaks and tabs")
            << u"first\r\nsecond\nthird\tcol"_qs << u"first\nsecond\nthird\tcol"_qs;
        // The literal is split so that the hex escapes end at \x01 and \x0b; otherwise the
        // following b and c, being hex digits, would be read as part of the escape.
        QTest::newRow("control characters dropped") << u"a\x01"
                                                       "b\x0b"
                                                       "c"_qs
                                                    << u"abc"_qs;
        // A lone space survives as it is; the value is not trimmed.
        QTest::newRow("blank") << u" "_qs << u" "_qs;
    }
    // The bookmark's run carries <w:b/>, so the inserted text must come out bold, between the
    // unbolded "Name: " and ".".
    void insertsTextKeepingTheBookmarksFormatting() {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const QString path =
            tmpl(u"fmt.dotx"_qs, para(run(u"Name: "_qs) + bm(1, u"Name"_qs, u"<w:b/>"_qs) + run(u"."_qs)));
        DocxDocument doc;
        QVERIFY2(doc.createFromTemplate(path), qPrintable(doc.errorString()));
        QVERIFY(doc.goToBookmark(u"name"_qs));  // names match without regard to case
        QVERIFY(doc.insertText(value));
        QMap<QString, QByteArray> parts;
        const DocText t = saved(doc, u"fmt.docx"_qs, &parts);
        QVERIFY(wellFormed(parts.value(u"word/document.xml"_qs)));
        QCOMPARE(t.paragraphs, QStringList{u"Name: "_qs + shown + u'.'});
        QVERIFY(t.bookmarks.isEmpty());  // typed over, as a word processor does
        // Line breaks and tabs are not counted as bold text, so they are removed from the expected
        // string: "first\nsecond\nthird\tcol" is compared as "firstsecondthirdcol".
        QCOMPARE(t.boldTexts.join(QString()), QString(shown).remove(u'\n').remove(u'\t'));
    }

    // Text, tabs and paragraph breaks go in at a moving insertion point. The two insertParagraph
    // calls leave the rest of the Specs paragraph as the empty third paragraph. The Old bookmark
    // spans "old text", which is replaced, giving "Replaced new end".
    void insertionPointFollowsTabsAndParagraphs() {
        const QString path =
            tmpl(u"specs.dotx"_qs,
                 para(bm(1, u"Specs"_qs)) + para(run(u"After"_qs)) +
                     para(run(u"Replaced "_qs) + u"<w:bookmarkStart w:id=\"2\" w:name=\"Old\"/>"_qs +
                          run(u"old text"_qs) + u"<w:bookmarkEnd w:id=\"2\"/>"_qs + run(u" end"_qs)));
        DocxDocument doc;
        QVERIFY(doc.createFromTemplate(path));
        QVERIFY(doc.goToBookmark(u"Specs"_qs));
        QVERIFY(doc.insertText(u"Swing"_qs) && doc.insertTab() && doc.insertText(u"20\""_qs) &&
                doc.insertParagraph());
        QVERIFY(doc.insertText(u"Length"_qs) && doc.insertTab() && doc.insertText(u"10'"_qs) &&
                doc.insertParagraph());
        QVERIFY(doc.goToBookmark(u"Old"_qs));
        QVERIFY(doc.insertText(u"new"_qs));
        // A missing bookmark fails, and the error names it.
        QVERIFY(!doc.goToBookmark(u"Absent"_qs));
        QVERIFY(doc.errorString().contains(u"Absent"_qs));
        QCOMPARE(saved(doc, u"specs.docx"_qs).paragraphs,
                 (QStringList{u"Swing\t20\""_qs, u"Length\t10'"_qs, QString(), u"After"_qs,
                              u"Replaced new end"_qs}));
    }

    // Body (id 10) runs from the start of the second paragraph to the end of the third, so copy()
    // takes both lines. Each pass fills Stock and Title, then pastes a fresh pair at End for the
    // next pass. The last pass types a space over End instead, which gives the " " paragraph.
    void copiesBodyAndPastesAtEndInOrder() {
        const QString body = para(run(u"Intro"_qs)) +
                             para(u"<w:bookmarkStart w:id=\"10\" w:name=\"Body\"/>"_qs + run(u"Stock "_qs) +
                                  bm(1, u"Stock"_qs)) +
                             para(run(u"Title "_qs) + bm(2, u"Title"_qs) + bm(3, u"Off"_qs) +
                                  u"<w:bookmarkEnd w:id=\"10\"/>"_qs) +
                             para(bm(4, u"End"_qs)) + para(run(u"Outro"_qs));
        DocxDocument doc;
        QVERIFY(doc.createFromTemplate(tmpl(u"body.dotx"_qs, body)));
        QVERIFY(doc.goToBookmark(u"Body"_qs) && doc.copy());
        const QStringList stocks = {u"A1"_qs, u"B2"_qs, u"C3"_qs};
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            QVERIFY(doc.goToBookmark(u"Stock"_qs) && doc.insertText(stocks[i]));
            QVERIFY(doc.goToBookmark(u"Title"_qs) && doc.insertText(u"Lathe "_qs + stocks[i]));
            QVERIFY(doc.goToBookmark(u"End"_qs));
            QVERIFY(i + 1 == stocks.size() ? doc.insertText(u" "_qs) : doc.paste());
        }
        QMap<QString, QByteArray> parts;
        const DocText t = saved(doc, u"body.docx"_qs, &parts);
        QCOMPARE(t.paragraphs, (QStringList{u"Intro"_qs, u"Stock A1"_qs, u"Title Lathe A1"_qs, u"Stock B2"_qs,
                                            u"Title Lathe B2"_qs, u"Stock C3"_qs, u"Title Lathe C3"_qs,
                                            u" "_qs, u"Outro"_qs}));
        // The untouched bookmark of the first copy stays; its copies are dropped, never doubled.
        QCOMPARE(t.bookmarks, (QStringList{u"Body"_qs, u"Off"_qs}));
        // Every bookmark id in the saved document is distinct: the size of the set equals the size
        // of the list.
        QCOMPARE(QSet<int>(t.bookmarkIds.begin(), t.bookmarkIds.end()).size(), t.bookmarkIds.size());
        QVERIFY(wellFormed(parts.value(u"word/document.xml"_qs)));
    }

    // The template is read-only protected and its settings hold defaultTabStop before compat, the
    // order that updateFields must be slotted between. It also holds a DATE field, so updateFields
    // has something to refresh.
    void templateBecomesAnUnprotectedDocument() {
        const QString path =
            tmpl(u"prot.dotx"_qs,
                 para(run(u"Page "_qs) +
                      u"<w:fldSimple w:instr=\" DATE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"_qs),
                 true,
                 u"<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/><w:defaultTabStop "
                 u"w:val=\"720\"/>"
                 "<w:compat/>"_qs);
        DocxDocument doc;
        QVERIFY(doc.createFromTemplate(path));
        // After saving, the content type must be the document type rather than the template type,
        // and the protection element must be gone.
        doc.unprotect();
        doc.updateFields();
        QMap<QString, QByteArray> parts;
        saved(doc, u"prot.docx"_qs, &parts);
        const QByteArray types = parts.value(u"[Content_Types].xml"_qs);
        QVERIFY(types.contains("wordprocessingml.document.main+xml"));
        QVERIFY(!types.contains("template.main"));
        const QByteArray settings = parts.value(u"word/settings.xml"_qs);
        QVERIFY(!settings.contains("documentProtection"));
        // Fields present: refreshed on opening, in the place the settings schema wants it.
        QVERIFY(settings.indexOf("updateFields") > settings.indexOf("defaultTabStop"));
        QVERIFY(settings.indexOf("updateFields") < settings.indexOf("compat"));

        // A non-template package with plain text and no field: updateFields must leave the
        // settings untouched.
        DocxDocument plain;  // no fields: no question for the user on opening
        QVERIFY(
            plain.createFromTemplate(tmpl(u"plain.docx"_qs, para(run(u"x"_qs)), false, u"<w:compat/>"_qs)));
        plain.updateFields();
        saved(plain, u"plain-out.docx"_qs, &parts);
        QVERIFY(!parts.value(u"word/settings.xml"_qs).contains("updateFields"));
    }

    // Two JPEGs: 3000 by 1000 pixels, wider than the text, and 96 by 48, which fits.
    void picturesAreValidPartsScaledToTheTextWidth() {
        const QString wide = m_dir.filePath(u"wide.jpg"_qs), small = m_dir.filePath(u"small.jpg"_qs);
        QVERIFY(writeJpeg(wide, 3000, 1000));
        QVERIFY(writeJpeg(small, 96, 48));
        DocxDocument doc;
        QVERIFY(doc.createFromTemplate(tmpl(u"pic.dotx"_qs, para(bm(1, u"Photo"_qs)))));
        QVERIFY(doc.goToBookmark(u"Photo"_qs));
        QVERIFY(doc.insertPicture(wide) && doc.insertParagraph() && doc.insertPicture(small));
        // A zip template is not an image, so insertPicture refuses it; only the two real pictures
        // are counted below.
        QVERIFY(!doc.insertPicture(m_dir.filePath(u"pic.dotx"_qs)));  // not a picture
        QMap<QString, QByteArray> parts;
        const DocText t = saved(doc, u"pic.docx"_qs, &parts);
        QCOMPARE(t.pictureRels.size(), 2);
        // Each picture gets its own docPr id: two pictures, two distinct ids.
        QCOMPARE(QSet<QString>(t.docPrIds.begin(), t.docPrIds.end()).size(), 2);

        const QByteArray xml = parts.value(u"word/document.xml"_qs);
        QVERIFY(wellFormed(xml));
        // 6.5 inches of text width = 5943600 EMU; the wide photo shrinks to it, the small keeps 1 inch.
        QVERIFY(xml.contains("<wp:extent cx=\"5943600\" cy=\"1981200\"/>"));
        // The small picture is not enlarged: 96 by 48 pixels come out at 914400 by 457200 EMU, one
        // inch by half an inch.
        QVERIFY(xml.contains("<wp:extent cx=\"914400\" cy=\"457200\"/>"));
        const QByteArray rels = parts.value(u"word/_rels/document.xml.rels"_qs);
        QVERIFY(wellFormed(rels));
        // Each picture relationship id must name an image relationship whose Target resolves to a
        // part stored under word/.
        for (const QString& rel : t.pictureRels) {
            const int at = rels.indexOf(("Id=\"" + rel + "\"").toUtf8());
            QVERIFY(at >= 0);
            // The entry runs from the '<' before the Id attribute to the '>' after it, so the
            // whole Relationship element is cut out.
            const QByteArray entry =
                rels.mid(rels.lastIndexOf('<', at), rels.indexOf('>', at) - rels.lastIndexOf('<', at));
            QVERIFY(entry.contains("relationships/image"));
            // The 8 skips the characters of Target=" and the split stops at the closing quote.
            const QByteArray target = entry.mid(entry.indexOf("Target=\"") + 8).split('"').first();
            QVERIFY2(parts.contains(u"word/"_qs + QString::fromUtf8(target)), target.constData());
        }
        QFile f(wide);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The wide JPEG's bytes must be stored unchanged as one of the parts.
        QVERIFY(parts.values().contains(f.readAll()));
        QVERIFY(
            parts.value(u"[Content_Types].xml"_qs).contains("Extension=\"jpeg\" ContentType=\"image/jpeg\""));
    }

    // Each row names a broken or dangerous package and a phrase that the refusal message must
    // contain.
    void refusesHostileTemplates_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("climbs out") << u"dotdot"_qs << u"points outside"_qs;
        QTest::newRow("absolute") << u"absolute"_qs << u"points outside"_qs;
        QTest::newRow("too many entries") << u"many"_qs << u"more than 10000 entries"_qs;
        QTest::newRow("too big unpacked") << u"bomb"_qs << u"more than 200 MB"_qs;
        QTest::newRow("entities") << u"doctype"_qs << u"document type"_qs;
        QTest::newRow("legacy binary") << u"ole"_qs << u"Word 97-2003"_qs;
        QTest::newRow("not a package") << u"text"_qs << u"not a Word document"_qs;
        QTest::newRow("macros") << u"macro"_qs << u"holds macros"_qs;
    }
    void refusesHostileTemplates() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(kind + u".dotx"_qs);
        auto parts = packageParts(para(run(u"x"_qs)));
        // An entry name with .. that climbs above the package root.
        if (kind == u"dotdot") parts.append({u"word/../../evil.xml"_qs, "<x/>"});
        if (kind == u"absolute") parts.append({u"/etc/evil.xml"_qs, "<x/>"});
        // 10001 extra entries, on top of the package's own parts, go beyond the 10000 limit.
        if (kind == u"many")
            for (int i = 0; i < 10001; ++i) parts.append({u"f/"_qs + QString::number(i), QByteArray()});
        // 201 MB of zeros in one entry goes over the 200 MB unpacked limit.
        if (kind == u"bomb") parts.append({u"word/media/zeros.bin"_qs, QByteArray(201 * 1024 * 1024, '\0')});
        // The prolog of the third part is replaced by a DOCTYPE that declares an external entity,
        // and everything from <w:document on is kept.
        if (kind == u"doctype")
            parts[2].second =
                "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
                parts[2].second.mid(parts[2].second.indexOf("<w:document"));
        // Turns the template's main content type in the first part into the macro-enabled one.
        if (kind == u"macro")
            parts[0].second.replace(
                "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
                "application/vnd.ms-word.template.macroEnabledTemplate.main+xml");
        // These two rows are not zips at all: a hex header padded with 512 zero bytes, or a short
        // text.
        if (kind == u"ole" || kind == u"text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kind == u"ole" ? QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0')
                                   : "hello");
        } else {
            QVERIFY(writeZip(path, parts));
        }
        DocxDocument doc;
        QVERIFY(!doc.createFromTemplate(path));
        QVERIFY2(doc.errorString().contains(reason), qPrintable(doc.errorString()));
        // After a refusal, no part of the rejected package stays loaded.
        QVERIFY(!doc.goToBookmark(u"x"_qs));  // nothing half-loaded is left to work on
    }

    // Requested names are matched without regard to case. A .dotx is chosen over the named file,
    // the named file is used when it is itself a package, and a .docx stands in when the .dot is
    // not a package.
    void findsTemplatesByTheirClassicNames() {
        QTemporaryDir data;
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(data.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        const QByteArray ole = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(64, '\0');
        QVERIFY(writeZip(data.filePath(u"Quote.dotx"_qs), packageParts(para(run(u"q"_qs)))));
        QVERIFY(put(u"FAX.DOT"_qs, ole));
        QVERIFY(writeZip(data.filePath(u"Comm.dot"_qs),
                         packageParts(para(run(u"c"_qs)))));  // a package under the old name
        QVERIFY(put(u"machine.dot"_qs, ole));
        QVERIFY(writeZip(data.filePath(u"machine.docx"_qs), packageParts(para(run(u"m"_qs)), false)));

        QCOMPARE(QFileInfo(TemplateLocator::find(data.path(), u"QUOTE.DOT"_qs).path).fileName(),
                 u"Quote.dotx"_qs);
        QCOMPARE(QFileInfo(TemplateLocator::find(data.path(), u"Comm.dot"_qs).path).fileName(),
                 u"Comm.dot"_qs);
        QCOMPARE(QFileInfo(TemplateLocator::find(data.path(), u"machine.dot"_qs).path).fileName(),
                 u"machine.docx"_qs);
        // Only an unreadable FAX.DOT exists, so the lookup fails; the message names the Word
        // 97-2003 format and the FAX.dotx name to look for.
        const auto fax = TemplateLocator::find(data.path(), u"FAX.DOT"_qs);
        QVERIFY(!fax.ok());
        QVERIFY2(fax.error.contains(u"Word 97-2003"_qs) && fax.error.contains(u"FAX.dotx"_qs),
                 qPrintable(fax.error));
        const auto none = TemplateLocator::find(data.path(), u"forsale.dot"_qs);
        // When nothing matches, the message asks for the .dotx name in the data folder.
        QCOMPARE(none.error, u"The template forsale.dotx is missing from the data folder."_qs);
        // present() is true for FAX.DOT even though find() can't use it: it reports only that some
        // file matches the name.
        QVERIFY(TemplateLocator::present(data.path(), u"FAX.DOT"_qs));
        QVERIFY(!TemplateLocator::present(data.path(), u"machineA.dot"_qs));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestDocxDocument)
#include "tst_docxdocument.moc"
