#include "velmora/librarian/MultisetBankProcedures.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/EffectCatalogue.h"
#include "velmora/data/MultisetBank.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/Message.h"

namespace velmora {

namespace {

constexpr int EditedMultisetParameter = 28;
constexpr int PerformanceModeParameter = 4;

// What each model's multiset commands say.
struct MultisetModelTexts {
    const char* editTitle;     // the title of "No Multiset's data..."
    const char* saveTitle;     // the save dialog
    const char* loadTitle;     // the open dialog
    const char* refusal;       // a file that is no bank of the model
    const char* refusalTitle;
    const char* captionSuffix; // after "Multiset Editor - Set no. N"
};

MultisetModelTexts textsOf(WsModel model) {
    switch (knownModel(model)) {
    case WsModel::SR:
        return {"Edit Multisets SR", "Save Multisets Extended SR", "Load Multisets Extended SR",
                "Can't recognize this file, This is SR Extended Multiset file is corrupted.", "ZO Zezodoz",
                "    Expanded SR"};
    case WsModel::AD:
        return {"Edit Multisets A/D", "Save Multisets Extended A/D", "Load Multisets Extended A/D",
                "Can't recognize this file, This is A/D Extended Multiset file is corrupted.",
                "Multisets Extended A/D", "   Expanded A/D"};
    case WsModel::EX:
        break;
    }
    return {"Edit Multisets KB/EX", "Save Multisets KB/EX", "Load Multisets KB/EX",
            "Can't recognize this file, This is KB/EX Multiset file is corrupted.", "Multisets Extended KB/EX",
            ""};
}

SaveDialogSetup multisetDialog(const char* title) {
    return {"mlt", "*.mlt", QStringLiteral("(*.mlt) Multisets |*.mlt|"), QString::fromLatin1(title)};
}

} // namespace

WsModel multisetModel() {
    return modelOfSetting(state().SynthModel);
}

bool ParseMultiset(WsModel model) {
    VelmoraState& s = state();
    const auto decoded = decodeMultiset(s.MultisetBankData, s.CurrentMultisetNumber, model);
    if (!decoded) return false;
    static_cast<MultisetTables&>(s) = decoded->tables;
    DecodeMultisetEffects(decoded->effects);
    s.MultisetEditorCaption = QStringLiteral("Multiset Editor - Set no. ") + QString::number(s.CurrentMultisetNumber) +
                              QString::fromLatin1(textsOf(model).captionSuffix);
    // The editor and the choice list (which marks the set shown, not the one clicked before) draw it
    // from the state, now or when they open.
    stateChanges().changed(StateChange::Multisets | StateChange::Effects);
    return true;
}

void DropHeldMultisetBank() {
    state().MultisetBankData.clear();
}

void SendEditedMultiset(int set) {
    SendParameterChange(ParameterChangeMessage::Function, EditedMultisetParameter, signedValueText(set));
    state().MultisetEditedOnTheSynth = set;
}

void DecodeMultisetEffects(const UnpackedEffectBlock& block) {
    VelmoraState& s = state();
    s.UnpackedEffects = block;
    applyEffectBlock(s.UnpackedEffects, s.Effects);
    // Only a multiset's block says "no effect" for effect 1 with a type byte of 0.
    if (block.Effect1TypeByte == 0) s.Effects.Effect1Type = 0;
    decodeEffectSlotValues(s.UnpackedEffects, s.Effects, s.Effect1Values, s.Effect2Values);
    addressEffectSlots(s.Effects, s.Effect1Addresses, s.Effect2Addresses);
}

void ListMultisetNamesSR() {
    VelmoraState& s = state();
    const auto entries = multisetNameEntries(s.MultisetBankData);
    if (!entries) return;
    s.MultisetListEntries = *entries;
    // The choice lists them when it opens; the synthesizer is put back into performance mode at
    // closing whether or not it ever opened.
    s.PerformanceModeAtClosing = true;
    stateChanges().changed(StateChange::Multisets);
}

void SendPerformanceMode(int mode) {
    // At the end of the program the main window, whose header channel every message carries, may be
    // gone already; nothing is sent then.
    if (!forms().f1.isLoaded()) return;
    SendParameterChange(ParameterChangeMessage::Function, PerformanceModeParameter, signedValueText(mode));
}

void BackToPerformanceModeAtClosing() {
    VelmoraState& s = state();
    if (!s.PerformanceModeAtClosing) return;
    s.PerformanceModeAtClosing = false;
    SendPerformanceMode(PerformanceModeValue);
}

void RequestMultisetBank() {
    VelmoraState& s = state();
    s.CurrentMultisetNumber = 0;
    // Whatever bank arrives is decoded; only the one asked for also chooses the set the
    // synthesizer edits.
    // The synthesizer still edits the set chosen before "Get"; once its bank has been decoded it
    // edits the set shown. A bank that answers no "Get" (one sent from the panel, or one whose
    // "Get" ended with a change of the channel or the output) chooses nothing.
    Ask({.functionBytes = QByteArray(1, char(DumpRequest::Multisets)),
         .answered = [](const QByteArray&) { SendEditedMultiset(state().CurrentMultisetNumber); }});
    // The set the answer is shown from is the first: the choice list marks it from now on, the
    // window that asked too.
    stateChanges().changed(StateChange::Multisets);
}

void SendMultisetBank() {
    VelmoraState& s = state();
    // Only a whole bank of the model goes out: a bank emptied meanwhile (the editor was closed)
    // would otherwise reach the synthesizer as a broken message.
    if (multisetBankOfFile(s.MultisetBankData, multisetModel())) {
        // A "Get" still waiting is answered with what the synthesizer held before it took this bank:
        // the editor keeps the bank sent.
        QByteArray sent = wholeDumpResend(s.MultisetBankData, link().channelByte());
        sent.truncate(sent.indexOf(char(SysexEnd)) + 1);
        s.TransferState.bankSentOverRequests(sent);
        SendWholeDump(s.MultisetBankData);
        // The bank replaces every set the edits before it went to.
        EditWentOut(BufferKey{EditedBuffer::Multisets}, nullptr);
        s.MultisetBankData = multisetBankAfterSend(s.MultisetBankData);
    }
}

bool LoadMultisetFile(WsModel model) {
    const MultisetModelTexts texts = textsOf(model);
    const auto opened = openThroughDialog(multisetDialog(texts.loadTitle));
    if (!opened) return false;
    VelmoraState& s = state();
    // An unreadable file is read as nothing, which no model takes.
    const auto bank = multisetBankOfFile(opened->content.value_or(QByteArray()), model);
    if (!bank) {
        ShowMessage(QString::fromLatin1(texts.refusal), QString::fromLatin1(texts.refusalTitle));
        s.MultisetBankData.clear();
        return false;
    }
    s.MultisetBankData = *bank;
    ParseMultiset(model);
    if (knownModel(model) == WsModel::SR) ListMultisetNamesSR();
    return true;
}

bool LoadMultisetFileSR() {
    return LoadMultisetFile(WsModel::SR);
}

bool LoadMultisetFileAD() {
    return LoadMultisetFile(WsModel::AD);
}

bool LoadMultisetFileEX() {
    return LoadMultisetFile(WsModel::EX);
}

void SaveMultisetFile(WsModel model) {
    const MultisetModelTexts texts = textsOf(model);
    const QByteArray bank = state().MultisetBankData;
    if (bank.size() != multisetBankLength(model)) {
        ShowMessage(QStringLiteral("No Multiset's data present in the buffer! Press 'Get' buttom."),
                    QString::fromLatin1(texts.editTitle));
        return;
    }
    saveThroughDialog(multisetDialog(texts.saveTitle), bank);
}

void SaveMultisetFileSR() {
    SaveMultisetFile(WsModel::SR);
}

void SaveMultisetFileAD() {
    SaveMultisetFile(WsModel::AD);
}

void SaveMultisetFileEX() {
    SaveMultisetFile(WsModel::EX);
}

QString multisetStoreHint(WsModel model) {
    const auto blanks = [](int n) { return QString(n, u' '); };
    switch (knownModel(model)) {
    case WsModel::SR:
        return blanks(21) + "WS SR Mode" + blanks(29) + "Press 'Write to Multiset' on the WS SR!";
    case WsModel::AD:
        return blanks(20) + "WS A/D Mode" + blanks(28) + "Press 'Write to Multiset' on the WS A/D!";
    case WsModel::EX:
        break;
    }
    // The EX's hint names the SR's mode in its first line.
    return blanks(21) + "WS SR Mode" + blanks(29) + "Press 'Write to Multiset' on the WS EX!";
}

void installMultisetCallPoints() {
    ReceiveCallPoints& receive = receiveCallPoints();
    receive.ParseMultisetEX = [] { return ParseMultiset(WsModel::EX); };
    receive.ParseMultisetAD = [] { return ParseMultiset(WsModel::AD); };
    receive.ParseMultisetSR = [] { return ParseMultiset(WsModel::SR); };
    receive.ListMultisetNamesSR = ListMultisetNamesSR;
}

} // namespace velmora
