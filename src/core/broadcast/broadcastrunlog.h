#pragma once

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>

#include "broadcastmessage.h"
#include "mailrecipient.h"

class QLockFile;

namespace trelvax {

class Home;

// The record of one broadcast run, kept so that a run stopped by a crash, a kill or Abort can be
// carried on without mailing anyone twice. One file per document: a first line with the message
// and the recipients as the run began, then a line per result as it comes, appended at once and
// synced to the disk within moments. A last line cut short by a crash is ignored.
class BroadcastRunLog {
public:
    struct Run {
        QString document;  // absolute path; empty when the body was typed in the window
        QDateTime started;
        BroadcastMessage message;
        QList<MailRecipient> recipients;
        QHash<int, int> results;  // recipient index -> final result code
        QSet<int> inDoubt;        // the message's end went out and no answer was recorded

        int resultCount() const { return int(results.size()); }
        bool unfinished() const { return results.size() < recipients.size(); }
    };

    BroadcastRunLog();
    ~BroadcastRunLog();
    BroadcastRunLog(const BroadcastRunLog&) = delete;
    BroadcastRunLog& operator=(const BroadcastRunLog&) = delete;

    // Where a home keeps its runs.
    static QString directory(const Home& home);
    // The log of `document` (empty: the typed message) in `dir`.
    static QString pathFor(const QString& dir, const QString& document);
    // The run recorded at path; nullopt when there is none or its first line is unreadable.
    static std::optional<Run> read(const QString& path);
    // The document's run when it is unfinished; for no document, the newest unfinished run of any.
    static std::optional<Run> findUnfinished(const QString& dir, const QString& document);
    // Results that end a recipient's part in the run; an aborted one is sent again on Resume.
    static bool isFinal(int code);

    // Only one program sends a document's run at a time: false with the reason when another
    // one holds it. The lock goes with close().
    bool lock(const QString& path, QString* error);
    // A new record for `run` (its message and recipients), replacing the one at the locked path
    // when commit() is called.
    bool create(const Run& run, QString* error);
    bool commit(QString* error);
    // Carries on the record at the locked path.
    bool reopen(QString* error);
    bool recordResult(int index, const QString& email, int code, QString* error);
    bool recordInDoubt(int index, const QString& email, QString* error);
    // Every recipient has a final result.
    bool recordEnd(QString* error);
    // Writes out what is pending, closes and unlocks; an uncommitted record is dropped.
    void close();
    bool isOpen() const { return m_file.isOpen() && !m_pendingCommit; }
    bool hasPendingCommit() const { return m_pendingCommit; }

private:
    bool append(const QByteArray& line, QString* error);
    bool sync();
    void fail(QString* error, const QFile& file) const;

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QFile m_file;
    bool m_pendingCommit = false;  // m_file is the new record beside m_path
    QTimer m_syncTimer;            // results close together share one sync
};

}  // namespace trelvax
