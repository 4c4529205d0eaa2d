#include "websitegenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "boxfit.h"
#include "categorypage.h"
#include "equipmentpage.h"
#include "includefiles.h"
#include "indexpage.h"
#include "photostore.h"
#include "safefile.h"
#include "webformat.h"
#include "webpagecontext.h"
#include "websitesettings.h"

namespace trelvax {
namespace {

bool g_running = false;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // A page that is already as it should be is left alone: a regeneration then costs reading
    // the unchanged pages only, and upload tools see just the pages that changed. Only a plain
    // file is read (a pipe would hang the run); anything else is refused by the writer.
    const QFileInfo info(path);
    if (info.isFile() && info.size() == bytes.size()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return true;
    }
    return SafeFile::save(path, bytes, error);
}

// Creates dir when missing; true in *created when it was made now.
bool ensureDir(const QString& dir, bool* created) {
    *created = false;
    if (QDir(dir).exists()) return true;
    if (!QDir().mkpath(dir)) return false;
    *created = true;
    return true;
}

// Ends the source's run and empties the progress bar however the run ends.
class RunScope {
public:
    RunScope(WebsiteSource& source, Ui& ui) : m_source(source), m_ui(ui) { m_source.beginRun(); }
    ~RunScope() {
        m_source.endRun();
        m_ui.progressReset();
    }

private:
    WebsiteSource& m_source;
    Ui& m_ui;
};

}  // namespace

bool WebsiteGenerator::isRunning() {
    return g_running;
}

WebsiteRunResult WebsiteGenerator::run() {
    // The run lets the message loop turn; a second start from the window must not nest inside it.
    if (g_running) return {};
    struct Running {
        Running() { g_running = true; }
        ~Running() { g_running = false; }
    } running;
    return runGuarded();
}

