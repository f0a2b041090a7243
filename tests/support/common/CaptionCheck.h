#pragma once

#include <QStringList>

class QWidget;

// Whether a window's texts stand whole at the fonts the program uses.
namespace testsupport {

// Every label, button, check box, option button, frame heading and grid cell or heading of
// `window` whose text does not stand whole: wider than the room its control gives it in its font,
// or covered by a control stacked above it. One line a finding, naming the control and the text:
// `fxx1 "EFFECT 1": covered by fx1`. Empty when every text stands whole. Controls count as they
// would stand once `window` is shown: those shown within it, whether or not it is itself shown.
QStringList cutOrCoveredTexts(QWidget* window);

} // namespace testsupport
