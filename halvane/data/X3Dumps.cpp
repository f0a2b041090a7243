/*
 * Converts records and banks to System Exclusive dumps and back. Packing brings the data to its
 * nominal length, then packDump adds the header, function code and closing F7 around the packed
 * bytes. Unpacking runs the other way through unpackDump, which checks the whole message before
 * any data are taken out, and passes its error on unchanged. Card names have no fixed length and
 * are checked separately, while sequencer and all-data dumps are collected without being unpacked.
 */
#include "halvane/data/X3Dumps.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/SevenInEightPacking.h"
#include "halvane/data/X3MessageFrame.h"
#include "platform/midi/WholeSysex.h"

namespace halvane {

namespace {

// Where a kind's data start: right after the function code, or after the 00 byte that follows it.
enum class DataStart { AfterFunction, AfterZeroByte };

// The length follows from the data: a 164-byte program packs to 23 groups of 8 plus 4 bytes, 188
// in all, and the 4 header bytes, the function code and F7 make 194, the length the unpacker
// demands.
QByteArray packDump(quint8 function, DataStart start, const QByteArray& data, int globalChannel) {
    QByteArray dump;
    // The 7 covers the 4 header bytes, the function code, the optional 00 byte and F7.
    dump.reserve(SevenInEightPacking::packedSize(data.size()) + 7);
    dump.append(X3SysexHeader(globalChannel));
    dump.append(static_cast<char>(function));
    if (start == DataStart::AfterZeroByte) dump.append('\0');
    dump.append(SevenInEightPacking::pack(data));
    dump.append(char(0xF7));
    return dump;
}

// The unpacked data of a message of exactly `length` bytes with `function` in byte 5; the packed
// part runs from `start` to the byte before the closing F7. The message must be whole, as the X3
// takes it (a file's bytes too: what is loaded from one is sent on): only data bytes between its F0
// and its F7. Refused messages give their reason.
X3Result<QByteArray> unpackDump(const QByteArray& message, quint8 function, qsizetype length, DataStart start,
                                qsizetype contentLength) {
    // The length comes first because the checks below index into the message and read its last
    // byte.
    if (message.size() != length) return X3DataError::WrongLength;
    if (static_cast<quint8>(message[kX3FunctionOffset]) != function) return X3DataError::WrongFunction;
    if (static_cast<quint8>(message.back()) != 0xF7) return X3DataError::MissingEnd;
    // Unpacking ignores bit 7, so a byte above 7F would otherwise pass unnoticed and give wrong
    // data.
    if (!MidiioLib::isOneWholeSysex(message)) return X3DataError::DataByteOutOfRange;
    const qsizetype dataOffset =
        start == DataStart::AfterFunction ? kX3SingleDumpDataOffset : kX3DataDumpDataOffset;
    // The 1 taken off is the closing F7. For a program dump, 194 - 1 - 5 leaves 188 packed bytes,
    // which unpack to the 164 of the record.
    return SevenInEightPacking::unpack(message.mid(dataOffset, length - 1 - dataOffset)).left(contentLength);
}

// The first 100 records go to the first half and the next 100 to the second: 16,400 bytes each for
// programs, 13,600 for combinations.
X3BankPair splitBankPair(const QByteArray& records, qsizetype recordLength) {
    const qsizetype bankLength = recordLength * (kX3BankDumpRecords / 2);
    return {records.left(bankLength), records.mid(bankLength, bankLength)};
}

} // namespace

QByteArray X3PackProgramDump(const QByteArray& program, int globalChannel) {
    return packDump(X3ProgramDump::Function, DataStart::AfterFunction,
                    fitToLength(program, X3ProgramRecord::Length), globalChannel);
}

QByteArray X3PackCombinationDump(const QByteArray& combination, int globalChannel) {
    return packDump(X3CombinationDump::Function, DataStart::AfterFunction,
                    fitToLength(combination, X3CombinationRecord::Length), globalChannel);
}

// The effect block is fitted like a single record, but its packed data start after a 00 byte, as
// in the bank dumps.
QByteArray X3PackMultiDump(const QByteArray& effectBlock, int globalChannel) {
    return packDump(X3MultiDump::Function, DataStart::AfterZeroByte,
                    fitToLength(effectBlock, X3EffectBlock::Length), globalChannel);
}

QByteArray X3PackGlobalDump(const X3GlobalRecord& global, int globalChannel) {
    return packDump(X3GlobalDump::Function, DataStart::AfterZeroByte, global.bytes(), globalChannel);
}

QByteArray X3PackDrumKitsDump(const X3DrumEntries& drums, int globalChannel) {
    return packDump(X3DrumKitsDump::Function, DataStart::AfterZeroByte, drums.bytes(), globalChannel);
}

// Bank 2 sends C and D, and bank 3 sends D followed by the first 100 GM programs, because
// recordsFrom runs on across banks.
QByteArray X3PackProgramBanksDump(const X3ProgramBanks& banks, int firstBank, int globalChannel) {
    return packDump(X3ProgramBanksDump::Function, DataStart::AfterZeroByte,
                    banks.recordsFrom(firstBank, kX3BankDumpRecords), globalChannel);
}

// There is no bank after D here, so starting at bank 3 sends its 100 combinations and 100 fill
// records.
QByteArray X3PackCombinationBanksDump(const X3CombinationBanks& banks, int firstBank, int globalChannel) {
    return packDump(X3CombinationBanksDump::Function, DataStart::AfterZeroByte,
                    banks.recordsFrom(firstBank, kX3BankDumpRecords), globalChannel);
}

X3Result<QByteArray> X3UnpackProgramDump(const QByteArray& message) {
    return unpackDump(message, X3ProgramDump::Function, X3ProgramDump::Length, DataStart::AfterFunction,
                      X3ProgramRecord::Length);
}

X3Result<QByteArray> X3UnpackCombinationDump(const QByteArray& message) {
    return unpackDump(message, X3CombinationDump::Function, X3CombinationDump::Length,
                      DataStart::AfterFunction, X3CombinationRecord::Length);
}

X3Result<X3GlobalRecord> X3UnpackGlobalDump(const QByteArray& message) {
    const auto data = unpackDump(message, X3GlobalDump::Function, X3GlobalDump::Length,
                                 DataStart::AfterZeroByte, kX3GlobalRecordLength);
    // The result type differs from that of unpackDump, so the error is handed over by itself.
    if (!data) return data.error();
    return X3GlobalRecord(*data);
}

X3Result<X3DrumEntries> X3UnpackDrumKitsDump(const QByteArray& message) {
    const auto data = unpackDump(message, X3DrumKitsDump::Function, X3DrumKitsDump::Length,
                                 DataStart::AfterZeroByte, X3DrumEntries::kEntryCount * X3DrumEntry::Length);
    if (!data) return data.error();
    X3DrumEntries drums;
    // unpackDump was asked for 240 entries of 7 bytes, exactly the 1,680 that setBytes insists on;
    // with another length the entries would stay empty.
    drums.setBytes(*data);
    return drums;
}

X3Result<X3BankPair> X3UnpackProgramBanksDump(const QByteArray& message) {
    const auto data = unpackDump(message, X3ProgramBanksDump::Function, X3ProgramBanksDump::Length,
                                 DataStart::AfterZeroByte, kX3BankDumpRecords * X3ProgramRecord::Length);
    if (!data) return data.error();
    return splitBankPair(*data, X3ProgramRecord::Length);
}

X3Result<X3BankPair> X3UnpackCombinationBanksDump(const QByteArray& message) {
    const auto data = unpackDump(message, X3CombinationBanksDump::Function, X3CombinationBanksDump::Length,
                                 DataStart::AfterZeroByte, kX3BankDumpRecords * X3CombinationRecord::Length);
    if (!data) return data.error();
    return splitBankPair(*data, X3CombinationRecord::Length);
}

// The result is the index of the kit's first entry, not a kit number: kit 2 starts at 2 x 60 =
// 120. Every bank other than B gives 0.
int X3DrumKitAfterDump(int currentProgramBank) {
    return currentProgramBank == X3ProgramBanks::B ? X3DrumEntries::kitFirstEntry(2)
                                                   : X3DrumEntries::kitFirstEntry(0);
}

X3Result<X3CardNames> X3UnpackCardNames(const QByteArray& message) {
    // The smallest message has 8 bytes: seven up to the count, then F7, with no packed names
    // between. This also makes the fixed offsets below readable.
    if (message.size() < X3CardNamesDump::DataOffset + 1) return X3DataError::WrongLength;
    const quint8 function = static_cast<quint8>(message[kX3FunctionOffset]);
    if (function != X3CardNamesDump::MultisoundFunction && function != X3CardNamesDump::DrumSoundFunction)
        return X3DataError::WrongFunction;
    if (static_cast<quint8>(message.back()) != 0xF7) return X3DataError::MissingEnd;
    const QByteArray packed = message.mid(X3CardNamesDump::DataOffset, message.size() - 1 - X3CardNamesDump::DataOffset);
    const quint8 announced = static_cast<quint8>(message[X3CardNamesDump::CountOffset]);
    // The count is a data byte as well but lies outside the packed part, so it needs its own test.
    if (!SevenInEightPacking::hasOnlySevenBitBytes(packed) || announced > 0x7F)
        return X3DataError::DataByteOutOfRange;
    const QByteArray data = SevenInEightPacking::unpack(packed);
    X3CardNames names;
    names.function = function;
    names.announced = announced;
    // The division drops a name that is cut off: if 3 names are announced but only 28 bytes
    // unpack, 28 / 10 gives 2 names, while the announced count stays 3. Bytes beyond the announced
    // names are ignored.
    const qsizetype carried = qMin<qsizetype>(announced, data.size() / kX3NameLength);
    for (qsizetype i = 0; i < carried; ++i)
        names.names.append(data.mid(i * kX3NameLength, kX3NameLength));
    return names;
}

// The 50 message must be passed in before its 56 message, because 56 is appended to whatever the
// accumulator holds and 50 starts it afresh.
bool X3CollectWholeDump(QByteArray& accumulator, const QByteArray& message) {
    // A message of 4 bytes or fewer has no function code to read.
    if (message.size() <= kX3FunctionOffset) return false;
    switch (static_cast<quint8>(message[kX3FunctionOffset])) {
    case X3SequencerDump::Function:
    case X3AllDataDump::FirstPartFunction:
        accumulator = message;
        return true;
    case X3AllDataDump::SecondPartFunction:
        accumulator.append(message);
        return true;
    default:
        return false;
    }
}

} // namespace halvane
