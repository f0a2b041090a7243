/*
 * Works out which programs the timbres of each combination play, and turns that into texts for
 * display. RecordTimbreProgram reduces one timbre to a program row or -1,
 * X3BuildTimbreProgramTable collects these for the combinations, and CountProgramUsage turns the
 * table round into one usage string per program. X3UsageCount and X3UsageItems take such a string
 * apart by length alone, so they depend on the exact entry format written there.
 */
#include "halvane/data/OrganizerTables.h"

#include "halvane/data/CombinationRecord.h"
#include "halvane/data/DefaultRecords.h"

namespace halvane {

namespace {

constexpr int kOrganizerTablesBankSize = 100;

int timbreByte(const QByteArray& combination, int timbre, int field) {
    const qsizetype offset = X3CombinationRecord::timbreOffset(timbre) + field;
    // A record that ends early reads as zero bytes. The cast keeps values from 128 up from turning
    // negative.
    return offset < combination.size() ? quint8(combination[offset]) : 0;
}

QString twoDigits(int number) {
    return QString::number(number).rightJustified(2, QLatin1Char('0'));
}

} // namespace

int RecordTimbreProgram(const QByteArray& combination, int timbre) {
    if (timbre < 0 || timbre >= kX3TimbreCount) return -1;
    const int program = timbreByte(combination, timbre, TimbreProgram);
    // The division drops whatever is stored below the bank group in the same byte.
    const int group = timbreByte(combination, timbre, TimbreFilters) / X3TimbreBits::BankGroupUnit;
    const int mode = timbreByte(combination, timbre, TimbreChannelMode);
    if ((mode & (X3TimbreBits::External | X3TimbreBits::Off)) || group != X3TimbreBits::RamGroup) return -1;
    return program < kX3OrganizerRows ? program : -1;
}

std::optional<QString> DescribeOrganizerTimbre(const QByteArray& combination, int timbre) {
    if (timbre < 0 || timbre >= kX3TimbreCount) return std::nullopt;
    const int program = timbreByte(combination, timbre, TimbreProgram);
    const int group = timbreByte(combination, timbre, TimbreFilters) / X3TimbreBits::BankGroupUnit;
    const int mode = timbreByte(combination, timbre, TimbreChannelMode);
    // Tested before Off, so a timbre with both bits set shows its program number. That number is
    // not split into banks: 105 gives " P:105".
    if (mode & X3TimbreBits::External) return QStringLiteral(" P:") + twoDigits(program);
    if (mode & X3TimbreBits::Off) return QStringLiteral("OFF");
    const bool low = program < kOrganizerTablesBankSize;
    switch (group) {
    case X3TimbreBits::RamGroup:
        // Program 105 is in the second bank and reads " B:05".
        return (low ? QStringLiteral(" A:") : QStringLiteral(" B:")) + twoDigits(low ? program : program - kOrganizerTablesBankSize);
    case X3TimbreBits::RomGroup:
        return (low ? QStringLiteral(" C:") : QStringLiteral(" D:")) + twoDigits(low ? program : program - kOrganizerTablesBankSize);
    case X3TimbreBits::GmGroup:
        return QStringLiteral(" G:") + twoDigits(program);
    default:
        return std::nullopt;
    }
}

QString X3OrganizerLabel(int row) {
    // Rows count from 1: row 1 is "A:00", row 101 is "B:00".
    const int index = row - 1;
    return QString(QChar(index < kOrganizerTablesBankSize ? 'A' : 'B')) + QLatin1Char(':') + twoDigits(index % kOrganizerTablesBankSize);
}

X3TimbreProgramTable X3BuildTimbreProgramTable(const QList<QByteArray>& combinations) {
    X3TimbreProgramTable table;
    // value() gives an empty record past the end of a short list, so the table is still filled
    // completely.
    for (int c = 0; c < kX3OrganizerRows; ++c)
        for (int t = 0; t < kX3TimbreCount; ++t)
            table[std::size_t(t)][std::size_t(c)] = RecordTimbreProgram(combinations.value(c), t);
    return table;
}

std::array<QString, kX3OrganizerRows> CountProgramUsage(const X3TimbreProgramTable& table) {
    std::array<QString, kX3OrganizerRows> usage;
    for (int c = 0; c < kX3OrganizerRows; ++c)
        for (int t = 0; t < kX3TimbreCount; ++t) {
            const int program = table[std::size_t(t)][std::size_t(c)];
            if (program < 0 || program >= kX3OrganizerRows) continue;
            // Combination index 104 with timbre index 2 adds "B:04 ch 3,". Two timbres on the same
            // program add two entries.
            usage[std::size_t(program)] +=
                X3OrganizerLabel(c + 1) + QStringLiteral(" ch ") + QString::number(t + 1) + QLatin1Char(',');
        }
    return usage;
}

int X3UsageCount(const QString& usage) {
    return int(usage.size() / kX3UsageEntryLength);
}

QStringList X3UsageItems(const QString& usage) {
    QStringList items;
    // Steps by whole entries and leaves off the closing comma of each.
    for (qsizetype at = 0; at + kX3UsageEntryLength <= usage.size(); at += kX3UsageEntryLength)
        items.append(usage.mid(at, kX3UsageEntryLength - 1));
    return items;
}

} // namespace halvane
