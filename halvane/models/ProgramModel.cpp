/*
 * Keeps the current program as stored bytes and derives from them the shown values, the messages
 * to the X3 and the record. A table row describes each byte, and the named setters look up their
 * row and hand over to SetProgramByte, which stores first and then shows, sends and tells the
 * windows. Loading a record runs the same path with StoreOnly for each byte and works out the
 * shown values in one pass afterwards. A multisound depends on three bytes (mode, low byte and
 * bank), so it has its own path beside the table's fields.
 */
#include "halvane/models/ProgramModel.h"

#include "halvane/State.h"
#include "halvane/WindowCalls.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/ItemEffectBlock.h"

namespace halvane {

namespace {

constexpr int kProgramModelNibble = 16;
constexpr int kByteMask = 0xFF;

// Gives a reference into the state, so SetProgramByte writes through it. The index is not checked
// here: callers pass 0 or 1, and a common row ignores it.
quint8& storedByte(const X3ProgramByte& row, int oscillator) {
    HalvaneState& s = state();
    if (row.oscillator) return s.X3OscillatorBytes[std::size_t(oscillator)][std::size_t(row.slot)];
    return s.X3ProgramCommonBytes[std::size_t(row.slot)];
}

// Indexed by control, not by slot as the stored bytes are, because one byte can feed several
// controls.
int& shownValue(const X3ProgramByte& row, int oscillator, int control) {
    HalvaneState& s = state();
    if (row.oscillator) return s.OscillatorValues[std::size_t(oscillator)][std::size_t(control)];
    return s.ProgramCommonValues[std::size_t(control)];
}

int oscillatorMode() {
    return state().X3ProgramCommonBytes[kX3ModeSlot];
}

void programModelSend(int parameter, int value) {
    X3SendParameterChange(X3TwoByteField::fromValue(parameter), X3TwoByteField::fromValue(value));
}

// Step 3 of every setter: the shown value of one field, kept for the windows to show.
void keepShownField(const X3ProgramByte& row, int oscillator, const X3ProgramField& field, int byte) {
    shownValue(row, oscillator, field.control) = x3ShownValue(field, byte);
}

// The value sent is worked out apart from the shown one and the two may differ, so pass the stored
// byte here, not a shown value.
void programModelSendField(const X3ProgramByte& row, int oscillator, const X3ProgramField& field, int byte) {
    programModelSend(x3ParameterNumber(row, field, oscillator), x3SentValue(field, byte));
}

// An oscillator's multisound (or drum kit) as the stored bytes choose it.
X3SoundChoice chosenSound(int oscillator) {
    // The mode is part of the choice, so a mode change calls for a new choice even when both sound
    // bytes stay as they were.
    const X3OscillatorByteStore& stored = state().X3OscillatorBytes[std::size_t(oscillator)];
    return X3ChooseSound(oscillatorMode(), stored[kX3SoundLowSlot], stored[kX3SoundBankSlot]);
}

// The oscillator's sound as shown and sent kept; `storeCorrections` keeps the corrections of the
// stored low byte and bank that the choice makes.
X3SoundChoice keepSound(int oscillator, bool storeCorrections) {
    HalvaneState& s = state();
    // Chosen before anything is written back, so both corrections come from the same stored pair.
    const X3SoundChoice sound = chosenSound(oscillator);
    if (storeCorrections) {
        X3OscillatorByteStore& stored = s.X3OscillatorBytes[std::size_t(oscillator)];
        stored[kX3SoundLowSlot] = quint8(sound.low);
        stored[kX3SoundBankSlot] = quint8(sound.bank);
    }
    // This control holds the number as sent, not a value from x3ShownValue, which is why the loops
    // over the fields leave the sound rows out.
    s.OscillatorValues[std::size_t(oscillator)][kX3SoundControl] = sound.sent;
    return sound;
}

// The low byte's setter sends nothing, so the whole sound goes out here: store the low byte first,
// then set the bank.
void setMultisoundBank(const X3ProgramByte& row, int oscillator) {
    const X3SoundChoice sound = keepSound(oscillator, true);
    // Numbers from this limit up are stored and shown but not sent.
    if (sound.sent < kX3UnsentMultisoundFrom)
        programModelSend(x3ParameterNumber(row, row.fields[0], oscillator), sound.sent);
}

// SetProgramByte has already stored the new mode, so the choice of sound below sees it.
void setOscillatorMode(const X3ProgramByte& row, int byte, int replaced) {
    keepShownField(row, 0, row.fields[0], byte);
    programModelSendField(row, 0, row.fields[0], byte);
    // The same mode set again is still sent, but the sound is left alone.
    if (byte == replaced) return;
    quint8& firstKit = state().X3OscillatorBytes[0][kX3SoundLowSlot];
    // A multisound's low byte can lie beyond the last drum kit; it is limited before the sound is
    // chosen from it.
    if (byte == kX3OscillatorModeDrums && firstKit > kX3LastDrumKit) firstKit = kX3LastDrumKit;
    // Only the shown sound is kept; apart from the limit above, the stored bytes stay as they are.
    keepSound(0, false);
}

const X3ProgramByte& programModelRow(const char* setter) {
    // The name is the key into the table and must match a row exactly, since the result is
    // dereferenced.
    const X3ProgramByte* found = X3ProgramByteRow(setter);
    Q_ASSERT(found);
    return *found;
}

int boundOscillator(int oscillator) {
    // Everything but 1 becomes 0, so -1 and 2 both mean the first oscillator and the array index
    // stays in range.
    return oscillator == 1 ? 1 : 0;
}

// The program's own effects, as its summaries show them.
X3EffectSettings programEffects() {
    const HalvaneState& s = state();
    return X3EffectSettingsFromBlock(s.X3ProgramEffectBlock, s.X3EffectEditState);
}

} // namespace

namespace {

// Steps 3 and 4 of a setter's edit: the shown values and what goes to the X3.
void showAndSend(const X3ProgramByte& row, int oscillator, int byte, int replaced) {
    switch (row.kind) {
    // Half a sound number is no use to the X3; the bank's setter sends it whole.
    case X3SetterKind::MultisoundLow:
        return;
    case X3SetterKind::MultisoundBank:
        setMultisoundBank(row, oscillator);
        return;
    case X3SetterKind::OscillatorMode:
        setOscillatorMode(row, byte, replaced);
        return;
    case X3SetterKind::Value:
    case X3SetterKind::MenuValue:
    case X3SetterKind::SendLevels:
        // Each field is shown and sent, even when the byte has not changed.
        for (int f = 0; f < row.fieldCount; ++f) {
            keepShownField(row, oscillator, row.fields[std::size_t(f)], byte);
            programModelSendField(row, oscillator, row.fields[std::size_t(f)], byte);
        }
        return;
    case X3SetterKind::BitFields:
        for (int f = 0; f < row.fieldCount; ++f) {
            const X3ProgramField& field = row.fields[std::size_t(f)];
            keepShownField(row, oscillator, field, byte);
            // The fields share one byte, so the old and new bytes are compared field by field: a
            // change to one switch sends one parameter, and the same byte again sends none.
            if (x3ShownValue(field, byte) != x3ShownValue(field, replaced))
                programModelSendField(row, oscillator, field, byte);
        }
        return;
    }
}

// Every shown value worked out from the stored bytes, the stored sound bytes corrected as the
// choice of the sound corrects them.
void keepEveryShownValue() {
    // Runs once all bytes are stored. Done byte by byte during a load, a sound could be chosen
    // from a new bank with the previous program's mode.
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
            // The low byte has no shown value of its own; the bank's row covers it.
            if (row.kind == X3SetterKind::MultisoundLow) continue;
            if (row.kind == X3SetterKind::MultisoundBank) {
                keepSound(oscillator, true);
                continue;
            }
            for (int f = 0; f < row.fieldCount; ++f)
                keepShownField(row, oscillator, row.fields[std::size_t(f)], storedByte(row, oscillator));
        }
}

} // namespace

