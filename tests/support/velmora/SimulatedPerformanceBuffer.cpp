#include "support/velmora/SimulatedPerformanceBuffer.h"

#include "support/velmora/PackedNibbles.h"

#include <cstdint>

namespace wstest {

namespace {

// Where part k's block starts in the data (its message position 82 + 36k in a single dump, whose
// data starts at position 8), and where its fields lie in the block.
constexpr qsizetype FirstPartAt = 74;
constexpr qsizetype PartLength = 36;
constexpr qsizetype PatchBankLowField = 0;   // nibble: the low two bits of the stored bank
constexpr qsizetype PatchNumberField = 2;    // byte
constexpr qsizetype VolumeField = 4;         // byte
constexpr qsizetype FxMixField = 6;          // byte
constexpr qsizetype VoiceModeField = 8;      // nibble: bit 3 unison, bit 2 legato, bits 0 .. 1 key priority
constexpr qsizetype PlayModeBankField = 9;   // nibble: bits 0 .. 1 play mode + 1, bits 2 .. 3 the stored bank's high bits
constexpr qsizetype KeyLowField = 10;        // byte
constexpr qsizetype KeyHighField = 12;       // byte
constexpr qsizetype VelocityLowField = 14;   // byte
constexpr qsizetype VelocityHighField = 16;  // byte
constexpr qsizetype TransposeField = 18;     // byte, signed
constexpr qsizetype DetuneField = 20;        // byte, signed
constexpr qsizetype ScaleField = 22;         // nibble
constexpr qsizetype ScaleKeyField = 24;      // nibble
constexpr qsizetype SustainField = 30;       // nibble
constexpr qsizetype DelayField = 32;         // word, high byte first

// The part parameters of function 41, each applied to the part selected last.
constexpr int PartSelect = 56;
constexpr int PatchBank = 57;
constexpr int PatchNumber = 58;
constexpr int VoiceMode = 60;
constexpr int Volume = 61;
constexpr int FxMix = 62;
constexpr int KeyLow = 63;
constexpr int KeyHigh = 64;
constexpr int VelocityLow = 65;
constexpr int VelocityHigh = 66;
constexpr int Transpose = 67;
constexpr int Detune = 68;
constexpr int Sustain = 69;
constexpr int Delay = 70;
constexpr int KeyPriority = 71;
constexpr int Scale = 72;
constexpr int ScaleKey = 73;
constexpr int PlayMode = 75;

constexpr int PatchesPerBank = 35;

// The voice mode a stored nibble stands for.
constexpr std::array<int, 16> VoiceModeOfNibble{0, 0, 0, 0, 0, 0, 0, 7, 1, 2, 3, 11, 4, 5, 6, 15};
// The stored voice-mode bits (unison, legato) of parameter 60's values 1 (polyphonic), 2 (unison
// retrigger) and 3 (unison legato).
constexpr std::array<int, 3> VoiceBitsOfChoice{0, 2, 3};

// The bank code a patch request names for a bank as performances store it: the two differ at the RAM 3
// bank and the two banks after it.
int bankCodeOfStored(int stored) {
    switch (stored) {
    case 6:
        return 4;
    case 4:
        return 5;
    case 5:
        return 6;
    default:
        return stored;
    }
}

int storedOfBankCode(int bankCode) {
    switch (bankCode) {
    case 4:
        return 6;
    case 5:
        return 4;
    case 6:
        return 5;
    default:
        return bankCode;
    }
}

int signedByteAt(const QByteArray& data, qsizetype at) {
    return int(int8_t(uint8_t(byteAt(data, at))));
}

// The parts' blocks alone: what the part parameters change and what a comparison reads.
QByteArray partsOf(const QByteArray& data) {
    return data.mid(FirstPartAt, 8 * PartLength);
}

} // namespace

void SimulatedPerformanceBuffer::replace(const QByteArray& data, Apart why) {
    const QByteArray replaced = data.leftJustified(Length, '\0', true);
    // The same performance chosen again (the bank select after the number) keeps the reason it has.
    const bool sameParts = m_data && partsOf(*m_data) == partsOf(replaced);
    m_data = replaced;
    if (sameParts) return;
    if (m_programHolds && partsOf(*m_programHolds) != partsOf(*m_data)) m_apartBecause = why;
}

void SimulatedPerformanceBuffer::takenByTheProgram(const QByteArray& data) {
    m_programHolds = data.leftJustified(Length, '\0', true);
    m_patchWrittenSinceTaken = false;
    m_outputAwaySinceTaken = false;
    if (m_data && partsOf(*m_programHolds) != partsOf(*m_data)) m_apartBecause = Apart::TakenApart;
}

std::optional<SimulatedPerformanceBuffer::Apart> SimulatedPerformanceBuffer::apartFromTheProgram() const {
    if (!m_data || !m_programHolds) return Apart::NothingTaken;
    if (m_patchWrittenSinceTaken) return Apart::PatchWritten;
    if (m_outputAwaySinceTaken) return Apart::OutputAway;
    if (partsOf(*m_data) != partsOf(*m_programHolds)) return m_apartBecause;
    return std::nullopt;
}

bool SimulatedPerformanceBuffer::takeParameter(int parameter, const QByteArray& valueText) {
    bool isNumber = false;
    const int value = (valueText.startsWith('+') ? valueText.mid(1) : valueText).toInt(&isNumber);
    switch (parameter) {
    case PartSelect:
        // With or without its sign (the mute box sends it without).
        if (isNumber && value >= 1 && value <= 8) m_selectedPart = value - 1;
        return true;
    case PatchBank:
    case PatchNumber:
    case VoiceMode:
    case Volume:
    case FxMix:
    case KeyLow:
    case KeyHigh:
    case VelocityLow:
    case VelocityHigh:
    case Transpose:
    case Detune:
    case Sustain:
    case Delay:
    case KeyPriority:
    case Scale:
    case ScaleKey:
    case PlayMode:
        break;
    default:
        return false;
    }
    // A value that is no number (the patch bank's single byte 00 when a part loses its patch) changes
    // nothing here: the patch number's -1 that follows takes the patch away.
    if (!isNumber) return true;
    if (m_data) apply(*m_data, parameter, value);
    const bool copysSource = (parameter == PatchBank || parameter == PatchNumber) && valueText.startsWith('+');
    if (!m_programHolds) return true;
    if (!copysSource) {
        apply(*m_programHolds, parameter, value);
    } else if (m_data && partsOf(*m_data) != partsOf(*m_programHolds)) {
        m_apartBecause = Apart::PatchChosenAsACopysSource;
    }
    return true;
}

void SimulatedPerformanceBuffer::apply(QByteArray& data, int parameter, int value) const {
    const qsizetype part = FirstPartAt + PartLength * m_selectedPart;
    const auto field = [&](qsizetype offset) { return part + offset; };
    switch (parameter) {
    case PatchBank: {
        if (value < 0 || value > 11) return;
        const int stored = storedOfBankCode(value);
        putNibble(data, field(PatchBankLowField), stored & 3);
        const int playMode = nibbleAt(data, field(PlayModeBankField)) & 3;
        putNibble(data, field(PlayModeBankField), playMode | ((stored >> 2) << 2));
        return;
    }
    case PatchNumber:
        putByte(data, field(PatchNumberField), value);
        return;
    case VoiceMode:
        if (value < 1 || value > 3) return;
        putNibble(data, field(VoiceModeField),
                  (nibbleAt(data, field(VoiceModeField)) & 3) | (VoiceBitsOfChoice[std::size_t(value - 1)] << 2));
        return;
    case KeyPriority:
        if (value < 0 || value > 3) return;
        putNibble(data, field(VoiceModeField), (nibbleAt(data, field(VoiceModeField)) & 0x0C) | value);
        return;
    case Volume:
        putByte(data, field(VolumeField), value);
        return;
    case FxMix:
        putByte(data, field(FxMixField), value);
        return;
    // A zone keeps its bottom key at or below its top key: moving one past the other takes it along.
    case KeyLow:
        putByte(data, field(KeyLowField), value);
        if (value > byteAt(data, field(KeyHighField))) putByte(data, field(KeyHighField), value);
        return;
    case KeyHigh:
        putByte(data, field(KeyHighField), value);
        if (value < byteAt(data, field(KeyLowField))) putByte(data, field(KeyLowField), value);
        return;
    case VelocityLow:
        putByte(data, field(VelocityLowField), value);
        return;
    case VelocityHigh:
        putByte(data, field(VelocityHighField), value);
        return;
    case Transpose:
        putByte(data, field(TransposeField), value);
        return;
    case Detune:
        putByte(data, field(DetuneField), value);
        return;
    case Sustain:
        putNibble(data, field(SustainField), value);
        return;
    case Delay:
        putByte(data, field(DelayField), value >> 8);
        putByte(data, field(DelayField) + 2, value);
        return;
    case Scale:
        putNibble(data, field(ScaleField), value);
        return;
    // Sent as the key + 1, as the play mode is sent as the mode + 1 (which its bits keep).
    case ScaleKey:
        putNibble(data, field(ScaleKeyField), value - 1);
        return;
    case PlayMode:
        if (value < 1 || value > 3) return;
        putNibble(data, field(PlayModeBankField), (nibbleAt(data, field(PlayModeBankField)) & 0x0C) | value);
        return;
    default:
        return;
    }
}

std::array<SimulatedPart, 8> SimulatedPerformanceBuffer::parts() const {
    std::array<SimulatedPart, 8> parts{};
    if (!m_data) return parts;
    const QByteArray& data = *m_data;
    for (int k = 0; k < 8; ++k) {
        const qsizetype at = FirstPartAt + PartLength * k;
        SimulatedPart& p = parts[std::size_t(k)];
        const int playBank = nibbleAt(data, at + PlayModeBankField);
        const int number = byteAt(data, at + PatchNumberField);
        const int stored = nibbleAt(data, at + PatchBankLowField) + 4 * (playBank >> 2);
        p.patchNumber = number < PatchesPerBank ? number : -1;
        p.patchBankCode = p.patchNumber < 0 ? -1 : bankCodeOfStored(stored);
        p.playMode = (playBank & 3) == 0 ? 0 : (playBank & 3) - 1;
        p.voiceMode = VoiceModeOfNibble[std::size_t(nibbleAt(data, at + VoiceModeField))];
        p.volume = byteAt(data, at + VolumeField);
        p.fxMix = byteAt(data, at + FxMixField);
        p.keyLow = byteAt(data, at + KeyLowField);
        p.keyHigh = byteAt(data, at + KeyHighField);
        p.velocityLow = byteAt(data, at + VelocityLowField);
        p.velocityHigh = byteAt(data, at + VelocityHighField);
        p.transpose = signedByteAt(data, at + TransposeField);
        p.detune = signedByteAt(data, at + DetuneField);
        p.scale = nibbleAt(data, at + ScaleField);
        p.scaleKey = nibbleAt(data, at + ScaleKeyField);
        p.sustain = nibbleAt(data, at + SustainField);
        p.delay = int(int16_t(uint16_t((byteAt(data, at + DelayField) << 8) | byteAt(data, at + DelayField + 2))));
    }
    return parts;
}

} // namespace wstest
