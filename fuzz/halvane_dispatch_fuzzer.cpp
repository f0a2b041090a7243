// The whole X3 receive path with its handlers, as the SysEx input drives it: any stream of chunks
// reaches the dispatcher and the windows, and leaves the program's banks, drum kits and current
// records at their full lengths, whatever the messages held.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"
#include "platform/midi/PacedSender.h"

#include <QFile>

using namespace halvane;

namespace {

// The hooks the windows installed when they loaded.
X3ReceiveHooks& startedHooks() {
    static X3ReceiveHooks hooks = x3ReceiveHooks();
    return hooks;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    halvane::forms().glbKorg.get(); // a global dump that arrives shows in the editor at once
    fuzz::startedHalvaneState() = state();
    startedHooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    x3ReceiveHooks() = startedHooks();

    if (input.flag()) X3TransferBegins(X3TransferKind::ReceiveRun);
    s.ReceiveChainAll = input.flag();
    if (X3TransferRuns(X3TransferKind::ReceiveRun)) x3ReceiveHooks().receiveWindowLoaded = true;
    s.CurrentProgramBank = input.choice(5);
    s.ReceiveProgress.barMaximum = input.byte() << 8 | input.byte();
    // Now and then the save dialog of a receive run's raw dump chooses a file instead of Cancel.
    const QString rawFile = fuzz::scratchFolder() + QStringLiteral("/received.syx");
    QFile::remove(rawFile);
    fuzz::fileChoices().clear();
    if (s.CurrentProgramBank == 0) fuzz::fileChoices().push_back(rawFile);

    while (!input.empty()) {
        const int length = input.byte();
        X3HandleIncomingSysex(length == 0 ? input.rest() : input.take(length), MidiioLib::steadyMicros());
        fuzz::checkHalvaneState(s);
        fuzz::check(s.ReceiveProgress.barValue >= 0 && s.ReceiveProgress.barValue <= s.ReceiveProgress.barMaximum,
                    "receive bar outside its range");
    }
    fuzz::settleEvents();
    x3ReceiveHooks().receiveWindowLoaded = false;
    return 0;
}
