#pragma once

#include <QString>
#include <QStringList>

namespace trelvax {

// The program's home: the directory of the executable (a portable install) or the one given with
// --home DIR. Everything the programs read and write lives under it.
class Home {
public:
    explicit Home(const QString& dir);

    // Takes "--home DIR" or "--home=DIR" out of the arguments; the executable's directory otherwise.
    static Home fromArguments(QStringList& args);

    const QString& dir() const { return m_dir; }
    QString path(const QString& relative) const;  // relative uses '/' separators
    QString dataDir() const { return path(QStringLiteral("data")); }
    QString databasePath() const { return path(QStringLiteral("data/trelvax.db")); }
    QString settingsPath() const { return path(QStringLiteral("trelvaxall.ini")); }
    QString htmlDir() const { return path(QStringLiteral("html")); }

    // The per-user store lives in the user's configuration folder, not in the home.
    static QString userStorePath();

    // Creates the home and its data directory when missing.
    bool ensureDirectories(QString* error) const;

private:
    QString m_dir;
};

}  // namespace trelvax
