/*
 * Turns a place in the bank lists into the channel messages that select it on the X3, and into the
 * label that names it. Both message builders check bank and position first and answer an
 * impossible place with an empty list, so a caller gets a whole sequence or nothing. Bank select
 * precedes program change in every sequence, because a program change picks from the bank selected
 * last. Only X3ShownPlaceLabel reads the shared state; the other functions work from their
 * arguments.
 */
#include "halvane/midi/Selection.h"

#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/X3Banks.h"
#include "halvane/midi/X3Messages.h"

namespace halvane {

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kBankSelectMsb = 0;
constexpr uint8_t kBankSelectLsb = 32;
constexpr uint8_t kBankValueAToD = 0;
constexpr uint8_t kBankValueGmPrograms = 56;
constexpr uint8_t kBankValueGmDrumKits = 62;
constexpr int kListColumnWidth = 1660;
constexpr int kGmLabelLetterOffset = 4;

// The masks keep the channel in the status byte's low four bits and each data byte below 128: kind
// 0xC0 on channel 2 gives status 0xC2. A program change has one data byte, so data2 stays 0.
MidiioLib::MidiMessage shortMessage(uint8_t kind, int globalChannel, int data1, int data2 = 0) {
    MidiioLib::MidiMessage message;
    message.status = uint8_t(kind | (globalChannel & 0x0F));
    message.data1 = uint8_t(data1 & 0x7F);
    message.data2 = uint8_t(data2 & 0x7F);
    return message;
}

// The number an entry starts with: two digits, or three for GM entries from 100 on.
QString entryNumber(const QString& entry) {
    qsizetype length = 0;
    while (length < entry.size() && entry.at(length).isDigit())
        ++length;
    return entry.left(length);
}

// Indexed by bank number for A..D; the G at index 4 stands for GM.
const QString kSelectionBankLetters = QStringLiteral("ABCDG");

} // namespace

QList<MidiioLib::MidiMessage> X3ProgramSelectionMessages(int globalChannel, int bank, int position) {
    if (bank >= X3ProgramBanks::A && bank <= X3ProgramBanks::D) {
        if (position < 0 || position >= X3ProgramBanks::kBankSize) return {};
        return {shortMessage(kControlChange, globalChannel, kBankSelectMsb, kBankValueAToD),
                shortMessage(kControlChange, globalChannel, kBankSelectLsb, bank),
                shortMessage(kProgramChange, globalChannel, position)};
    }
    if (bank != X3ProgramBanks::GM || position < 0 || position >= X3ProgramBanks::kGmBankSize) return {};
    if (position < kX3GmFirstDrumKitPosition)
        return {shortMessage(kControlChange, globalChannel, kBankSelectMsb, kBankValueGmPrograms),
                shortMessage(kProgramChange, globalChannel, position)};
    // The kit's distance from position 128 indexes the eight-entry table: position 130 is index 2
    // and sends program 25. The bank size checked above must therefore not exceed 136.
    return {shortMessage(kControlChange, globalChannel, kBankSelectMsb, kBankValueGmDrumKits),
            shortMessage(kProgramChange, globalChannel,
                         kX3GmDrumKitPrograms[position - kX3GmFirstDrumKitPosition])};
}

QList<MidiioLib::MidiMessage> X3CombinationSelectionMessages(int globalChannel, int bank, int number) {
    if (bank < X3CombinationBanks::A || bank > X3CombinationBanks::D || number < 0 ||
        number >= X3CombinationBanks::kBankSize)
        return {};
    return {shortMessage(kControlChange, globalChannel, kBankSelectMsb, kBankValueAToD),
            shortMessage(kControlChange, globalChannel, kBankSelectLsb, bank),
            shortMessage(kProgramChange, globalChannel, number)};
}

QString X3ProgramBankLabel(int bank, const QString& entry) {
    // A negative bank falls back to A and a bank past GM is lettered G, which keeps the index
    // inside the five letters.
    const int letter = bank >= X3ProgramBanks::GM ? kGmLabelLetterOffset : qMax(bank, 0);
    // Banks A..D show the entry's first two characters; GM entries their whole number.
    const QString number = bank >= X3ProgramBanks::GM ? entryNumber(entry) : entry.left(2);
    return kSelectionBankLetters.at(letter) + QStringLiteral(": ") + number;
}

QString X3CombinationBankLabel(const QString& bankButtonCaption, const QString& entry) {
    return bankButtonCaption.right(1) + QStringLiteral(": ") + entry.left(2);
}

QString X3ShownPlaceLabel() {
    const HalvaneState& s = state();
    const bool program = s.X3EditMode == X3EditModes::Program;
    if (!s.X3PlaceChosen || (!program && s.X3EditMode != X3EditModes::Combination)) return {};
    // A combination bank is one of A..D, lettered as the program banks are.
    const int bank = program ? s.CurrentProgramBank : qBound(0, s.CurrentCombinationBank, int(X3CombinationBanks::D));
    const int number = program ? s.CurrentProgramNumber : s.CurrentCombinationNumber;
    const QStringList lines = program ? X3ProgramListLines(state().programBanks, bank) : X3CombinationListLines(state().combinationBanks, bank);
    // The stored number may lie outside the lines listed for the bank; the label is then empty
    // instead of indexing past the list.
    return number >= 0 && number < lines.size() ? X3ProgramBankLabel(bank, lines.at(number)) : QString();
}

std::optional<int> X3SelectionEditModeByte(int editMode) {
    if (editMode == X3EditModes::Program) return X3ModeByte::ProgramEdit;
    if (editMode == X3EditModes::Combination) return X3ModeByte::CombinationEdit;
    return std::nullopt;
}

int X3BankListColumns(int windowWidth, int panelLeft) {
    // A panel that starts beyond the window's width counts as no room, which still leaves one
    // column. With 12000 and 2000, 10000 / 1660 gives 6, so 7 columns.
    return qMax(0, windowWidth - panelLeft) / kListColumnWidth + 1;
}

} // namespace halvane
