#pragma once

class QWidget;

namespace velmora {

// Places `window` (at its size hint when it has no size yet) in the middle of its screen.
void centreOnScreen(QWidget* window);

} // namespace velmora
