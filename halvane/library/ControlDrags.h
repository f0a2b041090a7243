#pragma once

#include <QString>

class QLabel;
class QWidget;

// Dragging one control onto another, as the library windows take records from their source lists:
// the drag carries the control's text (a label's caption, a grid's current cell) and the window
// where it is dropped decides by that text what to take.
namespace halvane {

class X3LibraryGrid;

// Drags `source` carrying `text`; returns when the drop is over.
void X3DragControl(QWidget* source, const QString& text);
// The label is dragged, with its caption, as soon as the mouse moves over it with the left button
// held down.
void X3MakeLabelDraggable(QLabel* label);
// A left press on the grid within `zoneTwips` of its left edge followed by a move drags the grid,
// carrying the text of its current cell.
void X3MakeGridEdgeDraggable(X3LibraryGrid* grid, int zoneTwips);

} // namespace halvane
