/*
 * Keeps the current program's bytes, their shown values, the labels that display them and the X3
 * in step. A named setter finds its row in the byte table and goes through SetProgramByte, which
 * stores the byte, shows and sends its fields by the row's kind and then announces the change.
 * While X3UpdatingControls is 1 that path ends after storing, so ApplyProgramRecord can load a
 * record byte by byte and have RefreshProgramEditor draw the result. The stored bytes are the
 * source for records and summaries; shown values are derived from them, and are read back where
 * one control's edit must rebuild a packed byte.
 */
#include "halvane/editors/ProgramModel.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/editors/ItemEffectBlock.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"

namespace halvane {

namespace {

// Control indices, inclusive at both ends. The first pair counts among the common controls, the
// other two among an oscillator's, so a number has to be read together with its set.
constexpr int kFirstPitchEgLevelControl = 10, kLastPitchEgControl = 15;
constexpr int kFirstVdfEnvelopeControl = 18, kLastVdfEnvelopeControl = 25;
constexpr int kFirstVdaEnvelopeControl = 32, kLastVdaEnvelopeControl = 38;
constexpr int kNibble = 16;
constexpr int kByteMask = 0xFF;

// Returns a reference into the shared state, so assigning to it changes the program. The
// oscillator matters only for oscillator rows and must already be 0 or 1.
quint8& storedByte(const X3ProgramByte& row, int oscillator) {
    HalvaneState& s = state();
    if (row.oscillator) return s.X3OscillatorBytes[std::size_t(oscillator)][std::size_t(row.slot)];
    return s.X3ProgramCommonBytes[std::size_t(row.slot)];
}

// Indexed by control, not by slot: a byte with several fields has one stored slot but a shown
// value for each field's control.
int& shownValue(const X3ProgramByte& row, int oscillator, int control) {
    HalvaneState& s = state();
    if (row.oscillator) return s.OscillatorValues[std::size_t(oscillator)][std::size_t(control)];
    return s.ProgramCommonValues[std::size_t(control)];
}

const X3ValueDisplay& display(const X3ProgramByte& row, int oscillator, int control) {
    X3ProgramLabels& labels = x3ProgramLabels();
    if (row.oscillator) return labels.OscillatorLabels[std::size_t(oscillator)][std::size_t(control)];
    return labels.ProgramCommonLabels[std::size_t(control)];
}

// Reads the stored byte, so during a mode edit it already gives the new mode.
int oscillatorMode() {
    return state().X3ProgramCommonBytes[kX3ModeSlot];
}

void send(int parameter, int value) {
    X3SendParameterChange(X3TwoByteField::fromValue(parameter), X3TwoByteField::fromValue(value));
}

// Steps 3 and 4 of every setter: the shown value of one field, kept and written into its control.
void showField(const X3ProgramByte& row, int oscillator, const X3ProgramField& field, int byte) {
    const int value = x3ShownValue(field, byte);
    // Kept as a number besides being drawn, because SetEgTimeSwitch and SetProgramParameter
    // rebuild packed bytes from the shown values of neighbouring controls.
    shownValue(row, oscillator, field.control) = value;
    const X3ValueDisplay& shown = display(row, oscillator, field.control);
    if (field.shown == X3Shown::RedLamp)
        shown.lamp(X3Lamp::Red, value);
    else if (field.shown == X3Shown::YellowLamp)
        shown.lamp(X3Lamp::Yellow, value);
    else
        shown.text(x3ShownText(field, value, state().nameTables));
}

// Both the parameter number and the value are worked out from the field and its byte; the text or
// lamp on display plays no part.
void sendField(const X3ProgramByte& row, int oscillator, const X3ProgramField& field, int byte) {
    send(x3ParameterNumber(row, field, oscillator), x3SentValue(field, byte));
}

// An oscillator's multisound (or drum kit) as the display shows it; `storeCorrections` keeps the
// display's corrections of the stored low byte and bank.
X3SoundChoice showSound(int oscillator, bool storeCorrections) {
    HalvaneState& s = state();
    X3OscillatorByteStore& stored = s.X3OscillatorBytes[std::size_t(oscillator)];
    const X3SoundChoice sound =
        X3ChooseSound(oscillatorMode(), stored[kX3SoundLowSlot], stored[kX3SoundBankSlot]);
    // With corrections stored, the program's bytes agree with the sound that is named on the
    // label. Without them the choice is only displayed.
    if (storeCorrections) {
        stored[kX3SoundLowSlot] = quint8(sound.low);
        stored[kX3SoundBankSlot] = quint8(sound.bank);
    }
    // The value kept for the control is the number that would be sent, even if no name is found
    // for it.
    s.OscillatorValues[std::size_t(oscillator)][kX3SoundControl] = sound.sent;
    const QStringList& names = sound.drumKit ? X3DrumKitNames() : s.nameTables.MultisoundNames;
    // An index outside the name list leaves the label's previous text standing.
    if (sound.nameIndex >= 0 && sound.nameIndex < names.size())
        x3ProgramLabels().OscillatorLabels[std::size_t(oscillator)][kX3SoundControl].text(
            names.at(sound.nameIndex));
    return sound;
}

// Low byte and bank together choose one sound, so the bank's setter shows and sends for both.
// Numbers from kX3UnsentMultisoundFrom upwards are shown but not sent.
void setMultisoundBank(const X3ProgramByte& row, int oscillator) {
    const X3SoundChoice sound = showSound(oscillator, true);
    if (sound.sent < kX3UnsentMultisoundFrom)
        send(x3ParameterNumber(row, row.fields[0], oscillator), sound.sent);
}

void setOscillatorMode(const X3ProgramByte& row, int byte, int replaced) {
    showField(row, 0, row.fields[0], byte);
    sendField(row, 0, row.fields[0], byte);
    x3ProgramLabels().OscillatorLabels[1][kX3SoundControl].enabled(byte == kX3OscillatorModeDouble);
    // The same mode set again is still shown and sent, but oscillator 1's sound need not be
    // redrawn.
    if (byte == replaced) return;
    // In drum mode the low byte is a kit number, so it is capped before showSound looks up its
    // name.
    quint8& firstKit = state().X3OscillatorBytes[0][kX3SoundLowSlot];
    if (byte == kX3OscillatorModeDrums && firstKit > kX3LastDrumKit) firstKit = kX3LastDrumKit;
    showSound(0, false);
}

// The setter's name is the search key: the string passed in must match a table row exactly.
const X3ProgramByte& row(const char* setter) {
    const X3ProgramByte* found = X3ProgramByteRow(setter);
    Q_ASSERT(found);
    return *found;
}

// Anything but 1 becomes 0, which keeps the two-element arrays within bounds.
int boundOscillator(int oscillator) {
    return oscillator == 1 ? 1 : 0;
}

// A negative oscillator means the common values: control 12 then redraws the pitch EG, while
// control 20 redraws a VDF thumbnail only when an oscillator is given. Call it after the edit,
// since the thumbnails are drawn from the shown values.
void redrawThumbnails(int oscillator, int control) {
    if (!forms().Prg.isLoaded()) return;
    Prg& window = *forms().Prg.get();
    if (oscillator < 0) {
        if (control >= kFirstPitchEgLevelControl && control <= kLastPitchEgControl) window.Envel_Eg();
    } else if (control >= kFirstVdfEnvelopeControl && control <= kLastVdfEnvelopeControl) {
        window.Envel_VF(oscillator);
    } else if (control >= kFirstVdaEnvelopeControl && control <= kLastVdaEnvelopeControl) {
        window.Envel_VA(oscillator);
    }
}

// The program's own effects, as its summaries show them.
X3EffectSettings programEffects() {
    const HalvaneState& s = state();
    return X3EffectSettingsFromBlock(s.X3ProgramEffectBlock, s.X3EffectEditState);
}

} // namespace

// One set shared by all callers, constructed on the first call.
X3ProgramLabels& x3ProgramLabels() {
    static X3ProgramLabels labels;
    return labels;
}

namespace {

// Steps 3 and 4 of a setter's edit: the shown values and what goes to the X3.
void showAndSend(const X3ProgramByte& row, int oscillator, int byte, int replaced) {
    switch (row.kind) {
    // Half a sound choice: nothing is shown or sent until the bank follows.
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
        for (int f = 0; f < row.fieldCount; ++f) {
            showField(row, oscillator, row.fields[std::size_t(f)], byte);
            sendField(row, oscillator, row.fields[std::size_t(f)], byte);
        }
        return;
    // Every field is redrawn, but only those whose value differs from the replaced byte are sent,
    // so changing one packed switch does not resend its neighbours.
    case X3SetterKind::BitFields:
        for (int f = 0; f < row.fieldCount; ++f) {
            const X3ProgramField& field = row.fields[std::size_t(f)];
            showField(row, oscillator, field, byte);
            if (x3ShownValue(field, byte) != x3ShownValue(field, replaced))
                sendField(row, oscillator, field, byte);
        }
        return;
    }
}

} // namespace

void SetProgramByte(const X3ProgramByte& row, int oscillator, int byte, const QObject* origin) {
    HalvaneState& s = state();
    oscillator = row.oscillator ? boundOscillator(oscillator) : 0;
    // Wraps to one byte: -3 becomes 253 and 300 becomes 44.
    byte &= kByteMask;
    quint8& stored = storedByte(row, oscillator);
    // Copied before the assignment because `stored` refers to the slot itself; the mode and bit
    // field cases compare against this old value.
    const int replaced = stored;
    stored = quint8(byte);
    // Mode, assign and hold keep their shown values even while a load stores bytes only.
    if (!row.oscillator && std::size_t(row.slot) <= kX3AssignHoldSlot)
        for (int f = 0; f < row.fieldCount; ++f)
            shownValue(row, 0, row.fields[std::size_t(f)].control) =
                x3ShownValue(row.fields[std::size_t(f)], byte);
    // During a load there is no drawing, no message and no change notice for the single byte.
    if (s.X3UpdatingControls == 1) return;
    showAndSend(row, oscillator, byte, replaced);
    // The other windows that show the program (the detail windows, the pop-ups) follow the edit.
    stateChanges().changed(X3StateChange::Program, origin);
}

// The named setters take the whole packed byte, not one field's value. Those for common bytes pass
// oscillator 0, which is not used.
void SetOscillatorMode(int byte, const QObject* origin) {
    SetProgramByte(row("SetOscillatorMode"), 0, byte, origin);
}
void SetAssignHold(int byte, const QObject* origin) {
    SetProgramByte(row("SetAssignHold"), 0, byte, origin);
}
void SetVdfMgByte(int byte, const QObject* origin) {
    SetProgramByte(row("SetVdfMgByte"), 0, byte, origin);
}
// Call this before SetMultisoundBank, which then shows and sends the sound from both bytes.
void SetMultisoundLowByte(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetMultisoundLowByte"), oscillator, byte, origin);
}
void SetMultisoundBank(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetMultisoundBank"), oscillator, byte, origin);
}
void SetOscillatorOctave(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetOscillatorOctave"), oscillator, byte, origin);
}
void SetPitchMgByte(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetPitchMgByte"), oscillator, byte, origin);
}
void SetVdfEgTimeKeyTrackSwitches(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetVdfEgTimeKeyTrackSwitches"), oscillator, byte, origin);
}
void SetVdfEgTimeVelocitySwitches(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetVdfEgTimeVelocitySwitches"), oscillator, byte, origin);
}
void SetVdaEgTimeKeyTrackSwitches(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetVdaEgTimeKeyTrackSwitches"), oscillator, byte, origin);
}
void SetVdaEgTimeVelocitySwitches(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetVdaEgTimeVelocitySwitches"), oscillator, byte, origin);
}
void SetSendLevels(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetSendLevels"), oscillator, byte, origin);
}
void SetKeyboardTrackModes(int oscillator, int byte, const QObject* origin) {
    SetProgramByte(row("SetKeyboardTrackModes"), oscillator, byte, origin);
}

// Rebuilds a group's byte from its four switches. State 0 sets no bit, state 1 the segment's low
// bit, state 2 that bit and the one four places higher. Index 45 lies in the group starting at 43
// as segment 2; in state 2, with the others 0, it gives 4 + 64 = 68 for
// SetVdfEgTimeVelocitySwitches.
void SetEgTimeSwitch(int oscillator, int index, int newState, const QObject* origin) {
    constexpr int kFirstSwitch = 39, kLastSwitch = 54, kSwitchesPerGroup = 4;
    if (index < kFirstSwitch || index > kLastSwitch) return;
    oscillator = boundOscillator(oscillator);
    auto& shown = state().OscillatorValues[std::size_t(oscillator)];
    // Stored first, since the loop below reads the new state along with its three neighbours.
    shown[std::size_t(index)] = newState;
    const int first = kFirstSwitch + (index - kFirstSwitch) / kSwitchesPerGroup * kSwitchesPerGroup;
    int byte = 0;
    for (int segment = 0; segment < kSwitchesPerGroup; ++segment) {
        const int segmentState = shown[std::size_t(first + segment)];
        if (segmentState != 0) byte |= 1 << segment;
        if (segmentState == 2) byte |= 1 << (segment + kSwitchesPerGroup);
    }
    using Setter = void (*)(int, int, const QObject*);
    // The order must follow the control groups 39 to 42, 43 to 46, 47 to 50 and 51 to 54.
    const Setter setters[] = {SetVdfEgTimeKeyTrackSwitches, SetVdfEgTimeVelocitySwitches,
                              SetVdaEgTimeKeyTrackSwitches, SetVdaEgTimeVelocitySwitches};
    setters[(first - kFirstSwitch) / kSwitchesPerGroup](oscillator, byte, origin);
}

void ApplyProgramRecord(const QByteArray& record) {
    HalvaneState& s = state();
    s.X3CurrentProgramName = QString::fromLatin1(record.left(kX3NameLength));
    s.X3UpdatingControls = 1;
    // A record below this length changes the name alone: no byte is stored, and neither a redraw
    // nor a change notice follows.
    if (record.size() < kX3ShortestAppliedProgram) {
        s.X3UpdatingControls = 0;
        return;
    }
    // A record cut short loads the bytes it holds; the effect block only when it is all there.
    if (record.size() >= X3ProgramRecord::Length) {
        // An open effects editor shows the program's block at once: it would otherwise write its
        // previous block into this program when it is left.
        X3TakeItemEffectBlock(X3EditModes::Program,
                              record.mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length));
    }
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
            const qsizetype offset = x3RecordOffset(row, oscillator);
            if (offset < record.size()) SetProgramByte(row, oscillator, quint8(record.at(offset)));
        }
    // Drawn while the flag is still 1, so a control that reacts to its new content by calling
    // SetProgramParameter changes nothing.
    RefreshProgramEditor();
    if (forms().Prg.isLoaded()) {
        // A loaded but hidden window only gets this mark; a visible one is activated right away.
        s.EditorRefreshPending = 1;
        if (forms().Prg->isVisible()) forms().Prg->Prog_Activate();
    }
    // Cleared before the notice goes out, so listeners find the setters working normally again.
    s.X3UpdatingControls = 0;
    stateChanges().changed(X3StateChange::Program);
}

