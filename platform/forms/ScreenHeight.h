#pragma once

class QMainWindow;
class QScrollArea;
class QWidget;

namespace forms {

// A window taller than its screen's free area (the screen less the desktop's panels and the window
// manager's frame) would hide its lower controls below the screen's edge, out of reach. Such a
// window opens at the free area's height instead, its content under a vertical scroll bar; on a
// screen tall enough it keeps its size and shows no scroll bar. Done once, when it is first shown.
void fitToScreenHeight(QMainWindow* window);

// The scroll area `window`'s content was put under by fitToScreenHeight; none while it fits.
QScrollArea* heightScrollArea(const QMainWindow* window);
// The widget that holds `window`'s controls: its central widget, also once it scrolls under the
// scroll area (which is then the window's central widget). Window code reaches its content here.
QWidget* windowContent(const QMainWindow* window);

} // namespace forms
