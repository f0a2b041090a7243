// The drum kit editor over drum entries of any content: a kit selected by either button under any
// program bank, the note list, the grid and the strips filled at any position and octave, a sound
// chosen, a slider moved, notes auditioned, copied, pasted and exchanged. Nothing reads outside the
// entries or a name table, the kits keep their 1,680 bytes, and every message sent is whole with
// data bytes 00..7F.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/editors/DrumSoundChooser.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSlider>

using namespace halvane;

namespace {

constexpr int kSliderParameters[] = {X3DrumParameter::Level, X3DrumParameter::Decay, X3DrumParameter::Tune,
                                     X3DrumParameter::Pan,   X3DrumParameter::SendC, X3DrumParameter::SendD};

// A SysEx message runs from F0 to F7 with data bytes between; a short message is a status byte
// and two data bytes.
void checkSent(const QList<QByteArray>& messages) {
    for (const QByteArray& message : messages) {
        fuzz::check(!message.isEmpty(), "an empty message was sent");
        if (quint8(message[0]) == 0xF0) {
            fuzz::check(message.size() >= 2 && quint8(message.back()) == 0xF7, "a SysEx message is not whole");
            fuzz::check(fuzz::sevenBit(message.mid(1, message.size() - 2)), "a SysEx data byte above 7F");
        } else {
            fuzz::check(message.size() == 3 && quint8(message[0]) >= 0x80 && quint8(message[0]) < 0xF0,
                        "a short message without its status");
            fuzz::check(fuzz::sevenBit(message.mid(1)), "a short message's data byte above 7F");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvaneSendingToDefaultOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int button = input.flag() ? X3DrumEntries::kKitSize : 0;
    s.CurrentProgramBank = input.choice(5);
    s.X3GlobalChannel = input.choice(16);
    s.X3PlayChannel = input.choice(16);
    const bool grid = input.flag();
    const int octave = input.choice(3);
    const int first = input.choice(X3DrumEntries::kKitSize);
    const int strip = input.choice(DrumS::kStripCount);
    const int sound = (input.byte() << 8 | input.byte()) % (kX3DrumSoundTableSize + 10);
    const int parameter = kSliderParameters[input.choice(6)];
    const int sliderValue = int(qint8(input.byte()));
    const int cardNames = input.choice(kX3DrumSoundTableSize - kX3RomDrumSoundEntries + 1);
    const int otherNote = input.choice(X3DrumEntries::kKitSize);
    for (int card = 0; card < cardNames; ++card)
        s.nameTables.DrumSoundNames.append(cardNameEntry(card, "Card"));
    fuzz::check(s.drumEntries.setBytes(input.rest().leftJustified(1680, '\0', true)), "entries");

    DrumS* editor = halvane::forms().DrumS.get();
    editor->SSPanel1_Click(button);
    if (grid)
        editor->mnuList_Click();
    else
        editor->mnuCont_Click();
    editor->corV->setValue(octave);
    editor->HS->setValue(first);
    editor->Disp_Drum_Kit();

    editor->Drnm_Click(strip);
    DrumSel* chooser = halvane::forms().DrumSel.get();
    chooser->ll->setCurrentRow(sound < chooser->ll->count() ? sound : -1);
    if (QSlider* slider = editor->DrumH[std::size_t(strip)]->slider(parameter)) slider->setValue(sliderValue);
    editor->mnuExc_Click(sliderValue & 7);

    editor->SSND_MouseDown(strip);
    editor->SSND_MouseUp(strip);
    chooser->SSND_MouseDown();
    chooser->SSND_MouseUp();
    editor->GridX_Click(first + 1, DrumS::kAuditionColumn);

    const int offset = s.DrumKitOffset;
    fuzz::check(offset % X3DrumEntries::kKitSize == 0 && offset < X3DrumEntries::kEntryCount, "kit offset");
    editor->openNoteMenu(offset + first, grid);
    editor->mnuCDS_Click();
    editor->openNoteMenu(offset + otherNote, !grid);
    editor->mnuPDS_Click();
    editor->mnuExch_Click();
    editor->mnuCK_Click();
    editor->mnuPK_Click();

    QCoreApplication::processEvents();
    checkSent(fuzz::virtualMidi()->defaultOutput()->received());
    fuzz::checkHalvaneState(s);
    halvane::forms().DrumSel.unload();
    halvane::forms().DrumS.unload();
    fuzz::settleEvents();
    return 0;
}
