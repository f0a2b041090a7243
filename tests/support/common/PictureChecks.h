#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include "support/common/QtGtestPrinters.h"

class QWidget;

// What a window's picture must show, checked on the picture and on the window it was taken of.
namespace testsupport {

// A text the window shows and where: on a label, button, group box, line edit, combo box, in a
// text box (all its text, placed where it scrolls), or in a cell of a list or grid that is in
// view. `place` is in the window's coordinates.
struct ShownText {
    QString text;
    QRect place;
};
QList<ShownText> shownTexts(QWidget* window);

// The shown controls of `window` that reach outside it, as "Class name x,y wxh": what its picture
// would cut off. Controls inside a scrolled area are clipped by it on purpose and are not counted.
QStringList controlsCutOff(QWidget* window);
// The same, leaving out the controls that reach out only at its bottom edge.
QStringList controlsCutOffAtTheSides(QWidget* window);

// Lays `window` out as it will be drawn (the pending layouts, and the items that lists and grids
// place later from a timer), takes its picture and saves it as `path`. `saved` tells whether the
// file was written.
QImage savePicture(QWidget* window, const QString& path, bool& saved);

// Where a picture's controls must stand: `Inside` the window, or, for a window whose controls wait
// below its bottom edge until it brings them up, inside it but for that edge (`BelowTheEdge`).
enum class PictureRoom { Inside, BelowTheEdge };

// Takes the picture of `window` (a window, or a part of one), saves it as `path`, and checks what
// it must show: the whole window, drawn (not one flat colour), no control cut off, and each of
// `mustShow` shown on it (within a text the window shows) with something drawn where it is.
// Returns the picture.
QImage expectPicture(QWidget* window, const QString& path, const QStringList& mustShow,
                     PictureRoom room = PictureRoom::Inside);

// The rows of pixel column `x` of `picture`, between `top` and `bottom`, whose colour is `colour`:
// where a graph's line of that colour crosses the column.
QList<int> rowsOfColour(const QImage& picture, int x, int top, int bottom, QColor colour);

} // namespace testsupport
