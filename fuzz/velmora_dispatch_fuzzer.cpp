// Everything the synthesizer input delivers, through the receive path, the dispatcher and every
// handler with the main window: whatever arrives, the buffers hold only what their kind accepts,
// the name caches stay whole records, and an automatic bank file holds exactly one whole dump.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "platform/midi/MidiPorts.h"
#include "velmora/Forms.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/procedures/WriteCompletion.h"

#include <QDirIterator>

using namespace velmora;

namespace {

// What an answer does, as the program's askers give it: shown as the synthesizer's own, saved, the
// editor's decode, a write's completion.
struct AskedFor {
    AnswerCall answered;
    bool saves = false;
};
const AskedFor kAskedFor[] = {{},
                              {[](const QByteArray&) {}, true},
                              {DecodeWaveSequence},
                              {CompleteAnsweredWrite}};

void checkBuffers(const VelmoraState& s) {
    const auto emptyOr = [](const QByteArray& buffer, qsizetype length) {
        return buffer.isEmpty() || buffer.size() == length;
    };
    fuzz::check(emptyOr(s.PatchBankData, PatchBankDump::Length), "patch bank buffer");
    fuzz::check(emptyOr(s.PerformanceBankData, PerformanceBankDump::Length), "performance bank buffer");
    fuzz::check(emptyOr(s.WaveSequenceBankData, WaveSequenceBankDump::Length), "wave sequence bank buffer");
    fuzz::check(s.PatchDumpData.isEmpty() || s.PatchDumpData.size() >= PatchDump::Length, "patch buffer");
    fuzz::check(s.PerformanceDumpData.isEmpty() || s.PerformanceDumpData.size() >= PerformanceDump::Length,
                "performance buffer");
    fuzz::check(s.GlobalChannel >= 0 && s.GlobalChannel <= 15, "global channel");
}

// Every automatic bank file is one whole dump of its kind.
void checkBankFiles() {
    QDirIterator files(fuzz::scratchFolder(), {QStringLiteral("*.syx")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = QFileInfo(path).fileName();
        const qsizetype length = name.startsWith("Patch")         ? PatchBankDump::Length
                                 : name.startsWith("Performance") ? PerformanceBankDump::Length
                                                                  : WaveSequenceBankDump::Length;
        fuzz::check(QFileInfo(path).size() == length, "an automatic bank file of a wrong length");
    }
    fuzz::checkNameCache("wspatch.dtn", 35);
    fuzz::checkNameCache("wsperf.dtn", 50);
    QFile waves(QDir(fuzz::scratchFolder()).filePath(QStringLiteral("wswaves.dtn")));
    if (waves.exists()) fuzz::check(waves.size() % NameCacheRecordLength == 0, "wave name cache");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    VelmoraState& s = fuzz::freshVelmoraState();
    s.SynthModel = input.choice(3);
    // A request of any answer, or none.
    const AskedFor& first = kAskedFor[input.choice(std::size(kAskedFor))];
    if (input.flag()) s.TransferState.awaitAnyAnswer(first.answered, {}, first.saves);
    // Requests waiting beside it: each asks for up to three bytes of request and waits for its
    // answer, or for any answer when nothing known answers it.
    for (int request = input.choice(4); request > 0; --request) {
        const AskedFor& asked = kAskedFor[input.choice(std::size(kAskedFor))];
        const QByteArray bytes = input.take(input.choice(4));
        s.TransferState.await({.functionBytes = bytes,
                               .answered = asked.answered,
                               .saves = asked.saves,
                               .wait = input.flag() ? RequestWait::DumpWaitWindow : RequestWait::UntilAnswered});
    }
    if (input.flag()) velmora::forms().f1.get(); // with the main window open, or without

    MidiioLib::MIDIInput port;
    while (!input.empty()) {
        // Messages of up to 255 bytes; a length byte of 0 stands for the rest of the input, so a
        // whole bank can arrive.
        const int length = input.byte();
        MidiioLib::MidiMessage message;
        message.status = 0xF0;
        message.sysex = length == 0 ? input.rest() : input.take(length);
        port.receive(message);
    }
    ReceiveSysexMessages(port);
    fuzz::check(port.queuedCount() == 0, "messages left in the queue");
    checkBuffers(s);
    checkBankFiles();
    fuzz::settleEvents();
    return 0;
}