QByteArray X3AssembleProgramRecord(const QString& name) {
    HalvaneState& s = state();
    // The cap is written into the state, not just the record, so assembling can alter the stored
    // kit number.
    quint8& firstKit = s.X3OscillatorBytes[0][kX3SoundLowSlot];
    if (oscillatorMode() == kX3OscillatorModeDrums && firstKit > kX3LastDrumKit) firstKit = kX3LastDrumKit;
    return X3BuildProgramRecord({s.X3ProgramCommonBytes, s.X3OscillatorBytes}, name, s.X3ProgramEffectBlock);
}

void SetProgramParameter(int oscillator, int control, int value, const QObject* origin) {
    HalvaneState& s = state();
    if (s.X3UpdatingControls == 1) return;
    if (oscillator != -1 && oscillator != 0 && oscillator != 1) return;
    // Negative values become their two's complement byte: -5 is stored as 251.
    if (value < 0) value += 256;
    if (oscillator >= 0 && (control == kX3SendCControl || control == kX3SendDControl)) {
        // The two send levels share a byte, C in the high four bits and D in the low four. Setting
        // D to 9 while C shows 5 gives 16 * 5 + 9 = 89.
        const std::array<int, kX3OscillatorControlCount>& shown = s.OscillatorValues[std::size_t(oscillator)];
        SetSendLevels(oscillator, control == kX3SendCControl ? kNibble * value + shown[kX3SendDControl]
                                                             : kNibble * shown[kX3SendCControl] + value,
                      origin);
        return;
    }
    // Only rows of kind Value are accepted here; sounds, the mode, menu values and bit fields have
    // their own setters, and their controls are ignored.
    const X3ProgramByte* target = X3ProgramRowOfControl(oscillator >= 0, control);
    if (!target || target->kind != X3SetterKind::Value) return;
    SetProgramByte(*target, oscillator, value, origin);
    redrawThumbnails(oscillator, control);
}

