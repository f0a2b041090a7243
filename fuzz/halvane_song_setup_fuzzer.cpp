// The song setup window loading any file through its "Load" dialog, then "Send ALL": the file
// changes only what it may (program codes 0..535, controller values 0..127), the window sends
// nothing while loading, and every message "Send ALL" sends is a channel message for one of the
// 16 channels with its data bytes 00..7F: 144 to 160 messages in all.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/library/SongSetupWindow.h"

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    MidiioLib::MIDIOutput& output = halvane::x3Ports().MidiOutX;
    if (output.state() == 0) output.open(-1); // what is sent reaches the recording default output
    fuzz::startedHalvaneState() = state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HalvaneState& s = fuzz::freshHalvaneState();
    SeQe* window = halvane::forms().SeQe.get();
    fuzz::fileChoices().push_back(fuzz::scratchFile(QStringLiteral("setup.nsq"), fuzz::bytesOf(data, size)));
    fuzz::virtualMidi()->defaultOutput()->clearReceived();
    window->loadC->click();
    QCoreApplication::processEvents();
    fuzz::check(fuzz::sentSoFar().isEmpty(), "loading sent something");
    for (const X3SongSetupChannel& channel : s.SongSetupChannels) {
        fuzz::check(X3IsSongSetupProgramCode(channel.ProgramCode), "a program code that names no program");
        for (const X3SongSetupParameter& parameter : X3SongSetupParameters())
            fuzz::check(channel.*parameter.field >= 0 && channel.*parameter.field <= 127, "a value beyond 0..127");
    }

    window->SnallC->click();
    QCoreApplication::processEvents();
    const QList<QByteArray> sent = fuzz::sentSoFar();
    fuzz::check(sent.size() >= 144 && sent.size() <= 160, "Send ALL sent another number of messages");
    for (const QByteArray& message : sent) {
        fuzz::check(message.size() == 2 || message.size() == 3, "not a short message");
        const int status = quint8(message[0]);
        fuzz::check(status >= 0xB0 && status <= 0xCF, "neither a control change nor a program change");
        fuzz::check(fuzz::sevenBit(message.mid(1)), "a data byte above 7F was sent");
    }
    fuzz::check(s.SongSetupCurrentChannel == 15, "Send ALL ends elsewhere than on channel 16");
    fuzz::settleEvents();
    return 0;
}
