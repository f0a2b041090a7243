// The all-data image (file or received dump data): taken only at its exact length, split into the
// banks, drum kits and global setup without reading outside it, and built again byte for byte.

#include "FuzzSupport.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"

using namespace halvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const bool exactLength = input.choice(4) != 0;
    QByteArray image = input.rest();
    if (exactLength) image = image.leftJustified(kX3AllDataImageLength, '\x55', true);

    const QByteArray effects = X3MakeDefaultEffectBlock();
    X3ProgramBanks programs(MakeInitProgram(effects));
    X3CombinationBanks combinations(MakeInitCombination(effects));
    X3DrumEntries drums;
    X3GlobalRecord global;
    const QByteArray before = X3BuildAllDataImage(programs, combinations, drums, global);
    fuzz::check(before.size() == kX3AllDataImageLength, "image length");

    const bool split = X3SplitAllDataImage(image, programs, combinations, drums, global);
    fuzz::check(split == (image.size() == kX3AllDataImageLength), "image length check");
    const QByteArray after = X3BuildAllDataImage(programs, combinations, drums, global);
    fuzz::check(after == (split ? image : before), "the image is not built again byte for byte");
    // Banks the image does not hold keep their records.
    fuzz::check(programs.bankSize(X3ProgramBanks::GM) == X3ProgramBanks::kGmBankSize &&
                    programs.record(X3ProgramBanks::C, 0) == programs.fillRecord(),
                "a bank outside the image changed");
    return 0;
}