void BuildProgramLimits() {
    HalvaneState& s = state();
    X3FillProgramLimits(s.ProgramCommonLimits, s.OscillatorLimits);
}

// Redraws every label from the stored bytes and sends nothing, so it can run at any time after the
// bytes have changed.
void RefreshProgramEditor() {
    const HalvaneState& s = state();
    X3ProgramLabels& labels = x3ProgramLabels();
    labels.scnam.text(s.X3CurrentProgramName);
    labels.OscillatorLabels[1][kX3SoundControl].enabled(oscillatorMode() == kX3OscillatorModeDouble);
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
            // The bank's row draws the whole sound, low byte included.
            if (row.kind == X3SetterKind::MultisoundLow) continue;
            if (row.kind == X3SetterKind::MultisoundBank) {
                showSound(oscillator, true);
                continue;
            }
            for (int f = 0; f < row.fieldCount; ++f)
                showField(row, oscillator, row.fields[std::size_t(f)], storedByte(row, oscillator));
        }
    WriteEffectSummary(X3SummarizeEffects(programEffects(), s.nameTables), labels.EffectLabels);
}

// Built from the stored bytes rather than the shown values, so it does not depend on the editor's
// labels having been refreshed.
void RefreshProgramSummary(AMAIN& window) {
    const HalvaneState& s = state();
    window.showProgramSummary(X3SummarizeProgram({s.X3ProgramCommonBytes, s.X3OscillatorBytes},
                                                 s.X3CurrentProgramName, programEffects(), s.nameTables));
}

} // namespace halvane
