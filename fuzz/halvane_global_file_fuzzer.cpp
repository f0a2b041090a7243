// Global setting files "*.01g" of any content, opened in the global editor: only a whole global
// dump becomes the current global setup, which the editor then shows whatever its bytes hold.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/data/X3Dumps.h"

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    halvane::forms().glbKorg.get(); // loaded: a global dump that arrives shows at once
    fuzz::startedHalvaneState() = state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int shape = input.choice(4);
    QByteArray file = input.rest();
    if (shape != 0) {
        file = file.leftJustified(X3GlobalDump::Length, '\0', true);
        file[kX3FunctionOffset] = char(X3GlobalDump::Function);
        if (shape == 2)
            for (qsizetype i = kX3DataDumpDataOffset; i + 1 < file.size(); ++i)
                file[i] = char(file[i] & 0x7F);
    }
    const auto expected = X3UnpackGlobalDump(file);
    const QByteArray before = s.X3CurrentGlobal.bytes();

    fuzz::fileChoices() = {fuzz::scratchFile(QStringLiteral("setup.01g"), file)};
    halvane::forms().glbKorg->glod_Click();
    fuzz::check(s.X3CurrentGlobal.bytes() == (expected ? expected->bytes() : before),
                "a file that is no global dump changed the global setup");
    fuzz::checkHalvaneState(s);
    fuzz::fileChoices().clear();
    fuzz::settleEvents();
    return 0;
}
