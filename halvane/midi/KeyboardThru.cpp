/*
 * Gives an external keyboard's short messages the channel they are sent out on. route first works
 * out the new status from the current settings, then lets a remembered channel override it for
 * note releases and for the pedal. Both memories are indexed by the incoming channel, which the
 * settings do not touch, so a release finds its entry.
 */
#include "halvane/midi/KeyboardThru.h"

namespace halvane {

namespace {

constexpr uint8_t NoteOff = 0x80;
constexpr uint8_t NoteOn = 0x90;
constexpr uint8_t KeyboardThruControlChange = 0xB0;
constexpr uint8_t SustainPedal = 64;
constexpr uint8_t PedalDown = 64; // values 64 .. 127 hold the pedal down, 0 .. 63 release it
constexpr uint8_t FirstSystemStatus = 0xF0;

bool isChannelMessage(uint8_t status) {
    return status >= 0x80 && status < FirstSystemStatus;
}

} // namespace

bool X3ChoosesAnItem(uint8_t status, uint8_t data1) {
    constexpr uint8_t kProgramChange = 0xC0;
    constexpr uint8_t kBankSelect = 0;
    constexpr uint8_t kBankSelectLsb = 32;
    const uint8_t kind = status & 0xF0;
    return kind == kProgramChange ||
           (kind == KeyboardThruControlChange && (data1 == kBankSelect || data1 == kBankSelectLsb));
}

uint8_t X3KeyboardThruStatus(uint8_t status, int keyboardChannelThru, int playChannel) {
    if (keyboardChannelThru != 0 || !isChannelMessage(status)) return status;
    // On play channel 3, 0x95 becomes 0x93: the kind stays and only the channel is replaced.
    return uint8_t((status & 0xF0) | (playChannel & 0x0F));
}

X3KeyboardThru::X3KeyboardThru() {
    m_soundingOn.fill(NoChannel);
    m_pedalDownOn.fill(NoChannel);
}

std::optional<MidiioLib::MidiMessage> X3KeyboardThru::route(const MidiioLib::MidiMessage& in,
                                                            int keyboardChannelThru, int playChannel) {
    if (in.isSysex()) return std::nullopt;

    MidiioLib::MidiMessage out;
    out.status = X3KeyboardThruStatus(in.status, keyboardChannelThru, playChannel);
    // The mask also keeps the note index below in range: at most 15 * 128 + 127 = 2047.
    out.data1 = in.data1 & 0x7F;
    out.data2 = in.data2 & 0x7F;

    const uint8_t kind = in.status & 0xF0;
    if (kind == KeyboardThruControlChange && out.data1 == SustainPedal) {
        // While the pedal is down every value goes where it went down; its release too.
        int8_t& down = m_pedalDownOn[in.status & 0x0F];
        // Only the first value of 64 or more sets the channel; later ones find it set and follow
        // it.
        if (down == NoChannel && out.data2 >= PedalDown) down = int8_t(out.status & 0x0F);
        if (down != NoChannel) out.status = uint8_t(kind | down);
        // Cleared after the status is built, so the release itself still goes to the old channel.
        if (out.data2 < PedalDown) down = NoChannel;
        return out;
    }
    if (kind != NoteOn && kind != NoteOff) return out;

    int8_t& sounding = m_soundingOn[(in.status & 0x0F) * 128 + out.data1];
    // A note on with velocity 0 is a release too; it keeps its kind and takes the remembered
    // channel.
    const bool isNoteOn = kind == NoteOn && out.data2 > 0;
    if (isNoteOn) {
        sounding = int8_t(out.status & 0x0F);
    } else if (sounding != NoChannel) {
        out.status = uint8_t(kind | sounding);
        sounding = NoChannel;
    }
    return out;
}

} // namespace halvane
