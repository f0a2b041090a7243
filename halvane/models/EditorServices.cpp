/*
 * Turns program and effect bytes into the short texts and lamp states shown outside the editors,
 * and takes over names the user types. A summary is first worked out from the bytes and the name
 * tables, without touching a control, and WriteEffectSummary then puts the effect part on a
 * display. The versions that take raw bytes check the length, unpack the bytes and pass them to
 * the versions that take unpacked values. An index without a name becomes an empty optional, which
 * leaves its label alone.
 */
#include "halvane/models/EditorServices.h"

#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3NameField.h"

namespace halvane {

namespace {

constexpr int kOscillatorCount = 2;

std::optional<QString> nameAt(const QStringList& names, int index) {
    if (index < 0 || index >= names.size()) return std::nullopt;
    return names.at(index);
}

QString editorServicesRecordName(const QByteArray& record) {
    return QString::fromLatin1(record.left(kX3NameLength));
}

// The oscillator mode takes part in the choice, so the same two sound bytes can name a drum kit in
// one mode and a multisound in another.
std::optional<QString> soundName(const X3ProgramBytes& bytes, int oscillator, const X3NameTables& names) {
    const X3OscillatorByteStore& stored = bytes.oscillators[std::size_t(oscillator)];
    const X3SoundChoice sound =
        X3ChooseSound(bytes.common[kX3ModeSlot], stored[kX3SoundLowSlot], stored[kX3SoundBankSlot]);
    return nameAt(sound.drumKit ? X3DrumKitNames() : names.MultisoundNames, sound.nameIndex);
}

// Values above kX3PanOffAbove share one table entry, the one at kX3PanOffPosition.
std::optional<QString> programPanName(int pan, const X3NameTables& names) {
    return nameAt(names.PanNames, pan > kX3PanOffAbove ? kX3PanOffPosition : pan);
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

bool X3TakeTypedName(bool program, const QString& typed) {
    HalvaneState& s = state();
    QString& held = program ? s.X3CurrentProgramName : s.X3CurrentCombinationName;
    QByteArray& record = program ? s.X3CurrentProgram : s.X3CurrentCombination;
    s.X3NameAsTyped = typed;
    const QString name = X3HeldName(typed);
    // Compared before the held name is overwritten, or the answer would always be false.
    const bool renamed = name != held;
    held = name;
    // Replaces exactly the name field, so the bytes behind it keep their offsets. A record too
    // short to hold a name is left as it is.
    if (record.size() >= kX3NameLength) record.replace(0, kX3NameLength, name.toLatin1());
    return renamed;
}

X3EffectSummary X3SummarizeEffects(const X3EffectSettings& effects, const X3NameTables& names) {
    X3EffectSummary summary;
    summary.effect1Type = nameAt(names.X3EffectTypeNames, effects.FxType[0]);
    summary.effect2Type = nameAt(names.X3EffectTypeNames, effects.FxType[1]);
    summary.placement = nameAt(names.X3EffectPlacementNames, effects.Placement);
    summary.effect1On = effects.FxOn[0] != 0;
    summary.effect2On = effects.FxOn[1] != 0;
    return summary;
}

X3EffectSummary X3SummarizeEffects(const QByteArray& effectBlock, const X3NameTables& names) {
    if (effectBlock.size() < X3EffectBlock::Length) return {};
    return X3SummarizeEffects(X3EffectSettingsFromBlock(effectBlock), names);
}

// An empty text keeps what the label shows, but a lamp has no empty state: a default summary sets
// both lamps to index 0.
void WriteEffectSummary(const X3EffectSummary& summary, const X3EffectDisplay& display) {
    display.FXLab[0].text(summary.effect1Type);
    display.FXLab[1].text(summary.effect2Type);
    display.FXLab[2].text(summary.placement);
    display.FXLabI[0].lamp(X3Lamp::Red, summary.effect1On ? 1 : 0);
    display.FXLabI[1].lamp(X3Lamp::Red, summary.effect2On ? 1 : 0);
}

X3ProgramSummary X3SummarizeProgram(const X3ProgramBytes& bytes, const QString& name,
                                    const X3EffectSettings& effects, const X3NameTables& names) {
    X3ProgramSummary summary;
    summary.name = name;
    const int mode = bytes.common[kX3ModeSlot];
    summary.oscillatorMode = nameAt(names.OscModeNames, mode);
    // Both oscillators are summarised below in every mode; this flag alone tells whether the
    // second one counts.
    summary.secondOscillatorEnabled = mode == kX3OscillatorModeDouble;
    // Both sends are bit fields of the one byte in this row's slot. The row has to exist, as the
    // lookup's result is used directly.
    const X3ProgramField& sends = X3ProgramByteRow("SetSendLevels")->fields[0];
    const X3ProgramField& sendD = X3ProgramByteRow("SetSendLevels")->fields[1];
    for (int oscillator = 0; oscillator < kOscillatorCount; ++oscillator) {
        const X3OscillatorByteStore& stored = bytes.oscillators[std::size_t(oscillator)];
        X3OscillatorSummary& shown = summary.oscillators[std::size_t(oscillator)];
        shown.sound = soundName(bytes, oscillator, names);
        shown.level =
            QString::number(stored[std::size_t(X3ProgramRowOfControl(true, kX3LevelControl)->slot)]);
        shown.pan =
            programPanName(stored[std::size_t(X3ProgramRowOfControl(true, kX3PanControl)->slot)], names);
        const int sendByte = stored[std::size_t(X3ProgramByteRow("SetSendLevels")->slot)];
        // With 5 in the first field and 3 in the second, the text is "5 : 3".
        shown.sends = QString::number(x3FieldBits(sends, sendByte)) + QStringLiteral(" : ") +
                      QString::number(x3FieldBits(sendD, sendByte));
    }
    summary.effects = X3SummarizeEffects(effects, names);
    return summary;
}

X3ProgramSummary X3SummarizeProgram(const QByteArray& record, const X3NameTables& names) {
    // The unpacking below needs a full record. For a shorter one the texts stay empty, so labels
    // keep what they show, and the flags stay false.
    if (record.size() < X3ProgramRecord::Length) {
        X3ProgramSummary summary;
        summary.name = editorServicesRecordName(record);
        return summary;
    }
    const QByteArray block = record.mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length);
    return X3SummarizeProgram(X3ProgramBytesFromRecord(record), editorServicesRecordName(record),
                              X3EffectSettingsFromBlock(block), names);
}

} // namespace halvane
