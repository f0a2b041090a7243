/*
 * Turns the settings file into an X3Settings and back, and supplies the line and number parsing
 * that the list files share. Reading splits the bytes into lines, keeps them all in `lines`, then
 * copies the numeric ones into members through the NumberFields table with a range check. Writing
 * lays out the held lines first and puts the members over their positions, so a member wins over
 * the text once read for it.
 */
#include "halvane/files/SettingsFile.h"

#include "platform/files/WholeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>
#include <optional>

namespace halvane {

namespace {

constexpr int Int16Min = -32768;
constexpr int Int16Max = 32767;

// Ties one line of the file to the member it fills and the inclusive range it accepts. Parsing and
// serializing both walk the table, so one row covers both directions. The line must stay below
// X3SettingsOwnedLines, because the serializer has only that many entries when it stores the
// numbers.
struct NumberField {
    int line;
    int X3Settings::*member;
    int lowest;
    int highest;
};

// Every number line with the values that make sense for it. A value outside is treated as
// unreadable: an entry below 0 would pick no device, a channel above 15 or a controller above 127
// could not travel in a MIDI message.
constexpr NumberField NumberFields[] = {
    {X3SettingsLine::MidiInSelection, &X3Settings::midiInSelection, 0, Int16Max},
    {X3SettingsLine::MidiOutSelection, &X3Settings::midiOutSelection, 0, Int16Max},
    {X3SettingsLine::KeyboardInSelection, &X3Settings::keyboardInSelection, 0, Int16Max},
    {X3SettingsLine::KeyboardActivate, &X3Settings::keyboardActivate, 0, 2},
    {X3SettingsLine::ChannelThru, &X3Settings::channelThru, 0, 2},
    {X3SettingsLine::SysexActivate, &X3Settings::sysexActivate, 0, 2},
    {X3SettingsLine::StartMidiOnStartUp, &X3Settings::startMidiOnStartUp, 0, 2},
    {X3SettingsLine::GlobalChannel, &X3Settings::globalChannel, 0, 15},
    {X3SettingsLine::JoystickXController, &X3Settings::joystickXController, 0, 127},
    {X3SettingsLine::JoystickYController, &X3Settings::joystickYController, 0, 127},
    {X3SettingsLine::KeyboardLayout, &X3Settings::keyboardLayout, Int16Min, Int16Max},
    {X3SettingsLine::No3DGraphics, &X3Settings::no3DGraphics, Int16Min, Int16Max},
    {X3SettingsLine::NoEditorPreload, &X3Settings::noEditorPreload, Int16Min, Int16Max},
    {X3SettingsLine::MidiInBufferStep, &X3Settings::midiInBufferStep, -1, 18},
};

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A line of one of the program's text files: UTF-8, or Latin-1 where it is no valid UTF-8.
QString utf8OrLatin1(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

} // namespace

std::optional<double> X3LeadingDecimal(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+')))
        negative = line[i++] == QLatin1Char('-');

    double value = 0;
    bool anyDigit = false;
    // QChar::isDigit also accepts digits of other scripts, for which subtracting '0' would give a
    // wrong value, so the loop is held to ASCII.
    for (; i < line.size() && line[i].isDigit() && line[i].unicode() < 0x80; ++i) {
        value = value * 10 + (line[i].unicode() - '0');
        anyDigit = true;
    }
    if (i < line.size() && line[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < line.size() && line[i].isDigit() && line[i].unicode() < 0x80; ++i) {
            // "2.75" adds 7 times 0.1, then 5 times 0.01, to the 2.
            value += scale * (line[i].unicode() - '0');
            scale /= 10;
            anyDigit = true;
        }
    }
    // Digits on either side of the point count: ".5" gives 0.5, while "-" or "." alone gives
    // nothing.
    if (!anyDigit) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> X3LeadingNumber(const QString& line) {
    const std::optional<double> value = X3LeadingDecimal(line);
    if (!value) return std::nullopt;
    const double rounded = std::nearbyint(*value);
    // The range is tested while the value is still a double, since converting an oversized one to
    // int is undefined. 32767.4 rounds to 32767 and fits; 40000 gives nothing.
    if (rounded < Int16Min || rounded > Int16Max) return std::nullopt;
    return int(rounded);
}

QString X3NumberText(int value) {
    return value < 0 ? QStringLiteral("%1 ").arg(value) : QStringLiteral(" %1 ").arg(value);
}

QStringList X3SplitTextLines(const QByteArray& content) {
    QList<QByteArray> pieces = content.split('\n');
    // The line end of the last line leaves an empty piece behind it, which is no line.
    if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
    QStringList lines;
    lines.reserve(pieces.size());
    for (QByteArray& piece : pieces) {
        if (piece.endsWith('\r')) piece.chop(1);
        lines.append(utf8OrLatin1(piece));
    }
    return lines;
}

QByteArray X3JoinTextLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes.append(line.toUtf8()).append("\r\n");
    return bytes;
}

QString X3Settings::textLine(int line) const {
    return line >= 0 && line < lines.size() ? lines[line] : QString();
}

void X3Settings::setTextLine(int line, const QString& text) {
    if (line < 0) return;
    while (lines.size() <= line)
        lines.append(QString());
    QString clean = text;
    clean.removeIf(isLineBreak);
    lines[line] = clean;
}

QString X3SettingsFileName(const QString& applicationTitle) {
    return applicationTitle.left(7) + QStringLiteral(".ini");
}

QByteArray SerializeX3Settings(const X3Settings& settings) {
    QStringList out;
    for (int line = 0; line < X3SettingsOwnedLines; ++line)
        out.append(settings.textLine(line));
    out[X3SettingsLine::Title] = X3SettingsTitleLine;
    for (const NumberField& field : NumberFields)
        out[field.line] = X3NumberText(settings.*field.member);
    for (qsizetype line = X3SettingsOwnedLines; line < settings.lines.size(); ++line)
        out.append(settings.lines[line]);

    // A break left inside an entry would split it in the file and shift the number of every line
    // after it.
    for (QString& line : out)
        line.removeIf(isLineBreak);
    return X3JoinTextLines(out);
}

X3SettingsRead ParseX3Settings(const QByteArray& content) {
    X3SettingsRead read;
    read.settings.lines = X3SplitTextLines(content);
    read.needsRewrite = read.settings.lines.size() < X3SettingsOwnedLines;
    for (const NumberField& field : NumberFields) {
        // A line that is there but starts with no number counts as 0; a missing line keeps the
        // value before it.
        const bool present = field.line < read.settings.lines.size();
        const QString line = read.settings.textLine(field.line);
        // A missing line or a number beyond 16 bits gives nothing, and a line without a number
        // gives 0. A global channel of " 16 " is parsed but falls outside 0..15, so the default 0
        // stays and a rewrite is requested.
        const std::optional<int> value =
            !present ? std::nullopt : (X3LeadingDecimal(line) ? X3LeadingNumber(line) : 0);
        if (value && *value >= field.lowest && *value <= field.highest)
            read.settings.*field.member = *value;
        else
            read.needsRewrite = true;
    }
    return read;
}

X3SettingsRead ReadX3SettingsFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray content = file.readAll();
        // readAll has no failure result of its own, so the error is checked before parsing;
        // otherwise a partly read file would pass for a short one.
        if (file.error() == QFileDevice::NoError) return ParseX3Settings(content);
    }
    X3SettingsRead unreadable; // the defaults, to be written
    unreadable.needsRewrite = true;
    return unreadable;
}

bool WriteX3SettingsFile(const QString& path, const X3Settings& settings, QString* error) {
    return files::writeWholeFile(path, SerializeX3Settings(settings), error);
}

} // namespace halvane
