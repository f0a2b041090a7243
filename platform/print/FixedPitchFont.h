#pragma once

#include <QFont>
#include <QStringList>

namespace printing {

// The families tried, in order, after the system's own fixed font, when that one is not fixed pitch
// on this machine (fontconfig does not mark every "monospace" font as monospaced).
const QStringList& fixedPitchFamilies();

// A font whose characters all advance equally, for text laid out in columns on screen and on paper:
// the system's fixed font when Qt reports it as fixed pitch, else the first family of
// fixedPitchFamilies() that Qt reports so, else the system's fixed font after all. Every window and
// printout that lines text up in columns takes its font from here. Chosen once per run.
QFont fixedPitchFont();

} // namespace printing