WebsiteRunResult WebsiteGenerator::runGuarded() {
    WebsiteRunResult r;
    BusyCursor busy(m_ui);
    const WebsiteSettings s = WebsiteSettings::read(IniFile(m_home.settingsPath()));
    RunScope scope(m_source, m_ui);
    auto fail = [&](const QString& message) {
        r.error = message;
        m_ui.appMessage(message, MsgKind::Error);
        return r;
    };
    auto inform = [&](const QString& message) { m_ui.appMessage(message, MsgKind::Information); };

    const QString out = s.outputDir(m_home);
    r.outputDir = out;
    bool created = false;
    if (!ensureDir(out, &created)) return fail(u"Cannot create the folder "_qs + native(out));
    if (created) inform(native(out) + u" directory created"_qs);

    const QList<WebCategory> categories = m_source.categories();
    const QList<WebEquipment> equipment = m_source.webEquipment();

    PhotoStore photos(m_home.path(u"html/photos"_qs), out);
    IncludeFiles includes(m_includeDir.isEmpty() ? m_home.dir() : m_includeDir);
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    const WebPageContext context{s, includes, photos, today.toString(u"MM/dd/yyyy"_qs)};

    // Names from the database become folder and file names: only plain names are used, so that
    // no row can write outside the output folder.
    QHash<QString, bool> refusedDir;
    auto dirUsable = [&](const QString& category, const QString& dir) {
        if (isPlainFileName(dir, true)) return true;
        if (!refusedDir.contains(dir)) {
            refusedDir.insert(dir, true);
            m_ui.appMessage(u"The folder name \""_qs + dir + u"\" of the category \""_qs + category +
                                u"\" is not a plain folder name; its pages are not written."_qs,
                            MsgKind::Warning);
        }
        return false;
    };

    // The index page, creating the category folders as it lists them.
    for (const WebCategory& c : categories) {
        if (!dirUsable(c.category, c.dir)) continue;
        if (ensureDir(out + u'/' + c.dir, &created) && created) inform(c.dir + u" subdirectory created"_qs);
    }
    {
        const QString path = out + u'/' + IndexPage::fileName(s);
        QString error;
        if (!writeFile(path, IndexPage::build(context, categories), &error)) {
            return fail(u"Cannot write "_qs + native(path) + u": "_qs + error);
        }
    }

    m_ui.progressStart(std::max(0, int(equipment.size() + categories.size()) - 1));
    for (const WebCategory& c : categories) {
        if (isPlainFileName(c.dir, true)) {
            const QList<WebEquipment> rows = m_source.categoryEquipment(c.category, s.sortOrder, s.useAdLine);
            const QString path = out + u'/' + c.dir + u'/' + c.dir + u".htm"_qs;
            QString error;
            if (!writeFile(path, CategoryPage::build(context, c, rows), &error))
                return fail(u"Cannot write "_qs + native(path) + u": "_qs + error);
            ++r.categoryPages;
        }
        m_ui.progressStep();
    }

    // The equipment pages, with their missing thumbnails and reduced copies. A page is named after
    // the stock number in lower case: two machines whose numbers differ in case only would share
    // one, and a machine without a number has none. They are named in one warning at the end.
    QHash<QString, QString> pageOwner;  // page -> stock number that has it
    QHash<QString, QString> dirs;
    bool picturesReady = false;
    QElapsedTimer imageTimer;
    for (const WebEquipment& m : equipment) {
        auto dirIt = dirs.constFind(m.category);
        if (dirIt == dirs.constEnd()) dirIt = dirs.insert(m.category, m_source.categoryDir(m.category));
        const QString dir = dirIt.value();
        const QString stock = m.stockNo.toLower();
        if (!dirUsable(m.category, dir)) {
            m_ui.progressStep();
            continue;
        }
        if (!isPlainFileName(stock, true)) {
            m_ui.appMessage(u"The stock number \""_qs + m.stockNo +
                                u"\" cannot be used as a file name; its page is not written."_qs,
                            MsgKind::Warning);
            m_ui.progressStep();
            continue;
        }
        const QString pageName = dir.isEmpty() ? stock + u".htm"_qs : dir + u'/' + stock + u".htm"_qs;
        if (stock.trimmed().isEmpty()) {
            r.pagesNotWritten << u"equipment ID "_qs + m.machId.toString() + u" (\""_qs + m.machDescrip +
                                     u"\") has no stock number"_qs;
            m_ui.progressStep();
            continue;
        }
        if (const auto owner = pageOwner.constFind(pageName); owner != pageOwner.constEnd()) {
            r.pagesNotWritten << u"stock numbers \""_qs + owner.value() + u"\" and \""_qs + m.stockNo +
                                     u"\" would share the page "_qs + pageName + u"; the page of \""_qs +
                                     m.stockNo + u"\" is not written"_qs;
            m_ui.progressStep();
            continue;
        }
        pageOwner.insert(pageName, m.stockNo);
        if (!m_source.setYouTubeEmbedded(m, EquipmentPage::publicAddress(s, dir, m.stockNo))) {
            r.error =
                u"The website run stopped: the database refused to store the page address of stock number "_qs +
                m.stockNo + u'.';
            return r;
        }

        if (!picturesReady) {
            picturesReady = true;
            if (ensureDir(out + u"/photos"_qs, &created) && created)
                inform(native(out + u"/photos"_qs) + u" subdirectory created"_qs);
            if (ensureDir(out + u"/photos_th"_qs, &created) && created)
                inform(u"Photos_th subdirectory created"_qs);
            if (ensureDir(out + u"/videos"_qs, &created) && created)
                inform(native(out + u"/videos"_qs) + u" subdirectory created"_qs);
        }

        for (int n = 0; n < s.webPhotos; ++n) {
            const QString source = photos.photoPath(stock, n);
            if (source.isEmpty()) continue;
            QList<BoxFit::Target> targets;
            const bool thumb = !photos.hasThumbnail(stock, n);
            const bool reduced = s.reducePhotos && !photos.hasReduced(stock, n);
            if (thumb) targets.append({photos.thumbnailTarget(stock, n), 150, 100});
            if (reduced) targets.append({photos.reducedTarget(stock, n), s.photoWidth, s.photoHeight});
            if (targets.isEmpty()) continue;
            imageTimer.start();
            const QString error = BoxFit::makeAll(source, targets);
            r.imageMs += imageTimer.elapsed();
            if (!error.isEmpty()) return fail(error);
            if (thumb) {
                photos.addThumbnail(targets.first().path);
                ++r.thumbnails;
            }
            if (reduced) {
                photos.addReduced(targets.last().path);
                ++r.reducedCopies;
            }
            m_ui.processEvents();
        }

        QString error;
        const QByteArray page = EquipmentPage::build(context, m, m_source.specs(m), &error);
        if (!error.isEmpty()) return fail(error);
        const QString path = out + u'/' + pageName;
        if (!writeFile(path, page, &error))
            return fail(u"Cannot write "_qs + native(path) + u": "_qs + error);
        ++r.equipmentPages;
        m_ui.progressStep();
    }
    m_ui.progressReset();

    if (!r.pagesNotWritten.isEmpty())
        m_ui.appMessage(u"These equipment pages were not written:\n"_qs + r.pagesNotWritten.join(u'\n') +
                            u"\nGive each machine a stock number of its own."_qs,
                        MsgKind::Warning);
    inform(u"HTML Files Generated!"_qs);
    r.ok = true;
    return r;
}

}  // namespace trelvax
