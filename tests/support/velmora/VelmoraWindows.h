#pragma once

#include "support/common/RandomUser.h"

#include <QString>

namespace velmora {
class f1;
class md;
} // namespace velmora

// Velmora's windows as the tests reach them: every slot of its registry, and how the user opens
// each from the program as its start leaves it (the Wavestation chosen in the MIDI window, the
// RAM banks preloaded, a performance chosen).
namespace velmoratest {

// Every window of the program, by its registry slot.
const std::vector<testsupport::RegisteredWindow>& everyWindow();
// What the check of what the windows show knows of Velmora: the windows that show no data, those
// still without a display routine, and the parts of the state a display routine leaves alone.
const testsupport::DisplayRules& displayRules();
// The window `name` when it is loaded, else null.
QWidget* windowOf(const QString& name);
// The window `name` is loaded and on the screen.
bool shown(const QString& name);

// How the user opens each window, bringing up on the way the windows that hold its control.
// "adfeat" and "adex" are the A/D's alone: they open only once the program runs as an A/D.
const testsupport::WindowOpeners& windowOpeners();
// Opens the window `name` with its opener.
void openWindow(const std::string& name);
// The window is there only when the program runs as a Wavestation A/D.
bool onlyOnTheAD(const std::string& name);

// In the MIDI window: the "Wavestation" device as the output and second input, both on, and the
// MIDI started.
void chooseTheWavestation(velmora::md& setup);
// The same with the devices named `output` and `input`: stopped first if it runs, then started.
void chooseDevices(velmora::md& setup, const QString& output, const QString& input);

} // namespace velmoratest
