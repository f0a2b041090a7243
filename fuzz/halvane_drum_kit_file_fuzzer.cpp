// DrumKit.ini of any content: the drum keys it gives play notes 0 .. 127 on channels 0 .. 15, and
// the file written from them reads back as the same keys.

#include "FuzzSupport.h"
#include "halvane/play/DrumKeyCalibration.h"

using namespace halvane;

// Parses the input, copies the accepted keys into a file record, writes that out and parses it
// again, so the second parse is compared with the first and not with the raw input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content = fuzz::bytesOf(data, size);
    const auto keys = X3ParseDrumKitFile(content);
    if (!keys) {
        // Refusal is allowed only above 102 lines; any shorter content, however malformed, has to
        // yield keys.
        fuzz::check(X3SplitTextLines(content).size() > 102, "a drum key file refused");
        return 0;
    }
    X3DrumKitFile file;
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        fuzz::check(keys->notes[key] >= 0 && keys->notes[key] <= 127, "note outside 0 .. 127");
        fuzz::check(keys->channels[key] >= 0 && keys->channels[key] <= 15, "channel outside 0 .. 15");
        // A line feed inside a name would split its line when written; a carriage return may still
        // occur here.
        fuzz::check(!keys->names[key].contains(QLatin1Char('\n')), "a line end in a name");
        file.names[key] = keys->names[key];
        file.noteTexts[key] = QString::number(keys->notes[key]);
        file.channels[key] = keys->channels[key];
    }
    const QByteArray written = X3SerializeDrumKitFile(file);
    // The exact count shows that no name added a line end of its own.
    fuzz::check(written.count("\r\n") == 49 && written.startsWith("[Drum Calibration]\r\n"), "file layout");
    const auto reread = X3ParseDrumKitFile(written);
    fuzz::check(reread.has_value(), "a written file is refused");
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        fuzz::check(reread->notes[key] == keys->notes[key] && reread->channels[key] == keys->channels[key],
                    "a written key reads back differently");
        // A carriage return comes back as a space, so "A\rB" is expected as "A B"; replace() edits
        // in place, hence the copy of the const name.
        fuzz::check(reread->names[key] ==
                        QString(keys->names[key]).replace(QLatin1Char('\r'), QLatin1Char(' ')),
                    "a written name reads back differently");
    }
    return 0;
}
