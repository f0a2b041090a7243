/*
 * Makes new combination records by changing bytes of existing ones: drawn timbre fields, copied
 * effect blocks or new names. For randomizing, a record is unpacked into integers,
 * RandomizeCombinationKid changes them in place within the limit table, and they are packed into
 * bytes again. The effect functions skip the unpacking and work on the record bytes through
 * withCombinationEffectBlock. The record lists passed in are left alone and changed copies
 * returned. The state shared between calls is the genetics generator, so the number and order of
 * draws decide what later kids receive.
 */
#include "halvane/data/CombinationGenetics.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/GeneticsGenerator.h"
#include "halvane/data/X3NameField.h"

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

// Both tables are indexed by limit row and are the outer bounds the setters clamp to. The last
// program, 535, is 200 + 200 + 136 - 1.
constexpr std::array<int, kCombinationLimitRows> kDesignedMinimum{0, 0, 0, -2, -50, 0, 0, 1};
constexpr std::array<int, kCombinationLimitRows> kDesignedMaximum{535, 127, 30, 2, 50, 10, 127, 127};

// Limit rows of the genes that have one.
namespace LimitRow {
// These rows are not the byte offsets in Field: pan is row 2 but byte 4 of the timbre.
constexpr int Programs = 0, Level = 1, Pan = 2, Transpose = 3, Detune = 4, Unused = 5, KeyWindow = 6,
              VelWindow = 7;
} // namespace LimitRow

// Program draws count the three bank groups one after the other.
constexpr int kRomProgramsFrom = 200;
// A draw of 437 therefore means program 37 of the third group.
constexpr int kGmProgramsFrom = 400;
constexpr int kBankGroupUnit = 64; // the bank group is a timbre's byte 10 div 64
constexpr int kLowNibble = 16;
constexpr int kOffBit = 16;
constexpr int kTransposeStepSemitones = 12;
constexpr int kUnusedRowProgramValue = 10; // shown as "PRG"

// Offsets within a timbre block.
namespace Field {
// Bytes 10 and 11 each hold more than one setting, so the rules below rebuild them from parts
// instead of simply overwriting them. Byte 5 is touched by no gene.
constexpr int Program = 0, Level = 1, Transpose = 2, Detune = 3, Pan = 4, KeyTop = 6, KeyBottom = 7, VelTop = 8,
              VelBottom = 9, BankGroup = 10, Channel = 11;
} // namespace Field

bool validRow(int row) {
    return row >= 0 && row < kCombinationLimitRows;
}

// Int((maximum - minimum + 1) x r + minimum), worked in double precision so that a draw just
// below 1 never reaches maximum + 1.
int drawInRow(const CombinationGeneLimitTable& limits, int row) {
    // Takes one draw per call; the row must be valid, as it is not checked here. The floor matters
    // below zero: detune -50..50 with r = 0.25 gives 101 x 0.25 - 50 = -24.75, which becomes -25,
    // where a plain cast would give -24 and make 0 come up too often.
    const double r = double(geneticsGenerator().draw());
    const int minimum = limits.minimum[std::size_t(row)];
    const int maximum = limits.maximum[std::size_t(row)];
    return int(std::floor(double(maximum - minimum + 1) * r + double(minimum)));
}

// A signed value as a record byte keeps it: plus 256 when negative.
int storedSigned(int value) {
    // Two octaves down, -24, is kept as 232.
    return value < 0 ? value + 256 : value;
}

// A value that came from outside the designed ranges still ends as a byte.
int asByte(int value) {
    return value & 0xFF;
}

} // namespace

CombinationGeneLimitTable designedCombinationGeneLimits() {
    return {kDesignedMinimum, kDesignedMaximum};
}

// The value is clamped first, then the maximum is pushed up if it was passed: with a level range
// of 10..40, a minimum of 60 gives 60..60. Since the ends never cross, drawInRow has at least one
// value to choose from.
void setCombinationGeneMinimum(CombinationGeneLimitTable& limits, int row, int value) {
    if (!validRow(row)) return;
    const auto i = std::size_t(row);
    limits.minimum[i] = std::clamp(value, kDesignedMinimum[i], kDesignedMaximum[i]);
    if (limits.maximum[i] < limits.minimum[i]) limits.maximum[i] = limits.minimum[i];
}

