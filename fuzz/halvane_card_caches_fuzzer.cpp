// The card bank caches prgcard.dat and cmbcard.dat of any content: the banks always keep their full
// size, records the file holds in full come from it, and the rest are the INIT record.

#include "FuzzSupport.h"
#include "halvane/data/CardCaches.h"
#include "halvane/data/DefaultRecords.h"

using namespace halvane;

namespace {

// Writes the content to a file, lets the reader fill the banks from it, then works out each
// record's expected bytes from its file offset alone. The order of cardBanks must therefore be the
// order of the banks in the file.
template <typename Banks>
void checkCache(const QByteArray& content, const QList<int>& cardBanks, qsizetype fullLength,
                X3CardCacheRead (*read)(const QString&, Banks&, const QByteArray&), const QByteArray& init) {
    const QString path = fuzz::scratchFile(QStringLiteral("card.dat"), content);
    Banks banks{init};
    banks.setRecord(0, 0, QByteArray(banks.recordLength(), 'A')); // bank A is not the cache's
    const X3CardCacheRead result = read(path, banks, init);

    // Empty content counts as Missing rather than Truncated, and surplus bytes past the full
    // length still give Full.
    const X3CardCacheRead expected = content.isEmpty()              ? X3CardCacheRead::Missing
                                     : content.size() >= fullLength ? X3CardCacheRead::Full
                                                                    : X3CardCacheRead::Truncated;
    fuzz::check(result == expected, "cache read result");
    fuzz::check(banks.record(0, 0) == QByteArray(banks.recordLength(), 'A'),
                "a bank outside the cache changed");
    // The offset runs on from bank to bank. With 136-byte combination records and a 300-byte file,
    // the records at 0 and 136 come from the file; the one at 272 would end at 408, so it must be
    // INIT.
    qsizetype offset = 0;
    for (const int bank : cardBanks) {
        for (int position = 0; position < banks.bankSize(bank); ++position, offset += banks.recordLength()) {
            const bool whole = offset + banks.recordLength() <= content.size();
            const QByteArray wanted = whole ? content.mid(offset, banks.recordLength()) : init;
            fuzz::check(banks.record(bank, position) == wanted, "cache record");
        }
    }
    // The banks walked must add up to the same length that decides between Full and Truncated.
    fuzz::check(offset == fullLength, "cache length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const bool programs = input.flag();
    const int shape = input.choice(3);
    QByteArray content = input.rest();
    const qsizetype fullLength = programs ? kX3ProgramCardCacheLength : kX3CombinationCardCacheLength;
    // Shape 1 cuts or fills the content to the exact length. Shape 2 makes it at least 7 bytes too
    // long, as longer content is not cut there. Shape 0 leaves it as it came.
    if (shape == 1) content = content.leftJustified(fullLength, '\x11', true);
    if (shape == 2) content = content.leftJustified(fullLength + 7, '\x22');

    const QByteArray effects = X3MakeDefaultEffectBlock();
    if (programs)
        checkCache<X3ProgramBanks>(content, {X3ProgramBanks::C, X3ProgramBanks::D, X3ProgramBanks::GM},
                                   fullLength, X3ReadProgramCardCache, MakeInitProgram(effects));
    else
        checkCache<X3CombinationBanks>(content, {X3CombinationBanks::C, X3CombinationBanks::D}, fullLength,
                                       X3ReadCombinationCardCache, MakeInitCombination(effects));
    return 0;
}
