/*
 * Keeps the timbre bytes of the current combination in the program's state and moves them between
 * records, the X3 and the screen. Loading a record runs the same setters as an edit, but with
 * StoreOnly, so nothing is sent. An edit follows a fixed chain: store the byte, copy the timbre
 * into X3CurrentCombination, send the parameter, tell the other windows. The later steps, drawing
 * and assembling read the stored bytes back, so a setter has to store first. Filters and channel
 * mode must be in place before the program byte, whose bank choice depends on them.
 */
#include "halvane/models/CombinationModel.h"

#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3NameField.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/ItemEffectBlock.h"

namespace halvane {

namespace {

// The record's eleventh byte, index 10, directly after the ten name characters. Assembling writes
// this value whatever a loaded record had there, as the model does not keep that byte.
constexpr char kAssembledByte11 = 0x04;
constexpr int kNibble = 16;

// Returns a reference into the shared state, so assigning through it changes the model at once.
// Neither index is checked: callers test the timbre with validTimbre or loop below kX3TimbreCount.
int& stored(X3TimbreField field, int timbre) {
    return state().X3TimbreBytes[std::size_t(field)][std::size_t(timbre)];
}

// The filter byte also carries the bank group, found by integer division. A negative byte is
// answered apart, because C++ division rounds toward zero and would turn a small negative value
// into group 0.
int bankGroup(int timbre) {
    const int filters = stored(TimbreFilters, timbre);
    return filters < 0 ? -1 : filters / X3TimbreBits::BankGroupUnit;
}

// The caption of the program the timbre's stored bytes name, as the banks hold it; none when they
// name no program.
std::optional<QString> heldProgramCaption(int timbre) {
    const HalvaneState& s = state();
    const std::size_t i = std::size_t(timbre);
    return X3TimbreProgramCaption(stored(TimbreProgram, timbre), bankGroup(timbre), s.TimbreOffFlags[i] == 1,
                                  s.TimbreExternalFlags[i] == 1, s.programBanks);
}

bool validTimbre(int timbre) {
    return timbre >= 0 && timbre < kX3TimbreCount;
}

void send(int parameter, int value) {
    X3SendCombiParameterChange(X3TwoByteField::fromValue(parameter), X3TwoByteField::fromValue(value));
}

// Reads the value back from the model, so the new byte must be stored before this call or the old
// one goes out.
void sendField(X3TimbreField field, int timbre) {
    send(X3TimbreParameter(field, timbre), X3TimbreSentValue(field, stored(field, timbre)));
}

// A setter's byte that is sent is the user's edit: the current combination record takes it, so
// whoever takes that record next (the editor's activation, a write, a copy) has the edit. False
// for a byte only stored.
bool keptAsEdit(int timbre, X3Sending sending) {
    if (sending == X3Sending::StoreOnly) return false;
    // Copies the bytes as they are stored now, so a setter calls this only after its own store.
    X3KeepTimbreInCurrentCombination(timbre);
    return true;
}

// After an edit went to the X3: the other windows that show the combination follow it.
void tellEdit(const QObject* origin) {
    stateChanges().changed(X3StateChange::Combination, origin);
}

// The combination's own effects, as its summaries show them.
X3EffectSettings combinationEffects() {
    const HalvaneState& s = state();
    return X3EffectSettingsFromBlock(s.X3CombinationEffectBlock, s.X3EffectEditState);
}

// The setter of a field that goes out as one parameter: stores the byte and, when sent, sends it.
void setField(X3TimbreField field, int timbre, int byte, X3Sending sending, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    stored(field, timbre) = byte;
    if (!keptAsEdit(timbre, sending)) return;
    sendField(field, timbre);
    tellEdit(origin);
}

// A zone setter: nothing at all when the byte is already stored.
void setZone(X3TimbreField field, int timbre, int byte, X3Sending sending, const QObject* origin) {
    // The timbre is tested first because the comparison after it indexes the state.
    if (!validTimbre(timbre) || stored(field, timbre) == byte) return;
    setField(field, timbre, byte, sending, origin);
}

// The filter lamps of a byte: the control change lamp for 8 and more of (byte mod 32), then after
// touch for 4 and more of the rest, damper for 2 and more, program change for an odd rest.
std::array<bool, 4> filterLamps(int byte) {
    // Byte 13 leaves a rest of 13: control change lights and leaves 5, after touch lights and
    // leaves 1, damper stays dark and the odd 1 lights program change. A negative byte counts as
    // 0, so all four lamps are dark.
    int rest = byte < 0 ? 0 : byte % 32;
    std::array<bool, 4> lit{}; // program change, damper, after touch, control change (by bit)
    if (rest >= 8) {
        lit[3] = true;
        rest -= 8;
    }
    if (rest >= 4) {
        lit[2] = true;
        rest -= 4;
    }
    lit[1] = rest >= 2;
    lit[0] = rest % 2 == 1;
    return lit;
}

// Translates a bit into the position that filterLamps uses in its array. Control change has no
// case of its own and takes the default, as would a bit not listed here.
int lampIndex(int bit) {
    switch (bit) {
    case X3TimbreBits::ProgramChange:
        return 0;
    case X3TimbreBits::Damper:
        return 1;
    case X3TimbreBits::AfterTouch:
        return 2;
    default:
        return 3;
    }
}

// The byte of field `field` of timbre `timbre` in `record`; none past its end.
std::optional<int> recordByte(const QByteArray& record, int timbre, X3TimbreField field) {
    const qsizetype offset = X3CombinationRecord::timbreOffset(timbre) + field;
    if (offset >= record.size()) return std::nullopt;
    // Goes through quint8 because a plain char may be signed: 0xF4 must arrive as 244, not as -12,
    // since bankGroup and the send code take a negative value for no value.
    return quint8(record.at(offset));
}

// Applies fields of every timbre in order; false at the first byte the record does not hold.
bool applyFields(const QByteArray& record, int timbre, std::initializer_list<X3TimbreField> fields) {
    for (X3TimbreField field : fields) {
        const std::optional<int> byte = recordByte(record, timbre, field);
        if (!byte) return false;
        // StoreOnly keeps the load silent: no message, no change to X3CurrentCombination and no
        // window told for a single byte. ApplyCombinationRecord tells the windows once, at its
        // end.
        X3TimbreFieldSetter(field)(timbre, *byte, X3Sending::StoreOnly, nullptr);
    }
    return true;
}

// Filters and mode go first: the program's caption and bank depend on them.
bool applyFirstFields(const QByteArray& record, int timbre) {
    // The raw block is kept beside the separate fields. It comes out shorter, or empty, when the
    // record ends inside or before this timbre.
    state().X3TimbreBlocks[std::size_t(timbre)] =
        record.mid(X3CombinationRecord::timbreOffset(timbre), X3TimbreBlock::Length);
    // SetTimbreProgram reads the stored filters and the external flag. Placed earlier in this
    // list, it would choose a bank from the previous combination's values.
    return applyFields(record, timbre, {TimbreFilters, TimbreChannelMode, TimbreProgram, TimbreVolume, TimbrePan});
}

// The rest, after the stored values were made unset: no zone setter may skip a byte because it
// happens to equal what was stored before.
bool applyRemainingFields(const QByteArray& record) {
    HalvaneState& s = state();
    // Filters are unset as well, although the first pass stored them, and the list below puts them
    // back last. The program byte is not in that list, so no bank is chosen while the filters are
    // unset.
    for (X3TimbreField field : {TimbreTranspose, TimbreDetune, TimbreKeyTop, TimbreKeyBottom, TimbreVelocityTop,
                                TimbreVelocityBottom, TimbreFilters})
        s.X3TimbreBytes[std::size_t(field)].fill(kX3TimbreUnset);
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre)
        if (!applyFields(record, timbre,
                         {TimbreTranspose, TimbreDetune, TimbreSends, TimbreKeyTop, TimbreKeyBottom,
                          TimbreVelocityTop, TimbreVelocityBottom, TimbreFilters}))
            return false;
    return true;
}

bool applyTimbres(const QByteArray& record) {
    // The first pass covers the eight timbres before the second starts. If a byte is missing here
    // the second pass does not run, and transpose, detune, sends and zones keep what was stored
    // before.
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre)
        if (!applyFirstFields(record, timbre)) return false;
    return applyRemainingFields(record);
}

} // namespace

