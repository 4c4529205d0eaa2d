#pragma once

#include <QString>

namespace trelvax {

// What the update, repair, copy and backup runs report while they work. The update tool's window
// shows it on its bars and labels, the command lines print it, the main program passes it on to
// its Ui. Every call has an empty default, so a listener overrides only what it shows.
class MaintenanceProgress {
public:
    virtual ~MaintenanceProgress() = default;

    // The whole run: position of maximum steps (the structure update counts tables).
    virtual void overall(int position, int maximum) {
        Q_UNUSED(position);
        Q_UNUSED(maximum);
    }
    // The table being worked on, and its own progress in percent.
    virtual void tableLabel(const QString& text) { Q_UNUSED(text); }
    virtual void tablePercent(int percent) { Q_UNUSED(percent); }
    // A status line (empty clears it) and its gauge in percent (-1 hides it).
    virtual void status(const QString& text) { Q_UNUSED(text); }
    virtual void gauge(int percent) { Q_UNUSED(percent); }
};

// Identifier quoting both stores accept; for names read from the database itself.
inline QString quotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', u"\"\""_qs) + u'"';
}

}  // namespace trelvax
