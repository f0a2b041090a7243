#pragma once

#include "halvane/data/X3MessageFrame.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The System Exclusive messages Halvane sends to the X3 family, built as byte strings. Every
// builder takes the X3's global channel at the moment of the call, so a channel learnt from the
// settings or from the device-inquiry reply applies to the next message. Builders that may have
// nothing to send return std::nullopt; the senders then leave the output port alone.
namespace halvane {

// Function codes of the requests and changes (the dumps' codes are with the dumps).
namespace X3FunctionCode {
constexpr uint8_t CurrentProgramRequest = 0x10;
constexpr uint8_t CurrentCombinationRequest = 0x19;
constexpr uint8_t ParameterChange = 0x41;
constexpr uint8_t ModeChange = 0x4E;
} // namespace X3FunctionCode

// Header, 11 (program) or 1A (combination), bank, number, F7: the X3 stores its edit buffer there.
struct X3WriteRequest {
    static constexpr uint8_t Program = 0x11;
    static constexpr uint8_t Combination = 0x1A;
    static constexpr int Length = 8;
};

// The X3's answer to a write request or a dump it was sent.
struct X3StatusReply {
    static constexpr uint8_t WriteCompleted = 0x21;
    static constexpr uint8_t DataReceived = 0x23;
    static constexpr uint8_t Error = 0x26;
};

// Request codes of the seven-byte dump request (code, 00).
enum class X3RequestCode : uint8_t {
    DrumKits = 0x0D,
    GlobalSetup = 0x0E,
    AllData = 0x0F,
    CardMultisoundNames = 0x16,
    SequencerData = 0x18,
    ProgramBanks = 0x1C,
    CombinationBanks = 0x1D,
    CardDrumSoundNames = 0x1F,
};

// Mode bytes of the mode change as the program uses them.
namespace X3ModeByte {
constexpr int CombinationPlay = 0;
constexpr int CombinationEdit = 1;
constexpr int ProgramPlay = 2;
constexpr int ProgramEdit = 3;
constexpr int Sequencer = 4;
constexpr int DrumKit = 6;
} // namespace X3ModeByte

// Values of X3EditMode: which kind of item the main window edits.
namespace X3EditModes {
constexpr int None = -1;
constexpr int Program = 0;
constexpr int Combination = 1;
constexpr int Multi = 2;
constexpr int DrumKit = 3;
} // namespace X3EditModes

// Status texts the senders show on the main window.
inline const QString X3ChangeModeText = QStringLiteral(" Change Mode Request");
inline const QString X3OffLineText = QStringLiteral(" OFF - LINE");

// F0 42 3g 35 41 pL pH vL vH F7. The fields are copied as given, only held to 7 bits each.
QByteArray X3ParameterChangeMessage(int globalChannel, X3TwoByteField parameter, X3TwoByteField value);

// F0 42 3g 35 4E mm 00 F7.
QByteArray X3ModeChangeMessage(int globalChannel, int mode);

// F0 42 3g 35 10 F7 (current program) or 19 F7 (current combination).
QByteArray X3CurrentProgramRequest(int globalChannel);
QByteArray X3CurrentCombinationRequest(int globalChannel);

// F0 42 3g 35 cc 00 F7.
QByteArray X3DumpRequest(int globalChannel, X3RequestCode code);

// F0 7E 7F 06 01 F7, to every device.
QByteArray X3DeviceInquiry();

// A message with the status text its sender shows.
struct X3Request {
    QByteArray message;
    QString status;
};

// The request X3RequestCurrent sends in `editMode`: the current program, the current
// combination, or all drum kits. Nothing in any other mode (no mode, multi).
std::optional<X3Request> X3RequestCurrentMessage(int globalChannel, int editMode);

// What X3RequestBank sends for `kind`, with the receive window's bar maximum and status text.
struct X3BankRequest {
    QByteArray message;
    std::optional<int> barMaximum; // none: the bar is left as it is
    std::optional<QString> status; // none: the status panel is left as it is
};
// Kinds 1..5 and 8; any other kind (0 when the receive window starts before an option was
// chosen) has no request and sends nothing.
std::optional<X3BankRequest> X3RequestBankMessage(int globalChannel, int kind);
// The function of the dump that answers the request of `kind`: 4C for the program banks (also as
// the chain's first step), 4D, 56 (the part that completes all data), 48, 51. None for a kind
// without a request.
std::optional<int> X3BankRequestAnswerFunction(int kind);

// X3SendCurrentDump: a packed program dump (194 bytes) in program mode, a packed combination dump
// (162 bytes) in combination mode or a multi dump (41 bytes) in multi mode, re-sent under a fresh
// header with the current channel and
// the mode's function code, whatever the given dump's first five bytes say. A length that does not
// belong to the mode, any other mode, or data bytes that are not 7-bit (a damaged file) send nothing.
std::optional<QByteArray> X3SendCurrentDumpMessage(int globalChannel, int editMode, const QByteArray& dump);

// X3SendEditedCurrent: the program record packed and re-sent as the current program in program
// mode, the combination record as the current combination in combination mode; nothing otherwise.
std::optional<QByteArray> X3SendEditedCurrentMessage(int globalChannel, int editMode,
                                                     const QByteArray& programRecord,
                                                     const QByteArray& combinationRecord);

// X3SendWriteRequest: F0 42 3g 35 11 bb nn F7 in program mode, 1A instead of 11 in combination
// mode; nothing in other modes. Nothing either for a bank other than 0 (A) or 1 (B) or a number
// outside 0..99: the X3 would store its edit buffer somewhere the bank image does not follow.
std::optional<QByteArray> X3SendWriteRequestMessage(int globalChannel, int editMode, int bank, int number);

} // namespace halvane
