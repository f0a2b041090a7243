// Files of any content dropped on the main window's lists and panels and on the program and
// combination editors: a drop loads only a file of the length its place accepts, in the mode that
// takes it, and leaves every bank and record whole.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/main/Clipboard.h"
#include "halvane/files/FileLoading.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/Forms.h"
#include "support/halvane/X3DumpBuilder.h"

using namespace halvane;

namespace {

constexpr qsizetype kLengths[] = {X3ProgramBanksDump::Length, X3CombinationBanksDump::Length,
                                  kX3AllDataImageLength, X3ProgramDump::Length, X3CombinationDump::Length};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    // The windows are there before the first drop: loading the main window on the way would put
    // the program out of its edit mode halfway through a drop.
    halvane::forms().AMAIN.get();
    halvane::forms().Combi.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int place = input.choice(6); // the main window's four places, the program editor, the combination editor
    const auto target = static_cast<X3DropTarget>(place % 4);
    s.X3EditMode = input.choice(5) - 1; // -1 .. 3
    const int shape = input.choice(std::size(kLengths) + 1);
    const bool functionByte = input.flag();
    QByteArray content = input.rest();
    if (shape < int(std::size(kLengths))) {
        content = content.leftJustified(kLengths[shape], '\0', true);
        if (functionByte && shape != 2)
            content[kX3FunctionOffset] = char(shape == 0   ? X3ProgramBanksDump::Function
                                              : shape == 1 ? X3CombinationBanksDump::Function
                                              : shape == 3 ? X3ProgramDump::Function
                                                           : X3CombinationDump::Function);
    }
    const QString path = fuzz::scratchFile(QStringLiteral("dropped.syx"), content);

    if (place == 4) {
        const bool taken = halvane::forms().Prg->dropFile(path);
        const auto program = X3UnpackProgramDump(content);
        fuzz::check(taken == (content.size() == X3ProgramDump::Length && s.X3EditMode == 0 && program.ok()),
                    "the program editor took a file it should not, or refused a program");
        if (taken) fuzz::check(s.X3CurrentProgram == x3test::asEdited(*program), "dropped program not current");
        fuzz::checkHalvaneState(s);
        fuzz::settleEvents();
        return 0;
    }
    if (place == 5) {
        const int mode = s.X3EditMode; // the mode the file was dropped in
        const bool taken = halvane::forms().Combi->dropFile(path);
        const auto combination = X3UnpackCombinationDump(content);
        fuzz::check(taken == (content.size() == X3CombinationDump::Length && mode == 1 && combination.ok()),
                    "the combination editor took a file it should not, or refused a combination");
        if (taken)
            fuzz::check(s.X3CurrentCombination == x3test::asEdited(*combination), "dropped combination not current");
        fuzz::checkHalvaneState(s);
        fuzz::settleEvents();
        return 0;
    }
    const X3FileDropDecision decision = X3DecideFileDrop(target, content.size(), s.X3EditMode, path);
    fuzz::check(!decision.feedback.isEmpty(), "no feedback for a dragged file");
    const bool loaded = X3DropFile(target, path);
    if (loaded) fuzz::check(decision.action != X3DropAction::None, "a file loaded where nothing takes it");
    if (decision.action == X3DropAction::ProgramFile && loaded)
        fuzz::check(X3UnpackProgramDump(content).ok() &&
                        s.X3CurrentProgram == x3test::asEdited(*X3UnpackProgramDump(content)),
                    "a dropped program is not the current program as the editor holds it");
    fuzz::checkHalvaneState(s);
    fuzz::settleEvents();
    return 0;
}
