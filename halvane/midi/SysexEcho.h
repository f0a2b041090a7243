#pragma once

#include <QByteArray>
#include <QString>

// The text forms of the SysEx echo on the main window's status bar, shown while
// "Display Sysex Commands" is on.
namespace halvane {

// Longest message that is echoed byte by byte; a longer one is echoed by its length only.
constexpr qsizetype X3EchoMaxHexBytes = 128;

// Each byte as capital hexadecimal without leading zeros, each followed by a comma:
// F0 42 30 35 21 F7 gives "F0,42,30,35,21,F7,".
QString X3SysexHexText(const QByteArray& message);

// " Syx: " and the hex text for up to 128 bytes; " Message: <length> Bytes" for a longer message.
QString X3SysexEchoText(const QByteArray& message);

} // namespace halvane