void SetProgramByte(const X3ProgramByte& row, int oscillator, int byte, X3Sending sending,
                    const QObject* origin) {
    oscillator = row.oscillator ? boundOscillator(oscillator) : 0;
    // Brings a negative value into the record's form: -3 becomes 253.
    byte &= kByteMask;
    quint8& stored = storedByte(row, oscillator);
    // Copied before the write, because `stored` refers to the byte itself.
    const int replaced = stored;
    stored = quint8(byte);
    // Mode, assign and hold keep their shown values even while a load stores bytes only.
    if (!row.oscillator && std::size_t(row.slot) <= kX3AssignHoldSlot)
        for (int f = 0; f < row.fieldCount; ++f)
            shownValue(row, 0, row.fields[std::size_t(f)].control) =
                x3ShownValue(row.fields[std::size_t(f)], byte);
    // From here the other shown values are out of date until keepEveryShownValue runs, and no
    // window has been told.
    if (sending == X3Sending::StoreOnly) return;
    showAndSend(row, oscillator, byte, replaced);
    // The other windows that show the program (the detail windows, the pop-ups) follow the edit.
    stateChanges().changed(X3StateChange::Program, origin);
}

// Common rows ignore the oscillator, so the setters of the common part pass 0.
void SetOscillatorMode(int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetOscillatorMode"), 0, byte, sending, origin);
}
void SetAssignHold(int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetAssignHold"), 0, byte, sending, origin);
}
void SetVdfMgByte(int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetVdfMgByte"), 0, byte, sending, origin);
}
// Even when sending, this only stores the byte and tells the windows. SetMultisoundBank must
// follow for the X3 to get the sound.
void SetMultisoundLowByte(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetMultisoundLowByte"), oscillator, byte, sending, origin);
}
void SetMultisoundBank(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetMultisoundBank"), oscillator, byte, sending, origin);
}
void SetOscillatorOctave(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetOscillatorOctave"), oscillator, byte, sending, origin);
}
void SetPitchMgByte(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetPitchMgByte"), oscillator, byte, sending, origin);
}
void SetVdfEgTimeKeyTrackSwitches(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetVdfEgTimeKeyTrackSwitches"), oscillator, byte, sending, origin);
}
void SetVdfEgTimeVelocitySwitches(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetVdfEgTimeVelocitySwitches"), oscillator, byte, sending, origin);
}
void SetVdaEgTimeKeyTrackSwitches(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetVdaEgTimeKeyTrackSwitches"), oscillator, byte, sending, origin);
}
void SetVdaEgTimeVelocitySwitches(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetVdaEgTimeVelocitySwitches"), oscillator, byte, sending, origin);
}
// One byte carries both levels, send C times 16 plus send D: C 3 and D 5 come as 53.
void SetSendLevels(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetSendLevels"), oscillator, byte, sending, origin);
}
void SetKeyboardTrackModes(int oscillator, int byte, X3Sending sending, const QObject* origin) {
    SetProgramByte(programModelRow("SetKeyboardTrackModes"), oscillator, byte, sending, origin);
}

