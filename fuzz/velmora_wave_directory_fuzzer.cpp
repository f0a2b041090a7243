// Any bytes as wswaves.dtn, for every model: the directory always holds the model's exact count of
// entries, each fitting its own slot, and a record taken from the file (as shown) only where it is
// whole and its slot's own. A bank received into it and a record written back keep every other entry
// in place.

#include "FuzzSupport.h"
#include "velmora/data/ShownName.h"
#include "velmora/data/WaveDirectory.h"

using namespace velmora;

namespace {

void checkSlots(const WaveDirectory& directory, WsModel model) {
    fuzz::check(directory.count() == waveDirectoryEntries(model), "entry count");
    for (int position = 0; position < directory.count(); ++position)
        fuzz::check(fitsWaveSlot(directory.entry(position).toLatin1(), position, model), "entry out of its slot");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const WsModel model = static_cast<WsModel>(input.choice(4) - (input.flag() ? 1 : 0)); // -1 .. 3
    const int bankCode = input.choice(14) - 1;
    const int written = (input.byte() << 8 | input.byte()) % 900;
    QStringList names;
    for (int n = input.choice(34); n > 0; --n)
        names.append(QString::fromLatin1(input.take(input.choice(20))));
    const QByteArray file = input.rest();

    WaveDirectory directory;
    directory.load(file, model);
    checkSlots(directory, model);
    for (int position = 0; position < directory.count(); ++position) {
        const QByteArray record = file.mid(qsizetype(*waveRecordOfPosition(position, model) - 1) * 18, 18);
        const bool own = record.size() == 18 && fitsWaveSlot(record, position, model);
        // The entry is the record as shown: a control byte reads as a blank.
        fuzz::check(directory.entry(position) == shownName(own ? record : waveSlotPlaceholder(position, model)),
                    "entry not from its record");
    }

    const QStringList before = directory.entries();
    const auto bank = directory.replaceBank(bankCode, names);
    checkSlots(directory, model);
    for (int position = 0; position < directory.count(); ++position) {
        const bool inBank = bank && position >= bank->listBase && position < bank->listBase + WaveSequencesPerBank;
        if (!inBank) fuzz::check(directory.entry(position) == before[position], "an entry of another bank changed");
    }

    const QByteArray rewritten = waveDirectoryFileWith(file, written, {"R 032 written"});
    if (written < 1 || written > WaveDirectoryRecords) {
        fuzz::check(rewritten.isEmpty(), "a record outside the file was written");
        return 0;
    }
    fuzz::check(rewritten.size() >= WaveDirectoryFileLength, "a completed file is whole");
    fuzz::check(rewritten.mid(WaveDirectoryFileLength) == file.mid(WaveDirectoryFileLength), "the tail changed");
    WaveDirectory reread;
    reread.load(rewritten, model);
    checkSlots(reread, model);
    for (int position = 0; position < reread.count(); ++position) {
        if (waveRecordOfPosition(position, model) == written) continue;
        fuzz::check(reread.entry(position) == before[position], "another record changed");
    }
    return 0;
}
