#pragma once

// The dumps the Wavestation sends and takes back, each by its function code (byte 5) and, where it
// has one, the exact length of the whole message. Decoders accept a dump only at that length; item
// and bank files hold one such message as it is.

#include <QtGlobal>

namespace velmora {

// Every message of the synthesizer's own starts F0 42 3n 28, then the function byte, and ends F7.
inline constexpr quint8 SysexStart = 0xF0;
inline constexpr quint8 SysexEnd = 0xF7;
inline constexpr quint8 KorgId = 0x42;
inline constexpr quint8 WavestationModel = 0x28;

// Offsets in a message (byte 1 is F0).
inline constexpr int KorgIdOffset = 1;       // byte 2: 42h
inline constexpr int ChannelByteOffset = 2;  // byte 3: 30h + global channel
inline constexpr int ModelByteOffset = 3;    // byte 4: 28h
inline constexpr int FunctionByteOffset = 4; // byte 5
inline constexpr int BankCodeOffset = 5;     // byte 6 of a bank dump or request

// The requests that ask for a dump: header, request code, bank code and number where the request
// needs them, 00 F7.
struct DumpRequest {
    static constexpr quint8 Multisets = 0x06;
    static constexpr quint8 MicroTuneScales = 0x08;
    static constexpr quint8 WaveSequenceBank = 0x0C;
    static constexpr quint8 SystemSetup = 0x0E;
    static constexpr quint8 Patch = 0x10;
    static constexpr quint8 Performance = 0x19;
    static constexpr quint8 PatchBank = 0x1C;
    static constexpr quint8 PerformanceBank = 0x1D;
};

// One patch, nibble packed.
struct PatchDump {
    static constexpr quint8 Function = 0x40;
    static constexpr qsizetype Length = 861;
};

// One performance, nibble packed.
struct PerformanceDump {
    static constexpr quint8 Function = 0x49;
    static constexpr qsizetype Length = 371;
};

// A bank of 35 patches.
struct PatchBankDump {
    static constexpr quint8 Function = 0x4C;
    static constexpr qsizetype Length = 29828;
};

// A bank of 50 performances.
struct PerformanceBankDump {
    static constexpr quint8 Function = 0x4D;
    static constexpr qsizetype Length = 18108;
};

// The global setup.
struct SystemSetupDump {
    static constexpr quint8 Function = 0x51;
};

// A bank of 32 wave sequences with their linked step records.
struct WaveSequenceBankDump {
    static constexpr quint8 Function = 0x54;
    static constexpr qsizetype Length = 17576;
};

// The multisets: function 55 from the A/D and EX models, 62 from the SR.
struct MultisetBankDump {
    static constexpr quint8 Function = 0x55;
    static constexpr quint8 FunctionSR = 0x62;
};

// The micro-tune scales.
struct MicroTuneDump {
    static constexpr quint8 Function = 0x5A;
    static constexpr qsizetype Length = 297;
};

} // namespace velmora
