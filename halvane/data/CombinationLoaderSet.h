#pragma once

#include "halvane/data/CombinationRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// A combination with the programs its timbres play, as the combination loader moves it into the
// X3's RAM banks and keeps it in ".ncp" files: where each timbre's program lies, where it goes, and
// the file's layout. Plain functions of their arguments, without any window.
namespace halvane {

// The ".ncp" file: the combination, then the eight programs, without header or count.
constexpr qsizetype kX3CombinationWithProgramsLength = 1448;

// What DestinationBank holds for an external timbre.
constexpr int kX3LoaderExternalBank = 5;

struct X3CombinationLoaderSet {
    QByteArray Combination;      // 136 bytes: as it will be sent; "send" rewrites moved program bytes
    QByteArray ShownCombination; // 136 bytes: as last shown; "save" writes this one
    // The program each timbre plays (164 bytes), 164 blanks for a timbre without a RAM program.
    std::array<QByteArray, kX3TimbreCount> TimbrePrograms;
    std::array<int, kX3TimbreCount> DestinationBank{};   // 0 A, 1 B, 5 external
    std::array<int, kX3TimbreCount> DestinationNumber{}; // 0..99
    // "RAM A", "RAM B", " ROM C", " ROM D", " ROM G", " EXT", " OFF"; empty for a bank group the X3
    // does not have or a RAM program byte past B:99.
    std::array<QString, kX3TimbreCount> SourceText;
    QByteArray EffectBlock; // the shown combination's 29-byte effect block
};

// Sets SourceText and the destination of timbre `timbre` (0..7) from its block in Combination. A
// timbre whose bank group is 3, or whose RAM program byte is above 199, gets an empty text and is
// no RAM timbre, so it is never moved; a missing block reads as zero bytes.
void DescribeTimbreSource(X3CombinationLoaderSet& set, int timbre);
// Whether the timbre's program lies in RAM and can be moved: its text begins with "RAM".
bool X3IsLoaderRamTimbre(const X3CombinationLoaderSet& set, int timbre);
// The destination list's position of a timbre's destination: bank × 100 + number.
int X3LoaderDestinationPosition(const X3CombinationLoaderSet& set, int timbre);

// A line of the destination program list: " A:05  " or " B:05  " and the record's first 10
// characters; the combination list has no leading blank ("A:05  ").
QString X3LoaderProgramLine(int position, const QByteArray& record);
QString X3LoaderCombinationLine(int position, const QByteArray& record);

// The file's bytes: ShownCombination and the eight programs, each cut or padded with blanks to
// its length, so the file is always 1,448 bytes.
QByteArray X3CombinationWithProgramsBytes(const X3CombinationLoaderSet& set);

struct X3CombinationWithPrograms {
    QByteArray combination; // 136 bytes
    std::array<QByteArray, kX3TimbreCount> programs; // 164 bytes each
};
// A file's content: any 1,448 bytes, whatever they hold; none for any other length.
std::optional<X3CombinationWithPrograms> X3ReadCombinationWithPrograms(const QByteArray& bytes);

} // namespace halvane