// ---- Setters ----

void SetTimbreProgram(int timbre, int byte, X3Sending sending, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    HalvaneState& s = state();
    stored(TimbreProgram, timbre) = byte;
    // The bank group and the external flag come from the model, not from arguments, so a caller
    // that changes them too has to set them before the program.
    const X3TimbreProgramChoice choice =
        X3ChooseTimbreProgram(byte, bankGroup(timbre), s.TimbreExternalFlags[std::size_t(timbre)] == 1);
    // A choice without a kind leaves the timbre's earlier bank kind in place.
    if (choice.kind) s.TimbreBankKinds[std::size_t(timbre)] = *choice.kind;
    if (!keptAsEdit(timbre, sending)) return;
    // A bank group the X3 does not have sends nothing: any value would choose some other program.
    if (choice.sent) send(X3TimbreParameter(TimbreProgram, timbre), *choice.sent);
    tellEdit(origin);
}

void SetTimbreVolume(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setField(TimbreVolume, timbre, byte, sending, origin);
}

void SetTimbreTranspose(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setField(TimbreTranspose, timbre, byte, sending, origin);
}

void SetTimbreDetune(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setField(TimbreDetune, timbre, byte, sending, origin);
}

void SetTimbrePan(int timbre, int byte, X3Sending sending, const QObject* origin) {
    // Folded before it is stored, so the model and the record hold the folded value, which can
    // differ from the byte passed in.
    setField(TimbrePan, timbre, X3FoldTimbrePan(byte), sending, origin);
}

