#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace trelvax {

// The kinds of message box every message of the program goes through.
enum class MsgKind {
    Information = 1,
    Warning = 2,
    Error = 3,
    Plain = 4,
    YesNoCancel = 5,  // question with Yes, No and Cancel
    OkCancel = 6,     // question with OK and Cancel
};

enum class MsgButton { Ok, Cancel, Yes, No };

// Icon and buttons of a question that is not one of the six kinds (for example a warning asked
// with Yes and No).
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct FileRequest {
    enum Mode { Open, Save, Directory } mode = Open;
    QString title;
    QString directory;  // where the chooser starts
    QString fileName;   // proposed name (save)
    QString filter;     // "CSV files (*.csv)"
    QString defaultSuffix;
};

// How core code talks to the person at the machine. The GUI answers with dialogs; the command line
// and the tests answer from a script and keep a log of what was shown. Core code never includes
// the widget toolkit.
class Ui {
public:
    virtual ~Ui() = default;

    // One of the six message kinds; returns the button pressed.
    virtual MsgButton appMessage(const QString& text, MsgKind kind) = 0;
    // A message with an explicit icon, buttons and caption.
    virtual MsgButton ask(const QString& text, MsgIcon icon, MsgButtons buttons,
                          const QString& caption = {}) = 0;
    // Returns nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& value = {}) = 0;
    // Empty when the user cancels.
    virtual QString chooseFile(const FileRequest& request) = 0;

    // Progress of a long job; the step and position calls also let pending window events run.
    virtual void progressStart(int maximum) = 0;
    virtual void progressStep(int by = 1) = 0;
    virtual void progressSet(int position) = 0;
    virtual void progressReset() = 0;
    virtual void status(const QString& text) { Q_UNUSED(text); }

    // Busy cursor, nested; use BusyCursor rather than calling these in pairs.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;

    // Opens a document with the desktop's program for it, or an address in the browser.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    virtual void beep() {}
    // Lets the message loop run during long work.
    virtual void processEvents() {}
};

// Shows the busy cursor for a scope and always restores it.
class BusyCursor {
public:
    explicit BusyCursor(Ui& ui) : m_ui(ui) { m_ui.beginBusy(); }
    ~BusyCursor() { m_ui.endBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Ui& m_ui;
};

// Resets the progress bar when a long job ends, however it ends.
class ProgressScope {
public:
    ProgressScope(Ui& ui, int maximum) : m_ui(ui) { m_ui.progressStart(maximum); }
    ~ProgressScope() { m_ui.progressReset(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Ui& m_ui;
};

}  // namespace trelvax
