// Any bytes as a combination record through ApplyCombinationRecord, then the timbre setters driven
// from the rest of the input, then X3AssembleCombinationRecord. Loading never sends, nothing is read
// past the record, the assembled record always has its 136 bytes with the timbres' stored bytes, and
// every message the edits send is whole with data bytes only between its F0 and F7.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/models/CombinationModel.h"

using namespace halvane;

namespace {

constexpr int kKinds = 3;

// Display controls that only check what they are given.
X3CombinationDisplay& checkingDisplay() {
    static X3CombinationDisplay display;
    return display;
}

void bindCheckingDisplays() {
    X3CombinationDisplay& display = checkingDisplay();
    display.text = [](int timbre, X3TimbreText, const QString&) {
        fuzz::check(timbre >= 0 && timbre < kX3TimbreCount, "a text shown for a timbre that does not exist");
    };
    display.position = [](int timbre, X3TimbrePosition, int value) {
        fuzz::check(timbre >= 0 && timbre < kX3TimbreCount, "a position for a timbre that does not exist");
        fuzz::check(value >= 0 && value <= 255, "a position outside a byte");
    };
    display.lamp = [](int timbre, int bit, bool) {
        fuzz::check(timbre >= 0 && timbre < kX3TimbreCount, "a lamp of a timbre that does not exist");
        fuzz::check(bit == 1 || bit == 2 || bit == 4 || bit == 8, "a lamp that does not exist");
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    bindCheckingDisplays();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    s.X3EditMode = input.flag() ? 1 : 0;
    const QString programName = s.X3CurrentProgramName;
    fuzz::settleEvents();

    const qsizetype length = (input.byte() << 8 | input.byte()) % 300;
    const QByteArray record = input.take(length);
    const QByteArray blockBefore = s.X3CurrentEffectBlock;
    ApplyCombinationRecord(record);
    fuzz::check(fuzz::sentSoFar().isEmpty(), "loading a record sent something");
    fuzz::check(s.X3CurrentProgramName == programName, "a combination renamed the program");
    // The main window's name box may fill the name out with blanks.
    fuzz::check(s.X3CurrentCombinationName.startsWith(QString::fromLatin1(record.left(kX3NameLength))) &&
                    s.X3CurrentCombinationName.size() <= kX3NameLength,
                "name");
    // The combination keeps the record's block; the hand-over buffer takes it only in combination
    // mode, as in program mode it belongs to the program.
    const bool blockTaken = record.size() >= X3CombinationRecord::TimbreOffset;
    const QByteArray recordBlock = record.mid(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length);
    if (blockTaken) fuzz::check(s.X3CombinationEffectBlock == recordBlock, "the combination's own effect block");
    fuzz::check(s.X3CurrentEffectBlock ==
                    (blockTaken && s.X3EditMode == X3EditModes::Combination ? recordBlock : blockBefore),
                "effect block");

    X3Sending sending = X3Sending::Send;
    while (!input.empty()) {
        switch (input.choice(kKinds)) {
        case 0: {
            const auto field = static_cast<X3TimbreField>(input.choice(kX3TimbreFieldCount));
            const int timbre = input.choice(kX3TimbreCount + 2) - 1; // -1 .. 8: ones that do not exist too
            X3TimbreFieldSetter(field)(timbre, input.byte(), sending, nullptr);
            break;
        }
        case 1:
            X3ShowCombination(checkingDisplay());
            break;
        default:
            sending = input.flag() ? X3Sending::StoreOnly : X3Sending::Send;
            break;
        }
    }

    const QByteArray assembled = X3AssembleCombinationRecord(QString::fromLatin1(record.left(16)));
    fuzz::check(assembled.size() == X3CombinationRecord::Length, "assembled record length");
    fuzz::check(assembled.at(X3CombinationRecord::UnreadByteOffset) == '\x04', "byte 11");
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre)
        fuzz::check(assembled.mid(X3CombinationRecord::timbreOffset(timbre), X3TimbreBlock::Length) ==
                        s.X3TimbreBlocks[std::size_t(timbre)],
                    "timbre block");
    fuzz::checkSentParameterChanges();
    fuzz::settleEvents();
    return 0;
}
