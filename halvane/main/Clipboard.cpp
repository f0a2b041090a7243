#include "halvane/main/Clipboard.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileLoading.h"
#include "halvane/files/FileSaving.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/EditedCurrent.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/models/ProgramModel.h"

#include <QFileInfo>

namespace halvane {

namespace {

bool isProgramMode() {
    return state().X3EditMode == X3EditModes::Program;
}

bool clipboardIsCombinationMode() {
    return state().X3EditMode == X3EditModes::Combination;
}

// `text` filled with blanks or cut to `length`.
QByteArray blankFilled(const QByteArray& text, qsizetype length) {
    QByteArray field = text.left(length);
    field.append(QByteArray(length - field.size(), ' '));
    return field;
}

// The item has been replaced: the editor of the mode shows it.
void activateEditor() {
    if (isProgramMode())
        X3SendProgramEditForCurrentProgram();
    else
        X3CombinationEditorTookCurrent();
}

// ... and the X3 gets it as the editors assemble it.
void activateEditorAndSend() {
    activateEditor();
    X3SendEditedCurrent();
}

// What the item commands need of the item kind of a mode.
struct ItemKind {
    QByteArray X3DataState::*current;
    QByteArray X3DataState::*clipboard;
    qsizetype length;
    qsizetype effectBlockOffset;
    QByteArray (*pack)(const QByteArray& record, int globalChannel);
    void (*apply)(const QByteArray& record);
};

const ItemKind kProgramKind{&X3DataState::X3CurrentProgram,
                            &X3DataState::ProgramClipboard,
                            X3ProgramRecord::Length,
                            X3ProgramRecord::EffectBlockOffset,
                            &X3PackProgramDump,
                            &ApplyProgramRecord};
const ItemKind kCombinationKind{&X3DataState::X3CurrentCombination,
                                &X3DataState::CombinationClipboard,
                                X3CombinationRecord::Length,
                                X3CombinationRecord::EffectBlockOffset,
                                &X3PackCombinationDump,
                                &ApplyCombinationRecord};

// The kind of item the edit mode edits; none outside program and combination mode.
const ItemKind* kindOfMode() {
    if (isProgramMode()) return &kProgramKind;
    if (clipboardIsCombinationMode()) return &kCombinationKind;
    return nullptr;
}

// `record` becomes the current item, always at its full length, and the editors show it.
void takeItem(const ItemKind& kind, const QByteArray& record) {
    QByteArray& current = state().*kind.current;
    current = fitToLength(record, kind.length);
    kind.apply(current);
}

// The X3's edit buffer gets `record` as a current dump.
void sendAsCurrent(const ItemKind& kind, const QByteArray& record) {
    X3SendCurrentDump(kind.pack(record, state().X3GlobalChannel));
}

} // namespace

bool X3ClipboardFilled(const QByteArray& clipboard) {
    return clipboard.size() > kX3NameLength;
}

QByteArray X3EffectDescription(const QString& placement, const QString& effect1, const QString& effect2) {
    const QString text =
        placement + QStringLiteral("   FX1:") + effect1 + QStringLiteral("  -  FX2:") + effect2;
    return blankFilled(text.toLatin1(), kX3EffectDescriptionLength);
}

void X3CopyItem() {
    HalvaneState& s = state();
    if (isProgramMode()) s.ProgramClipboard = X3AssembleProgramRecord(s.X3CurrentProgramName);
    if (clipboardIsCombinationMode()) s.CombinationClipboard = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
}

void X3PasteItem() {
    const ItemKind* kind = kindOfMode();
    if (!kind) return;
    const QByteArray clipboard = state().*kind->clipboard;
    if (!X3ClipboardFilled(clipboard)) return;
    state().EditorRefreshPending = 1;
    sendAsCurrent(*kind, clipboard);
    takeItem(*kind, clipboard);
    activateEditorAndSend();
}

bool X3PasteAndWrite(int bank, int number) {
    const HalvaneState& s = state();
    const ItemKind* kind = kindOfMode();
    if (!kind || !X3ClipboardFilled(s.*kind->clipboard)) return false;
    if (!X3SendWriteRequestMessage(s.X3GlobalChannel, s.X3EditMode, bank, number)) return false;
    // Held behind a transfer, the pasted item's dumps and the write wait as one: the write stores them.
    const X3StoredUnit unit;
    X3PasteItem();
    X3SendWriteRequest(bank, number);
    return true;
}

void X3NewItem() {
    HalvaneState& s = state();
    const ItemKind* kind = kindOfMode();
    if (!kind) return;
    const QByteArray block = X3MakeDefaultEffectBlock();
    X3TakeItemEffectBlock(s.X3EditMode, block);
    s.EditorRefreshPending = 1;
    takeItem(*kind, isProgramMode() ? MakeInitProgram(block) : MakeInitCombination(block));
    activateEditorAndSend();
}

void X3EditBankEntry() {
    const HalvaneState& s = state();
    const ItemKind* kind = kindOfMode();
    if (!kind) return;
    const QByteArray record =
        isProgramMode() ? s.programBanks.record(s.CurrentProgramBank, s.CurrentProgramNumber)
                        : s.combinationBanks.record(s.CurrentCombinationBank, s.CurrentCombinationNumber);
    // A place the bank does not have gives no record: nothing changes and nothing is sent.
    if (record.isEmpty()) return;
    takeItem(*kind, record);
    X3SendEditedCurrent();
}

void X3CopyEffect(const QByteArray& description) {
    state().X3EffectClipboard = X3MakeEffectLibraryEntry(description, X3CurrentItemEffectBlock());
}

bool X3PasteEffect() {
    HalvaneState& s = state();
    if (s.X3EffectClipboard.size() < kX3EffectLibraryEntryLength) return false;
    // Outside program and combination mode there is no item to take the block: the hand-over
    // buffer is left alone too, so no later item picks up a block nobody pasted into it.
    const ItemKind* kind = kindOfMode();
    if (!kind) return false;
    // The current combination is a snapshot of the editor's model: edits since it was taken are
    // kept by taking it again before the block goes in.
    if (clipboardIsCombinationMode()) s.X3CurrentCombination = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
    const QByteArray block = s.X3EffectClipboard.mid(kX3EffectEntryBlockOffset, X3EffectBlock::Length);
    X3TakeItemEffectBlock(s.X3EditMode, block);
    s.EditorRefreshPending = 1;
    QByteArray record = fitToLength(s.*kind->current, kind->length);
    record.replace(kind->effectBlockOffset, X3EffectBlock::Length, block);
    s.*kind->current = record;
    sendAsCurrent(*kind, record);
    kind->apply(record);
    activateEditor();
    return true;
}

void X3SaveItem() {
    HalvaneState& s = state();
    s.X3ReceivedMessage.clear();
    if (isProgramMode()) {
        s.X3CurrentProgram = X3AssembleProgramRecord(s.X3CurrentProgramName);
        s.X3ReceivedMessage = X3PackProgramDump(s.X3CurrentProgram, s.X3GlobalChannel);
        SaveProgramFile(s.X3ReceivedMessage, s.X3CurrentProgramName);
    } else if (clipboardIsCombinationMode()) {
        s.X3CurrentCombination = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
        s.X3ReceivedMessage = X3PackCombinationDump(s.X3CurrentCombination, s.X3GlobalChannel);
        SaveCombinationFile(s.X3ReceivedMessage, s.X3CurrentCombinationName);
    }
}

void X3LoadItem() {
    HalvaneState& s = state();
    if (!isProgramMode() && !clipboardIsCombinationMode()) return;
    s.X3ReceivedMessage.clear();
    X3TakeItemFile(isProgramMode() ? LoadProgramFile() : LoadCombinationFile());
}

bool X3TakeItemFile(const QByteArray& bytes) {
    if (isProgramMode()) {
        if (!X3UnpackProgramDump(bytes)) return false;
    } else if (clipboardIsCombinationMode()) {
        if (!X3UnpackCombinationDump(bytes)) return false;
    } else {
        return false;
    }
    X3DispatchItemFile(bytes);
    activateEditorAndSend();
    return true;
}

X3FileDropDecision X3DecideFileDrop(X3DropTarget target, qint64 length, int editMode, const QString& path) {
    using enum X3DropAction;
    if (length == kX3AllDataImageLength) return {QStringLiteral(" ALL DATA: ") + path, LoadByContent};
    switch (target) {
    case X3DropTarget::Window:
        return {QStringLiteral(" DROP ALL DATA ONLY..."), None};
    case X3DropTarget::ProgramList:
        if (length == X3ProgramBanksDump::Length)
            return {QStringLiteral(" PROGRAM BANK: ") + path, LoadByContent};
        break;
    case X3DropTarget::CombinationList:
        if (length == X3CombinationBanksDump::Length)
            return {QStringLiteral(" COMBI BANK: ") + path, LoadByContent};
        break;
    case X3DropTarget::Panel:
        if (length == X3ProgramDump::Length && editMode == X3EditModes::Program)
            return {QStringLiteral(" PROGRAM: ") + path, ProgramFile};
        if (length == X3CombinationDump::Length && editMode == X3EditModes::Combination)
            return {QStringLiteral(" COMBI: ") + path, CombinationFile};
        break;
    }
    return {QStringLiteral(" NO DROP"), None};
}

qint64 X3DroppedFileLength(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

bool X3DropFile(X3DropTarget target, const QString& path) {
    const qint64 length = X3DroppedFileLength(path);
    if (length < 0) return false;
    const X3FileDropDecision decision = X3DecideFileDrop(target, length, state().X3EditMode, path);
    switch (decision.action) {
    case X3DropAction::None:
        return false;
    case X3DropAction::LoadByContent:
        return LoadFileByContent(path).ok();
    case X3DropAction::ProgramFile:
    case X3DropAction::CombinationFile: {
        const X3Result<QByteArray> bytes = ReadWholeFile(path);
        // The file may have changed since it was measured: its bytes are judged as they are now.
        return bytes && bytes->size() == length && X3TakeItemFile(*bytes);
    }
    }
    return false;
}

} // namespace halvane
