#include "link/consoleaddress.h"

QString ConsoleAddress::text() const
{
    if (kind == Kind::Serial)
        return port;
    const QString shownHost = host.contains(':') ? '[' + host + ']' : host;
    return "telnet " + shownHost + ':' + QString::number(telnetPort);
}

std::optional<ConsoleAddress> telnetAddress(const QString &text)
{
    ConsoleAddress address;
    address.kind = ConsoleAddress::Kind::Telnet;
    QString portText;
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return std::nullopt;
        address.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(':'))
                return std::nullopt;
            portText = rest.mid(1);
        }
    } else if (text.count(':') == 1) {
        address.host = text.section(':', 0, 0);
        portText = text.section(':', 1);
    } else {
        address.host = text; // a bare IPv6 address has more than one colon and no port
    }
    if (address.host.isEmpty())
        return std::nullopt;
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        address.telnetPort = static_cast<quint16>(port);
    }
    return address;
}
