#pragma once

#include <QString>

namespace velmora {

// The one way to show a status text: the main window's message panel shows `text` while the window
// is there; without it the text goes nowhere.
void ShowStatus(const QString& text);

} // namespace velmora
