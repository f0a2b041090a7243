/*
 * Turns program, combination and effect records into the texts and lamp states the main window
 * shows, and makes a record's name and effect block current. The Apply functions write the shared
 * state first and then hand a summary to those windows that are loaded. The summaries read bytes
 * at fixed offsets and look names up through bounds-checked helpers, so an index without a name
 * gives an empty text instead of a wrong one. Length checks come before the deeper fields are
 * read, which is why a short record yields little more than its name.
 */
#include "halvane/editors/EditorServices.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"

#include <QLineEdit>

namespace halvane {

namespace {

// Program record fields (offsets from 0).
constexpr qsizetype kOscillatorModeOffset = 10;
// These tables are indexed by oscillator, 0 or 1. The second oscillator's sound bytes lie 3 after
// the first's, its level, sends and pan 47 after.
constexpr qsizetype kMultisoundLowOffset[2] = {12, 15};
constexpr qsizetype kMultisoundBankOffset[2] = {13, 16};
constexpr qsizetype kOscillatorLevelOffset[2] = {65, 112};
constexpr qsizetype kOscillatorSendsOffset[2] = {82, 129};
constexpr qsizetype kOscillatorPanOffset[2] = {86, 133};
constexpr int kOscillatorModeDouble = 1;
constexpr int kOscillatorModeDrums = 2;
constexpr int kLastDrumKit = 15;
constexpr int kFirstCardMultisound = 340;
constexpr int kMultisoundBankSize = 256;
constexpr int kFirstCardBank = 2;
constexpr int kPanOffAbove = 99;
// A program from this length up to the full record still reaches the windows, but its summary
// holds only the name and the current effect block stays as it was.
constexpr qsizetype kShortestAppliedProgram = 100;

// Effect block fields.
constexpr qsizetype kEffect1TypeOffset = 0;
constexpr qsizetype kEffect2TypeOffset = 1;
constexpr qsizetype kEffectFlagsOffset = 8;
constexpr int kPlacementCount = 6;
constexpr int kEffect1OnBit = 0x01;
constexpr int kEffect2OnBit = 0x04;

// Timbre block fields.
constexpr qsizetype kTimbreProgramOffset = 0;
constexpr qsizetype kTimbreVolumeOffset = 1;
constexpr qsizetype kTimbrePanOffset = 4;
constexpr qsizetype kTimbreFiltersOffset = 10;
// Dividing by 64 leaves the top two bits of the byte, so the group is 0..3; 3 has no bank and gets
// no caption.
constexpr int kTimbreBankGroupDivisor = 64;
constexpr int kTimbreExternalBit = 0x20;
constexpr int kBankGroupRam = 0, kBankGroupRom = 1, kBankGroupGm = 2;
constexpr int kTimbrePanLastPosition = 31;
constexpr int kTimbrePanFoldedAbove = 64;
constexpr int kSecondBankFrom = 100;

// Reads the byte as unsigned, so 0xFF gives 255 and not -1. An offset outside the array gives 0.
int byteAt(const QByteArray& bytes, qsizetype offset) {
    return offset >= 0 && offset < bytes.size() ? quint8(bytes.at(offset)) : 0;
}

std::optional<QString> nameAt(const QStringList& names, int index) {
    if (index < 0 || index >= names.size()) return std::nullopt;
    return names.at(index);
}

QString recordName(const QByteArray& record) {
    return QString::fromLatin1(record.left(kX3NameLength));
}

// For example, bank 1 with low byte 20 gives name 20 + 256 = 276, and bank 2 with low byte 5 gives
// name 340 + 5 = 345. In DRUMS mode the bank byte is not used and a kit index above 15 shows kit
// 15.
std::optional<QString> soundName(const QByteArray& record, int oscillator, const X3NameTables& names) {
    int low = byteAt(record, kMultisoundLowOffset[oscillator]);
    int bank = byteAt(record, kMultisoundBankOffset[oscillator]);
    if (byteAt(record, kOscillatorModeOffset) == kOscillatorModeDrums) {
        // A DRUMS program plays a drum kit: bank 0, kit index 0..15.
        return nameAt(X3DrumKitNames(), qMin(low, kLastDrumKit));
    }
    // Tested before the general sum, because banks from 2 on all start at the same name and do not
    // continue in steps of 256.
    if (bank >= kFirstCardBank) return nameAt(names.MultisoundNames, kFirstCardMultisound + low);
    return nameAt(names.MultisoundNames, low + kMultisoundBankSize * bank);
}

// Values above 99 take the last entry of the pan list, wherever that list ends; the others are
// plain indexes into it.
std::optional<QString> programPanName(int pan, const X3NameTables& names) {
    if (pan > kPanOffAbove)
        return names.PanNames.isEmpty() ? std::nullopt
                                        : nameAt(names.PanNames, int(names.PanNames.size()) - 1);
    return nameAt(names.PanNames, pan);
}

// Two digits are a minimum: 7 becomes "07", while 100 keeps its three digits.
QString twoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString bankName(const X3ProgramBanks& banks, int bank, int position) {
    return recordName(banks.record(bank, position));
}

// The caption of a timbre's program, as the combination panel shows it; none for a bank group the
// X3 does not have.
std::optional<QString> timbreProgramCaption(const QByteArray& block, const X3ProgramBanks& banks) {
    const int program = byteAt(block, kTimbreProgramOffset);
    const int channelAndMode = byteAt(block, X3TimbreBlock::ChannelOffset);
    const bool external = (channelAndMode & kTimbreExternalBit) != 0;
    // External wins over off: a timbre with both bits set gets the external caption.
    const bool off = (channelAndMode & X3TimbreBlock::OffBit) != 0 && !external;
    if (off) return QStringLiteral(" OFF");
    if (external) {
        // The gap shrinks by one blank when the number has three digits, so the text after it
        // starts in the same column.
        const QString gap = program < 100 ? QStringLiteral("   ") : QStringLiteral("  ");
        return QStringLiteral(" P:") + twoDigits(program) + gap + QStringLiteral("E X T");
    }
    const int group = byteAt(block, kTimbreFiltersOffset) / kTimbreBankGroupDivisor;
    // One program byte covers two banks: in the RAM group 5 is A:05 and 105 is B:05, and the ROM
    // group splits into C and D the same way.
    const bool secondBank = program >= kSecondBankFrom;
    const int inBank = secondBank ? program - kSecondBankFrom : program;
    if (group == kBankGroupRam) {
        const int bank = secondBank ? X3ProgramBanks::B : X3ProgramBanks::A;
        return (secondBank ? QStringLiteral(" B:") : QStringLiteral(" A:")) + twoDigits(inBank) +
               QStringLiteral("   ") + bankName(banks, bank, inBank);
    }
    if (group == kBankGroupRom) {
        const int bank = secondBank ? X3ProgramBanks::D : X3ProgramBanks::C;
        return (secondBank ? QStringLiteral(" D:") : QStringLiteral(" C:")) + twoDigits(inBank) +
               QStringLiteral("   ") + bankName(banks, bank, inBank);
    }
    if (group == kBankGroupGm) {
        // The GM number shown is one higher than the stored one, but the name is looked up with
        // the stored one: program 0 appears as G:01 with the name at position 0.
        const int shown = program + 1;
        const QString gap = shown < 100 ? QStringLiteral("   ") : QStringLiteral("  ");
        return QStringLiteral(" G:") + twoDigits(shown) + gap + bankName(banks, X3ProgramBanks::GM, program);
    }
    return std::nullopt;
}

// Pans 0..31 are looked up directly, 32..64 show the name of 31, and from 65 on the value is
// passed on as 100, which picks the last name of the list.
std::optional<QString> timbrePanName(int pan, const X3NameTables& names) {
    if (pan > kTimbrePanFoldedAbove) return programPanName(kPanOffAbove + 1, names);
    if (pan > kTimbrePanLastPosition) return nameAt(names.PanNames, kTimbrePanLastPosition);
    return nameAt(names.PanNames, pan);
}

QByteArray withName(QByteArray record, const QString& name) {
    if (record.size() < kX3NameLength) return record;
    // Cutting comes before padding, so the number of blanks is never negative and the record keeps
    // its length: "Pad" becomes those 3 letters and 7 blanks.
    QByteArray field = name.toLatin1().left(kX3NameLength);
    field.append(QByteArray(kX3NameLength - field.size(), ' '));
    record.replace(X3ProgramRecord::NameOffset, kX3NameLength, field);
    return record;
}

// Gives null while the main window is not loaded; the callers then update the shared state alone.
AMAIN* loadedMainWindow() {
    return forms().AMAIN.isLoaded() ? forms().AMAIN.get() : nullptr;
}

} // namespace

const QStringList& X3DrumKitNames() {
    static const QStringList names = {
        "Drum Kit A1", "Drum Kit A2", "Drum Kit B1", "Drum Kit B2", "Drum Kit C1", "Drum Kit C2",
        "Drum Kit D1", "Drum Kit D2", "ROM D.Kit 1", "ROM D.Kit 2", "ROM D.Kit 3", "ROM D.Kit 4",
        "ROM D.Kit 5", "ROM D.Kit 6", "ROM D.Kit 7", "ROM D.Kit 8",
    };
    return names;
}

X3EffectSummary X3SummarizeEffects(const QByteArray& effectBlock, const X3NameTables& names) {
    X3EffectSummary summary;
    if (effectBlock.size() < X3EffectBlock::Length) return summary;
    const int flags = byteAt(effectBlock, kEffectFlagsOffset);
    summary.effect1Type = nameAt(names.X3EffectTypeNames, byteAt(effectBlock, kEffect1TypeOffset));
    summary.effect2Type = nameAt(names.X3EffectTypeNames, byteAt(effectBlock, kEffect2TypeOffset));
    // The placement is in the high four bits, wrapped to 0..5, and the switches are in the low
    // ones: flags 0x35 give placement 3 with both effects on.
    summary.placement = nameAt(names.X3EffectPlacementNames, flags / 16 % kPlacementCount);
    summary.effect1On = (flags & kEffect1OnBit) != 0;
    summary.effect2On = (flags & kEffect2OnBit) != 0;
    return summary;
}

X3ProgramSummary X3SummarizeProgram(const QByteArray& record, const X3NameTables& names) {
    X3ProgramSummary summary;
    summary.name = recordName(record);
    if (record.size() < X3ProgramRecord::Length) return summary;
    const int mode = byteAt(record, kOscillatorModeOffset);
    summary.oscillatorMode = nameAt(names.OscModeNames, mode);
    summary.secondOscillatorEnabled = mode == kOscillatorModeDouble;
    for (int oscillator = 0; oscillator < 2; ++oscillator) {
        X3OscillatorSummary& shown = summary.oscillators[std::size_t(oscillator)];
        shown.sound = soundName(record, oscillator, names);
        shown.level = QString::number(byteAt(record, kOscillatorLevelOffset[oscillator]));
        shown.pan = programPanName(byteAt(record, kOscillatorPanOffset[oscillator]), names);
        // Both sends share one byte, C in the high half and D in the low half: 0x95 shows as "9 :
        // 5".
        const int sends = byteAt(record, kOscillatorSendsOffset[oscillator]);
        shown.sends = QString::number(sends / 16) + QStringLiteral(" : ") + QString::number(sends % 16);
    }
    summary.effects =
        X3SummarizeEffects(record.mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length), names);
    return summary;
}

