#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Breeding combinations: kids made from one parent combination by drawing new values for chosen
// fields of chosen timbres, copies of the parent, and kids given the effect blocks of other
// combinations. Plain functions over records; every draw comes from the program-wide genetics
// generator, so a test routes chosen draws through it.
namespace halvane {

constexpr int kCombinationKidCount = 100;    // a breeding run makes as many kids as a bank holds
constexpr int kCombinationLimitRows = 8;     // limit rows 0..7
constexpr int kCombinationParameterGenes = 11; // GPaR(0)..GPaR(10); 5 has no rule

// The parameter genes, by the index of their check box.
namespace CombinationGene {
constexpr int Programs = 0, Level = 1, Pan = 2, Transpose = 3, Detune = 4, KeyWindow = 6, VelWindow = 7,
              SetToChannel = 8, TurnOn = 9, TurnOff = 10;
} // namespace CombinationGene

// CombinationGeneLimits: the range draws of each limit row are taken from.
struct CombinationGeneLimitTable {
    std::array<int, kCombinationLimitRows> minimum;
    std::array<int, kCombinationLimitRows> maximum;
    friend bool operator==(const CombinationGeneLimitTable&, const CombinationGeneLimitTable&) = default;
};

// The designed limits, which every load of the window sets again: programs 0..535 (0..199 RAM,
// 200..399 ROM, 400..535 GM), level 0..127, pan 0..30, transpose -2..2 octaves, detune -50..50,
// an unused row 0..10, key window 0..127, velocity window 1..127.
CombinationGeneLimitTable designedCombinationGeneLimits();

// A limit moved on its scroll bar, held within the row's designed range; the other end of the row
// follows so that the minimum never exceeds the maximum. A row outside 0..7 changes nothing.
void setCombinationGeneMinimum(CombinationGeneLimitTable& limits, int row, int value);
void setCombinationGeneMaximum(CombinationGeneLimitTable& limits, int row, int value);

// What a limit panel shows for `value` of `row`: a pan name for row 2 (PanNames entry value + 1),
// semitones for row 3, "PRG" for 10 in row 5, a note name for row 6 (NoteNamesFromCm2), the number
// otherwise (also where a table has no such entry).
QString combinationGeneLimitText(int row, int value, const QStringList& panNames, const QStringList& noteNames);

// Which timbres and fields may change, and the channel "Set to Channel" gives.
struct CombinationGeneChoice {
    std::array<bool, 8> timbres{};                               // Gene(0)..Gene(7)
    std::array<bool, kCombinationParameterGenes> parameters{};   // GPaR(0)..GPaR(10)
    int channel = 0;                                             // the index chosen in Combo1, 0..15
};

// WorkCombinationValues: the combination being randomized, one value per record byte.
using CombinationWorkValues = std::array<int, 136>;

// The work values of a record: its bytes 0..255; a short record reads 0 where it has no byte.
CombinationWorkValues combinationWorkValues(const QByteArray& record);
// The 136-byte record the work values stand for.
QByteArray combinationRecordOf(const CombinationWorkValues& values);

// Draws new values for the ticked fields of the ticked timbres, in the fixed order programs,
// level, pan, transpose, detune, key window, velocity window, then the channel and on/off rules.
void RandomizeCombinationKid(CombinationWorkValues& values, const CombinationGeneChoice& choice,
                             const CombinationGeneLimitTable& limits);

// "Generate": 100 kids of `parent`. The work values go on from kid to kid, so untouched fields keep
// the parent's values and the ticked ones are drawn anew for every kid. `progress` hears the number
// of each kid made.
using CombinationKidProgress = std::function<void(int kid)>;
QList<QByteArray> BreedCombinationKids(const QByteArray& parent, const CombinationGeneChoice& choice,
                                       const CombinationGeneLimitTable& limits,
                                       const CombinationKidProgress& progress = {});
// "Regenerate": every kid (the first 100) randomized again from its own values.
QList<QByteArray> RegenerateCombinationKids(const QList<QByteArray>& kids, const CombinationGeneChoice& choice,
                                            const CombinationGeneLimitTable& limits,
                                            const CombinationKidProgress& progress = {});

// " =======": 100 copies of `parent`.
QList<QByteArray> CopiesOfCombination(const QByteArray& parent);
// "FX Wiz": 100 copies of `parent`, kid n with the effect block of parent record n.
QList<QByteArray> CombinationKidsWithParentEffects(const QByteArray& parent, const QList<QByteArray>& parents);
// "Kid FX Wiz": each kid takes the effect block of a parent record drawn among the first 100.
QList<QByteArray> CombinationKidsWithDrawnEffects(const QList<QByteArray>& kids, const QList<QByteArray>& parents);
// "Paste Effect to All": the effect block of an effect clipboard (an 80-character description and
// the block) in every kid; none changes when the clipboard is shorter than that.
QList<QByteArray> CombinationKidsWithClipboardEffect(const QList<QByteArray>& kids, const QByteArray& clipboard);

// `record` with bytes 11..39 replaced by the 29-byte effect block at `blockOffset` of `source`;
// unchanged when either is too short.
QByteArray withCombinationEffectBlock(const QByteArray& record, const QByteArray& source, qsizetype blockOffset);

// The row text of a listed record: its position with at least two digits, two blanks and its first
// 10 characters.
QString combinationRowText(int position, const QByteArray& record);
// The rows of a list of records: the first `limit` of them.
QStringList combinationRowTexts(const QList<QByteArray>& records, qsizetype limit);

// A name typed into the rename box as it is stored: cut or padded with blanks to `length`.
QByteArray combinationNameBytes(const QString& text, int length);
// "Rename All": kid n named the text cut or padded to 8 characters followed by n in two digits.
QList<QByteArray> combinationKidsRenamed(const QList<QByteArray>& kids, const QString& text);

// X3CombinationSingleBankFile: the kids (the first 100) one after the other, no header, no count.
QByteArray combinationSingleBankBytes(const QList<QByteArray>& kids);

} // namespace halvane
