/*
 * Keeps the timbres' bytes of the current combination in the shared state and moves them between a
 * record, the screen and the X3. A setter stores its byte, shows it on the main window's panel or
 * through the bound display functions, and stops there if X3UpdatingControls is 1. Otherwise it
 * copies the timbre into the current record, sends what changed and announces the edit. Loading a
 * record runs the same setters with that flag raised, so they send nothing. Filters and mode must
 * be applied before the program, whose caption is worked out from them.
 */
#include "halvane/editors/CombinationModel.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3NameField.h"
#include "halvane/editors/ItemEffectBlock.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"

#include <QLabel>
#include <QLineEdit>

namespace halvane {

namespace {

constexpr char kAssembledByte11 = 0x04;
constexpr int kNibble = 16;

// Hands out a reference into the state, by field first and timbre second, without a range check,
// so callers must pass a timbre already known to be in range.
int& stored(X3TimbreField field, int timbre) {
    return state().X3TimbreBytes[std::size_t(field)][std::size_t(timbre)];
}

bool updating() {
    return state().X3UpdatingControls == 1;
}

bool validTimbre(int timbre) {
    return timbre >= 0 && timbre < kX3TimbreCount;
}

void send(int parameter, int value) {
    X3SendCombiParameterChange(X3TwoByteField::fromValue(parameter), X3TwoByteField::fromValue(value));
}

// Reads the stored byte instead of taking a value, so a setter must store before it calls this.
void sendField(X3TimbreField field, int timbre) {
    send(X3TimbreParameter(field, timbre), X3TimbreSentValue(field, stored(field, timbre)));
}

// A setter's byte is the user's edit unless controls are being filled: the current combination
// record takes it, so whoever takes that record next (the editor's activation, a write, a copy)
// has the edit. False while filling.
bool keptAsEdit(int timbre) {
    if (updating()) return false;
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

// An unbound display function is empty, and calling an empty std::function throws, so it is tested
// first; with nothing bound the text is dropped.
void showText(int timbre, X3TimbreText control, const QString& text) {
    const X3CombinationDisplay& shown = x3CombinationDisplay();
    if (shown.text) shown.text(timbre, control, text);
}

void showPosition(int timbre, X3TimbrePosition control, int value) {
    const X3CombinationDisplay& shown = x3CombinationDisplay();
    if (shown.position) shown.position(timbre, control, value);
}

AMAIN* loadedMainWindow() {
    return forms().AMAIN.isLoaded() ? forms().AMAIN.get() : nullptr;
}

// The main window's combination panel shows the timbre's program, volume and pan; the combination
// window copies what the panel shows.
void showOnPanel(std::array<X3ClickPanel*, 8> AMAIN::*panel, int timbre, X3TimbreText control,
                 const QString& text) {
    if (AMAIN* window = loadedMainWindow()) (window->*panel)[std::size_t(timbre)]->setText(text);
    showText(timbre, control, text);
}
void showOnPanel(std::array<QLabel*, 8> AMAIN::*panel, int timbre, X3TimbreText control, const QString& text) {
    if (AMAIN* window = loadedMainWindow()) (window->*panel)[std::size_t(timbre)]->setText(text);
    showText(timbre, control, text);
}

// A zone setter: nothing at all when the byte is already stored.
void setZone(X3TimbreField field, int timbre, int byte, X3TimbreText label, X3TimbrePosition end, bool note,
             const QObject* origin) {
    // The range test has to come first, because stored indexes with the timbre. A key top of 60
    // set again to 60 ends here, before anything is shown or sent.
    if (!validTimbre(timbre) || stored(field, timbre) == byte) return;
    stored(field, timbre) = byte;
    const QStringList& notes = state().nameTables.NoteNamesFromCm1;
    // Velocity ends are shown as numbers and key ends as note names. A key byte outside the name
    // table leaves the old text standing, yet it is still stored and its position shown.
    if (!note)
        showText(timbre, label, QString::number(byte));
    else if (byte >= 0 && byte < notes.size())
        showText(timbre, label, notes.at(byte));
    showPosition(timbre, end, byte);
    if (!keptAsEdit(timbre)) return;
    sendField(field, timbre);
    tellEdit(origin);
}

void setSigned(X3TimbreField field, int timbre, int byte, X3TimbreText label, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    stored(field, timbre) = byte;
    showText(timbre, label, QString::number(X3SignedTimbreByte(byte)));
    if (!keptAsEdit(timbre)) return;
    sendField(field, timbre);
    tellEdit(origin);
}

// The filter lamps of a byte: the control change lamp for 8 and more of (byte mod 32), then after
// touch for 4 and more of the rest, damper for 2 and more, program change for an odd rest.
std::array<bool, 4> filterLamps(int byte) {
    // For byte 45 the rest is 13: 8 lights control change and leaves 5, then 4 lights after touch
    // and leaves 1. That is below 2, so damper stays dark, and odd, so program change is lit. A
    // negative byte lights nothing.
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

// Maps a filter bit to its place in the array filterLamps returns, so the two must keep the same
// order. A bit not named here counts as control change.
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
    // Read as unsigned, because QByteArray holds char, which may be signed: byte F4 must come out
    // as 244 and not as -12.
    return quint8(record.at(offset));
}

// Applies fields of every timbre in order; false at the first byte the record does not hold.
bool applyFields(const QByteArray& record, int timbre, std::initializer_list<X3TimbreField> fields) {
    for (X3TimbreField field : fields) {
        const std::optional<int> byte = recordByte(record, timbre, field);
        if (!byte) return false;
        X3TimbreFieldSetter(field)(timbre, *byte, nullptr);
    }
    return true;
}

// Filters and mode go first: the program's caption and bank depend on them.
bool applyFirstFields(const QByteArray& record, int timbre) {
    state().X3TimbreBlocks[std::size_t(timbre)] =
        record.mid(X3CombinationRecord::timbreOffset(timbre), X3TimbreBlock::Length);
    return applyFields(record, timbre, {TimbreFilters, TimbreChannelMode, TimbreProgram, TimbreVolume, TimbrePan});
}

// The rest, after the stored values were made unset: no zone setter may skip a byte because it
// happens to equal what was stored before.
bool applyRemainingFields(const QByteArray& record) {
    HalvaneState& s = state();
    // If the record turns out to lack a byte further on, the timbres not reached keep the unset
    // mark in these fields.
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

// Works in two passes, with the first fields of all timbres done before the rest of any. A record
// that ends inside the fourth timbre therefore gives the first three their filters, mode, program,
// volume and pan, but no zones or sends, and neither effect summary is drawn.
bool applyTimbres(const QByteArray& record) {
    HalvaneState& s = state();
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre)
        if (!applyFirstFields(record, timbre)) return false;
    // In program mode the main window's effect labels show the program's effects.
    AMAIN* window = loadedMainWindow();
    if (window && s.X3EditMode != X3EditModes::Program)
        ShowCombinationEffectSummary(X3MainWindowEffectDisplay(*window));
    if (!applyRemainingFields(record)) return false;
    ShowCombinationEffectSummary(x3CombinationDisplay().effects);
    return true;
}

} // namespace

X3CombinationDisplay& x3CombinationDisplay() {
    static X3CombinationDisplay display;
    return display;
}

// ---- Setters ----

void SetTimbreProgram(int timbre, int byte, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    HalvaneState& s = state();
    stored(TimbreProgram, timbre) = byte;
    // The bank group is the filter byte divided by BankGroupUnit, so this timbre's filters must
    // already be stored when its program is set; -1 stands for filters not known yet.
    const int group = stored(TimbreFilters, timbre) < 0 ? -1 : stored(TimbreFilters, timbre) / X3TimbreBits::BankGroupUnit;
    const bool external = s.TimbreExternalFlags[std::size_t(timbre)] == 1;
    const bool off = s.TimbreOffFlags[std::size_t(timbre)] == 1;
    const X3TimbreProgramChoice choice = X3ChooseTimbreProgram(byte, group, external);
    if (choice.kind) s.TimbreBankKinds[std::size_t(timbre)] = *choice.kind;
    if (const std::optional<QString> caption = X3TimbreProgramCaption(byte, group, off, external, s.programBanks))
        showOnPanel(&AMAIN::InsNam, timbre, X3TimbreText::InsNam, *caption);
    if (!keptAsEdit(timbre)) return;
    // A bank group the X3 does not have sends nothing: any value would choose some other program.
    if (choice.sent) send(X3TimbreParameter(TimbreProgram, timbre), *choice.sent);
    tellEdit(origin);
}

void SetTimbreVolume(int timbre, int byte, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    stored(TimbreVolume, timbre) = byte;
    showOnPanel(&AMAIN::InsVol, timbre, X3TimbreText::InsVol, QString::number(byte));
    if (!keptAsEdit(timbre)) return;
    sendField(TimbreVolume, timbre);
    tellEdit(origin);
}

void SetTimbreTranspose(int timbre, int byte, const QObject* origin) {
    setSigned(TimbreTranspose, timbre, byte, X3TimbreText::InsTrn, origin);
}

void SetTimbreDetune(int timbre, int byte, const QObject* origin) {
    setSigned(TimbreDetune, timbre, byte, X3TimbreText::InsDet, origin);
}

void SetTimbrePan(int timbre, int byte, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    // The folded pan, not the byte passed in, is what gets stored, and so it is also what the
    // record and the X3 receive.
    const int pan = X3FoldTimbrePan(byte);
    stored(TimbrePan, timbre) = pan;
    if (const std::optional<QString> name = X3TimbrePanName(pan, state().nameTables.PanNames))
        showOnPanel(&AMAIN::InsPan, timbre, X3TimbreText::InsPan, *name);
    if (!keptAsEdit(timbre)) return;
    sendField(TimbrePan, timbre);
    tellEdit(origin);
}

void SetTimbreSends(int timbre, int byte, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    const int before = stored(TimbreSends, timbre);
    const bool known = before >= 0;
    stored(TimbreSends, timbre) = byte;
    const int sendC = byte / kNibble, sendD = byte % kNibble;
    // The shown texts are compared, not the numbers, so two values that read alike send nothing.
    // Going from 83 to 87 compares 5 with 5 for C and 3 with 7 for D: C stays silent, and D is
    // sent if its text differs. With no earlier byte both count as changed.
    const bool changedC = !known || X3TimbreSendText(before / kNibble) != X3TimbreSendText(sendC);
    const bool changedD = !known || X3TimbreSendText(before % kNibble) != X3TimbreSendText(sendD);
    showText(timbre, X3TimbreText::InsSendC, X3TimbreSendText(sendC));
    showText(timbre, X3TimbreText::InsSendD, X3TimbreSendText(sendD));
    showPosition(timbre, X3TimbrePosition::SendC, sendC);
    showPosition(timbre, X3TimbrePosition::SendD, sendD);
    if (!keptAsEdit(timbre)) return;
    if (changedC) send(X3TimbreParameter(TimbreSends, timbre), X3TimbreSentValue(TimbreSends, sendC));
    if (changedD) send(kX3SendDParameterBase + timbre, X3TimbreSentValue(TimbreSends, sendD));
    tellEdit(origin);
}

void SetTimbreKeyTop(int timbre, int byte, const QObject* origin) {
    setZone(TimbreKeyTop, timbre, byte, X3TimbreText::InsHK, X3TimbrePosition::KeyTop, true, origin);
}

void SetTimbreKeyBottom(int timbre, int byte, const QObject* origin) {
    setZone(TimbreKeyBottom, timbre, byte, X3TimbreText::InsLK, X3TimbrePosition::KeyBottom, true, origin);
}

void SetTimbreVelocityTop(int timbre, int byte, const QObject* origin) {
    setZone(TimbreVelocityTop, timbre, byte, X3TimbreText::InsHV, X3TimbrePosition::VelocityTop, false, origin);
}

void SetTimbreVelocityBottom(int timbre, int byte, const QObject* origin) {
    setZone(TimbreVelocityBottom, timbre, byte, X3TimbreText::InsLV, X3TimbrePosition::VelocityBottom, false, origin);
}

void SetTimbreFilters(int timbre, int byte, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    const std::array<bool, 4> before = filterLamps(stored(TimbreFilters, timbre));
    stored(TimbreFilters, timbre) = byte;
    const std::array<bool, 4> now = filterLamps(byte);
    const X3CombinationDisplay& shown = x3CombinationDisplay();
    if (shown.lamp)
        for (const int bit : {X3TimbreBits::ProgramChange, X3TimbreBits::Damper, X3TimbreBits::AfterTouch,
                              X3TimbreBits::ControlChange})
            shown.lamp(timbre, bit, now[std::size_t(lampIndex(bit))]);
    if (!keptAsEdit(timbre)) return;
    // Only the lamps that changed are sent, each under its own parameter. From 9 to 5 control
    // change goes dark and after touch lights, so they send 0 and 1, while program change is lit
    // in both and sends nothing. Bytes 5 and 37 light the same lamps, so going from one to the
    // other sends no lamp parameter.
    for (const X3FilterLamp& lamp : kX3FilterLampsInSendOrder) {
        const std::size_t index = std::size_t(lampIndex(lamp.bit));
        if (before[index] != now[index]) send(lamp.parameterBase + timbre, now[index] ? 1 : 0);
    }
    tellEdit(origin);
}

void SetTimbreChannelMode(int timbre, int byte, const QObject* origin) {
    if (!validTimbre(timbre)) return;
    HalvaneState& s = state();
    const int kept = byte & X3TimbreBits::ChannelModeMask;
    stored(TimbreChannelMode, timbre) = kept;
    showText(timbre, X3TimbreText::InsCh, QString::number((kept & X3TimbreBits::ChannelMask) + 1));
    const int external = (kept & X3TimbreBits::External) ? 1 : 0;
    // External wins over off: a byte with both bits gives external 1 and off 0, so this setter
    // never leaves both flags set. SetTimbreProgram reads the two flags for its caption.
    const int off = (kept & X3TimbreBits::Off) && !external ? 1 : 0;
    s.TimbreExternalFlags[std::size_t(timbre)] = external;
    s.TimbreOffFlags[std::size_t(timbre)] = off;
    showText(timbre, X3TimbreText::mods,
             external ? QStringLiteral("EXT") : (off ? QStringLiteral("OFF") : QStringLiteral("ON")));
    if (!keptAsEdit(timbre)) return;
    send(kX3TimbreModeParameterBase + timbre, X3TimbreMode(off, external));
    tellEdit(origin);
}

X3TimbreSetter X3TimbreFieldSetter(X3TimbreField field) {
    // The field's number is the index, so the order here must follow X3TimbreField; a swapped pair
    // would still compile and would hand record bytes to the wrong setter.
    static constexpr std::array<X3TimbreSetter, kX3TimbreFieldCount> setters = {
        &SetTimbreProgram,   &SetTimbreVolume,         &SetTimbreTranspose,     &SetTimbreDetune,
        &SetTimbrePan,       &SetTimbreSends,          &SetTimbreKeyTop,        &SetTimbreKeyBottom,
        &SetTimbreVelocityTop, &SetTimbreVelocityBottom, &SetTimbreFilters,     &SetTimbreChannelMode,
    };
    return setters[std::size_t(field)];
}

QString X3TimbreProgramCaptionShown(int timbre) {
    if (!validTimbre(timbre)) return QString();
    const HalvaneState& s = state();
    const int program = stored(TimbreProgram, timbre);
    if (program == kX3TimbreUnset) return QString();
    const int filters = stored(TimbreFilters, timbre);
    const std::size_t t = std::size_t(timbre);
    return X3TimbreProgramCaption(program, filters < 0 ? -1 : filters / X3TimbreBits::BankGroupUnit,
                                  s.TimbreOffFlags[t] == 1, s.TimbreExternalFlags[t] == 1, s.programBanks)
        .value_or(QString());
}

void X3KeepTimbreInCurrentCombination(int timbre) {
    if (!validTimbre(timbre)) return;
    QByteArray& record = state().X3CurrentCombination;
    const qsizetype offset = X3CombinationRecord::timbreOffset(timbre);
    if (offset + X3TimbreBlock::Length > record.size()) return;
    // All fields of the timbre are written, not just the edited one. The bounds keep a value
    // within one byte: -1 would become 0 and 300 would become 255.
    for (int field = 0; field < kX3TimbreFieldCount; ++field)
        record[offset + field] = char(qBound(0, stored(X3TimbreField(field), timbre), 255));
}

int X3TimbreChannelModeByte(int timbre, int channel) {
    const HalvaneState& s = state();
    // The flags are 0 or 1, so multiplying puts each mode bit in or leaves it out; this rebuilds
    // the byte that SetTimbreChannelMode takes apart.
    return (channel & X3TimbreBits::ChannelMask) + X3TimbreBits::Off * s.TimbreOffFlags[std::size_t(timbre)] +
           X3TimbreBits::External * s.TimbreExternalFlags[std::size_t(timbre)];
}

// ---- Records ----

void ApplyCombinationRecord(const QByteArray& record) {
    HalvaneState& s = state();
    s.X3CurrentCombinationName = QString::fromLatin1(record.left(kX3NameLength));
    // The name box names the item of the mode: in program mode it would rename the program.
    AMAIN* window = loadedMainWindow();
    if (window && s.X3EditMode == X3EditModes::Combination) window->scnam->setText(s.X3CurrentCombinationName);
    // From here to the reset the setters only store and show. Without the flag each loaded byte
    // would be treated as the user's edit and sent back to the X3.
    s.X3UpdatingControls = 1;
    if (record.size() >= X3CombinationRecord::TimbreOffset) {
        // As for a program: an open effects editor must not keep the previous combination's block.
        X3TakeItemEffectBlock(X3EditModes::Combination,
                              record.mid(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length));
        applyTimbres(record);
    }
    // Lowered before the announcement, so windows that react to it no longer find the controls
    // marked as being filled.
    s.X3UpdatingControls = 0;
    stateChanges().changed(X3StateChange::Combination);
}

void X3ShowCombinationModel() {
    HalvaneState& s = state();
    // The first timbre's program stands for the whole model: while it is unset, there is nothing
    // to show.
    if (s.X3TimbreBytes[TimbreProgram][0] == kX3TimbreUnset) return;
    // The bytes are copied into a record first, because applyRemainingFields resets stored values
    // before it applies them again.
    const QByteArray record = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
    // The earlier flag is put back at the end instead of 0, so a call made during a fill does not
    // end that fill.
    const int updating = std::exchange(s.X3UpdatingControls, 1);
    for (int timbre = 0; timbre < kX3TimbreCount; ++timbre)
        applyFirstFields(record, timbre);
    applyRemainingFields(record);
    s.X3UpdatingControls = updating;
}

QByteArray X3AssembleCombinationRecord(const QString& name) {
    HalvaneState& s = state();
    QByteArray record = X3NameField(name, kX3NameLength);
    record.append(kAssembledByte11);
    // Fitted to the fixed length so that the timbres begin at the same offset even when the block
    // held is empty or short.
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

void ShowCombinationEffectSummary(const X3EffectDisplay& display) {
    const HalvaneState& s = state();
    WriteEffectSummary(X3SummarizeEffects(combinationEffects(), s.nameTables), display);
}

} // namespace halvane
