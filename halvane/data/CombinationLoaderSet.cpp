/*
 * Works out where the programs of a combination's timbres come from, and packs a combination
 * together with its timbre programs into one block of bytes. DescribeTimbreSource decodes the
 * timbre bytes into a text and a destination kept in the set. X3IsLoaderRamTimbre and
 * X3LoaderDestinationPosition read only those results, so it has to run again for a timbre whose
 * bytes have changed. The pack and unpack functions are independent of that and share one fixed
 * layout.
 */
#include "halvane/data/CombinationLoaderSet.h"

#include "halvane/data/BoundedBytes.h"
#include "halvane/data/DefaultRecords.h"

namespace halvane {

namespace {

constexpr int kCombinationLoaderSetBankSize = 100;
constexpr int kRamPrograms = 200;

int combinationLoaderSetTimbreByte(const QByteArray& combination, int timbre, int field) {
    return X3ByteOrZero(combination, X3CombinationRecord::timbreOffset(timbre) + field);
}

// Cuts, then pads with blanks, so the result has exactly `length` bytes and the parts after it
// keep their offsets.
QByteArray fitted(const QByteArray& bytes, qsizetype length) {
    return bytes.left(length).leftJustified(length, ' ');
}

// Position 137 gives "B:37", two blanks and the name.
QString placeLine(const QString& prefix, int position, const QByteArray& record) {
    const int bank = position / kCombinationLoaderSetBankSize;
    return prefix + QChar(bank == 0 ? 'A' : 'B') + QLatin1Char(':') +
           QString::number(position % kCombinationLoaderSetBankSize).rightJustified(2, '0') + QStringLiteral("  ") +
           QString::fromLatin1(record.left(kX3NameLength));
}

} // namespace

void DescribeTimbreSource(X3CombinationLoaderSet& set, int timbre) {
    if (timbre < 0 || timbre >= kX3TimbreCount) return;
    const auto t = std::size_t(timbre);
    const int program = combinationLoaderSetTimbreByte(set.Combination, timbre, TimbreProgram);
    // The division drops the low bits, which byte 10 uses for other settings.
    const int group = combinationLoaderSetTimbreByte(set.Combination, timbre, TimbreFilters) / X3TimbreBits::BankGroupUnit;
    const int mode = combinationLoaderSetTimbreByte(set.Combination, timbre, TimbreChannelMode);
    QString& text = set.SourceText[t];
    text.clear();
    // External is tested first, so the bank group of such a timbre is ignored. Only a RAM timbre
    // gets both a bank and a number: program 137 becomes bank 1, number 37 and "RAM B".
    if (mode & X3TimbreBits::External) {
        set.DestinationBank[t] = kX3LoaderExternalBank;
        text = QStringLiteral(" EXT");
    } else if (group == X3TimbreBits::RamGroup && program < kRamPrograms) {
        set.DestinationBank[t] = program / kCombinationLoaderSetBankSize;
        set.DestinationNumber[t] = program % kCombinationLoaderSetBankSize;
        text = program < kCombinationLoaderSetBankSize ? QStringLiteral("RAM A") : QStringLiteral("RAM B");
    } else if (group == X3TimbreBits::RomGroup) {
        text = program < kCombinationLoaderSetBankSize ? QStringLiteral(" ROM C") : QStringLiteral(" ROM D");
    } else if (group == X3TimbreBits::GmGroup) {
        text = QStringLiteral(" ROM G");
    }
    // Comes last because off overrides any source text. The destination found above stays, but the
    // timbre no longer counts as a RAM timbre.
    if (mode & X3TimbreBits::Off) text = QStringLiteral(" OFF");
}

bool X3IsLoaderRamTimbre(const X3CombinationLoaderSet& set, int timbre) {
    // Relies on the exact wording set by DescribeTimbreSource: the RAM texts start without a
    // blank, the others with one. Changing those texts changes this answer.
    return timbre >= 0 && timbre < kX3TimbreCount && set.SourceText[std::size_t(timbre)].startsWith(u"RAM");
}

// Puts the split position together again: bank 1, number 37 is 137. The timbre must be in range,
// and the result has meaning only for a RAM timbre.
int X3LoaderDestinationPosition(const X3CombinationLoaderSet& set, int timbre) {
    const auto t = std::size_t(timbre);
    return set.DestinationBank[t] * kCombinationLoaderSetBankSize + set.DestinationNumber[t];
}

QString X3LoaderProgramLine(int position, const QByteArray& record) {
    return placeLine(QStringLiteral(" "), position, record);
}

QString X3LoaderCombinationLine(int position, const QByteArray& record) {
    return placeLine(QString(), position, record);
}

QByteArray X3CombinationWithProgramsBytes(const X3CombinationLoaderSet& set) {
    // Takes ShownCombination, not the Combination that DescribeTimbreSource reads. Program t
    // starts at byte 136 + 164 x t, so program 2 is at 464.
    QByteArray bytes = fitted(set.ShownCombination, X3CombinationRecord::Length);
    for (const QByteArray& program : set.TimbrePrograms)
        bytes.append(fitted(program, X3ProgramRecord::Length));
    return bytes;
}

std::optional<X3CombinationWithPrograms> X3ReadCombinationWithPrograms(const QByteArray& bytes) {
    // Only the exact length is accepted, so the slices below are always complete; the contents are
    // not examined.
    if (bytes.size() != kX3CombinationWithProgramsLength) return std::nullopt;
    X3CombinationWithPrograms read;
    read.combination = bytes.left(X3CombinationRecord::Length);
    for (int t = 0; t < kX3TimbreCount; ++t)
        read.programs[std::size_t(t)] =
            bytes.mid(X3CombinationRecord::Length + X3ProgramRecord::Length * t, X3ProgramRecord::Length);
    return read;
}

} // namespace halvane
