#include "support/velmora/SettingsFileText.h"

namespace testsupport {

namespace {
QByteArray lines(const char* line, int count) {
    return (QByteArray(line) + "\r\n").repeated(count);
}
} // namespace

QByteArray firstRunSettingsText(const QByteArray& programFolder, const char* synthInputEnabled) {
    return "[Joystick]\r\n"
           "\r\n"          // 1, reserved
           "\r\n" +        // 2, reserved
           lines("0", 4) + // 3 .. 6: windows mode, model, global channel, output entry
           "True\r\n"      // 7: output enabled
           "0\r\n"         // 8: keyboard input entry
           "False\r\n"     // 9: keyboard input enabled
           "0\r\n" +       // 10: synthesizer input entry
           QByteArray(synthInputEnabled) +
           "\r\n" +                 // 11
           lines("0", 4) +          // 12 .. 15: controller set channels
           programFolder + "\r\n" + // 16
           lines("0", 32) +         // 17 .. 48: mixer controllers and channels
           lines("None", 4) +       // 49 .. 52
           lines("0", 8) +          // 53 .. 60
           lines("None", 4) +       // 61 .. 64
           lines("0", 8) +          // 65 .. 72
           "dupa\r\n";
}

} // namespace testsupport