// The mirror case: with a level range of 60..90, a maximum of 20 pulls the minimum down and gives
// 20..20.
void setCombinationGeneMaximum(CombinationGeneLimitTable& limits, int row, int value) {
    if (!validRow(row)) return;
    const auto i = std::size_t(row);
    limits.maximum[i] = std::clamp(value, kDesignedMinimum[i], kDesignedMaximum[i]);
    if (limits.maximum[i] < limits.minimum[i]) limits.minimum[i] = limits.maximum[i];
}

// Cases that find no name leave the switch by break and end at the plain number. Transpose returns
// at once, as its limits are octaves: 2 is shown as "24".
QString combinationGeneLimitText(int row, int value, const QStringList& panNames, const QStringList& noteNames) {
    switch (row) {
    case LimitRow::Pan:
        if (value >= 0 && value < panNames.size()) return panNames[value];
        break;
    case LimitRow::Transpose:
        return QString::number(value * kTransposeStepSemitones);
    case LimitRow::Unused:
        if (value == kUnusedRowProgramValue) return QStringLiteral("PRG");
        break;
    case LimitRow::KeyWindow:
        if (value >= 0 && value < noteNames.size()) return noteNames[value];
        break;
    default:
        break;
    }
    return QString::number(value);
}

CombinationWorkValues combinationWorkValues(const QByteArray& record) {
    CombinationWorkValues values{};
    const qsizetype count = std::min<qsizetype>(record.size(), qsizetype(values.size()));
    // Without quint8, bytes from 128 up could turn negative where char is signed, and the
    // divisions and remainders in RandomizeCombinationKid would go wrong.
    for (qsizetype k = 0; k < count; ++k)
        values[std::size_t(k)] = quint8(record[k]);
    return values;
}

// The result has the full 136 bytes even when the values came from a shorter record.
QByteArray combinationRecordOf(const CombinationWorkValues& values) {
    QByteArray record(qsizetype(values.size()), '\0');
    for (std::size_t k = 0; k < values.size(); ++k)
        record[qsizetype(k)] = char(asByte(values[k]));
    return record;
}

