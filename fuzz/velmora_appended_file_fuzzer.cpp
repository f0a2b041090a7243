// Appended bank files of any content: the scan finds rows only at whole headers, one after another,
// never more than twelve, each holding the file's own bytes; names, sends and the single-bank check
// read only inside a row's dump; and a single bank that is taken, appended to a file that scanned to
// its end, gives exactly one more row where it was put.

#include "FuzzSupport.h"
#include "velmora/data/AppendedSysexFile.h"

using namespace velmora;

namespace {

// The input's bytes as data bytes, so a frame around them can make a whole dump.
void dataBytesOnly(QByteArray& bytes) {
    for (char& byte : bytes)
        byte = char(byte & 0x7F);
}

// Now and then the input's bytes under whole bank frames, so the scan gets past the first header.
QByteArray framedBanks(fuzz::InputReader& input) {
    QByteArray file;
    const int banks = input.choice(4);
    for (int b = 0; b < banks; ++b) {
        const BankDumpShape& shape = bankDumpShape(static_cast<BankDumpKind>(input.choice(3)));
        QByteArray dump = input.take(shape.size).leftJustified(shape.size, '\0', true);
        if (input.flag()) dataBytesOnly(dump);
        dump[0] = char(0xF0), dump[1] = char(0x42), dump[3] = char(0x28), dump[4] = char(shape.function);
        if (input.flag()) dump[shape.size - 1] = char(0xF7);
        file += dump;
    }
    return file + input.take(input.choice(8));
}

void checkRows(const QByteArray& file, const QList<AppendedRow>& rows) {
    fuzz::check(rows.size() <= AppendedFileRows, "more rows than the window has");
    qsizetype at = 0;
    for (const AppendedRow& row : rows) {
        const BankDumpShape& shape = bankDumpShape(row.kind);
        fuzz::check(row.start == at, "a row that does not start where the one before ended");
        fuzz::check(row.dump == file.mid(row.start, shape.size), "a row that is not the file's bytes");
        fuzz::check(row.caption.startsWith(QLatin1String(shape.captionPrefix)), "a caption of another kind");
        const QStringList names = appendedBankNames(row.dump);
        fuzz::check(names.isEmpty() || names.size() == shape.nameCount, "a names list of a wrong length");
        fuzz::check(names.isEmpty() == !isWholeBankDump(row.dump), "a cut row listed, or a whole one not");
        // Listed and sent only when it reaches the synthesizer whole: its size, data bytes, F7.
        const bool whole = row.dump.size() == shape.size && quint8(row.dump.back()) == 0xF7 &&
                           fuzz::sevenBit(row.dump.mid(1, row.dump.size() - 2));
        fuzz::check(isWholeBankDump(row.dump) == whole, "a damaged row taken, or a whole one not");
        for (int code : {0, 1, 3, 4}) {
            const QByteArray sent = bankDumpForDestination(row.dump, 0x3F, code);
            fuzz::check(sent.size() == row.dump.size(), "a send of another length than its row");
        }
        at += shape.size;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const bool framed = input.flag();
    const QByteArray file = framed ? framedBanks(input) : input.take(input.byte() * 300);
    const QList<AppendedRow> rows = scanAppendedFile(file);
    checkRows(file, rows);

    const bool frameSingle = input.flag();
    QByteArray single = input.rest();
    if (frameSingle && single.size() > 6) {
        const BankDumpShape& shape = bankDumpShape(static_cast<BankDumpKind>(quint8(single[0]) % 3));
        const bool dataOnly = quint8(single[1]) & 1;
        single = single.leftJustified(shape.size, '\0', true);
        if (dataOnly) dataBytesOnly(single);
        single[0] = char(0xF0), single[1] = char(0x42), single[3] = char(0x28), single[4] = char(shape.function);
        single[shape.size - 1] = char(0xF7);
    }
    const SingleBankCheck check = checkSingleBankFile(single);
    if (check.refusal != SingleBankRefusal::None) {
        fuzz::check(check.dump.isEmpty(), "a refused file handed a dump");
        return 0;
    }
    fuzz::check(isWholeBankDump(check.dump) && single.startsWith(check.dump), "a taken file without its whole dump");
    fuzz::check(fuzz::sevenBit(check.dump.mid(1, check.dump.size() - 2)), "a taken file with a damaged byte");
    // A file whose last dump is cut short puts what follows off its place; only a file walked whole
    // to its end is sure to show the bank appended to it.
    const bool scannedToItsEnd =
        rows.isEmpty() ? file.isEmpty()
                       : rows.back().dump.size() == bankDumpShape(rows.back().kind).size &&
                             rows.back().start + rows.back().dump.size() == file.size();
    if (scannedToItsEnd && rows.size() < AppendedFileRows) {
        const QByteArray grown = file + check.dump;
        const QList<AppendedRow> again = scanAppendedFile(grown);
        checkRows(grown, again);
        fuzz::check(again.size() == rows.size() + 1 && again.back().start == file.size() &&
                        again.back().dump == check.dump,
                    "an appended bank not found where it was put");
    }
    (void)isAutomaticBankFile(QString::fromLatin1(single.left(40)));
    return 0;
}
