#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Halvane's settings file: one value per line, lines counted from 0, each ended by CR LF,
// UTF-8 text (a line that is no valid UTF-8 is read as Latin-1, as earlier files were written).
// Line 0 is "[Korg editor]"; lines 1, 2, 17 and 18 are text kept as they were read;
// lines 3 .. 16 are numbers. Lines after 18 belong to other parts of the program (line 19 is the
// combination loader's folder) and are written back as they were read.
namespace halvane {

constexpr int X3SettingsOwnedLines = 19; // lines 0 .. 18

// Settings line numbers.
namespace X3SettingsLine {
constexpr int Title = 0;
constexpr int MidiInSelection = 3;
constexpr int MidiOutSelection = 4;
constexpr int KeyboardInSelection = 5;
constexpr int KeyboardActivate = 6;
constexpr int ChannelThru = 7;
constexpr int SysexActivate = 8;
constexpr int StartMidiOnStartUp = 9;
constexpr int GlobalChannel = 10;
constexpr int JoystickXController = 11;
constexpr int JoystickYController = 12;
constexpr int KeyboardLayout = 13;
constexpr int No3DGraphics = 14;
constexpr int NoEditorPreload = 15;
constexpr int MidiInBufferStep = 16;
constexpr int CubaseScriptPath = 17;
constexpr int PatchNameDefinitionPath = 18;
constexpr int CombinationLoaderFolder = 19;
} // namespace X3SettingsLine

inline const QString X3SettingsTitleLine = QStringLiteral("[Korg editor]");

// The values the settings file holds, as the program first writes them.
struct X3Settings {
    QStringList lines; // X3SettingsLines: every line as read, line 0 first

    int midiInSelection = 0;     // entry of the SysEx input list
    int midiOutSelection = 0;    // entry of the output list (entry 0 is the default output)
    int keyboardInSelection = 0; // entry of the keyboard input list
    int keyboardActivate = 0;    // "Activate" of the keyboard input (check box value 0..2)
    int channelThru = 0;         // "Midi Channel Thru"
    int sysexActivate = 1;       // "Activate" of the SysEx ports
    int startMidiOnStartUp = 1;  // "Start Midi on Start-Up"
    int globalChannel = 0;       // X3GlobalChannel 0..15
    int joystickXController = 0;
    int joystickYController = 0;
    int keyboardLayout = 0; // 0 QWERTY, 1 QWERTZ
    int no3DGraphics = 0;
    int noEditorPreload = 0;  // 0: the editors are preloaded
    int midiInBufferStep = 0; // -1 .. 18

    // A text line (1, 2, 17, 18 or one after 18); empty when the file did not have it.
    QString textLine(int line) const;
    // Sets a text line, adding empty lines up to it when needed. A line break cannot be part of a
    // line, so CR and LF are dropped from `text`.
    void setTextLine(int line, const QString& text);
};

// The file name: the first 7 characters of the application's title and ".ini".
QString X3SettingsFileName(const QString& applicationTitle);

// The file's bytes: lines 0 .. 18 from `settings` (numbers as " 5 " or "-1 ", text lines as
// held), then every line after 18 that was read, each ended by CR LF.
QByteArray SerializeX3Settings(const X3Settings& settings);

struct X3SettingsRead {
    X3Settings settings;
    // True when the file was missing, short, or held a value that could not be read: the caller
    // writes the file again, which then holds good values (the defaults in place of the bad ones).
    bool needsRewrite = false;
};

// Reads the file's bytes (CR LF or LF line ends). A number is the one at the start of its line
// (blanks skipped, a fraction rounded to the nearest integer, halves to even). A line without a
// number, a number outside its line's range (check boxes 0..2, global channel 0..15, controllers
// 0..127, list entries 0..32767, buffer step -1..18, the rest -32768..32767) or a missing line
// gives that value its default. Never fails.
X3SettingsRead ParseX3Settings(const QByteArray& content);

// Reads the file at `path`; a missing or unreadable file gives the defaults and needsRewrite.
X3SettingsRead ReadX3SettingsFile(const QString& path);

// Writes the file at `path` in one step: when writing fails the previous file stays as it was.
// Returns false and sets `error` (when given) on failure.
bool WriteX3SettingsFile(const QString& path, const X3Settings& settings, QString* error = nullptr);

// The program's text files share their number and line forms.
// The decimal number at the start of `line`: blanks skipped, an optional sign, digits with an
// optional fraction. Nothing when the line starts with no number.
std::optional<double> X3LeadingDecimal(const QString& line);
// The same rounded to the nearest integer (halves to even); nothing as well when it does not fit
// 16 bits.
std::optional<int> X3LeadingNumber(const QString& line);
// A number as the files write it: " 5 " (a blank where a minus sign would be, one after), "-1 ".
QString X3NumberText(int value);
// The program's own text files (the settings, the list files, the drum keys) are written as UTF-8,
// so a path or a name keeps every character.
// The lines of such a file with CR LF or LF line ends; the last line's end makes no line. Each line
// is read as UTF-8, or as Latin-1 when it is no valid UTF-8, as the files written before held them.
QStringList X3SplitTextLines(const QByteArray& content);
// The bytes of such a file: each line as UTF-8, ended by CR LF (a line break inside a line is the
// caller's to replace). X3SplitTextLines gives the lines back.
QByteArray X3JoinTextLines(const QStringList& lines);

} // namespace halvane