// Works in place, and unticked timbres use no draws. A ticked gene takes one draw, a window two,
// and the channel and on/off rules none. Moving a block would give different kids for the same
// sequence of draws.
void RandomizeCombinationKid(CombinationWorkValues& values, const CombinationGeneChoice& choice,
                             const CombinationGeneLimitTable& limits) {
    const auto& genes = choice.parameters;
    for (int timbre = 0; timbre < X3CombinationRecord::TimbreCount; ++timbre) {
        if (!choice.timbres[std::size_t(timbre)]) continue;
        // Returns a reference, so the rules below read and write the timbre's values directly.
        const auto at = [&](int field) -> int& {
            return values[std::size_t(X3CombinationRecord::timbreOffset(timbre) + field)];
        };
        if (genes[CombinationGene::Programs]) {
            const int p = drawInRow(limits, LimitRow::Programs);
            // The low four bits of byte 10 survive a new program, while the bits above them are
            // rebuilt from the bank group. With byte 10 at 69 (64 + 5), a draw of 437 stores
            // program 37 and 5 + 128 = 133.
            const int filters = at(Field::BankGroup) % kLowNibble;
            if (p < kRomProgramsFrom) {
                at(Field::Program) = p;
                at(Field::BankGroup) = filters;
            } else if (p < kGmProgramsFrom) {
                at(Field::Program) = p - kRomProgramsFrom;
                at(Field::BankGroup) = filters + kBankGroupUnit;
            } else {
                at(Field::Program) = p - kGmProgramsFrom;
                at(Field::BankGroup) = filters + 2 * kBankGroupUnit;
            }
            // A program of the X3's own: the timbre plays, internally.
            at(Field::Channel) = at(Field::Channel) % kLowNibble;
        }
        if (genes[CombinationGene::Level]) at(Field::Level) = drawInRow(limits, LimitRow::Level);
        if (genes[CombinationGene::Pan]) at(Field::Pan) = drawInRow(limits, LimitRow::Pan);
        if (genes[CombinationGene::Transpose])
            at(Field::Transpose) = storedSigned(kTransposeStepSemitones * drawInRow(limits, LimitRow::Transpose));
        if (genes[CombinationGene::Detune]) at(Field::Detune) = storedSigned(drawInRow(limits, LimitRow::Detune));
        if (genes[CombinationGene::KeyWindow]) {
            // Two independent draws are sorted, so the top is never below the bottom; equal draws
            // leave a window of a single key.
            const int a = drawInRow(limits, LimitRow::KeyWindow);
            const int b = drawInRow(limits, LimitRow::KeyWindow);
            at(Field::KeyTop) = std::max(a, b);
            at(Field::KeyBottom) = std::min(a, b);
        }
        if (genes[CombinationGene::VelWindow]) {
            // Drawn and sorted like the key window, but from its own limit row.
            const int a = drawInRow(limits, LimitRow::VelWindow);
            const int b = drawInRow(limits, LimitRow::VelWindow);
            at(Field::VelTop) = std::max(a, b);
            at(Field::VelBottom) = std::min(a, b);
        }
        // Replaces the low nibble and keeps the upper one, so the timbre's on/off state stays:
        // byte 18 (16 + 2) with channel 5 becomes 5 + 16 = 21.
        if (genes[CombinationGene::SetToChannel])
            at(Field::Channel) = (choice.channel & 0x0F) + (at(Field::Channel) / kLowNibble) * kLowNibble;
        // Clears the upper four bits and keeps the channel. It runs before the off rule, so a
        // timbre with both ticked ends switched off.
        if (genes[CombinationGene::TurnOn]) at(Field::Channel) = at(Field::Channel) % kLowNibble;
        if (genes[CombinationGene::TurnOff]) at(Field::Channel) = at(Field::Channel) % kLowNibble + kOffBit;
        // Whatever the limits were, each field stays a byte.
        for (int field = 0; field < X3TimbreBlock::Length; ++field)
            at(field) = asByte(at(field));
    }
}

QList<QByteArray> BreedCombinationKids(const QByteArray& parent, const CombinationGeneChoice& choice,
                                       const CombinationGeneLimitTable& limits,
                                       const CombinationKidProgress& progress) {
    // One set of values serves the whole run, so kid 1 starts from kid 0 and not from the parent.
    // The parent itself is not in the list.
    CombinationWorkValues values = combinationWorkValues(parent);
    QList<QByteArray> kids;
    kids.reserve(kCombinationKidCount);
    for (int kid = 0; kid < kCombinationKidCount; ++kid) {
        RandomizeCombinationKid(values, choice, limits);
        kids.append(combinationRecordOf(values));
        // Called once the kid is in the list, on the caller's thread, so a slow callback slows the
        // run.
        if (progress) progress(kid);
    }
    return kids;
}

QList<QByteArray> RegenerateCombinationKids(const QList<QByteArray>& kids, const CombinationGeneChoice& choice,
                                            const CombinationGeneLimitTable& limits,
                                            const CombinationKidProgress& progress) {
    // Starting from a copy keeps the length of the list: kids after the first 100 are returned
    // unchanged.
    QList<QByteArray> regenerated = kids;
    const qsizetype count = std::min<qsizetype>(kids.size(), kCombinationKidCount);
    for (qsizetype kid = 0; kid < count; ++kid) {
        // Unpacked anew for each kid, unlike in BreedCombinationKids, so nothing passes from one
        // kid to the next.
        CombinationWorkValues values = combinationWorkValues(kids[kid]);
        RandomizeCombinationKid(values, choice, limits);
        regenerated[kid] = combinationRecordOf(values);
        if (progress) progress(int(kid));
    }
    return regenerated;
}

QList<QByteArray> CopiesOfCombination(const QByteArray& parent) {
    return QList<QByteArray>(kCombinationKidCount, parent);
}

