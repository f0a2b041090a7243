// Any bytes as the parent combination (of any length), the ticked timbres and genes, the channel,
// limits moved on their scroll bars or set to anything, and parent lists of records of any length:
// breeding, regenerating, the effect wizards, the clipboard paste and "Rename All". Every kid is a
// whole 136-byte record, nothing is read past a record, untouched bytes keep the parent's values,
// and within the designed limits every drawn field stays in its range.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "FuzzSupport.h"
#include "halvane/data/CombinationGenetics.h"
#include "halvane/data/GeneticsGenerator.h"
#include "halvane/data/NameTables.h"

using namespace halvane;

namespace {

constexpr int kRecordLength = 136;
// Eight timbre blocks of 12 bytes follow the first 40 bytes and end exactly with the record: 40 +
// 8 * 12 = 136.
constexpr int kTimbresFrom = 40;

int timbreByte(int timbre, int field) {
    return kTimbresFrom + 12 * timbre + field;
}

// What a kid is compared with when its parent is not 136 bytes long: a longer parent is cut, and
// the bytes a shorter one lacks count as zero.
QByteArray fitted(const QByteArray& record) {
    return record.left(kRecordLength).leftJustified(kRecordLength, '\0');
}

// The fields each gene may write, by offset within the timbre block.
bool fieldMayChange(const CombinationGeneChoice& choice, int field) {
    const auto& g = choice.parameters;
    switch (field) {
    case 0:
        return g[CombinationGene::Programs];
    case 1:
        return g[CombinationGene::Level];
    case 2:
        return g[CombinationGene::Transpose];
    case 3:
        return g[CombinationGene::Detune];
    case 4:
        return g[CombinationGene::Pan];
    case 6:
    case 7:
        return g[CombinationGene::KeyWindow];
    case 8:
    case 9:
        return g[CombinationGene::VelWindow];
    case 10:
        return g[CombinationGene::Programs];
    // Byte 11 holds the on/off bits and the channel together, so any one of four genes may write
    // it. Field 5 has no case and must keep the parent's value.
    case 11:
        return g[CombinationGene::Programs] || g[CombinationGene::SetToChannel] || g[CombinationGene::TurnOn] ||
               g[CombinationGene::TurnOff];
    default:
        return false;
    }
}

// Compares a kid with the record it was bred from, first byte by byte against the ticked genes,
// then field by field against the allowed ranges. The ranges are checked only with designed
// limits.
void checkKid(const QByteArray& kid, const QByteArray& parent, const CombinationGeneChoice& choice, bool designed) {
    fuzz::check(kid.size() == kRecordLength, "a kid that is not a whole record");
    const QByteArray base = fitted(parent);
    for (int k = 0; k < kRecordLength; ++k) {
        // Byte 57, for example, is timbre 1, field 5. Bytes before the timbres get -1, which also
        // keeps them from indexing the ticked timbres below.
        const int timbre = k < kTimbresFrom ? -1 : (k - kTimbresFrom) / 12;
        const bool mayChange = timbre >= 0 && choice.timbres[std::size_t(timbre)] &&
                               fieldMayChange(choice, (k - kTimbresFrom) % 12);
        if (!mayChange) fuzz::check(kid[k] == base[k], "a byte no gene touches changed");
    }
    for (int t = 0; t < 8; ++t) {
        if (!choice.timbres[std::size_t(t)]) continue;
        const auto at = [&](int field) { return int(quint8(kid[timbreByte(t, field)])); };
        const auto& g = choice.parameters;
        // Turn OFF wins when both genes are ticked, so Turn ON is checked only without it.
        if (g[CombinationGene::TurnOff]) fuzz::check((at(11) & 0x30) == 0x10, "Turn OFF");
        else if (g[CombinationGene::TurnOn]) fuzz::check((at(11) & 0x30) == 0, "Turn ON");
        // Limits beyond the designed ranges (never set by the window) only have to give bytes.
        if (!designed) continue;
        // Byte 6 is the upper end of the key window and byte 7 the lower; bytes 8 and 9 are the
        // same pair for velocity.
        if (g[CombinationGene::KeyWindow]) fuzz::check(at(6) >= at(7), "key window upside down");
        if (g[CombinationGene::VelWindow]) fuzz::check(at(8) >= at(9), "velocity window upside down");
        if (g[CombinationGene::Programs]) {
            // The top two bits of byte 10 give the bank group. A value of 0x80 is group 2, where
            // program 135 is the last one allowed; groups 0 and 1 go up to 199.
            const int group = at(10) / 64;
            fuzz::check(group <= 2 && (at(10) & 0x30) == 0, "bank group");
            fuzz::check(at(0) <= (group == 2 ? 135 : 199), "program beyond its bank group");
        }
        if (g[CombinationGene::Level]) fuzz::check(at(1) <= 127, "level");
        if (g[CombinationGene::Pan]) fuzz::check(at(4) <= 30, "pan");
        if (g[CombinationGene::Transpose]) {
            const int v = at(2);
            // Signed bytes in whole octaves: 232 is -24 and 244 is -12.
            fuzz::check(v == 232 || v == 244 || v == 0 || v == 12 || v == 24, "transpose");
        }
        // Also a signed byte: 206 to 255 stand for -50 to -1.
        if (g[CombinationGene::Detune]) fuzz::check(at(3) <= 50 || at(3) >= 206, "detune");
        if (g[CombinationGene::VelWindow]) fuzz::check(at(9) >= 1 && at(8) <= 127, "velocity window");
        if (g[CombinationGene::SetToChannel]) fuzz::check((at(11) & 0x0F) == choice.channel, "channel");
    }
}

// Up to 120 records with mixed lengths. Without the flag, record n is cut to n * 7 % 150 bytes, so
// record 0 is empty and record 21 may have 147. The appended number tells records apart unless the
// cut removes it.
QList<QByteArray> recordList(fuzz::InputReader& input) {
    QList<QByteArray> records;
    const int count = input.choice(121);
    const QByteArray pattern = input.take(input.choice(200));
    for (int n = 0; n < count; ++n)
        records.append((pattern + QByteArray::number(n)).left(input.flag() ? kRecordLength : (n * 7) % 150));
    return records;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    // Reseeding makes the draws depend on this input alone and not on the inputs run before it, so
    // a failure can be repeated.
    geneticsGenerator().reseed(GeneticsGenerator::StartSeed + input.byte());

    // Up to 299 bytes, so parents both shorter and longer than a record occur.
    const QByteArray parent = input.take((input.byte() << 8 | input.byte()) % 300);
    CombinationGeneChoice choice;
    const int timbres = input.byte();
    const int genes = input.byte() << 8 | input.byte();
    // One bit for each timbre: 0x05 ticks timbres 0 and 2. The genes are ticked the same way from
    // 16 bits.
    for (int t = 0; t < 8; ++t)
        choice.timbres[std::size_t(t)] = (timbres >> t) & 1;
    for (int g = 0; g < kCombinationParameterGenes; ++g)
        choice.parameters[std::size_t(g)] = (genes >> g) & 1;
    choice.channel = input.choice(16);

    CombinationGeneLimitTable limits = designedCombinationGeneLimits();
    const bool designed = !input.flag();
    if (designed) {
        // Limits moved on the scroll bars: any value, held to the designed ranges.
        for (int moves = input.choice(8); moves > 0; --moves) {
            // Rows run from -1 to 8, so the setters also get a row that does not exist.
            const int row = input.choice(10) - 1;
            const int value = qint16(input.byte() << 8 | input.byte());
            if (input.flag())
                setCombinationGeneMaximum(limits, row, value);
            else
                setCombinationGeneMinimum(limits, row, value);
        }
        // Whatever the order of the moves, no minimum may end up above its maximum.
        for (int row = 0; row < kCombinationLimitRows; ++row)
            fuzz::check(limits.minimum[std::size_t(row)] <= limits.maximum[std::size_t(row)], "limits crossed");
    } else {
        // Set directly, past the setters, so limits may be negative or crossed. Kids must still be
        // whole records with untouched bytes kept.
        for (int row = 0; row < kCombinationLimitRows; ++row) {
            limits.minimum[std::size_t(row)] = qint16(input.byte() << 8 | input.byte());
            limits.maximum[std::size_t(row)] = qint16(input.byte() << 8 | input.byte());
        }
    }

    const QList<QByteArray> kids = BreedCombinationKids(parent, choice, limits);
    fuzz::check(kids.size() == kCombinationKidCount, "not 100 kids");
    for (const QByteArray& kid : kids)
        checkKid(kid, parent, choice, designed);
    // Each kid serves as the parent of its successor, so the new kids are compared with the kid at
    // the same place and not with the first parent.
    const QList<QByteArray> again = RegenerateCombinationKids(kids, choice, limits);
    fuzz::check(again.size() == kids.size(), "regenerating changed the number of kids");
    for (qsizetype n = 0; n < again.size(); ++n)
        checkKid(again[n], kids[n], choice, designed);

    // The effect wizards and the clipboard with parent lists and records of any length.
    const QList<QByteArray> parents = recordList(input);
    const QList<QByteArray> odd = recordList(input);
    // Only bytes 11 to 39 may differ. The comparison also holds for short records: one of 5 bytes
    // is compared whole by the first part, and the second part is empty.
    const auto sameOutsideEffects = [](const QByteArray& before, const QByteArray& after) {
        fuzz::check(before.size() == after.size(), "a record changed length");
        fuzz::check(before.left(11) == after.left(11) && before.mid(40) == after.mid(40),
                    "bytes outside the effect block changed");
    };
    const QList<QByteArray> wizard = CombinationKidsWithParentEffects(parent, parents);
    for (const QByteArray& kid : wizard)
        sameOutsideEffects(parent, kid);
    const QList<QByteArray> drawn = CombinationKidsWithDrawnEffects(odd, parents);
    fuzz::check(drawn.size() == odd.size(), "drawn effects changed the number of kids");
    for (qsizetype n = 0; n < odd.size(); ++n)
        sameOutsideEffects(odd[n], drawn[n]);
    // The clipboard may be empty, shorter than the 29 bytes between 11 and 39, or longer.
    const QByteArray clipboard = input.take(input.choice(120));
    const QList<QByteArray> pasted = CombinationKidsWithClipboardEffect(odd, clipboard);
    for (qsizetype n = 0; n < odd.size(); ++n)
        sameOutsideEffects(odd[n], pasted[n]);

    const QString text = QString::fromLatin1(input.take(input.choice(16)));
    const QList<QByteArray> renamed = combinationKidsRenamed(odd, text);
    // The name takes the first 10 bytes. A record shorter than that must keep its length, so the
    // name has to give way to it.
    for (qsizetype n = 0; n < odd.size(); ++n) {
        fuzz::check(renamed[n].size() == odd[n].size(), "renaming changed a record's length");
        fuzz::check(renamed[n].mid(10) == odd[n].mid(10), "renaming changed more than the name");
    }
    const QByteArray bank = combinationSingleBankBytes(odd);
    // The limit is 150 records of 136 bytes, 20,400 in all, however long the odd records are.
    fuzz::check(bank.size() <= qsizetype(kRecordLength * 150), "single bank");
    for (const QString& row : combinationRowTexts(odd, kCombinationKidCount))
        fuzz::check(row.size() <= 15, "row text");

    // The tables do not depend on the input, so they are built once and kept for the inputs that
    // follow.
    static const X3NameTables names = BuildX3NameTables(QString(), QString());
    // The text itself is not checked: the call only has to cope with row -1 and with any 16-bit
    // value, negative ones included, when it looks up the names.
    const int row = input.choice(10) - 1;
    const int value = qint16(input.byte() << 8 | input.byte());
    (void)combinationGeneLimitText(row, value, names.PanNames, names.NoteNamesFromCm2);
    return 0;
}
