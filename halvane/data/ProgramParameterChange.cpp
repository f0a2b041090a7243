#include "halvane/data/ProgramParameterChange.h"

#include "halvane/data/ProgramRecord.h"
#include "halvane/data/X3MessageFrame.h"

#include <algorithm>
#include <bit>

namespace halvane {

namespace {

int recordByte(const QByteArray& record, qsizetype offset) {
    return int(quint8(record[offset]));
}

// An oscillator's multisound: the low byte and the bank byte that send `value` together.
bool applyMultisound(QByteArray& record, qsizetype bankOffset, int value) {
    const qsizetype lowOffset = bankOffset - 1;
    const int mode = recordByte(record, X3ProgramByteTable()[0].offset);
    const auto sends = [mode](int low, int bank) { return X3ChooseSound(mode, low, bank).sent; };
    if (sends(recordByte(record, lowOffset), recordByte(record, bankOffset)) == value) return true;
    for (int bank = 0; bank <= 0xFF; ++bank)
        for (int low = 0; low <= 0xFF; ++low)
            if (sends(low, bank) == value) {
                record[lowOffset] = char(low);
                record[bankOffset] = char(bank);
                return true;
            }
    return false;
}

} // namespace

std::optional<int> X3ByteSending(int held, int value, const std::vector<int>& candidates,
                                 const std::function<int(int byte)>& sends) {
    if (sends(held) == value) return held;
    for (const int byte : candidates)
        if (sends(byte) == value) return byte;
    return std::nullopt;
}

std::vector<int> X3BytesBelow(int bound) {
    std::vector<int> values(std::size_t(std::max(bound, 0)), 0);
    for (int v = 0; v < bound; ++v)
        values[std::size_t(v)] = v;
    return values;
}

std::vector<int> X3BytesNearest(int held) {
    std::vector<int> bytes = X3BytesBelow(256);
    std::stable_sort(bytes.begin(), bytes.end(), [held](int a, int b) {
        return std::popcount(unsigned(a ^ held)) < std::popcount(unsigned(b ^ held));
    });
    return bytes;
}

bool X3ApplyProgramParameter(QByteArray& record, int parameter, int value) {
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator)
            for (int f = 0; f < row.fieldCount; ++f) {
                const X3ProgramField& field = row.fields[std::size_t(f)];
                if (field.coding == X3Coding::StoreOnly || x3ParameterNumber(row, field, oscillator) != parameter)
                    continue;
                const qsizetype offset = x3RecordOffset(row, oscillator);
                if (offset >= record.size()) return false;
                if (field.coding == X3Coding::Multisound) return applyMultisound(record, offset, value);
                const int held = recordByte(record, offset);
                const std::optional<int> byte = X3ByteSending(held, value, X3BytesNearest(held),
                                                              [&field](int b) { return x3SentValue(field, b); });
                if (!byte) return false;
                record[offset] = char(*byte);
                return true;
            }
    return false;
}

bool X3ApplyProgramParameterChange(QByteArray& record, const QByteArray& message) {
    constexpr qsizetype kLength = 10, kFunction = 4, kParameterLow = 5, kValueLow = 7;
    constexpr quint8 kParameterChange = 0x41;
    if (message.size() != kLength || quint8(message[kFunction]) != kParameterChange) return false;
    const auto field = [&message](qsizetype at) {
        return X3TwoByteField{quint8(message[at]), quint8(message[at + 1])}.value();
    };
    return X3ApplyProgramParameter(record, field(kParameterLow), field(kValueLow));
}

} // namespace halvane
