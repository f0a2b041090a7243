// The whole X3 receive path with its handlers, as the SysEx input drives it: any stream of chunks
// reaches the dispatcher and the windows, and leaves the program's banks, drum kits and current
// records at their full lengths, whatever the messages held.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/midi/ReceivePath.h"

#include <QFile>

using namespace halvane;

namespace {

// A receive window that only holds its values, present while a receive run is simulated.
class HeldReceiveWindow : public X3ReceiveWindowControls {
public:
    void setStatusText(const QString& text) override { status = text; }
    QString counterText() const override { return counter; }
    void setCounterText(const QString& text) override { counter = text; }
    int barValue() const override { return bar; }
    int barMaximum() const override { return maximum; }
    void setBarValue(int value) override {
        fuzz::check(value >= 0 && value <= maximum, "receive bar outside its range");
        bar = value;
    }
    void enableExit() override {}
    void inquiryReplyArrived() override {}

    QString status, counter;
    int bar = 0, maximum = 0;
};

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

    HeldReceiveWindow receiveWindow;
    s.ReceiveRunActive = input.flag();
    s.ReceiveChainAll = input.flag();
    if (s.ReceiveRunActive) x3ReceiveHooks().receiveWindow = &receiveWindow;
    s.CurrentProgramBank = input.choice(5);
    receiveWindow.maximum = input.byte() << 8 | input.byte();
    // Now and then the save dialog of a receive run's raw dump chooses a file instead of Cancel.
    const QString rawFile = fuzz::scratchFolder() + QStringLiteral("/received.syx");
    QFile::remove(rawFile);
    fuzz::fileChoices().clear();
    if (s.CurrentProgramBank == 0) fuzz::fileChoices().push_back(rawFile);

    while (!input.empty()) {
        const int length = input.byte();
        X3HandleIncomingSysex(length == 0 ? input.rest() : input.take(length));
        fuzz::checkHalvaneState(s);
    }
    fuzz::settleEvents();
    x3ReceiveHooks().receiveWindow = nullptr;
    return 0;
}
