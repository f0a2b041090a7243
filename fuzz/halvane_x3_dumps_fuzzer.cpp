// Every X3 dump unpacker over any message: a message is taken only at its kind's exact length, with
// its function code, whole (F0, only data bytes, F7), and then gives exactly what the tests' independent
// reference unpacks; anything else is refused with its reason.

#include "FuzzSupport.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "support/halvane/X3DumpBuilder.h"

using namespace halvane;

namespace {

struct Kind {
    quint8 function;
    qsizetype length;
    qsizetype dataOffset;
    qsizetype contentLength;
};

constexpr Kind kKinds[] = {
    {X3ProgramDump::Function, X3ProgramDump::Length, kX3SingleDumpDataOffset, X3ProgramRecord::Length},
    {X3CombinationDump::Function, X3CombinationDump::Length, kX3SingleDumpDataOffset,
     X3CombinationRecord::Length},
    {X3GlobalDump::Function, X3GlobalDump::Length, kX3DataDumpDataOffset, kX3GlobalRecordLength},
    {X3DrumKitsDump::Function, X3DrumKitsDump::Length, kX3DataDumpDataOffset,
     X3DrumEntries::kEntryCount* X3DrumEntry::Length},
    {X3ProgramBanksDump::Function, X3ProgramBanksDump::Length, kX3DataDumpDataOffset,
     kX3BankDumpRecords* X3ProgramRecord::Length},
    {X3CombinationBanksDump::Function, X3CombinationBanksDump::Length, kX3DataDumpDataOffset,
     kX3BankDumpRecords* X3CombinationRecord::Length},
};

// The data a message of `kind` carries, by the reference unpacker; empty when it must be refused.
std::optional<QByteArray> expectedData(const Kind& kind, const QByteArray& message) {
    if (message.size() != kind.length || quint8(message[kX3FunctionOffset]) != kind.function) return {};
    // Only a whole message, as the X3 takes it: F0, nothing but data bytes, F7.
    if (quint8(message.front()) != 0xF0 || quint8(message.back()) != 0xF7) return {};
    for (qsizetype at = 1; at < message.size() - 1; ++at)
        if (quint8(message[at]) >= 0x80) return {};
    const QByteArray packed = message.mid(kind.dataOffset, kind.length - 1 - kind.dataOffset);
    const QByteArray data = x3test::referenceUnpack(packed);
    fuzz::check(data.size() == kind.contentLength, "a dump length that does not carry its record");
    return data;
}

QByteArray unpacked(const Kind& kind, const QByteArray& message, bool& ok) {
    switch (kind.function) {
    case X3ProgramDump::Function:
    case X3CombinationDump::Function: {
        const auto r = kind.function == X3ProgramDump::Function ? X3UnpackProgramDump(message)
                                                                : X3UnpackCombinationDump(message);
        ok = r.ok();
        return ok ? *r : QByteArray();
    }
    case X3GlobalDump::Function: {
        const auto r = X3UnpackGlobalDump(message);
        ok = r.ok();
        return ok ? r->bytes() : QByteArray();
    }
    case X3DrumKitsDump::Function: {
        const auto r = X3UnpackDrumKitsDump(message);
        ok = r.ok();
        return ok ? r->bytes() : QByteArray();
    }
    default: {
        const auto r = kind.function == X3ProgramBanksDump::Function ? X3UnpackProgramBanksDump(message)
                                                                     : X3UnpackCombinationBanksDump(message);
        ok = r.ok();
        if (!ok) return {};
        const qsizetype bankLength = kind.contentLength / 2;
        fuzz::check((*r)[0].size() == bankLength && (*r)[1].size() == bankLength, "bank length");
        return (*r)[0] + (*r)[1];
    }
    }
}

void checkCardNames(const QByteArray& message) {
    const auto names = X3UnpackCardNames(message);
    if (!names) return;
    fuzz::check(message.size() > X3CardNamesDump::DataOffset && quint8(message.back()) == 0xF7, "card names frame");
    const QByteArray data = x3test::referenceUnpack(
        message.mid(X3CardNamesDump::DataOffset, message.size() - 1 - X3CardNamesDump::DataOffset));
    const qsizetype carried = qMin<qsizetype>(names->announced, data.size() / kX3NameLength);
    fuzz::check(names->names.size() == carried, "card name count");
    for (qsizetype i = 0; i < carried; ++i)
        fuzz::check(names->names[i] == data.mid(i * kX3NameLength, kX3NameLength), "card name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const Kind& kind = kKinds[input.choice(std::size(kKinds))];
    const int shape = input.choice(4);
    const bool multisoundNames = input.flag();
    QByteArray message = input.rest();
    // Most random messages have no dump's length; most of the time give them their kind's frame.
    if (shape == 3) { // a card name message
        message = message.leftJustified(X3CardNamesDump::DataOffset, '\0');
        message[kX3FunctionOffset] =
            char(multisoundNames ? X3CardNamesDump::MultisoundFunction : X3CardNamesDump::DrumSoundFunction);
        message.append(char(0xF7));
    } else if (shape != 0) {
        message = message.leftJustified(kind.length, '\0', true);
        message[kX3FunctionOffset] = char(kind.function);
        if (shape == 2) // clear the top bits, so the whole data path is taken
            for (qsizetype i = kind.dataOffset; i < message.size(); ++i)
                message[i] = char(message[i] & 0x7F);
    }

    bool ok = false;
    const QByteArray got = unpacked(kind, message, ok);
    const auto expected = expectedData(kind, message);
    fuzz::check(ok == expected.has_value(), "accepted a dump it must refuse, or the other way round");
    if (ok) fuzz::check(got == *expected, "unpacked data differ from the reference");

    checkCardNames(message);

    QByteArray accumulator = QByteArray("before");
    const bool collected = X3CollectWholeDump(accumulator, message);
    if (!collected) fuzz::check(accumulator == "before", "a refused message changed the accumulator");
    return 0;
}
