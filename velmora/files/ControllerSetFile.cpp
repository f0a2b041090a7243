/*
 * Writes the mixer's slider assignments as lines of text and reads them back. Writing appends the
 * header and then two lines per slider, while reading finds each value by a computed line number,
 * so the order of writing and the two line functions must change together. Each value is checked
 * by itself, and a bad one does not stop the others from being taken.
 */
#include "velmora/files/ControllerSetFile.h"

#include "velmora/files/SettingsCodec.h"

#include <QList>
#include <optional>

namespace velmora {

namespace {

// Line numbers of slider i's values, counted from 0 (the header is line 0).
constexpr int controllerLine(int slider) {
    return 1 + 2 * slider;
}
constexpr int channelLine(int slider) {
    return 2 + 2 * slider;
}

constexpr int MaxController = 127;
constexpr int ControllerSetFileMaxChannel = 15;

std::optional<int> numberIn(const QList<QByteArray>& lines, int line, int high) {
    if (line >= lines.size()) return std::nullopt;
    bool ok = false;
    // Blanks around the number are accepted; an empty line or text after the digits clears ok.
    const int value = lines.at(line).trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > high) return std::nullopt;
    return value;
}

} // namespace

QByteArray controllerSetFileText(const ControllerSet& set) {
    QList<QByteArray> lines{ControllerSetHeader};
    for (int slider = 0; slider < ControllerSetSliders; ++slider) {
        lines.append(QByteArray::number(set.controllers[slider]));
        lines.append(QByteArray::number(set.channels[slider]));
    }
    return joinCrLfLines(lines);
}

void takeControllerSetText(const QByteArray& text, ControllerSet& set) {
    const QList<QByteArray> lines = splitTextLines(text);
    for (int slider = 0; slider < ControllerSetSliders; ++slider) {
        if (const auto controller = numberIn(lines, controllerLine(slider), MaxController))
            set.controllers[slider] = *controller;
        if (const auto channel = numberIn(lines, channelLine(slider), ControllerSetFileMaxChannel))
            set.channels[slider] = *channel;
    }
}

} // namespace velmora
