#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace trelvax {

// A settings file of sections and keys in the Windows profile format. Section and key names match
// without regard to case; lines end with CR LF. Reads never fail: a missing file, section or key,
// or a value of the wrong kind, yields the caller's default. Every write goes to disk at once
// (atomically) unless auto-flush is off, and reports whether it reached the disk.
//
// One object is one operation: construct it, read or write, let it go. Nothing is cached between
// operations, so a change made elsewhere is seen by the next reader.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    bool exists() const { return m_exists; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Decimal, or hexadecimal after "0x"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Stored as an integer; on when not 0. Text that is not a number gives the default.
    bool readFlag(const QString& section, const QString& key, bool def) const;
    // On only when the value is exactly "Yes"; a missing key gives the default.
    bool readYesNo(const QString& section, const QString& key, bool def) const;
    // A colour as 0x00BBGGRR, stored in decimal.
    int readColour(const QString& section, const QString& key, int def) const {
        return readInteger(section, key, def);
    }
    // A decimal number kept as text ("5.5").
    double readNumber(const QString& section, const QString& key, double def) const;
    // A text that may hold line breaks (stored escaped on one line).
    QString readMultiline(const QString& section, const QString& key, const QString& def = {}) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeFlag(const QString& section, const QString& key, bool value);
    bool writeYesNo(const QString& section, const QString& key, bool value);
    bool writeColour(const QString& section, const QString& key, int value) {
        return writeInteger(section, key, value);
    }
    bool writeMultiline(const QString& section, const QString& key, const QString& value);
    bool eraseSection(const QString& section);
    bool eraseKey(const QString& section, const QString& key);

    // With auto-flush off, writes collect in memory until flush().
    void setAutoFlush(bool on) { m_autoFlush = on; }
    bool flush();
    QString errorString() const { return m_error; }

private:
    struct Line {
        QString text;  // the line as read, for comments and blank lines
        QString key;   // empty for anything but key=value
        QString value;
    };
    struct Section {
        QString name;  // empty for lines before the first section header
        std::vector<Line> lines;
    };

    const Line* findLine(const QString& section, const QString& key) const;
    Section* findSection(const QString& section);
    bool changed();

    QString m_path;
    bool m_exists = false;
    bool m_autoFlush = true;
    QString m_error;
    std::vector<Section> m_sections;
};

// HTML colour text "#RRGGBB" of a stored colour (red in the low byte).
QString colourToHtml(int colour);

}  // namespace trelvax
