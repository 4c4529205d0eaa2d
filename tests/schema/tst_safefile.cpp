// The one file writer: a complete file replaces the old one in one step, and nothing else ever
// does.
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "safefile.h"
#include "smallfilesystem.h"

using namespace trelvax;

namespace {

// Returns the whole file, or empty bytes when the file cannot be opened, so a missing file and an
// empty one compare the same.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files left in the folder besides the expected ones (a temporary file that was not cleaned up).
QStringList strays(const QString& dir, const QStringList& expected) {
    // Hidden and system entries are listed too, so a temporary file whose name starts with a dot
    // is still caught. .filler is never reported.
    QStringList out;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!expected.contains(name) && name != u".filler") out << name;
    return out;
}

}  // namespace

class TestSafeFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The file is first made readable by its owner only. The new bytes are written in two pieces
    // and appear only at commit, and the replacement still gives group and others no read bit.
    void replacesInOneStepKeepingPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"list.csv"_qs);
        QVERIFY(SafeFile::save(path, "old", nullptr));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        SafeFile f(path);
        QVERIFY(f.open());
        QCOMPARE(f.write("new "), 4);
        QCOMPARE(f.write(QByteArray("content")), 7);
        // Until the commit the old file is what readers see.
        QCOMPARE(contents(path), QByteArray("old"));
        QVERIFY2(f.commit(), qPrintable(f.errorString()));
        QCOMPARE(contents(path), QByteArray("new content"));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(strays(dir.path(), {u"list.csv"_qs}), QStringList());

        // An empty file is a file too.
        QVERIFY(SafeFile::save(path, QByteArrayView(), nullptr));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // Two ways of giving up are tested: destroying an open SafeFile without a commit, and calling
    // cancel, after which commit returns false. In both cases the old content stays and no
    // temporary file is left behind.
    void abandonedWriteLeavesTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"page.htm"_qs);
        QVERIFY(SafeFile::save(path, "old", nullptr));
        {
            SafeFile f(path);
            QVERIFY(f.open());
            f.write("half");
        }
        {
            SafeFile f(path, SafeFile::Durability::Synced);
            QVERIFY(f.open());
            f.write("half");
            f.cancel();
            QVERIFY(!f.commit());
        }
        QCOMPARE(contents(path), QByteArray("old"));
        QCOMPARE(strays(dir.path(), {u"page.htm"_qs}), QStringList());
    }

    void fullDiskKeepsTheOldFile() {
        // A real full file system where one can be mounted; otherwise a file size limit, which
        // fails writes the same way.
        test::SmallFileSystem fs(64);
        QTemporaryDir plain;
        // The good file is saved before the space is filled or the size limit is set, so that
        // first save always succeeds.
        const QString dir = fs.available() ? fs.path() : plain.path();
        const QString path = dir + u"/feed.xml"_qs;
        QVERIFY(SafeFile::save(path, "the good feed", nullptr));
        // The limit is held in an optional so that reset can lift it before the old file is
        // checked.
        std::optional<test::FileSizeLimit> limit;
        if (fs.available())
            QVERIFY(fs.fill());
        else
            limit.emplace(4096);

        const QByteArray big(200 * 1024, 'y');
        QString error;
        QVERIFY(!SafeFile::save(path, big, &error));
        // The error text is the system's message for the matching failure: no space on a full file
        // system, file too large under the size limit.
        QVERIFY2(error == (fs.available() ? u"No space left on device"_qs : u"File too large"_qs),
                 qPrintable(error));

        // Small writes fail at the first one that does not fit, however they are cut.
        SafeFile f(path, SafeFile::Durability::Synced);
        QVERIFY(f.open());
        qint64 accepted = 0;
        // Writes 3000 bytes at a time and stops at the first write that does not take all of them,
        // or after 100 writes. 100 × 3000 is more than the 204800 bytes of big, so a total below
        // 204800 shows that a write failed.
        for (int i = 0; i < 100 && f.write(big.left(3000)) == 3000; ++i) accepted += 3000;
        QVERIFY(accepted < 200 * 1024);
        // One failed write makes commit fail, even though no later write was tried.
        QVERIFY(!f.commit());
        QVERIFY(!f.errorString().isEmpty());

        limit.reset();
        QCOMPARE(contents(path), QByteArray("the good feed"));
        QCOMPARE(strays(dir, {u"feed.xml"_qs}), QStringList());
    }

    void refusesWhatIsNotAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << u"pipe"_qs;
        QTest::newRow("folder") << u"folder"_qs;
        QTest::newRow("link to a pipe") << u"link"_qs;
    }
    // For each kind, out.csv is made a named pipe, a folder, or a symbolic link to a pipe. save
    // must refuse with the "not a file" message and leave the object as it was. lstat is used so
    // that a link is seen as a link and not followed.
    void refusesWhatIsNotAFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.csv"_qs);
        const QString pipe = dir.filePath(u"pipe"_qs);
        // The pipe is made for every kind; the pipe case then renames it onto out.csv and the link
        // case points out.csv at it.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind == u"pipe") QVERIFY(QFile::rename(pipe, path));
        if (kind == u"folder") QVERIFY(QDir().mkdir(path));
        if (kind == u"link") QVERIFY(QFile::link(pipe, path));

        QString error;
        QVERIFY(!SafeFile::save(path, "rows", &error));
        QVERIFY2(error.contains(u"not a file; it was left as it is."_qs), qPrintable(error));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(kind == u"pipe"     ? S_ISFIFO(st.st_mode)
                 : kind == u"folder" ? S_ISDIR(st.st_mode)
                                     : S_ISLNK(st.st_mode),
                 true);
        QVERIFY(strays(dir.path(), {u"out.csv"_qs, u"pipe"_qs}).isEmpty());
    }

    // A link to a regular file is followed: the named file gets the new content, and the link
    // itself stays a link.
    void linkToAFileWritesTheFile() {
        QTemporaryDir dir;
        const QString real = dir.filePath(u"real.htm"_qs), link = dir.filePath(u"link.htm"_qs);
        QVERIFY(SafeFile::save(real, "old", nullptr));
        QVERIFY(QFile::link(real, link));
        QVERIFY(SafeFile::save(link, "new", nullptr));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(real), QByteArray("new"));
    }

    // replaceWith puts the finished file on the target and removes the part file. When the target
    // is a folder it fails and the folder stays, but the part file is still removed.
    void replaceWithPutsAFinishedFileInPlace() {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"trelvax.db"_qs), part = dir.filePath(u"trelvax.db.part"_qs);
        QVERIFY(SafeFile::save(part, "copy", nullptr));
        QVERIFY(SafeFile::replaceWith(part, target, nullptr));
        QCOMPARE(contents(target), QByteArray("copy"));
        QVERIFY(!QFile::exists(part));

        QVERIFY(QDir().mkdir(dir.filePath(u"taken"_qs)));
        QVERIFY(SafeFile::save(part, "copy", nullptr));
        QString error;
        QVERIFY(!SafeFile::replaceWith(part, dir.filePath(u"taken"_qs), &error));
        QVERIFY(!QFile::exists(part));
        QVERIFY(QFileInfo(dir.filePath(u"taken"_qs)).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
