// The effects editor over any hand-over buffer and any effect clipboard, in each edit mode: the
// activation shows the buffer, a type, a slot, the modulation, the routing and a mix control are
// edited, Paste takes the clipboard and the deactivation writes back. The current records keep
// their 164 and 136 bytes, the handed-back block its 29, and every message sent is a whole SysEx
// message with data bytes 00..7F.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/midi/X3Messages.h"

#include <QComboBox>
#include <QSlider>

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvaneSendingToDefaultOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int modes[] = {X3EditModes::None, X3EditModes::Program, X3EditModes::Combination,
                         X3EditModes::Multi};
    s.X3EditMode = modes[input.choice(4)];
    s.X3GlobalChannel = input.choice(16);
    const int fx = input.choice(2);
    const int type = input.choice(kX3EffectTypeCount + 1) - 1; // -1: no choice
    const int slot = input.choice(10);
    const int value = int(qint16(input.byte() << 8 | input.byte()));
    const int placement = input.choice(kX3RoutedPlacements + 1) - 1;
    const int mixIndex = input.choice(4);
    const bool paste = input.flag();
    const int bufferLength = input.choice(40);
    s.X3CurrentEffectBlock = input.take(bufferLength);
    s.X3EffectClipboard = input.rest();

    fuzz::virtualMidi()->defaultOutput()->clearReceived();
    FX_K* window = halvane::forms().FX_K.get();
    window->Activate_Form();
    if (type >= 0) fuzz::pickEntry(window->fxf1[std::size_t(fx)], type);
    if (QSlider* slider = window->slotSlider(fx, slot)) slider->setValue(value);
    fuzz::pickEntry(window->modSourceList(fx), value % kX3EffectModSourceCount);
    if (placement >= 0) fuzz::pickEntry(window->Route, placement);
    window->mix[std::size_t(mixIndex)]->setValue(value);
    if (paste) window->mnuPaste_Click();
    window->mnuCopy_Click();
    fuzz::check(s.X3EffectClipboard.size() == 109, "a copy is not 109 bytes");
    window->close(); // the active window writes back and hides

    QCoreApplication::processEvents();
    for (const QByteArray& message : fuzz::virtualMidi()->defaultOutput()->received()) {
        fuzz::check(message.size() >= 2 && quint8(message[0]) == 0xF0 && quint8(message.back()) == 0xF7,
                    "a SysEx message is not whole");
        fuzz::check(fuzz::sevenBit(message.mid(1, message.size() - 2)), "a SysEx data byte above 7F");
    }
    fuzz::check(s.X3CurrentEffectBlock.size() == X3EffectBlock::Length, "the handed-back block");
    if (s.X3EditMode == X3EditModes::Multi)
        fuzz::check(s.X3MultiEffectBlock.size() == X3EffectBlock::Length, "multi");
    fuzz::checkHalvaneState(s);
    halvane::forms().FX_K.unload();
    fuzz::settleEvents();
    return 0;
}
