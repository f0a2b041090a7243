// Every Halvane file loader over a file of any content: bank dumps, all-data files, drum kit files,
// program and combination files and raw SysEx files are taken only at their exact length and
// layout, and never leave a bank, kit or record of another length behind.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/X3FileTypes.h"
#include "halvane/data/X3Dumps.h"

using namespace halvane;

namespace {

constexpr qsizetype kLengths[] = {
    X3ProgramBanksDump::Length, X3CombinationBanksDump::Length, kX3AllDataImageLength,   X3DrumKitsFile::SingleKitLength,
    X3DrumKitsDump::Length,     X3ProgramDump::Length,          X3CombinationDump::Length};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const int loader = input.choice(5);
    const int shape = input.choice(std::size(kLengths) + 1);
    const int firstEntry = input.choice(5) * X3DrumEntries::kKitSize; // 240 starts no kit
    QByteArray content = input.rest();
    // Most random files have no accepted length; now and then give them one.
    if (shape < int(std::size(kLengths))) content = content.leftJustified(kLengths[shape], '\0', true);
    const QString path = fuzz::scratchFile(QStringLiteral("loaded.dat"), content);
    fuzz::fileChoices() = {path};

    switch (loader) {
    case 0: {
        const auto loaded = LoadFileByContent(path);
        if (loaded) {
            const bool lengthAccepted = content.size() == X3ProgramBanksDump::Length ||
                                        content.size() == X3CombinationBanksDump::Length ||
                                        content.size() == kX3AllDataImageLength;
            fuzz::check(lengthAccepted, "a file of another length was loaded");
        }
        break;
    }
    case 1: {
        const QByteArray before = s.drumEntries.bytes();
        const int result = LoadDrumKitsFile(firstEntry);
        if (result == -1)
            fuzz::check(content.size() == X3DrumKitsFile::SingleKitLength &&
                            s.drumEntries.bytes().mid(firstEntry * X3DrumEntry::Length,
                                                      X3DrumKitsFile::SingleKitLength) == content,
                        "a drum kit file loaded wrongly");
        else if (content.size() != X3DrumKitsDump::Length)
            fuzz::check(s.drumEntries.bytes() == before, "a refused drum kit file changed the kits");
        break;
    }
    case 2:
        X3DispatchItemFile(LoadProgramFile());
        break;
    case 3:
        X3DispatchItemFile(LoadCombinationFile());
        break;
    default: {
        const QByteArray raw = LoadRawSysexFile();
        fuzz::check(raw == content, "a raw SysEx file was not read whole");
        break;
    }
    }
    fuzz::checkHalvaneState(s);
    fuzz::fileChoices().clear();
    fuzz::settleEvents();
    return 0;
}
