/*
 * Applies received messages to program and combination records. A full dump replaces the record; a
 * parameter change is looked up by its number and stored as a byte that would send the given
 * value. Such bytes are mostly found by trying candidates against the functions that compute what
 * a byte sends, not by inverse formulas, so storing and sending stay in step. Searches try the
 * held byte first, which leaves a record that already sends the value unchanged. The functions
 * return false when no parameter matches or no byte sends the value.
 */
#include "halvane/data/ProgramParameterChange.h"

#include "halvane/data/CombinationRecord.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/EffectParameterChange.h"
#include "halvane/data/ProgramRecord.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/data/X3MessageFrame.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace halvane {

namespace {

int recordByte(const QByteArray& record, qsizetype offset) {
    return int(quint8(record[offset]));
}

// An oscillator's multisound: the low byte and the bank byte that send `value` together.
bool applyMultisound(QByteArray& record, qsizetype bankOffset, int value) {
    // The caller passes the offset of the bank byte; the low byte lies directly before it.
    const qsizetype lowOffset = bankOffset - 1;
    // What a pair of bytes sends depends on the oscillator mode, so the search uses the mode this
    // record holds now.
    const int mode = recordByte(record, X3ProgramByteTable()[0].offset);
    const auto sends = [mode](int low, int bank) { return X3ChooseSound(mode, low, bank).sent; };
    // Different pairs can send the same value, so the held pair is kept when it already fits.
    if (sends(recordByte(record, lowOffset), recordByte(record, bankOffset)) == value) return true;
    // Bank is the outer loop, so the lowest fitting bank wins, then the lowest low byte in it.
    // Nothing is written until a pair fits.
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

// When several bytes send the value, the held one wins and otherwise the earliest candidate, so
// the order of the candidates decides what gets stored.
std::optional<int> X3ByteSending(int held, int value, const std::vector<int>& candidates,
                                 const std::function<int(int byte)>& sends) {
    if (sends(held) == value) return held;
    for (const int byte : candidates)
        if (sends(byte) == value) return byte;
    return std::nullopt;
}

// A bound of 3 gives 0, 1, 2; zero or a negative bound gives an empty list.
std::vector<int> X3BytesBelow(int bound) {
    std::vector<int> values(std::size_t(std::max(bound, 0)), 0);
    for (int v = 0; v < bound; ++v)
        values[std::size_t(v)] = v;
    return values;
}

// Orders all 256 bytes by how many bits differ from the held one. The stable sort leaves equal
// distances ascending: for 5 the list starts 5, 1, 4, 7, 13. A search in this order disturbs as
// few bits as it can, which matters where several fields share a byte.
std::vector<int> X3BytesNearest(int held) {
    std::vector<int> bytes = X3BytesBelow(256);
    std::stable_sort(bytes.begin(), bytes.end(), [held](int a, int b) {
        return std::popcount(unsigned(a ^ held)) < std::popcount(unsigned(b ^ held));
    });
    return bytes;
}

// Walks the byte table by row, oscillator and field; the first field with this parameter number
// settles the result, even if that is false.
bool X3ApplyProgramParameter(QByteArray& record, int parameter, int value) {
    for (const X3ProgramByte& row : X3ProgramByteTable())
        for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator)
            for (int f = 0; f < row.fieldCount; ++f) {
                const X3ProgramField& field = row.fields[std::size_t(f)];
                // Store-only fields are passed over before their number is compared, so no
                // parameter change can land on them.
                if (field.coding == X3Coding::StoreOnly || x3ParameterNumber(row, field, oscillator) != parameter)
                    continue;
                const qsizetype offset = x3RecordOffset(row, oscillator);
                if (offset >= record.size()) return false;
                // A multisound spans two bytes, which the single-byte search below cannot set.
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

// Each timbre has its own parameter numbers, so the tests are repeated per timbre until one
// matches. twoReadings is written only for the program parameter of a timbre that is not external;
// the caller must initialise it.
bool X3ApplyCombinationParameter(QByteArray& record, int parameter, int value, bool& twoReadings) {
    for (int t = 0; t < kX3TimbreCount; ++t) {
        const qsizetype block = X3CombinationRecord::timbreOffset(t);
        if (block + X3TimbreBlock::Length > record.size()) return false;
        const auto at = [&](X3TimbreField field) -> char& { return record[block + field]; };
        // Writes only when a byte was found and reports whether it was, so a failed search leaves
        // the record as it is.
        const auto set = [&](X3TimbreField field, std::optional<int> byte) {
            if (byte) at(field) = char(*byte);
            return byte.has_value();
        };
        const int filters = quint8(at(TimbreFilters)), channelMode = quint8(at(TimbreChannelMode));
        if (parameter == X3TimbreParameter(TimbreProgram, t)) {
            const bool external = channelMode & X3TimbreBits::External;
            // A program and group that send nothing yield -1, which matches no value from a
            // message.
            const auto sends = [&](int program, int group) {
                return X3ChooseTimbreProgram(program, group, external).sent.value_or(-1);
            };
            const int group = filters / X3TimbreBits::BankGroupUnit;
            if (!external) {
                // Counts the bank groups in which some program sends this value, each at most once
                // because of the break. More than one means the number alone does not tell which
                // group was meant.
                int groupsSending = 0;
                for (int g = 0; g < 4; ++g)
                    for (int program = 0; program < 256; ++program)
                        if (sends(program, g) == value) {
                            ++groupsSending;
                            break;
                        }
                twoReadings = groupsSending > 1;
            }
            if (sends(quint8(at(TimbreProgram)), group) == value) return true;
            // The bank group it holds first: an external timbre's program change number leaves it
            // as it is, for when the timbre plays an internal program again.
            for (const int g : {group, (group + 1) % 4, (group + 2) % 4, (group + 3) % 4})
                for (int program = 0; program < 256; ++program)
                    if (sends(program, g) == value) {
                        at(TimbreProgram) = char(program);
                        // The bank group shares this byte with the filter bits below
                        // BankGroupUnit; the remainder carries those over unchanged.
                        at(TimbreFilters) = char(filters % X3TimbreBits::BankGroupUnit + g * X3TimbreBits::BankGroupUnit);
                        return true;
                    }
            return false;
        }
        for (const X3TimbreField field : {TimbreVolume, TimbreTranspose, TimbreDetune, TimbrePan, TimbreKeyTop,
                                          TimbreKeyBottom, TimbreVelocityTop, TimbreVelocityBottom})
            if (parameter == X3TimbreParameter(field, t))
                return set(field, X3ByteSending(quint8(at(field)), value, X3BytesBelow(256),
                                              [field](int b) { return X3TimbreSentValue(field, b); }));
        // Send C in the high nibble, send D in the low one.
        const int sends = quint8(at(TimbreSends));
        // Both levels are searched as plain numbers 0..15 and then merged with the other nibble:
        // with 0x23 held, a new send C of 5 gives 0x53 and a new send D of 7 gives 0x27.
        const auto sendLevel = [](int b) { return X3TimbreSentValue(TimbreSends, b); };
        if (parameter == X3TimbreParameter(TimbreSends, t)) {
            const std::optional<int> c = X3ByteSending(sends >> 4, value, X3BytesBelow(16), sendLevel);
            return set(TimbreSends, c ? std::optional<int>(*c << 4 | (sends & 0x0F)) : std::nullopt);
        }
        if (parameter == kX3SendDParameterBase + t) {
            const std::optional<int> d = X3ByteSending(sends & 0x0F, value, X3BytesBelow(16), sendLevel);
            return set(TimbreSends, d ? std::optional<int>((sends & 0xF0) | *d) : std::nullopt);
        }
        // Any value other than 0 sets the lamp's bit; the other bits of the byte stay.
        for (const X3FilterLamp& lamp : kX3FilterLampsInSendOrder)
            if (parameter == lamp.parameterBase + t)
                return set(TimbreFilters, value ? filters | lamp.bit : filters & ~lamp.bit);
        // Only the masked bits come from the value; the rest of the byte keeps what it holds.
        if (parameter == X3TimbreParameter(TimbreChannelMode, t))
            return set(TimbreChannelMode, (channelMode & ~X3TimbreBits::ChannelMask) | (value & X3TimbreBits::ChannelMask));
        // The mode depends on the Off and External bits alone, so the nearest fitting byte changes
        // no others and the channel survives.
        if (parameter == kX3TimbreModeParameterBase + t) {
            const auto mode = [](int byte) {
                return X3TimbreMode((byte & X3TimbreBits::Off) ? 1 : 0, (byte & X3TimbreBits::External) ? 1 : 0);
            };
            return set(TimbreChannelMode, X3ByteSending(channelMode, value, X3BytesNearest(channelMode), mode));
        }
    }
    return false;
}

namespace {

// The parameter number and value of a parameter change (F0 42 3g 35 41 pL pH vL vH F7).
std::optional<std::pair<int, int>> parameterChange(const QByteArray& message) {
    // Offsets count the leading F0 as 0. Only the length and the function byte decide whether this
    // is a parameter change.
    constexpr qsizetype kLength = 10, kFunction = 4, kParameterLow = 5, kValueLow = 7;
    constexpr quint8 kParameterChange = 0x41;
    if (message.size() != kLength || quint8(message[kFunction]) != kParameterChange) return std::nullopt;
    const auto field = [&message](qsizetype at) {
        return X3TwoByteField{quint8(message[at]), quint8(message[at + 1])}.value();
    };
    return std::pair{field(kParameterLow), field(kValueLow)};
}

} // namespace

// The dump is tried first; a message that does not unpack as one falls through to the parameter
// change, and one that is neither gives false.
bool X3ApplyProgramEdit(QByteArray& record, const QByteArray& message) {
    if (const X3Result<QByteArray> dump = X3UnpackProgramDump(message)) {
        record = *dump;
        return true;
    }
    const auto change = parameterChange(message);
    // The effect block gets its turn whenever the program parameters return false, which includes
    // a known parameter whose value no byte sends.
    return change && (X3ApplyProgramParameter(record, change->first, change->second) ||
                      X3ApplyEffectParameter(record, X3ProgramRecord::EffectBlockOffset, change->first, change->second));
}

bool X3ApplyCombinationEdit(QByteArray& record, const QByteArray& message) {
    if (const X3Result<QByteArray> dump = X3UnpackCombinationDump(message)) {
        record = *dump;
        return true;
    }
    const auto change = parameterChange(message);
    // Needed only to make the call; the answer is dropped here, so code that wants it calls
    // X3ApplyCombinationParameter itself.
    bool twoReadings = false;
    // Effect parameters have other numbers in a combination than in a program; the shift brings
    // them to the numbering X3ApplyEffectParameter is given for programs.
    return change && (X3ApplyCombinationParameter(record, change->first, change->second, twoReadings) ||
                      X3ApplyEffectParameter(record, X3CombinationRecord::EffectBlockOffset,
                                             change->first + X3EffectParameterMap::CombinationShift, change->second));
}

} // namespace halvane
