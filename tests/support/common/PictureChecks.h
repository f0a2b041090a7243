#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// What a window's picture must show, checked on the picture and on the window it was taken of.
namespace testsupport {

// A text the window shows and where: on a label, button, group box, line edit, combo box, or in a
// cell of a list or grid that is in view. `place` is in the window's coordinates.
struct ShownText {
    QString text;
    QRect place;
};
QList<ShownText> shownTexts(QWidget* window);

// The shown controls of `window` that reach outside it, as "Class name x,y wxh": what its picture
// would cut off. Controls inside a scrolled area are clipped by it on purpose and are not counted.
QStringList controlsCutOff(QWidget* window);

// Takes the picture of `window`, saves it as `path`, and checks what it must show: the whole window,
// drawn (not one flat colour), no control cut off, and each of `mustShow` shown on it (within a text
// the window shows) with something drawn where it is. Returns the picture.
QImage expectPicture(QWidget* window, const QString& path, const QStringList& mustShow);

} // namespace testsupport