std::array<X3TimbreSummary, 8> X3SummarizeTimbres(const QByteArray& record, const X3ProgramBanks& banks,
                                                  const X3NameTables& names) {
    std::array<X3TimbreSummary, 8> timbres;
    if (record.size() < X3CombinationRecord::Length) return timbres;
    for (int timbre = 0; timbre < X3CombinationRecord::TimbreCount; ++timbre) {
        const QByteArray block = record.mid(X3CombinationRecord::timbreOffset(timbre), X3TimbreBlock::Length);
        X3TimbreSummary& shown = timbres[std::size_t(timbre)];
        shown.program = timbreProgramCaption(block, banks);
        shown.volume = QString::number(byteAt(block, kTimbreVolumeOffset));
        shown.pan = timbrePanName(byteAt(block, kTimbrePanOffset), names);
    }
    return timbres;
}

// Works on a copy, so the current program in the state keeps its own name.
QByteArray X3AssembleProgramRecord(const QString& name) {
    return withName(state().X3CurrentProgram, name);
}

// The name is taken over even from a record too short for anything else. The record itself is not
// put into X3CurrentProgram here, which is what RefreshProgramSummary reads.
void ApplyProgramRecord(const QByteArray& record) {
    HalvaneState& s = state();
    s.X3CurrentProgramName = recordName(record);
    s.X3UpdatingControls = 1;
    if (record.size() >= kShortestAppliedProgram) {
        if (record.size() >= X3ProgramRecord::Length)
            s.X3CurrentEffectBlock = record.mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length);
        if (AMAIN* window = loadedMainWindow())
            window->showProgramSummary(X3SummarizeProgram(record, s.nameTables));
        if (forms().Prg.isLoaded()) {
            // The flag is set before the visible editor is activated; a loaded but hidden editor
            // is left with the flag alone.
            s.EditorRefreshPending = 1;
            if (forms().Prg->isVisible()) forms().Prg->Prog_Activate();
        }
    }
    s.X3UpdatingControls = 0;
}

void ApplyCombinationRecord(const QByteArray& record) {
    HalvaneState& s = state();
    s.X3CurrentCombinationName = recordName(record);
    AMAIN* window = loadedMainWindow();
    if (window) window->scnam->setText(s.X3CurrentCombinationName);
    s.X3UpdatingControls = 1;
    if (record.size() >= X3CombinationRecord::Length) {
        // Stored before the windows are told, because the effect summary below is made from the
        // state's block and not from the record.
        s.X3CurrentEffectBlock = record.mid(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length);
        if (window) {
            window->showTimbres(X3SummarizeTimbres(record, s.programBanks, s.nameTables));
            window->showEffects(X3SummarizeEffects(s.X3CurrentEffectBlock, s.nameTables));
        }
    }
    s.X3UpdatingControls = 0;
}

void RefreshProgramSummary(AMAIN& window) {
    const HalvaneState& s = state();
    X3ProgramSummary summary = X3SummarizeProgram(s.X3CurrentProgram, s.nameTables);
    // The state's name replaces the one in the record, so a name changed in the state shows before
    // the record carries it.
    summary.name = s.X3CurrentProgramName;
    window.showProgramSummary(summary);
}

} // namespace halvane
