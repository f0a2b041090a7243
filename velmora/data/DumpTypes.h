#pragma once

// The dumps the Wavestation sends and takes back, each by its function code (byte 5) and, where it
// has one, the exact length of the whole message. Decoders accept a dump only at that length; item
// and bank files hold one such message as it is.

#include <QtGlobal>

namespace velmora {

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
