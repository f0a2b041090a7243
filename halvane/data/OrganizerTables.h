#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the combination organiser shows of the RAM banks: which RAM program each timbre of the 200
// RAM combinations plays, the text of each timbre cell, and per program the timbres that play it.
// Plain functions of the records, without any window.
namespace halvane {

constexpr int kX3OrganizerRows = 200; // RAM banks A and B
constexpr int kX3UsageEntryLength = 10;

// For timbre t (0..7) of combination c (0..199): the RAM program it plays (0..199) or -1.
using X3TimbreProgramTable = std::array<std::array<int, kX3OrganizerRows>, 8>;

// The RAM program timbre `timbre` of `combination` plays, or -1: none for an external or off
// timbre, for another bank group and for a program byte past B:99 (damaged data). A missing block
// reads as zero bytes.
int RecordTimbreProgram(const QByteArray& combination, int timbre);

// The text of a timbre cell: " A:05", " B:05", " C:05", " D:05", " G:05" or " G:105", " P:05" or
// " P:105" for an external timbre, "OFF" for a timbre switched off that is not external. None for
// bank group 3 while the timbre is on: the cell keeps what it showed.
std::optional<QString> DescribeOrganizerTimbre(const QByteArray& combination, int timbre);

// The label of row `row` (1..200) of either grid: "A:00" .. "A:99", "B:00" .. "B:99".
QString X3OrganizerLabel(int row);

// The table of 200 combinations (missing ones read as empty records).
X3TimbreProgramTable X3BuildTimbreProgramTable(const QList<QByteArray>& combinations);

// ProgramUsage: entry n (0..199) lists the timbres playing program n, in combination and timbre
// order, each as "A:05 ch 3," (10 characters).
std::array<QString, kX3OrganizerRows> CountProgramUsage(const X3TimbreProgramTable& table);
// How many timbres a usage text names, and the list items they show ("A:05 ch 3").
int X3UsageCount(const QString& usage);
QStringList X3UsageItems(const QString& usage);

} // namespace halvane
