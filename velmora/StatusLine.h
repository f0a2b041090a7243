#pragma once

#include <QString>

namespace velmora {

// The one way to show a status text: it becomes the state's status text (StatusText), which the
// main window's message panel draws while the window is there.
void ShowStatus(const QString& text);

} // namespace velmora