void SetTimbreSends(int timbre, int byte, X3Sending sending, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    // Read before the store below overwrites it, as the comparison needs the old levels.
    const int before = stored(TimbreSends, timbre);
    const bool known = before >= 0;
    stored(TimbreSends, timbre) = byte;
    // One byte carries both sends: 83 is 5 * 16 + 3, so send C is 5 and send D is 3. They go out
    // as two separate parameters.
    const int sendC = byte / kNibble, sendD = byte % kNibble;
    // Compares the shown texts rather than the nibbles, so two levels with the same text count as
    // unchanged and send nothing. A change from 83 to 84 can send D at most, as C stays 5. With no
    // earlier byte, both go out.
    const bool changedC = !known || X3TimbreSendText(before / kNibble) != X3TimbreSendText(sendC);
    const bool changedD = !known || X3TimbreSendText(before % kNibble) != X3TimbreSendText(sendD);
    if (!keptAsEdit(timbre, sending)) return;
    if (changedC) send(X3TimbreParameter(TimbreSends, timbre), X3TimbreSentValue(TimbreSends, sendC));
    if (changedD) send(kX3SendDParameterBase + timbre, X3TimbreSentValue(TimbreSends, sendD));
    tellEdit(origin);
}

void SetTimbreKeyTop(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setZone(TimbreKeyTop, timbre, byte, sending, origin);
}

void SetTimbreKeyBottom(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setZone(TimbreKeyBottom, timbre, byte, sending, origin);
}

void SetTimbreVelocityTop(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setZone(TimbreVelocityTop, timbre, byte, sending, origin);
}

void SetTimbreVelocityBottom(int timbre, int byte, X3Sending sending, const QObject* origin) {
    setZone(TimbreVelocityBottom, timbre, byte, sending, origin);
}

void SetTimbreFilters(int timbre, int byte, X3Sending sending, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    // The old lamps have to be worked out before the new byte replaces the stored one.
    const std::array<bool, 4> before = filterLamps(stored(TimbreFilters, timbre));
    stored(TimbreFilters, timbre) = byte;
    const std::array<bool, 4> now = filterLamps(byte);
    if (!keptAsEdit(timbre, sending)) return;
    for (const X3FilterLamp& lamp : kX3FilterLampsInSendOrder) {
        const std::size_t index = std::size_t(lampIndex(lamp.bit));
        // Only the lamps that differ go out. From 13 to 9 just after touch changes, so one message
        // with 0 is sent. From 13 to 45 the lamps stay alike, as 45 mod 32 is 13: the byte is
        // stored and the windows are told, but nothing is sent.
        if (before[index] != now[index]) send(lamp.parameterBase + timbre, now[index] ? 1 : 0);
    }
    tellEdit(origin);
}

void SetTimbreChannelMode(int timbre, int byte, X3Sending sending, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    HalvaneState& s = state();
    const int kept = byte & X3TimbreBits::ChannelModeMask;
    stored(TimbreChannelMode, timbre) = kept;
    const int external = (kept & X3TimbreBits::External) ? 1 : 0;
    // External wins over off: with both bits set, external is 1 and off is 0, while the stored
    // byte still holds both bits.
    const int off = (kept & X3TimbreBits::Off) && !external ? 1 : 0;
    s.TimbreExternalFlags[std::size_t(timbre)] = external;
    s.TimbreOffFlags[std::size_t(timbre)] = off;
    if (!keptAsEdit(timbre, sending)) return;
    // Built from the two flags alone. The channel is no part of this value; it stays in the stored
    // byte and in the record.
    send(kX3TimbreModeParameterBase + timbre, X3TimbreMode(off, external));
    tellEdit(origin);
}

