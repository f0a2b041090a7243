#pragma once

#include <QByteArray>
#include <array>

namespace velmora {

// A controller set "*.cst": the mixer's 16 slider assignments as text, 33 lines each ended by
// CR LF: "[CC SET]", then per slider its controller number and its channel (0 .. 15) in decimal.
// The slider positions are not part of a set.
inline const QByteArray ControllerSetHeader = "[CC SET]";
constexpr int ControllerSetSliders = 16;

struct ControllerSet {
    std::array<int, ControllerSetSliders> controllers{}; // MixerControllerNumbers
    std::array<int, ControllerSetSliders> channels{};    // MixerChannels
};

// The whole file text.
QByteArray controllerSetFileText(const ControllerSet& set);

// Takes the assignments of a controller-set file into `set`. The first line is not looked at.
// Lines end with CR LF or LF. A slider whose line is missing (a file cut short) or holds no number
// in range (controller 0 .. 127, channel 0 .. 15) keeps its value in `set`.
void takeControllerSetText(const QByteArray& text, ControllerSet& set);

} // namespace velmora
