#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFont;
class QLabel;
class QWidget;

// Whether a window's texts stand whole at the fonts the program uses.
namespace testsupport {

// Every label, button, check box, option button, frame heading and grid cell or heading of
// `window` whose text does not stand whole: wider than the room its control gives it in its font,
// or covered by a control stacked above it. One line a finding, naming the control and the text:
// `fxx1 "EFFECT 1": covered by fx1`. Empty when every text stands whole. Controls count as they
// would stand once `window` is shown: those shown within it, whether or not it is itself shown.
QStringList cutOrCoveredTexts(QWidget* window);

// A box that shows a value, and the widest text its values give ("-127" for -127 .. 127).
struct ValueBox {
    const QLabel* box;
    QString widest;
};

// The boxes too narrow to show their widest value whole, as cutOrCoveredTexts words a finding:
// `lfo1 at 4,20 12x16 "-127": 22 pixels wide in a room of 10`. Empty when every value fits.
QStringList tooNarrowValueBoxes(const QList<ValueBox>& boxes);

// The widest text of the whole numbers `minimum` .. `maximum` in `font`.
QString widestNumber(int minimum, int maximum, const QFont& font);

// The controls shown side by side within `parent` (its own children, not theirs) whose places
// overlap, so that one covers part of the other: `LIB at 180,4 36x30 overlaps EditA at 150,4 60x30`.
// Empty when every control stands apart.
QStringList overlappingControls(const QWidget* parent);

} // namespace testsupport
