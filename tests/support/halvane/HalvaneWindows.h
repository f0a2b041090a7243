#pragma once

#include "support/common/RandomUser.h"

#include <QString>

// Halvane's windows as the tests reach them: every slot of its registry, and how the user opens
// each from the program as its start leaves it (the X3 found on its ports, program 3 of bank A
// received).
namespace halvanetest {

// Every window of the program, by its registry slot.
const std::vector<testsupport::RegisteredWindow>& everyWindow();
// What the check of what the windows show knows of Halvane: the windows that show no data, those
// still without a display routine, and the parts of the state a display routine leaves alone.
const testsupport::DisplayRules& displayRules();
// The window `name` is loaded and on the screen.
bool shown(const QString& name);

// How the user opens each window, bringing up on the way the windows that hold its control.
const testsupport::WindowOpeners& windowOpeners();
// Opens the window `name` with its opener.
void openWindow(const std::string& name);

} // namespace halvanetest
