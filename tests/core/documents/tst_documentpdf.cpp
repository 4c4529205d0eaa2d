// PDF copies of documents: the converter is found on the PATH and run without a window; every way
// it can fail ends in a message naming the document, and a copy that was made lands beside it.
// Stand-in converters keep this fast; the quote dialog's test runs the real one where installed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "documentpdf.h"
#include "scriptedui.h"

using namespace trelvax;

namespace {

// A stand-in "soffice": writes "{name}.pdf" into --outdir, or fails the way it is told to.
const char* const kConverter = R"(#!/bin/sh
PATH=/bin:/usr/bin
out=""; prev=""; doc=""
for a in "$@"; do [ "$prev" = "--outdir" ] && out="$a"; prev="$a"; doc="$a"; done
case "$(basename "$0")-$TRELVAX_FAKE" in
  *-fail) echo "Error: source file could not be loaded"; exit 1 ;;
  *-silent) exit 0 ;;
esac
b=$(basename "$doc"); printf '%%PDF-1.4 stand-in\n' > "$out/${b%.*}.pdf"
)";

}  // namespace

class TestDocumentPdf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath(u"bin"_qs)));
        QVERIFY(QDir().mkpath(m_dir.filePath(u"empty"_qs)));
        QFile script(m_dir.filePath(u"bin/soffice"_qs));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(kConverter);
        script.close();
        QVERIFY(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QFile doc(m_dir.filePath(u"1178Q133.docx"_qs));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("PK stand-in");
        m_path = qgetenv("PATH");
    }
    void cleanup() {
        qputenv("PATH", m_path);
        qunsetenv("TRELVAX_FAKE");
        QFile::remove(m_dir.filePath(u"1178Q133.pdf"_qs));
    }

    void copiesOrSaysWhy_data() {
        QTest::addColumn<QString>("path");  // where the converter is looked for
        QTest::addColumn<QString>("fake");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("message");  // empty: the copy is made
        QTest::newRow("made beside the document") << "bin"
                                                  << ""
                                                  << "1178Q133.docx"
                                                  << "";
        QTest::newRow("document gone") << "bin"
                                       << ""
                                       << "gone.docx"
                                       << "The document gone.docx is missing.";
        QTest::newRow("no converter")
            << "empty"
            << ""
            << "1178Q133.docx"
            << "PDF copies need LibreOffice, which is not installed on this computer.";
        QTest::newRow("converter fails")
            << "bin"
            << "fail"
            << "1178Q133.docx"
            << "The PDF copy of 1178Q133.docx could not be made.\nError: source file "
               "could not be loaded";
        QTest::newRow("converter writes nothing") << "bin"
                                                  << "silent"
                                                  << "1178Q133.docx"
                                                  << "The PDF copy of 1178Q133.docx could not be made.";
    }
    void copiesOrSaysWhy() {
        QFETCH(QString, path);
        QFETCH(QString, fake);
        QFETCH(QString, document);
        QFETCH(QString, message);
        qputenv("PATH", QFile::encodeName(m_dir.filePath(path)));
        if (!fake.isEmpty()) qputenv("TRELVAX_FAKE", fake.toUtf8());
        QCOMPARE(DocumentPdf::available(), path == u"bin");
        ScriptedUi ui;
        const QString made =
            DocumentPdf::convert(m_dir.filePath(document), m_dir.filePath(u"profile"_qs), ui);
        QCOMPARE(ui.busyDepth(), 0);
        if (message.isEmpty()) {
            QVERIFY2(ui.texts().isEmpty(), qPrintable(ui.texts().join(u" | "_qs)));
            QCOMPARE(made, m_dir.filePath(u"1178Q133.pdf"_qs));
            QFile pdf(made);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.readAll().startsWith("%PDF"));
        } else {
            QVERIFY(made.isEmpty());
            QCOMPARE(ui.texts(), QStringList{message});
            QVERIFY(!QFile::exists(m_dir.filePath(u"1178Q133.pdf"_qs)));
        }
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

QTEST_GUILESS_MAIN(TestDocumentPdf)
#include "tst_documentpdf.moc"
