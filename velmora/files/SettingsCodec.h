#pragma once

#include "velmora/State.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

// The settings file wavestat.ini: 74 lines numbered from 0, one value per line, each ended by CR LF.
namespace SettingsLine {
constexpr int Header = 0;    // "[Joystick]"
constexpr int Reserved1 = 1; // kept as read
constexpr int Reserved2 = 2; // kept as read
constexpr int WindowsMode = 3;
constexpr int SynthModel = 4;
constexpr int GlobalChannel = 5;
constexpr int MidiOutSelection = 6;
constexpr int OutputEnabled = 7; // "True" / "False"
constexpr int KeyboardInSelection = 8;
constexpr int KeyboardInEnabled = 9;
constexpr int SynthInSelection = 10;
constexpr int SynthInEnabled = 11;
constexpr int ControllerSetChannels = 12; // 4 lines, sets 1 .. 4
constexpr int IniFileFolder = 16;
constexpr int MixerControllerNumbers = 17;     // 16 lines
constexpr int MixerChannels = 33;              // 16 lines
constexpr int PadControllerSets[2] = {49, 61}; // per pad: 4 set names, then left and right of sets 1 .. 4
constexpr int EndMarker = 73;                  // "dupa"
constexpr int Count = 74;
} // namespace SettingsLine

inline const QByteArray SettingsHeaderText = "[Joystick]";
inline const QByteArray SettingsEndText = "dupa";
inline const QString UnnamedControllerSet = QStringLiteral("None");

// The states of the MIDI setup window's three enable boxes, written to lines 7, 9 and 11.
struct PortEnables {
    bool output = false;
    bool keyboardInput = false;
    bool synthInput = false;
};

// Lines of a text file ended by CR LF or by LF. A last line without an end is a line too, so
// nothing a file holds is lost. The line ends are not part of the lines.
QList<QByteArray> splitTextLines(const QByteArray& text);
// Every line followed by CR LF.
QByteArray joinCrLfLines(const QList<QByteArray>& lines);

// A truth value as the settings file writes it ("True", "False"); also "-1", "1" and "0".
// Anything else gives no value.
std::optional<bool> parseTruthValue(const QByteArray& text);

// Takes the values of the settings lines into `s`. A line that is missing, or whose text is not a
// value in its range, leaves the value as it was. The enable lines go to `s.SavedPortEnables`.
void takeSettingsLines(const QList<QByteArray>& lines, VelmoraState& s);

// The numbers a new settings file starts with: all 0.
void clearSettingsNumbers(VelmoraState& s);

// The whole file text. As the program always did, empty controller-set names become "None" and an
// empty IniFileFolder becomes `programFolder` in `s` itself before they are written.
QByteArray settingsFileText(VelmoraState& s, const PortEnables& enables, const QString& programFolder);

} // namespace velmora
