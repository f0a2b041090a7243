#pragma once

// The printable report of the open wave sequence: plain text lines ending with CR LF, the step lines
// in fixed columns (the step's label in 25 characters, then its five fields two blanks apart, at
// characters 26, 33, 40, 47 and 54), so they line up in a fixed-pitch font.

#include "velmora/data/WaveSequenceSteps.h"

#include <QString>
#include <QStringList>

namespace velmora {

// What the wave-sequence editor shows at the moment of the report.
struct WaveSequenceReportSource {
    QString caption;   // the editor's window caption
    QString direction; // "Forward" or "Back/Frwd"
    QString loopStart; // the captions of the loop start, loop end, start step and repeat labels
    QString loopEnd;
    QString startStep;
    QString loopRepeat;
    QStringList steps;   // the entries of the step list
    QStringList numbers; // the step numbers beside them: "000", "001", ...
    StepFieldColumns columns;
};

QString waveSequenceReportText(const WaveSequenceReportSource& source);

// The characters of a step line and of the column header, the report's longest lines.
inline constexpr int WaveSequenceReportLineLength = 58;

} // namespace velmora