X3TimbreSetter X3TimbreFieldSetter(X3TimbreField field) {
    // Indexed by the field's value, which is also the field's byte offset within a timbre block,
    // so the order of this table must follow X3TimbreField exactly.
    static constexpr std::array<X3TimbreSetter, kX3TimbreFieldCount> setters = {
        &SetTimbreProgram,   &SetTimbreVolume,         &SetTimbreTranspose,     &SetTimbreDetune,
        &SetTimbrePan,       &SetTimbreSends,          &SetTimbreKeyTop,        &SetTimbreKeyBottom,
        &SetTimbreVelocityTop, &SetTimbreVelocityBottom, &SetTimbreFilters,     &SetTimbreChannelMode,
    };
    return setters[std::size_t(field)];
}

QString X3TimbreProgramCaptionHeld(int timbre) {
    if (!validTimbre(timbre)) return QString();
    return heldProgramCaption(timbre).value_or(QString());
}

// External is tested first, so it hides an off flag that is set as well.
QString X3TimbreModeCaption(int off, int external) {
    if (external) return QStringLiteral("EXT");
    return off ? QStringLiteral("OFF") : QStringLiteral("ON");
}

void X3KeepTimbreInCurrentCombination(int timbre) {
    if (!validTimbre(timbre)) return;
    QByteArray& record = state().X3CurrentCombination;
    const qsizetype offset = X3CombinationRecord::timbreOffset(timbre);
    if (offset + X3TimbreBlock::Length > record.size()) return;
    // Writes the whole block, not just the edited field. Clamping makes each value fit one byte: a
    // negative one becomes 0 and one above 255 becomes 255.
    for (int field = 0; field < kX3TimbreFieldCount; ++field)
        record[offset + field] = char(qBound(0, stored(X3TimbreField(field), timbre), 255));
}

// The flags are used as factors, so each has to be 0 or 1. SetTimbreChannelMode never sets both,
// so flags it stored add at most one mode bit. The timbre is not checked here and must be 0..7.
int X3TimbreChannelModeByte(int timbre, int channel) {
    const HalvaneState& s = state();
    return (channel & X3TimbreBits::ChannelMask) + X3TimbreBits::Off * s.TimbreOffFlags[std::size_t(timbre)] +
           X3TimbreBits::External * s.TimbreExternalFlags[std::size_t(timbre)];
}

// ---- Records ----

void ApplyCombinationRecord(const QByteArray& record) {
    // Fills the name, the effect block and the timbres of the model. X3CurrentCombination itself
    // is not assigned here.
    HalvaneState& s = state();
    s.X3CurrentCombinationName = QString::fromLatin1(record.left(kX3NameLength));
    // A record that ends before the timbres gives its name alone; the effect block and the timbres
    // of the model stay as they were.
    if (record.size() >= X3CombinationRecord::TimbreOffset) {
        // As for a program: an open effects editor must not keep the previous combination's block.
        X3TakeItemEffectBlock(X3EditModes::Combination,
                              record.mid(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length));
        applyTimbres(record);
    }
    stateChanges().changed(X3StateChange::Combination);
}

