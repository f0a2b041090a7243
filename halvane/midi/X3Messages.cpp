/*
 * Turns a mode, bank kind or dump into the bytes to send, or into nothing when the arguments do
 * not fit; no state is kept between calls. The short requests and changes share one helper that
 * puts the header and F7 around a body held to 7 bits. The bank requests and the dump function
 * expected in answer come from the same table row, so the two agree. Dumps take another path:
 * their mode, length and data bytes are checked, and a misfit is refused instead of masked.
 */
#include "halvane/midi/X3Messages.h"

#include "halvane/data/SevenInEightPacking.h"
#include "halvane/data/X3Dumps.h"

#include <initializer_list>

namespace halvane {

namespace {

constexpr char SysexEnd = char(0xF7);
constexpr char DataMask = 0x7F;

// Drops the top bit, since a byte of 80 or above inside a System Exclusive message would be read
// as a status byte. Nothing is refused here: 200 becomes 72, so a caller whose range matters
// checks it first.
char dataByte(int value) {
    return char(value & DataMask);
}

QByteArray x3MessagesMessage(int globalChannel, std::initializer_list<int> body) {
    QByteArray bytes = X3SysexHeader(globalChannel);
    for (int b : body)
        bytes.append(dataByte(b));
    // Appended without dataByte, which would turn F7 into 77 and leave the message open.
    bytes.append(SysexEnd);
    return bytes;
}

struct BankRequestRow {
    int kind;
    X3RequestCode code;
    int barMaximum; // 0: the bar is left alone
    const char* status;
    uint8_t answer; // the function of the dump that answers the request (the last one of all data)
};

// kind 1 starts the chain "All Global, Drums, Combis, Programs." with the program banks; kind 8 is
// its last step and shows nothing.
constexpr BankRequestRow BankRequestRows[] = {
    {1, X3RequestCode::ProgramBanks, 720, " Requesting Program Banks...", X3ProgramBanksDump::Function},
    {2, X3RequestCode::ProgramBanks, 380, " Requesting Program Banks...", X3ProgramBanksDump::Function},
    {3, X3RequestCode::CombinationBanks, 320, " Requesting Combi Banks...", X3CombinationBanksDump::Function},
    {4, X3RequestCode::AllData, 2200, " Requesting All Data...wait!", X3AllDataDump::SecondPartFunction},
    {5, X3RequestCode::SequencerData, 2000, " Requesting Sequencer...", X3SequencerDump::Function},
    {8, X3RequestCode::GlobalSetup, 0, nullptr, X3GlobalDump::Function},
};

// Null for a kind without a row, such as 0, 6 or 7; both callers test for it. The pointer leads
// into the constant table, so it stays valid.
const BankRequestRow* bankRequestRow(int kind) {
    for (const BankRequestRow& row : BankRequestRows)
        if (row.kind == kind) return &row;
    return nullptr;
}

constexpr int BankCount = 2;
constexpr int ItemsPerBank = 100;

} // namespace

QByteArray X3ParameterChangeMessage(int globalChannel, X3TwoByteField parameter, X3TwoByteField value) {
    return x3MessagesMessage(globalChannel,
                   {X3FunctionCode::ParameterChange, parameter.low, parameter.high, value.low, value.high});
}

// `mode` is a mode byte, not an edit mode: program is 0 among the edit modes, but 2 (play) or 3
// (edit) here.
QByteArray X3ModeChangeMessage(int globalChannel, int mode) {
    return x3MessagesMessage(globalChannel, {X3FunctionCode::ModeChange, mode, 0});
}

QByteArray X3CurrentProgramRequest(int globalChannel) {
    return x3MessagesMessage(globalChannel, {X3FunctionCode::CurrentProgramRequest});
}

QByteArray X3CurrentCombinationRequest(int globalChannel) {
    return x3MessagesMessage(globalChannel, {X3FunctionCode::CurrentCombinationRequest});
}

QByteArray X3DumpRequest(int globalChannel, X3RequestCode code) {
    return x3MessagesMessage(globalChannel, {int(code), 0});
}

// Written out whole because it carries neither the X3's own header nor its global channel, so it
// can go out before that channel is known.
QByteArray X3DeviceInquiry() {
    return QByteArray::fromHex("F07E7F0601F7");
}

std::optional<X3Request> X3RequestCurrentMessage(int globalChannel, int editMode) {
    switch (editMode) {
    case X3EditModes::Program:
        return X3Request{X3CurrentProgramRequest(globalChannel), QStringLiteral(" Requesting Program")};
    case X3EditModes::Combination:
        return X3Request{X3CurrentCombinationRequest(globalChannel), QStringLiteral(" Requesting Combi")};
    case X3EditModes::DrumKit:
        return X3Request{X3DumpRequest(globalChannel, X3RequestCode::DrumKits),
                         QStringLiteral(" Requesting Drum Kits")};
    default:
        return std::nullopt;
    }
}

std::optional<X3BankRequest> X3RequestBankMessage(int globalChannel, int kind) {
    const BankRequestRow* row = bankRequestRow(kind);
    if (!row) return std::nullopt;
    X3BankRequest request{X3DumpRequest(globalChannel, row->code), std::nullopt, std::nullopt};
    // The table's 0 and null become empty optionals: kind 8 returns a message alone, kind 3 also a
    // maximum of 320 and its text.
    if (row->barMaximum > 0) request.barMaximum = row->barMaximum;
    if (row->status) request.status = QString::fromLatin1(row->status);
    return request;
}

std::optional<int> X3BankRequestAnswerFunction(int kind) {
    const BankRequestRow* row = bankRequestRow(kind);
    if (!row) return std::nullopt;
    return row->answer;
}

std::optional<QByteArray> X3SendCurrentDumpMessage(int globalChannel, int editMode, const QByteArray& dump) {
    uint8_t function = 0;
    if (editMode == X3EditModes::Program && dump.size() == X3ProgramDump::Length)
        function = X3ProgramDump::Function;
    else if (editMode == X3EditModes::Combination && dump.size() == X3CombinationDump::Length)
        function = X3CombinationDump::Function;
    else if (editMode == X3EditModes::Multi && dump.size() == X3MultiDump::Length)
        function = X3MultiDump::Function;
    else
        return std::nullopt;

    // The packed data lie between the function code and the closing F7 (for the multi dump the
    // 00 byte that comes first is part of them).
    const QByteArray data = dump.mid(kX3SingleDumpDataOffset, dump.size() - kX3SingleDumpDataOffset - 1);
    // These bytes are appended as they are, without dataByte. Masking a damaged one would send
    // altered data as if it were good, so the whole dump is refused.
    if (!SevenInEightPacking::hasOnlySevenBitBytes(data)) return std::nullopt;

    QByteArray bytes = X3SysexHeader(globalChannel);
    bytes.append(char(function));
    bytes.append(data);
    bytes.append(SysexEnd);
    return bytes;
}

std::optional<QByteArray> X3SendEditedCurrentMessage(int globalChannel, int editMode,
                                                     const QByteArray& programRecord,
                                                     const QByteArray& combinationRecord) {
    // Only the record of the current mode is read. The packed result passes the same length and
    // 7-bit checks as any other dump, so one of the wrong length sends nothing.
    if (editMode == X3EditModes::Program)
        return X3SendCurrentDumpMessage(globalChannel, editMode,
                                        X3PackProgramDump(programRecord, globalChannel));
    if (editMode == X3EditModes::Combination)
        return X3SendCurrentDumpMessage(globalChannel, editMode,
                                        X3PackCombinationDump(combinationRecord, globalChannel));
    return std::nullopt;
}

std::optional<QByteArray> X3SendWriteRequestMessage(int globalChannel, int editMode, int bank, int number) {
    uint8_t function = 0;
    if (editMode == X3EditModes::Program)
        function = X3WriteRequest::Program;
    else if (editMode == X3EditModes::Combination)
        function = X3WriteRequest::Combination;
    else
        return std::nullopt;
    // Must come before the message is built, where masking would hide a bad number: 130 would
    // become 2 and the write would land on that item.
    if (bank < 0 || bank >= BankCount || number < 0 || number >= ItemsPerBank) return std::nullopt;
    return x3MessagesMessage(globalChannel, {function, bank, number});
}

} // namespace halvane