void SetEgTimeSwitch(int oscillator, int index, int newState, X3Sending sending, const QObject* origin) {
    if (index < kFirstSwitch || index > kLastSwitch) return;
    oscillator = boundOscillator(oscillator);
    auto& shown = state().OscillatorValues[std::size_t(oscillator)];
    // Kept first, because the loop below reads the whole group back from the shown values. This
    // happens even with StoreOnly.
    shown[std::size_t(index)] = newState;
    // The first control of the group: for index 45, (45 - 39) / 4 is 1, so the group starts at 43.
    const int first = kFirstSwitch + (index - kFirstSwitch) / kSwitchesPerGroup * kSwitchesPerGroup;
    int byte = 0;
    for (int segment = 0; segment < kSwitchesPerGroup; ++segment) {
        const int segmentState = shown[std::size_t(first + segment)];
        if (segmentState != 0) byte |= 1 << segment;
        // A "-" sets both bits: control 45 is segment 2 of its group, so state 2 gives 4 + 64 = 68
        // when the other three are off.
        if (segmentState == 2) byte |= 1 << (segment + kSwitchesPerGroup);
    }
    using Setter = void (*)(int, int, X3Sending, const QObject*);
    // In the order of the groups, which start at 39, 43, 47 and 51; a group starting at 43 takes
    // the second setter.
    const Setter setters[] = {SetVdfEgTimeKeyTrackSwitches, SetVdfEgTimeVelocitySwitches,
                              SetVdaEgTimeKeyTrackSwitches, SetVdaEgTimeVelocitySwitches};
    setters[(first - kFirstSwitch) / kSwitchesPerGroup](oscillator, byte, sending, origin);
}

void ApplyProgramRecord(const QByteArray& record) {
    HalvaneState& s = state();
    // Taken before the length is tested, so a short record renames the program while its bytes
    // stay.
    s.X3CurrentProgramName = QString::fromLatin1(record.left(kX3NameLength));
    if (record.size() < kX3ShortestAppliedProgram) {
        stateChanges().changed(X3StateChange::Program);
        return;
    }
    // A record cut short loads the bytes it holds; the effect block only when it is all there.
    if (record.size() >= X3ProgramRecord::Length) {
        // An open effects editor shows the program's block at once: it would otherwise write its
        // previous block into this program when it is left.
        X3TakeItemEffectBlock(X3EditModes::Program,
                              record.mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length));
    }
    // StoreOnly keeps a load from sending a message and telling the windows for each byte.
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
            const qsizetype offset = x3RecordOffset(row, oscillator);
            if (offset < record.size())
                SetProgramByte(row, oscillator, quint8(record.at(offset)), X3Sending::StoreOnly);
        }
    // Must come before the windows are told, and after the last byte, since a sound needs mode,
    // low byte and bank together.
    keepEveryShownValue();
    // A shown program editor puts the X3 into program edit for the program made current; a hidden
    // one does so a second time on its next activation.
    x3WindowCalls().programMadeCurrent();
    stateChanges().changed(X3StateChange::Program);
}