void X3ShowCombination(const X3CombinationDisplay& display) {
    const HalvaneState& s = state();
    if (s.X3TimbreBytes[TimbreProgram][0] == kX3TimbreUnset) return;
    const QStringList& notes = s.nameTables.NoteNamesFromCm1;
    // No value skips the control, which keeps its old text, whereas an empty string is written and
    // clears it.
    const auto text = [&](int timbre, X3TimbreText control, const std::optional<QString>& shown) {
        if (shown && display.text) display.text(timbre, control, *shown);
    };
    const auto position = [&](int timbre, X3TimbrePosition control, int value) {
        if (value != kX3TimbreUnset && display.position) display.position(timbre, control, value);
    };
    const auto number = [](int value) {
        return value == kX3TimbreUnset ? std::nullopt : std::optional<QString>(QString::number(value));
    };
    // A key byte that names no note shows nothing: the label must not keep the name it showed for the
    // combination before.
    const auto note = [&](int value) -> std::optional<QString> {
        if (value == kX3TimbreUnset) return std::nullopt;
        return value >= 0 && value < notes.size() ? notes.at(value) : QString();
    };
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre) {
        const std::size_t i = std::size_t(timbre);
        const auto byte = [&](X3TimbreField field) { return s.X3TimbreBytes[std::size_t(field)][i]; };
        text(timbre, X3TimbreText::InsNam, heldProgramCaption(timbre));
        text(timbre, X3TimbreText::InsVol, number(byte(TimbreVolume)));
        text(timbre, X3TimbreText::InsPan, X3TimbrePanName(byte(TimbrePan), s.nameTables.PanNames));
        for (const auto& [field, control] : {std::pair{TimbreTranspose, X3TimbreText::InsTrn},
                                             std::pair{TimbreDetune, X3TimbreText::InsDet}})
            if (byte(field) != kX3TimbreUnset)
                text(timbre, control, QString::number(X3SignedTimbreByte(byte(field))));
        // Without a stored byte, all four send controls are skipped, since splitting a negative
        // value would give meaningless levels.
        if (const int sends = byte(TimbreSends); sends >= 0) {
            text(timbre, X3TimbreText::InsSendC, X3TimbreSendText(sends / kNibble));
            text(timbre, X3TimbreText::InsSendD, X3TimbreSendText(sends % kNibble));
            position(timbre, X3TimbrePosition::SendC, sends / kNibble);
            position(timbre, X3TimbrePosition::SendD, sends % kNibble);
        }
        text(timbre, X3TimbreText::InsHK, note(byte(TimbreKeyTop)));
        text(timbre, X3TimbreText::InsLK, note(byte(TimbreKeyBottom)));
        text(timbre, X3TimbreText::InsHV, number(byte(TimbreVelocityTop)));
        text(timbre, X3TimbreText::InsLV, number(byte(TimbreVelocityBottom)));
        position(timbre, X3TimbrePosition::KeyTop, byte(TimbreKeyTop));
        position(timbre, X3TimbrePosition::KeyBottom, byte(TimbreKeyBottom));
        position(timbre, X3TimbrePosition::VelocityTop, byte(TimbreVelocityTop));
        position(timbre, X3TimbrePosition::VelocityBottom, byte(TimbreVelocityBottom));
        if (byte(TimbreFilters) != kX3TimbreUnset && display.lamp) {
            const std::array<bool, 4> lit = filterLamps(byte(TimbreFilters));
            for (const int bit : {X3TimbreBits::ProgramChange, X3TimbreBits::Damper, X3TimbreBits::AfterTouch,
                                  X3TimbreBits::ControlChange})
                display.lamp(timbre, bit, lit[std::size_t(lampIndex(bit))]);
        }
        if (const int mode = byte(TimbreChannelMode); mode != kX3TimbreUnset) {
            // Channels are stored from 0 and shown from 1, so a stored channel of 9 reads as 10.
            text(timbre, X3TimbreText::InsCh, QString::number((mode & X3TimbreBits::ChannelMask) + 1));
            text(timbre, X3TimbreText::mods, X3TimbreModeCaption(s.TimbreOffFlags[i], s.TimbreExternalFlags[i]));
        }
    }
    ShowCombinationEffectSummary(display.effects);
}

void X3CombinationEditorTookCurrent() {
    state().EditorRefreshPending = 0;
}

QByteArray X3AssembleCombinationRecord(const QString& name) {
    HalvaneState& s = state();
    // The name fills bytes 0 to 9, the constant byte 10, the effect block bytes 11 to 39, and
    // eight blocks of twelve bytes follow from 40, which gives 136.
    QByteArray record = X3NameField(name, kX3NameLength);
    record.append(kAssembledByte11);
    // Fitted to its fixed length, so that a short or empty block cannot shift the timbres behind
    // it.
    record.append(fitToLength(s.X3CombinationEffectBlock, X3EffectBlock::Length));
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre) {
        QByteArray block;
        for (int field = 0; field < kX3TimbreFieldCount; ++field)
            block.append(char(qBound(0, stored(X3TimbreField(field), timbre), 255)));
        s.X3TimbreBlocks[std::size_t(timbre)] = block;
        record.append(block);
    }
    return record;
}

// Called directly, this draws even before a record was applied; the test for that is in
// X3ShowCombination.
void ShowCombinationEffectSummary(const X3EffectDisplay& display) {
    const HalvaneState& s = state();
    WriteEffectSummary(X3SummarizeEffects(combinationEffects(), s.nameTables), display);
}

} // namespace halvane
