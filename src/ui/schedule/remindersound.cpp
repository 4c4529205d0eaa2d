/*
 * Starts a WAV file playing without waiting for it to finish. play() uses a QSoundEffect when the
 * build has Qt Multimedia and an audio output exists, and otherwise launches the first desktop
 * player found on the path as a detached process.
 */
#include "remindersound.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef TRELVAX_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace trelvax {

ReminderSound::ReminderSound(QObject* parent) : QObject(parent) {}

QString ReminderSound::desktopPlayer() {
    for (const char* name : {"pw-play", "paplay", "aplay"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool ReminderSound::play(const QString& wavFile) {
    if (!QFileInfo(wavFile).isFile()) return false;
#ifdef TRELVAX_HAVE_MULTIMEDIA
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        // One effect is made on first use and reused after that.
        if (!m_effect) m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl::fromLocalFile(QFileInfo(wavFile).absoluteFilePath()));
        // True here means playback was requested; the effect plays asynchronously.
        m_effect->play();
        return true;
    }
#endif
    const QString player = desktopPlayer();
    if (player.isEmpty()) return false;
    QProcess proc;
    proc.setProgram(player);
    proc.setArguments({QFileInfo(wavFile).absoluteFilePath()});
    // The players print to the terminal; their output goes nowhere.
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so the player outlives the local QProcess; the result only says whether it
    // started.
    return proc.startDetached();
}

}  // namespace trelvax