void X3SendProgramEditForCurrentProgram() {
    X3SendModeChange(X3ModeByte::ProgramEdit);
    state().EditorRefreshPending = 0;
}

QByteArray X3AssembleProgramRecord(const QString& name) {
    HalvaneState& s = state();
    // A reference, so the limit changes the model as well as the record being built.
    quint8& firstKit = s.X3OscillatorBytes[0][kX3SoundLowSlot];
    if (oscillatorMode() == kX3OscillatorModeDrums && firstKit > kX3LastDrumKit) firstKit = kX3LastDrumKit;
    // Edits in an open effects editor are included when they belong to the program, because
    // X3TellEffectEdit copies them into this block.
    return X3BuildProgramRecord({s.X3ProgramCommonBytes, s.X3OscillatorBytes}, name, s.X3ProgramEffectBlock);
}

void SetProgramParameter(int oscillator, int control, int value, X3Sending sending, const QObject* origin) {
    HalvaneState& s = state();
    if (sending == X3Sending::StoreOnly) return;
    if (oscillator != -1 && oscillator != 0 && oscillator != 1) return;
    // Sliders give signed values: -12 becomes 244.
    if (value < 0) value += 256;
    if (oscillator >= 0 && (control == kX3SendCControl || control == kX3SendDControl)) {
        // The slider moves one level only; the other is taken from its shown value so that the
        // composed byte keeps it.
        const std::array<int, kX3OscillatorControlCount>& shown = s.OscillatorValues[std::size_t(oscillator)];
        SetSendLevels(oscillator,
                      control == kX3SendCControl ? kProgramModelNibble * value + shown[kX3SendDControl]
                                                 : kProgramModelNibble * shown[kX3SendCControl] + value,
                      sending, origin);
        return;
    }
    const X3ProgramByte* target = X3ProgramRowOfControl(oscillator >= 0, control);
    // Other kinds of row are refused because a single value could not stand for their whole byte,
    // or because a menu sets them.
    if (!target || target->kind != X3SetterKind::Value) return;
    SetProgramByte(*target, oscillator, value, sending, origin);
}

void BuildProgramLimits() {
    HalvaneState& s = state();
    X3FillProgramLimits(s.ProgramCommonLimits, s.OscillatorLimits);
}

void X3ShowProgram(const X3ProgramLabels& labels) {
    const HalvaneState& s = state();
    labels.scnam.text(s.X3CurrentProgramName);
    // The second oscillator's sound can only be used in double mode.
    labels.OscillatorLabels[1][kX3SoundControl].enabled(oscillatorMode() == kX3OscillatorModeDouble);
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
            if (row.kind == X3SetterKind::MultisoundLow) continue;
            if (row.kind == X3SetterKind::MultisoundBank) {
                // Chosen afresh from the stored bytes, so drawing changes nothing in the state.
                const X3SoundChoice sound = chosenSound(oscillator);
                const QStringList& names = sound.drumKit ? X3DrumKitNames() : s.nameTables.MultisoundNames;
                // A sound without a name in the list leaves the label's text as it was.
                if (sound.nameIndex >= 0 && sound.nameIndex < names.size())
                    labels.OscillatorLabels[std::size_t(oscillator)][kX3SoundControl].text(
                        names.at(sound.nameIndex));
                continue;
            }
            for (int f = 0; f < row.fieldCount; ++f) {
                const X3ProgramField& field = row.fields[std::size_t(f)];
                // Worked out from the stored byte, not read from the kept values, so it is right
                // even after a StoreOnly edit.
                const int value = x3ShownValue(field, storedByte(row, oscillator));
                const X3ValueDisplay& shown =
                    row.oscillator ? labels.OscillatorLabels[std::size_t(oscillator)][std::size_t(field.control)]
                                   : labels.ProgramCommonLabels[std::size_t(field.control)];
                if (field.shown == X3Shown::RedLamp)
                    shown.lamp(X3Lamp::Red, value);
                else if (field.shown == X3Shown::YellowLamp)
                    shown.lamp(X3Lamp::Yellow, value);
                else
                    shown.text(x3ShownText(field, value, s.nameTables));
            }
        }
    WriteEffectSummary(X3SummarizeEffects(programEffects(), s.nameTables), labels.EffectLabels);
}

X3ProgramSummary X3CurrentProgramSummary() {
    const HalvaneState& s = state();
    return X3SummarizeProgram({s.X3ProgramCommonBytes, s.X3OscillatorBytes}, s.X3CurrentProgramName,
                              programEffects(), s.nameTables);
}

} // namespace halvane
