// The handlers of a single patch or performance the synthesizer sent, with the main window, its bank
// lists and the name caches: a dump cut short changes nothing anywhere; any other dump leaves the
// name caches as whole records of their banks.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"

#include <QLineEdit>

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    VelmoraState& s = fuzz::freshVelmoraState();
    const bool patch = input.flag();
    s.SynthModel = input.choice(4);
    const bool save = input.flag();
    const QByteArray dump = input.rest();

    f1& window = *velmora::forms().f1.get();
    const QString nameBefore = patch ? window.spat->text() : window.sper->text();
    if (patch) {
        s.PatchDumpData = dump;
        save ? void(ShowPatchDumpToSave(dump)) : HandlePatchDump();
    } else {
        s.PerformanceDumpData = dump;
        save ? void(ShowPerformanceDumpToSave(dump)) : HandlePerformanceDump();
    }
    const bool usable = dump.size() >= (patch ? PatchDump::Length : PerformanceDump::Length);
    if (!usable) {
        fuzz::check((patch ? window.spat->text() : window.sper->text()) == nameBefore,
                    "a cut dump changed the name box");
        fuzz::check(
            !QFile::exists(QDir(fuzz::scratchFolder()).filePath(patch ? "wspatch.dtn" : "wsperf.dtn")),
            "a cut dump wrote a name-cache record");
    }
    fuzz::check(s.TransferState.pending().empty(), "a handler asked for something");
    fuzz::check(!forms::isBeingFilled(&window), "the main window left marked as being filled");
    fuzz::checkNameCache("wspatch.dtn", 35);
    fuzz::checkNameCache("wsperf.dtn", 50);
    fuzz::settleEvents();
    return 0;
}
