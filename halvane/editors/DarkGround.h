#pragma once

#include <QColor>

class QWidget;

// The editors' windows stand on dark tiles: every text on them is drawn light, unless it has a
// colour of its own, so it can be read on the tiles and on the plain dark ground that shows
// without "3D Graphics".
namespace halvane {

inline const QColor X3TileGroundColour(56, 60, 72); // the tiles' darker end
inline const QColor X3LightTextColour(224, 224, 224);

// `backdrop` fills itself with the dark ground and gives the texts on it the light colour.
void X3PaintDarkGround(QWidget* backdrop);

} // namespace halvane
