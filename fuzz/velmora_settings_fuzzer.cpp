// wavestat.ini of any content: every value taken lies within its line's range, the file written
// back has all of its lines, and reading that file again gives the same file.

#include "FuzzSupport.h"
#include "velmora/State.h"
#include "velmora/files/SettingsCodec.h"

using namespace velmora;

namespace {

bool inRange(int value, int low, int high) {
    // Both ends are allowed values.
    return value >= low && value <= high;
}

void checkRanges(const VelmoraState& s) {
    fuzz::check(inRange(s.WindowsMode, 0, 1) && inRange(s.SynthModel, 0, 2) &&
                    inRange(s.GlobalChannel, 0, 15),
                "model, mode or channel");
    for (int channel : s.ControllerSetChannel)
        fuzz::check(inRange(channel, 0, 15), "controller set channel");
    // Each of the 16 mixer entries pairs a controller number, up to 127, with a channel counted
    // from 0 to 15.
    for (int k = 0; k < 16; ++k)
        fuzz::check(inRange(s.MixerControllerNumbers[k], 0, 127) && inRange(s.MixerChannels[k], 0, 15),
                    "mixer");
    for (int pad = 0; pad < 2; ++pad)
        for (int set = 0; set < 4; ++set)
            fuzz::check(inRange(s.MouseLeftController[pad][set], 0, 127) &&
                            inRange(s.MouseRightController[pad][set], 0, 127),
                        "pad controller");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    // Braces evaluate their items from left to right, so the same input always gives the same
    // three flags.
    const PortEnables enables{input.flag(), input.flag(), input.flag()};
    const QByteArray content = input.rest();

    const QList<QByteArray> lines = splitTextLines(content);
    for (const QByteArray& line : lines)
        fuzz::check(!line.contains('\n'), "a line holds a line end");
    // Joining and splitting must be inverse to each other, or the comparison of written files at
    // the end would mean nothing.
    fuzz::check(splitTextLines(joinCrLfLines(lines)) == lines, "lines do not survive being written");

    VelmoraState first;
    // The lines come from arbitrary content, so there may be too few, too many or unreadable ones.
    // The ranges must hold in `first` whichever of them were taken.
    takeSettingsLines(lines, first);
    checkRanges(first);
    const QString folder = QStringLiteral("/home/user/Velmora");
    const QByteArray written = settingsFileText(first, enables, folder);
    const QList<QByteArray> writtenLines = splitTextLines(written);
    // The count is fixed and does not depend on how many lines the input had.
    fuzz::check(writtenLines.size() == SettingsLine::Count, "the written file lost or gained lines");
    fuzz::check(writtenLines.front() == SettingsHeaderText && writtenLines.back() == SettingsEndText,
                "header and end line");

    // A new state, so that nothing read into `first` can hide a line that fails to read back.
    VelmoraState second;
    takeSettingsLines(writtenLines, second);
    fuzz::check(second.SavedPortEnables[0] == enables.output &&
                    second.SavedPortEnables[1] == enables.keyboardInput &&
                    second.SavedPortEnables[2] == enables.synthInput,
                "enable lines");
    // The enables and the folder are the same in both calls, so a difference can only come from
    // the state. Comparing the text covers every line the file holds without listing the fields
    // here.
    fuzz::check(settingsFileText(second, enables, folder) == written, "reading the written file changes it");
    return 0;
}
