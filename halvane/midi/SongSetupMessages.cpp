/*
 * Builds the channel messages that set up one song channel, its program choice and its controller
 * values, and returns them without sending. The program builder answers a channel, bank or entry
 * out of range with an empty list. The controller builders check nothing, so their callers must
 * pass a valid channel and parameter index.
 */
#include "halvane/midi/SongSetupMessages.h"

namespace halvane {

namespace {

constexpr int kSongSetupMessagesControlChange = 0xB0;
constexpr int kSongSetupMessagesProgramChange = 0xC0;
constexpr int kBankSelect = 0;
constexpr int kSongSetupMessagesBankSelectLsb = 32;
constexpr int kGmBankSelect = 0x38;
constexpr int kGmKitBankSelect = 0x3E;

// Values are narrowed to a byte but not masked to seven bits, so data must already be 0..127.
X3ChannelMessage message(int status, int data1, int data2) {
    return {uint8_t(status), uint8_t(data1), uint8_t(data2)};
}

} // namespace

QList<X3ChannelMessage> X3SongSetupProgramMessages(int channel, int bank, int program) {
    if (channel < 0 || channel >= kSongSetupChannelCount || bank < 0 || bank > kSongSetupGmBank ||
        program < 0)
        return {};
    const int control = kSongSetupMessagesControlChange + channel, change = kSongSetupMessagesProgramChange + channel;
    if (bank < kSongSetupGmBank) {
        if (program >= kSongSetupBankWidth) return {};
        return {message(control, kBankSelect, 0), message(control, kSongSetupMessagesBankSelectLsb, bank),
                message(change, program, 0)};
    }
    if (program < kGmFirstKitEntry) return {message(control, kBankSelect, kGmBankSelect), message(change, program, 0)};
    // Kits follow the GM programs in one run of entries, so the distance from the first kit
    // indexes the table of program numbers.
    const int kit = program - kGmFirstKitEntry;
    if (kit >= int(GmKitProgramNumbers.size())) return {};
    return {message(control, kBankSelect, kGmKitBankSelect), message(change, GmKitProgramNumbers[std::size_t(kit)], 0)};
}

X3ChannelMessage X3SongSetupControllerMessage(int channel, int parameter, int value) {
    return message(kSongSetupMessagesControlChange + channel, X3SongSetupParameters()[std::size_t(parameter)].controller, value);
}

QList<X3ChannelMessage> X3SongSetupControllerMessages(int channel, const X3SongSetupChannel& values) {
    QList<X3ChannelMessage> messages;
    // Each table entry pairs a controller number with the member that holds its value, so the
    // messages come out in table order.
    for (int p = 0; p < kSongSetupParameterCount; ++p)
        messages.append(X3SongSetupControllerMessage(channel, p, values.*X3SongSetupParameters()[std::size_t(p)].field));
    return messages;
}

} // namespace halvane
