#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace forms {

// Where the program places a window itself, its frame (title bar and borders included) stays on its
// screen's free area (without the panels a desktop keeps there). Windows the program does not place
// are the window manager's to place.

// The top left corner that keeps `frame` within `room`, as near to where it is as may be: moved in
// from an edge it crosses; a frame larger than the room keeps its top left corner (the title bar
// and close box) in it.
QPoint frameTopLeftInRoom(const QRect& frame, const QRect& room);
// The top left corner of a frame of `size` in the middle of `room`, kept within it as above.
QPoint centredFrameTopLeft(const QSize& size, const QRect& room);

// The frame the window manager puts around `window`: its own once shown, else that of a window of
// the program already shown (the window manager frames them alike); none while no window is framed.
QMargins expectedFrameMargins(const QWidget* window);

// Places `window` (at its size hint when it has no size yet) in the middle of its screen.
void centreOnScreen(QWidget* window);
// Places the frame of `window`, at the size it has, in the middle of its screen's free area; a frame
// larger than that area keeps its top left corner (the title bar and close box) on the screen. A
// window placed before the program knows any frame is kept in the free area once it is framed.
void centreFrameOnScreen(QWidget* window);

} // namespace forms
