/*
 * Formats a SysEx message for display, as hex bytes or just its length.
 */
#include "halvane/midi/SysexEcho.h"

namespace halvane {

QString X3SysexHexText(const QByteArray& message) {
    QString text;
    text.reserve(message.size() * 3);
    for (char byte : message) {
        // Without the cast a signed char F0 would be -16 and not print F0.
        text += QString::number(uchar(byte), 16).toUpper();
        text += QLatin1Char(',');
    }
    return text;
}

QString X3SysexEchoText(const QByteArray& message) {
    if (message.size() <= X3EchoMaxHexBytes) return QStringLiteral(" Syx: ") + X3SysexHexText(message);
    return QStringLiteral(" Message: %1 Bytes").arg(message.size());
}

} // namespace halvane
