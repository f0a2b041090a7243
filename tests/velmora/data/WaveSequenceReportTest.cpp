/*
 * Checks the plain-text report of a wave sequence against exact expected text, including blanks
 * and CR LF line ends. A source of ready-made texts and step columns goes in, and one string comes
 * out: a fixed header followed by a line for each step.
 */
#include "velmora/data/WaveSequenceReport.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

WaveSequenceReportSource twoSteps() {
    WaveSequenceReportSource source;
    source.caption = " Wave Sequence: S:02:09 Sweep 1  ";
    source.direction = "Back/Frwd";
    source.loopStart = "1";
    source.loopEnd = "2";
    source.startStep = "1";
    source.loopRepeat = "INF";
    source.steps = {"R 100 Glass Bell Long Name", "R 033 Piano"};
    // There is one number more than there are steps. Lines follow the steps, so "002" must not
    // appear.
    source.numbers = {"000", "001", "002"};
    source.columns.append({99, 500, 998, -24, -99});
    source.columns.append({0, 24, 24, 0, 5});
    return source;
}

const char* const Head = "        Wave Sequence: S:02:09 Sweep 1  \r\n"
                         "\r\n"
                         " Direction: Back/Frwd\r\n"
                         " Loop Start: 1\r\n"
                         " Loop End : 2\r\n"
                         " Start Step: 1\r\n"
                         " Loop Repeat: INF\r\n"
                         "\r\n"
                         "    STEP                 -Lev-  -Dur-  -CFd-  -STn-  -FTN-\r\n"
                         "\r\n";

} // namespace

TEST(WaveSequenceReport, StepLinesHoldTheLabelIn25CharactersAndTheFieldsAsStored) {
    // The 25 characters include the number and dash, which leaves 21 for the label: "R 100 Glass
    // Bell Long Name" loses its last word. The first four fields take seven characters each and
    // the last one five.
    EXPECT_EQ(waveSequenceReportText(twoSteps()),
              QString(Head) + "000-R 100 Glass Bell Long99     500    998    -24    -99  \r\n"
                              "001-R 033 Piano          0      24     24     0      5    \r\n");
}

TEST(WaveSequenceReport, AnEmptyStepListGivesTheHeaderAlone) {
    WaveSequenceReportSource source = twoSteps();
    // The three numbers stay in the source, yet without steps they produce no line.
    source.steps.clear();
    source.columns.clear();
    EXPECT_EQ(waveSequenceReportText(source), QString(Head));
}
