#pragma once

// Files of whole bank dumps one after another ("*.syx", no header, no separator): the bank SysEx file
// manager reads them row by row, lists the names in each bank and sends any bank to a chosen bank of
// the synthesizer. A dump is known only by its first six bytes (F0 42 3n 28, the function that gives
// its kind and so its size, the bank it came from); before a bank is listed or sent its whole size is
// checked, and that only data bytes stand between its F0 and its closing F7. Everything here works on byte strings and never reads outside them.

#include "velmora/data/BankMap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

enum class BankDumpKind { Performance, Patch, WaveSequence };

// What a kind of bank dump looks like: its function byte, its whole size, the caption prefix of its
// rows, how many names it holds, how long they are and where they lie (offsets from 0 at F0).
struct BankDumpShape {
    BankDumpKind kind;
    quint8 function;
    qsizetype size;
    const char* captionPrefix;     // "Performance Bank ", "Patch Bank ", "Wave Seq Bank "
    const char* receiveListPrefix; // "Performance Bank ", "Patch Bank ", "WaveSequence Bank "
    quint8 receiveRequest;         // the dump request that asks for such a bank
    int nameCount;
    int nameLength;
    qsizetype firstNameOffset;
    qsizetype nameStride;
};

const BankDumpShape& bankDumpShape(BankDumpKind kind);
// The kind a function byte names (4D, 4C, 54); none for any other.
std::optional<BankDumpKind> bankDumpKindOfFunction(quint8 function);

// The dump kind at `at` of `bytes` when its first six bytes pass the header test (F0, 42, any channel,
// 28, a known function, the bank byte); none when fewer than six bytes are left there or the test fails.
std::optional<BankDumpKind> bankDumpKindAt(const QByteArray& bytes, qsizetype at);

// The bank number a row caption ends with, from the dump's bank byte: its low hexadecimal digit read
// as a BankCode, so RAM 1 "1", RAM 2 "2", RAM 3 "3" and the card "RC"; any other bank (a ROM bank)
// reads "3".
QString appendedBankLabel(quint8 bankByte);
// "Performance Bank 1", "Patch Bank RC", "Wave Seq Bank 3".
QString appendedRowCaption(BankDumpKind kind, quint8 bankByte);

// At most this many rows: the window has no more.
inline constexpr int AppendedFileRows = 12;

// One dump found in a file: where it starts (offset from 0), its kind and the bytes the file holds
// for it (fewer than the kind's size when the file ends early).
struct AppendedRow {
    BankDumpKind kind;
    qsizetype start = 0;
    QByteArray dump;
    QString caption;
};

// Walks `file` from its start: a dump whose header passes gets a row and the walk goes on after the
// kind's size; a failed header, fewer than six bytes left, the end of the file or the twelfth row
// ends it quietly.
QList<AppendedRow> scanAppendedFile(const QByteArray& file);

// Whether a row's dump is whole enough to be listed and sent: its kind's size, nothing but data bytes
// between its F0 and its closing F7. A damaged row is a row cut short.
bool isWholeBankDump(const QByteArray& dump);

// The names of a whole bank dump: "00 name" .. in item order (7F and FF read as blanks). Empty for a
// dump that is not whole.
QStringList appendedBankNames(const QByteArray& dump);

// The program's own automatic bank files, which the manager never appends to.
QStringList automaticBankFileNames();
// Whether `path` ends with one of those names (case counts).
bool isAutomaticBankFile(const QString& path);
// What opening one says: "is used by Velmora - You can open it but you cannot append to it! ", the
// patch bank names without the closing blank.
QString automaticBankFileNotice(const QString& path);

// A single-bank file as "Add Sysex File" takes it: the kind's whole dump (isWholeBankDump) from the
// start of the file. Otherwise why not: its length is outside 10000 .. 30000 bytes, or it holds no whole
// dump of a known kind.
enum class SingleBankRefusal { None, WrongLength, NotABank };
struct SingleBankCheck {
    SingleBankRefusal refusal = SingleBankRefusal::None;
    QByteArray dump; // the dump to append when it is taken
};
SingleBankCheck checkSingleBankFile(const QByteArray& file);

// The destinations a bank can be sent to on the model, in the order the destination bar steps through
// them: "1", "2", "3" (not on the EX), "RC".
QStringList bankDestinations(WsModel model);
// The BankCode of a destination ("1" 00, "2" 01, "3" 04, "RC" 03); none for any other text.
std::optional<int> destinationBankCode(const QString& destination);
// The same on `model`: none for a bank the model lacks (bank 3 on the EX).
std::optional<int> destinationBankCode(const QString& destination, WsModel model);
// Where a row whose caption names bank `captionBank` starts on `model`: that bank, or nothing (an empty
// destination) when the model lacks it.
QString startingDestination(const QString& captionBank, WsModel model);
// The destination bar at `value`: 1 .. the model's destinations choose one (the last puts the bar back
// to 0); 0 and the values past them change nothing.
struct DestinationStep {
    std::optional<QString> destination;
    bool barBackToZero = false;
};
DestinationStep destinationOfBar(int value, WsModel model);

// `dump` as sent to bank `bankCode`: F0 42 <channelByte> 28 <function> <bankCode> and the dump from its
// seventh byte on (data, checksum as stored, F7).
QByteArray bankDumpForDestination(const QByteArray& dump, quint8 channelByte, int bankCode);

// The receive list: 12 entries "Performance Bank 1" .. "WaveSequence Bank RC", bank 3's three empty on
// the EX; each with its request and bank byte.
struct ReceiveListEntry {
    QString text; // empty: a place the model has no bank for
    quint8 request = 0;
    int bankCode = 0;
};
QList<ReceiveListEntry> receiveListEntries(WsModel model);

} // namespace velmora
