#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

namespace trelvax {

// Plays the reminder sound without ever holding up the program: through Qt Multimedia when the
// program was built with it, else through the desktop's sound player started on its own; silent
// when the file is missing or nothing can play it.
class ReminderSound : public QObject {
    Q_OBJECT
public:
    explicit ReminderSound(QObject* parent = nullptr);

    // Returns whether a sound was started.
    bool play(const QString& wavFile);
    // The desktop player found on the path (pw-play, paplay or aplay); empty when none.
    static QString desktopPlayer();

private:
    QSoundEffect* m_effect = nullptr;
};

}  // namespace trelvax
