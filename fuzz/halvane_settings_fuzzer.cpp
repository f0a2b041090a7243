// The settings file of any content: read without failing, every value within its line's range,
// and what is written back reads as the same settings and writes as the same bytes.

#include "FuzzSupport.h"
#include "halvane/files/SettingsFile.h"

using namespace halvane;

namespace {

// Compares the parsed values field by field and leaves out the kept text lines, which may lose
// line breaks when written and are compared separately. A field added to X3Settings must be added
// here too, or a change to it in the round trip can pass unnoticed.
bool sameValues(const X3Settings& a, const X3Settings& b) {
    return a.midiInSelection == b.midiInSelection && a.midiOutSelection == b.midiOutSelection &&
           a.keyboardInSelection == b.keyboardInSelection && a.keyboardActivate == b.keyboardActivate &&
           a.channelThru == b.channelThru && a.sysexActivate == b.sysexActivate &&
           a.startMidiOnStartUp == b.startMidiOnStartUp && a.globalChannel == b.globalChannel &&
           a.joystickXController == b.joystickXController && a.joystickYController == b.joystickYController &&
           a.keyboardLayout == b.keyboardLayout && a.no3DGraphics == b.no3DGraphics &&
           a.noEditorPreload == b.noEditorPreload && a.midiInBufferStep == b.midiInBufferStep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content = fuzz::bytesOf(data, size);
    const X3SettingsRead read = ParseX3Settings(content);
    const X3Settings& s = read.settings;
    fuzz::check(s.globalChannel >= 0 && s.globalChannel <= 15, "global channel");
    fuzz::check(s.joystickXController >= 0 && s.joystickXController <= 127 && s.joystickYController >= 0 &&
                    s.joystickYController <= 127,
                "joystick controllers");
    fuzz::check(s.midiInBufferStep >= -1 && s.midiInBufferStep <= 18, "buffer step");
    // Only the lower bound is checked, so a selection that passes may still lie past the end of a
    // device list.
    fuzz::check(s.midiInSelection >= 0 && s.midiOutSelection >= 0 && s.keyboardInSelection >= 0,
                "list entries");

    // The round trip starts from the parsed settings, not from the input bytes, because arbitrary
    // content need not come back as it was.
    const QByteArray written = SerializeX3Settings(s);
    fuzz::check(written.startsWith("[Korg editor]\r\n") && written.endsWith("\r\n"), "file frame");
    const X3SettingsRead again = ParseX3Settings(written);
    fuzz::check(!again.needsRewrite, "a written file asks to be written again");
    fuzz::check(sameValues(s, again.settings), "written values read back differently");
    // Equal values alone would not show a change in layout or text, so the second writing must
    // match the first byte for byte.
    fuzz::check(SerializeX3Settings(again.settings) == written, "writing is not stable");
    // CR and LF are taken out of the expected text first: a line parsed as "a\rb" must read back
    // as "ab".
    for (int line : {1, 2, 17, 18, 19, 25})
        fuzz::check(again.settings.textLine(line) == QString(s.textLine(line)).remove('\r').remove('\n'),
                    "a kept text line changed");
    return 0;
}
