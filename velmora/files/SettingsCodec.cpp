/*
 * Converts between the text lines of wavestat.ini and the values in the program state. Reading
 * goes from splitTextLines to takeSettingsLines, which looks each value up by its SettingsLine
 * position and checks it before storing it. Writing goes through settingsFileText, which appends
 * the lines strictly in sequence and has joinCrLfLines add the ends. A line is known by its
 * position alone, so the order of the appends and the SettingsLine constants must change together.
 */
#include "velmora/files/SettingsCodec.h"

#include <QFile>

namespace velmora {

namespace {

// A decimal number within [low, high], or nothing.
std::optional<int> settingsCodecNumberIn(const QByteArray& text, int low, int high) {
    // Blanks around the number are accepted. Empty text, trailing letters or a number too large
    // for int fail the conversion, so "128" with the range 0 to 127 and "12a" both give nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

constexpr int MaxChannel = 15;
constexpr int MaxDataByte = 127;
constexpr int MaxListEntry = 0xFFFF;

// Reads one settings line into `target` when the line exists and holds a value in range.
class LineReader {
public:
    // Keeps a reference to the list and not a copy, so the list must outlive the reader.
    explicit LineReader(const QList<QByteArray>& lines) : m_lines(lines) {}

    std::optional<QByteArray> text(int line) const {
        if (line < 0 || line >= m_lines.size()) return std::nullopt;
        return m_lines.at(line);
    }
    void number(int line, int& target, int low, int high) const {
        if (const auto t = text(line))
            if (const auto value = settingsCodecNumberIn(*t, low, high)) target = *value;
    }

private:
    const QList<QByteArray>& m_lines;
};

QByteArray truthText(bool value) {
    return value ? "True" : "False";
}

// A text value kept on its own line: a line end inside it would move every later line.
QByteArray oneLine(QByteArray text) {
    // Each byte becomes one blank, so a CR LF pair turns into two blanks and the length stays the
    // same.
    text.replace('\r', ' ').replace('\n', ' ');
    return text;
}

} // namespace

QList<QByteArray> splitTextLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    // For "a\r\nb" the first pass finds the LF at 2, cuts "a\r" and drops its CR, then starts at
    // 3. The second pass finds no LF, takes "b" up to the end and sets start past the size, which
    // ends the loop. Text that ends in LF gives no extra empty line, and empty text gives no
    // lines.
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd) end = text.size();
        QByteArray line = text.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

QByteArray joinCrLfLines(const QList<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text.append(line).append("\r\n");
    return text;
}

std::optional<bool> parseTruthValue(const QByteArray& text) {
    const QByteArray t = text.trimmed().toLower();
    if (t == "true" || t == "-1" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

// Neither the header nor the end marker is checked, and a short file is fine: each line is judged
// alone, so one bad value does not stop the others from being taken.
void takeSettingsLines(const QList<QByteArray>& lines, VelmoraState& s) {
    namespace L = SettingsLine;
    const LineReader read(lines);
    if (const auto t = read.text(L::Reserved1)) s.SettingsLine1 = *t;
    if (const auto t = read.text(L::Reserved2)) s.SettingsLine2 = *t;
    read.number(L::WindowsMode, s.WindowsMode, 0, 1);
    read.number(L::SynthModel, s.SynthModel, 0, 2);
    read.number(L::GlobalChannel, s.GlobalChannel, 0, MaxChannel);
    read.number(L::MidiOutSelection, s.MidiOutSelection, 0, MaxListEntry);
    read.number(L::KeyboardInSelection, s.MidiInSelection[0], 0, MaxListEntry);
    read.number(L::SynthInSelection, s.MidiInSelection[1], 0, MaxListEntry);
    // The order is that of SavedPortEnables: output, keyboard input, synth input.
    const int enableLines[3] = {L::OutputEnabled, L::KeyboardInEnabled, L::SynthInEnabled};
    for (int i = 0; i < 3; ++i)
        if (const auto t = read.text(enableLines[i]))
            if (const auto value = parseTruthValue(*t)) s.SavedPortEnables[i] = value;
    for (int set = 0; set < 4; ++set)
        read.number(L::ControllerSetChannels + set, s.ControllerSetChannel[set], 0, MaxChannel);
    if (const auto t = read.text(L::IniFileFolder)) s.IniFileFolder = QFile::decodeName(*t);
    for (int slider = 0; slider < 16; ++slider) {
        read.number(L::MixerControllerNumbers + slider, s.MixerControllerNumbers[slider], 0, MaxDataByte);
        read.number(L::MixerChannels + slider, s.MixerChannels[slider], 0, MaxChannel);
    }
    for (int pad = 0; pad < 2; ++pad) {
        const int first = L::PadControllerSets[pad];
        for (int set = 0; set < 4; ++set) {
            if (const auto t = read.text(first + set))
                s.ControllerSetNames[pad][set] = QString::fromLatin1(*t);
            read.number(first + 4 + 2 * set, s.MouseLeftController[pad][set], 0, MaxDataByte);
            read.number(first + 5 + 2 * set, s.MouseRightController[pad][set], 0, MaxDataByte);
        }
    }
}

// Resets numbers only. Names, folder, the two reserved lines and SavedPortEnables stay as they
// are.
void clearSettingsNumbers(VelmoraState& s) {
    s.MidiOutSelection = 0;
    s.WindowsMode = 0;
    s.SynthModel = 0;
    s.GlobalChannel = 0;
    s.ControllerSetChannel.fill(0);
    s.MidiInSelection.fill(0);
    for (int pad = 0; pad < 2; ++pad) {
        s.MouseLeftController[pad].fill(0);
        s.MouseRightController[pad].fill(0);
    }
    s.MixerControllerNumbers.fill(0);
    s.MixerChannels.fill(0);
}

QByteArray settingsFileText(VelmoraState& s, const PortEnables& enables, const QString& programFolder) {
    QList<QByteArray> lines;
    lines.reserve(SettingsLine::Count);
    const auto number = [&lines](int value) { lines.append(QByteArray::number(value)); };
    lines.append(SettingsHeaderText);
    lines.append(s.SettingsLine1);
    lines.append(s.SettingsLine2);
    number(s.WindowsMode);
    // A model held for the next start goes into the file, while SynthModel itself is not touched
    // here.
    number(s.SynthModelForNextStart.value_or(s.SynthModel));
    number(s.GlobalChannel);
    number(s.MidiOutSelection);
    lines.append(truthText(enables.output));
    number(s.MidiInSelection[0]);
    lines.append(truthText(enables.keyboardInput));
    number(s.MidiInSelection[1]);
    lines.append(truthText(enables.synthInput));
    // One line is written per array entry. The layout needs exactly 4 here and 16 in each mixer
    // array below; another size would move every later line.
    for (int channel : s.ControllerSetChannel)
        number(channel);
    if (s.IniFileFolder.isEmpty()) s.IniFileFolder = programFolder;
    // encodeName is the counterpart of the decodeName used when the folder is read.
    lines.append(oneLine(QFile::encodeName(s.IniFileFolder)));
    for (int controller : s.MixerControllerNumbers)
        number(controller);
    for (int channel : s.MixerChannels)
        number(channel);
    for (int pad = 0; pad < 2; ++pad) {
        for (QString& name : s.ControllerSetNames[pad]) {
            if (name.isEmpty()) name = UnnamedControllerSet;
            lines.append(oneLine(name.toLatin1()));
        }
        // Left and right must alternate set by set, after all four names, to match the offsets
        // takeSettingsLines computes.
        for (int set = 0; set < 4; ++set) {
            number(s.MouseLeftController[pad][set]);
            number(s.MouseRightController[pad][set]);
        }
    }
    lines.append(SettingsEndText);
    return joinCrLfLines(lines);
}

} // namespace velmora
