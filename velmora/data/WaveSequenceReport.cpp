/*
 * Builds the plain-text report of one wave sequence: caption, loop settings, then one line per
 * step with its five fields. The step list sets the number of lines; numbers and columns are read
 * by the same index.
 */
#include "velmora/data/WaveSequenceReport.h"

namespace velmora {

namespace {

const QString LineEnd = QStringLiteral("\r\n");
constexpr int StepLabelWidth = 25;

// The field of step `step` exactly as its column stores it.
QString storedField(const StepFieldColumns& columns, StepColumn column, int step) {
    // A column text too short for this step gives a field of blanks, which keeps the later columns
    // in place.
    return columns.text(column)
        .mid(StepFieldWidth * step, StepFieldWidth)
        .leftJustified(StepFieldWidth, u' ');
}

} // namespace

QString waveSequenceReportText(const WaveSequenceReportSource& source) {
    QString text = QString(7, u' ') + source.caption + LineEnd + LineEnd;
    text += QStringLiteral(" Direction: ") + source.direction + LineEnd;
    text += QStringLiteral(" Loop Start: ") + source.loopStart + LineEnd;
    text += QStringLiteral(" Loop End : ") + source.loopEnd + LineEnd;
    text += QStringLiteral(" Start Step: ") + source.startStep + LineEnd;
    text += QStringLiteral(" Loop Repeat: ") + source.loopRepeat + LineEnd + LineEnd;
    text += QStringLiteral("    STEP                 -Lev-  -Dur-  -CFd-  -STn-  -FTN-") + LineEnd + LineEnd;
    for (int step = 0; step < source.steps.size(); ++step) {
        // With too few numbers, the label simply starts at the dash.
        const QString number = step < source.numbers.size() ? source.numbers[step] : QString();
        // The final true also cuts longer labels to 25 characters, so the fields always start at
        // the same place.
        text += (number + u'-' + source.steps[step]).leftJustified(StepLabelWidth, u' ', true);
        QStringList fields;
        for (StepColumn column : StepColumns)
            fields << storedField(source.columns, column, step);
        text += fields.join(QStringLiteral("  ")) + LineEnd;
    }
    return text;
}

} // namespace velmora
