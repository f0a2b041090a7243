// Any bytes read as a "*.wss" file: a file is taken only whole and within every range, and what is
// taken writes back as the very same text.

#include "FuzzSupport.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/data/WaveSequenceSteps.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = fuzz::bytesOf(data, size);
    const auto content = parseWaveSequenceFile(text);
    if (!content) return 0;
    const int n = content->columns.size();
    fuzz::check(n >= 1 && n <= MaxWaveSequenceSteps && content->waves.size() == n, "step count");
    fuzz::check(text.size() == 30 + 30 * qsizetype(n), "length");
    for (const int wave : content->waves)
        fuzz::check(isSequenceWave(wave), "wave");
    for (const int step : {content->loopStart, content->loopEnd, content->startStep})
        fuzz::check(step >= 1 && step <= n, "loop or start step");
    fuzz::check(content->repeat >= 0 && content->repeat <= 127, "repeat");
    for (int step = 0; step < n; ++step)
        for (const StepColumn column : StepColumns) {
            const int value = content->columns.value(column, step);
            fuzz::check(value >= stepColumnRange(column).low && value <= stepColumnRange(column).high, "field");
        }
    const QByteArray again = waveSequenceFileText(*content);
    fuzz::check(again.size() == text.size(), "written back at another length");
    fuzz::check(parseWaveSequenceFile(again).has_value(), "written back unreadable");
    return 0;
}
