/*
 * Reads the sender window's settings from an INI file: the sender's name and address, the DNS
 * server, the direct SMTP port and the relay's host, port and user, each with a default when the
 * key is absent.
 */
#include "broadcastsettings.h"

#include "inifile.h"

namespace trelvax {

namespace {
quint16 portOf(const IniFile& ini, const QString& key, quint16 def) {
    // A value outside 1 to 65535, such as 0 or 70000, gives the default instead of being cut down
    // to a quint16.
    const int v = ini.readInteger(u"Broadcast"_qs, key, def);
    return v > 0 && v < 65536 ? quint16(v) : def;
}
}  // namespace

BroadcastSettings BroadcastSettings::read(const QString& settingsPath) {
    const IniFile ini(settingsPath);
    BroadcastSettings s;
    s.dns = ini.readString(u"Broadcast"_qs, u"DNS"_qs).trimmed();
    s.senderName = ini.readString(u"Address"_qs, u"Company"_qs, u"company name"_qs);
    s.senderMail = ini.readString(u"Email"_qs, u"Address"_qs, QString::fromUtf16(kPlaceholderSenderMail));
    s.smtpPort = portOf(ini, u"SmtpPort"_qs, 25);
    s.relay.host = ini.readString(u"Broadcast"_qs, u"RelayHost"_qs).trimmed();
    s.relay.port = portOf(ini, u"RelayPort"_qs, 587);
    s.relay.user = ini.readString(u"Broadcast"_qs, u"RelayUser"_qs).trimmed();
    return s;
}

}  // namespace trelvax
