#pragma once

#include <QString>

namespace trelvax {

// The message as the sender window holds it.
struct BroadcastMessage {
    QString fromName;
    QString senderMail;
    QString subject;
    QString emailType = u"HTML"_qs;  // "HTML" or "Text"
    QString body = u"Write your message here! \n\n"_qs;
};

}  // namespace trelvax
