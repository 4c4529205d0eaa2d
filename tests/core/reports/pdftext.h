#pragma once

// Reads rendered PDFs back as text with poppler's pdftotext, as a person reading the page would.
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "reportdocument.h"
#include "reportpainter.h"

namespace trelvax::test {

// The pages of a PDF in pdftotext's layout mode; empty when the tool failed.
inline QStringList pdfPages(const QString& path) {
    QProcess p;
    p.start(u"pdftotext"_qs, {u"-layout"_qs, path, u"-"_qs});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A word on a page with its box in points.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

inline QList<PdfWord> pdfWords(const QString& path) {
    QProcess p;
    p.start(u"pdftotext"_qs, {u"-bbox"_qs, path, u"-"_qs});
    QList<PdfWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") ++page;
        if (xml.name() != u"word") continue;
        const auto a = xml.attributes();
        PdfWord w;
        w.page = page;
        const double x0 = a.value(QStringLiteral("xMin")).toDouble(),
                     y0 = a.value(QStringLiteral("yMin")).toDouble();
        w.box = QRectF(x0, y0, a.value(QStringLiteral("xMax")).toDouble() - x0,
                       a.value(QStringLiteral("yMax")).toDouble() - y0);
        w.text = xml.readElementText();
        words.append(w);
    }
    return words;
}

// "Page size: 612 x 792 pts (letter)" of the first page.
inline QString pdfPageSize(const QString& path) {
    QProcess p;
    p.start(u"pdfinfo"_qs, {path});
    if (!p.waitForFinished(60000)) return {};
    const QRegularExpression re(u"Page size:\\s+([0-9.]+ x [0-9.]+)"_qs);
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Lines collapsed to single blanks, so that checks do not depend on column positions.
inline QString squeezed(const QString& text) {
    QStringList out;
    for (const QString& l : text.split(u'\n')) out.append(l.simplified());
    return out.join(u'\n');
}

// Writes the document into the directory and returns the file's path.
inline QString writePdf(const ReportDocument& doc, const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QString error;
    if (!ReportPainter::writePdf(doc, path, &error)) qWarning("%s", qPrintable(error));
    return path;
}

}  // namespace trelvax::test
