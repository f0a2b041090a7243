#pragma once

#include "halvane/data/GeneticsGenerator.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// Breeding X3 programs: 100 kids from a mother and a father program, one gene per byte of the
// first 135 bytes of the record, within each byte's limits. No widgets: the genetics window `SndMut`
// shows the parents and kids and applies these to them. Every random draw comes from the generator
// handed in (the program passes geneticsGenerator()).
namespace halvane {

constexpr int kProgramBredBytes = 135;     // bytes 0..134 of the record are bred
constexpr int kProgramKidCount = 100;      // every breeding gives this many kids
constexpr int kProgramKidEffectRows = 100; // effect blocks are taken from the mother list's first rows

// The limits of one bred byte as breeding works with it: a negative limit stands for a byte the X3
// stores as value + 256; bytes 12 and 15 are whole multisound numbers (bank bit × 256 + low byte).
struct ProgramGeneLimit {
    int min = 0;
    int max = 0;
};

// ProgramGeneLimits: min(k) and max(k) of bytes k = 0..134. Oscillator 2's bytes 87..133 have the
// limits of oscillator 1's bytes 40..86.
const std::array<ProgramGeneLimit, kProgramBredBytes>& ProgramGeneLimits();

// GeneticsParameterNames: the 135 names, entry k naming byte k, each beginning with a blank.
QStringList BuildGeneticsParameterNames();

// The breeding buttons SSCommand1(0..4).
enum class ProgramBreedMode { Mix = 0, Morph = 1, Mutate = 2, Generate = 3, FxWiz = 4 };

// The gene check boxes Gene(0..6).
enum class ProgramGene {
    Chaos = 0,              // "Chaos Gene"
    DaddyIsAnAlcoholic = 1, // "Daddy is an alcoholic"
    Depression = 2,         // "Depression Gene???"
    BrokenFamilyHome = 3,   // "Broken Family Home "
    MadCowDisease = 4,      // "Mad Cow Disease"
    Dolly = 5,              // "Dolly"
    DrumToMultisounds = 6,  // "Drum to Multisounds"
};
constexpr int kProgramGeneCount = 7;

// ProgramGeneOptions: the ticked genes and the excluded bytes.
struct ProgramGeneOptions {
    std::array<bool, kProgramGeneCount> genes{};
    std::array<bool, kProgramBredBytes> excluded{};

    bool has(ProgramGene gene) const { return genes[std::size_t(gene)]; }
    void set(ProgramGene gene, bool on) { genes[std::size_t(gene)] = on; }
};

// Byte k (0..134) of a parent as breeding reads it: signed (b - 256 for b >= 128) where the byte's
// minimum is negative, else 0..255; bytes 12 and 15 as the whole multisound number, low byte + 256
// when the bank byte after it is not 0. The record must hold at least 17 bytes and byte k.
int ProgramGeneValue(const QByteArray& record, int k);

// BreedProgramKids: 100 kids of `mother` and `father` (164 bytes each; anything else gives no
// kids). `motherList` is the mother list, whose rows 0..99 give effect blocks in FX Wiz and to
// "Daddy is an alcoholic"; a drawn row that the list does not hold leaves the mother's effect.
// `progress` (optional) hears each finished kid's number.
QList<QByteArray> BreedProgramKids(const QByteArray& mother, const QByteArray& father,
                                   const QList<QByteArray>& motherList, ProgramBreedMode mode,
                                   const ProgramGeneOptions& options, GeneticsGenerator& generator,
                                   const std::function<void(int)>& progress = {});

// " =====": 100 copies of the mother.
QList<QByteArray> ProgramKidCopies(const QByteArray& mother);

// "Transfer to Kids": the first 100 records of a parent list (fewer when it holds fewer).
QList<QByteArray> ProgramKidsFromList(const QList<QByteArray>& list);

// The name box's text as a record's name: cut or padded with blanks to 10 characters.
QByteArray ProgramKidName(const QString& text);
// "Rename All": kid n gets the text cut or padded to 8 characters followed by n in two digits.
void RenameAllProgramKids(QList<QByteArray>& kids, const QString& text);

// "Paste Effect to All": bytes 135..163 of every kid become characters 81..109 of the effect
// clipboard; a clipboard shorter than 109 characters changes nothing.
void PasteEffectToProgramKids(QList<QByteArray>& kids, const QByteArray& effectClipboard);

// "Apply FX Wiz to Kids": every kid in turn draws a row of the mother list and takes its effect
// block (a row the list does not hold leaves the kid's own).
void ApplyFxWizToProgramKids(QList<QByteArray>& kids, const QList<QByteArray>& motherList,
                             GeneticsGenerator& generator);

// "Randomize Multisounds" sub-items.
enum class ProgramKidOscillators { Osc1 = 0, Osc2 = 1, Both = 2 };
// Oscillator 1 (SINGLE kids), oscillator 2 or both (DOUBLE kids) get a drawn multisound 0..429,
// one draw per kid and oscillator.
void RandomizeProgramKidMultisounds(QList<QByteArray>& kids, ProgramKidOscillators which,
                                    GeneticsGenerator& generator);

// Int(count × r): a whole number 0..count - 1 from a draw 0 <= r < 1.
int drawBelow(GeneticsGenerator& generator, int count);

} // namespace halvane