QByteArray withCombinationEffectBlock(const QByteArray& record, const QByteArray& source, qsizetype blockOffset) {
    // The record must reach the end of the block, 11 + 29 = 40 bytes. Equal lengths are then
    // exchanged, so the record keeps its size and the bytes after the block stay in place.
    const qsizetype blockEnd = X3CombinationRecord::EffectBlockOffset + X3EffectBlock::Length;
    if (record.size() < blockEnd || blockOffset < 0 || source.size() < blockOffset + X3EffectBlock::Length)
        return record;
    QByteArray changed = record;
    changed.replace(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length,
                    source.mid(blockOffset, X3EffectBlock::Length));
    return changed;
}

// When there are fewer parents than kids, the remaining kids keep the effect block of `parent`.
QList<QByteArray> CombinationKidsWithParentEffects(const QByteArray& parent, const QList<QByteArray>& parents) {
    QList<QByteArray> kids = CopiesOfCombination(parent);
    for (qsizetype kid = 0; kid < kids.size() && kid < parents.size(); ++kid)
        kids[kid] = withCombinationEffectBlock(kids[kid], parents[kid], X3CombinationRecord::EffectBlockOffset);
    return kids;
}

QList<QByteArray> CombinationKidsWithDrawnEffects(const QList<QByteArray>& kids, const QList<QByteArray>& parents) {
    QList<QByteArray> changed = kids;
    for (QByteArray& kid : changed) {
        // The draw covers 0..99 whatever the length of `parents`. With 40 parents, a draw of 0.55
        // gives n = 55 and the kid keeps its own effect, yet the draw is used up.
        const auto n = qsizetype(std::floor(double(kCombinationKidCount) * double(geneticsGenerator().draw())));
        if (n < parents.size()) kid = withCombinationEffectBlock(kid, parents[n], X3CombinationRecord::EffectBlockOffset);
    }
    return changed;
}

QList<QByteArray> CombinationKidsWithClipboardEffect(const QList<QByteArray>& kids, const QByteArray& clipboard) {
    constexpr qsizetype kDescriptionLength = 80;
    // The smallest usable clipboard is 80 + 29 = 109 bytes.
    if (clipboard.size() < kDescriptionLength + X3EffectBlock::Length) return kids;
    QList<QByteArray> changed = kids;
    for (QByteArray& kid : changed)
        kid = withCombinationEffectBlock(kid, clipboard, kDescriptionLength);
    return changed;
}

// Two digits are a minimum width: 7 gives "07" and 136 stays "136", which moves the name one
// character to the right.
QString combinationRowText(int position, const QByteArray& record) {
    return QStringLiteral("%1  ").arg(position, 2, 10, QLatin1Char('0')) +
           QString::fromLatin1(record.left(kX3NameLength));
}

QStringList combinationRowTexts(const QList<QByteArray>& records, qsizetype limit) {
    QStringList rows;
    for (qsizetype position = 0; position < records.size() && position < limit; ++position)
        rows.append(combinationRowText(int(position), records[position]));
    return rows;
}

QByteArray combinationNameBytes(const QString& text, int length) {
    return X3NameField(text, length);
}

QList<QByteArray> combinationKidsRenamed(const QList<QByteArray>& kids, const QString& text) {
    constexpr int kStemLength = 8;
    QList<QByteArray> renamed = kids;
    // Stopping at 100 kids keeps the number in two digits, so stem and number fill the 10 name
    // characters exactly. The text "Strings" names kid 7 "Strings 07".
    for (qsizetype n = 0; n < renamed.size() && n < kCombinationKidCount; ++n) {
        const QByteArray name = combinationNameBytes(text, kStemLength) +
                                QByteArray::number(n).rightJustified(2, '0');
        // Both lengths are held to the record's size, so a record shorter than a name is
        // overwritten without growing.
        renamed[n].replace(0, std::min<qsizetype>(kX3NameLength, renamed[n].size()),
                           name.left(std::min<qsizetype>(kX3NameLength, renamed[n].size())));
    }
    return renamed;
}

QByteArray combinationSingleBankBytes(const QList<QByteArray>& kids) {
    QByteArray bytes;
    // Kids are joined as they are, without padding, so a kid's place in the file is only
    // predictable when all have the same length.
    for (qsizetype kid = 0; kid < kids.size() && kid < kCombinationKidCount; ++kid)
        bytes.append(kids[kid]);
    return bytes;
}

} // namespace halvane
