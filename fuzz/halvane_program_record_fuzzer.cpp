// Any bytes as a program record through ApplyProgramRecord, then the program editor's setters and
// its parameter entry driven from the rest of the input, then X3AssembleProgramRecord. Loading never
// sends, nothing is read past the record, the assembled record always has its 164 bytes, and every
// message the edits send is whole with data bytes only between its F0 and F7.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/models/ProgramModel.h"

using namespace halvane;

namespace {

constexpr int kKinds = 4;

// Display controls that only check what they are given: a lamp's picture index is 0 or 1.
X3ProgramLabels& checkingDisplays() {
    static X3ProgramLabels labels;
    return labels;
}

void bindCheckingDisplays() {
    X3ProgramLabels& labels = checkingDisplays();
    X3ValueDisplay display;
    display.setText = [](const QString&) {};
    display.setLamp = [](X3Lamp, int index) { fuzz::check(index == 0 || index == 1, "lamp index"); };
    display.setEnabled = [](bool) {};
    labels.scnam = display;
    labels.ProgramCommonLabels.fill(display);
    for (auto& oscillator : labels.OscillatorLabels)
        oscillator.fill(display);
    labels.EffectLabels.FXLab.fill(display);
    labels.EffectLabels.FXLabI.fill(display);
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
    fuzz::settleEvents();

    const qsizetype length = (input.byte() << 8 | input.byte()) % 400;
    const QByteArray record = input.take(length);
    ApplyProgramRecord(record);
    fuzz::check(fuzz::sentSoFar().isEmpty(), "loading a record sent something");
    fuzz::check(s.X3CurrentProgramName == QString::fromLatin1(record.left(kX3NameLength)), "name");

    const auto& table = X3ProgramByteTable();
    X3Sending sending = X3Sending::Send;
    while (!input.empty()) {
        switch (input.choice(kKinds)) {
        case 0: {
            const X3ProgramByte& row = table[std::size_t(input.choice(int(table.size())))];
            const int oscillator = input.choice(2);
            SetProgramByte(row, oscillator, input.byte(), sending);
            break;
        }
        case 1: {
            const int oscillator = input.choice(4) - 1; // -1 .. 2: one that does not exist too
            const int control = input.byte() % 104;
            SetProgramParameter(oscillator, control, int(qint8(input.byte())) * (input.flag() ? 2 : 1), sending);
            break;
        }
        case 2:
            BuildProgramLimits();
            X3ShowProgram(checkingDisplays());
            break;
        default:
            sending = input.flag() ? X3Sending::StoreOnly : X3Sending::Send;
            break;
        }
    }

    const QByteArray assembled = X3AssembleProgramRecord(QString::fromLatin1(record.left(16)));
    fuzz::check(assembled.size() == X3ProgramRecord::Length, "assembled record length");
    fuzz::check(assembled.at(kX3ProgramUnusedOffset) == '\0', "byte 135");
    fuzz::checkSentParameterChanges();
    fuzz::settleEvents();
    return 0;
}
