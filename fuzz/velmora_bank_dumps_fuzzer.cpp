// Whole banks of patches, performances and wave sequences from the synthesizer or a bank file:
// listed only at their exact length, one entry per item, each read inside the dump.

#include "FuzzSupport.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/WaveSequenceBank.h"

using namespace velmora;

namespace {

// Indexed by the kind read from the input, so the order has to stay patch, performance, wave
// sequence, as the branches below expect.
constexpr qsizetype kLengths[] = {PatchBankDump::Length, PerformanceBankDump::Length, WaveSequenceBankDump::Length};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const int kind = input.choice(3);
    const bool exactLength = input.flag();
    const auto model = static_cast<WsModel>(input.choice(4));
    QByteArray dump = input.rest();
    // The last argument lets leftJustified() cut as well as pad, so the dump has the exact length
    // whatever the input's size.
    if (exactLength) dump = dump.leftJustified(kLengths[kind], '\0', true);
    // Measured on the dump itself, not taken from the flag, because an input left alone can also
    // have the right length.
    const bool whole = dump.size() == kLengths[kind];

    if (kind < 2) {
        const ItemKind item = kind == 0 ? ItemKind::Patch : ItemKind::Performance;
        const QStringList entries = bankDumpEntries(item, dump);
        // A dump even one byte too long or too short must give no entries at all.
        fuzz::check(entries.size() == (whole ? itemsPerBank(item) : 0), "bank entry count");
        for (int n = 0; n < entries.size(); ++n)
            fuzz::check(entries[n].size() == 3 + BankItemNameLength &&
                            entries[n].startsWith(itemNumberText(n) + ' '),
                        "bank entry");
    } else {
        const QStringList entries = waveSequenceBankEntries(dump, QStringLiteral("01"));
        fuzz::check(entries.size() == (whole ? WaveSequencesPerBank : 0), "wave sequence entry count");
    }

    // A shorter dump has no bank code byte to read. Dumps that are not whole are still checked
    // here.
    if (dump.size() > BankCodeOffset) {
        // The cast keeps codes from 0x80 up positive where char is signed.
        const int bankCode = quint8(dump[BankCodeOffset]);
        const bool fileNamed = bankFileLabel(bankCode).has_value();
        // A code has a patch file name exactly when it has a label, and a code with a label must
        // also have a list on the SR.
        fuzz::check(bankFileName(ItemKind::Patch, bankCode).has_value() == fileNamed &&
                        (!fileNamed || bankListOfBankDump(bankCode, WsModel::SR).has_value()),
                    "a bank without a list gets a file");
        if (const auto slot = waveSequenceBankOfCode(bankCode, model))
            fuzz::check(slot->firstRecord() >= 1 && slot->listBase >= RomWaveCount, "wave sequence bank slot");
    }
    return 0;
}
