// Bank files and single-item files of any content as the organiser's sources: a bank is taken only
// whole and of the mode's kind, its items go out as whole single dumps with their own checksum, and
// an item file is sent only as a whole item message of the mode's kind.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "velmora/Forms.h"
#include "velmora/data/BankItems.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/OrganiserWindow.h"

#include <QListWidget>

using namespace velmora;

namespace {

// The input's bytes at `length`, under a whole message's frame when `frame` says so.
QByteArray shaped(QByteArray bytes, int shape, qsizetype length, quint8 function) {
    // Shape 0 keeps the raw bytes at their own length, the one case where a file can be too short
    // or too long.
    if (shape == 0) return bytes;
    // With truncation on, this both pads with zeros and cuts, so shapes 1 and 2 have exactly
    // `length` bytes and the fixed indexes below are valid.
    bytes = bytes.leftJustified(length, '\0', true);
    if (shape == 2) {
        bytes[0] = char(0xF0), bytes[1] = char(0x42), bytes[2] = char(0x30), bytes[3] = char(0x28);
        bytes[4] = char(function);
        bytes[length - 1] = char(0xF7);
        // Only the bytes between the first and the last are masked to seven bits, so F0 and F7
        // survive at the ends, and 42, 30 and 28 are unchanged by it.
        for (qsizetype i = 1; i < length - 1; ++i)
            bytes[i] = char(quint8(bytes[i]) & 0x7F);
    }
    return bytes;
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
    const bool patch = input.flag();
    const int bankShape = input.choice(3);
    const int itemShape = input.choice(3);
    // Runs from -1 to 50, so the click below is also tried before the first row.
    const int item = input.choice(52) - 1;
    const int slot = input.choice(50);
    const ItemKind kind = patch ? ItemKind::Patch : ItemKind::Performance;
    const qsizetype bankLength = patch ? PatchBankDump::Length : PerformanceBankDump::Length;
    const quint8 bankFunction = patch ? PatchBankDump::Function : PerformanceBankDump::Function;
    const qsizetype itemLength = patch ? PatchDump::Length : PerformanceDump::Length;
    const quint8 itemFunction = patch ? PatchDump::Function : PerformanceDump::Function;
    const QByteArray itemFile = shaped(input.take(input.byte() * 4), itemShape, itemLength, itemFunction);
    const QByteArray bankFile = shaped(input.rest(), bankShape, bankLength, bankFunction);

    util& window = *velmora::forms().util.get();
    // The click is made only when the window's mode differs from the drawn one. It has to come
    // before loading, because the list is checked against the item count of `kind`.
    if (window.patchMode() != patch) window.PrpcClick();
    fuzz::fileChoices() = {fuzz::scratchFile(QStringLiteral("bank.syx"), bankFile)};
    window.LoadSourceBankFile();
    // A longer file is judged by its first `bankLength` bytes. One extra byte after a good bank
    // therefore still fills the list, while bankFileSourceEntries below, which wants the exact
    // length, returns nothing.
    const QByteArray bank = bankFile.left(bankLength);
    const bool whole = bank.size() == bankLength && isLoadableDump(bank, bankFunction);
    fuzz::check(window.srs->count() == (whole ? itemsPerBank(kind) : 0), "a bank file taken that is no whole bank");
    fuzz::check(bankFileSourceEntries(kind, bankFile).isEmpty() == (bankFile.size() != bankLength),
                "source entries of a bank of another length");

    if (whole) {
        window.srsClick(item);
        const QByteArray& sent = patch ? s.PatchDumpData : s.PerformanceDumpData;
        if (item >= 0 && item < itemsPerBank(kind)) {
            // The expected message is built here straight from the bank with channel byte 30 and
            // compared byte for byte with what the window left in the state.
            const auto single = patch ? SinglePatchFromBank(bank, item, 0x30) : SinglePerformanceFromBank(bank, item, 0x30);
            fuzz::check(single && sent == *single, "an item sent that is not the bank's item");
            fuzz::check(isLoadableDump(sent, itemFunction), "an item sent that is no whole message");
            fuzz::check(!ItemNameFromDump(kind, sent).isEmpty(), "a whole item without a name");
        } else {
            fuzz::check(sent.isEmpty(), "an item outside the bank was sent");
        }
        window.Timer2Tick();
    }

    // A single-item file copied into a slot of RAM 1.
    s.PatchDumpData.clear();
    s.PerformanceDumpData.clear();
    window.desClick(0);
    // The remainder keeps the row inside the list: slot 49 in a list of 35 rows selects row 14.
    // qMax avoids a division by zero when the list is empty.
    window.dst->setCurrentRow(slot % qMax(1, window.dst->count()));
    fuzz::fileChoices() = {fuzz::scratchFile(patch ? QStringLiteral("item.wph") : QStringLiteral("item.wpr"), itemFile)};
    window.CopyItemFileToSlot();
    const QByteArray& kept = patch ? s.PatchDumpData : s.PerformanceDumpData;
    const bool loadable = itemFile.size() == itemLength && isLoadableDump(itemFile, itemFunction);
    // Checked in one direction only: a loadable file may still leave nothing kept, but anything
    // kept must come from a loadable one. Both dumps were cleared above, so the source bank's item
    // cannot be mistaken for it.
    fuzz::check(loadable || kept.isEmpty(), "an item file taken that is no whole item");
    fuzz::check(kept.isEmpty() || kept.size() == itemLength, "an item kept at another length");
    window.Timer3Tick();

    // No file choice or window may reach the next input. `window` must not be used after the
    // unload.
    fuzz::fileChoices().clear();
    velmora::forms().util.unload();
    velmora::forms().srmess.unload();
    fuzz::settleEvents();
    return 0;
}
