#pragma once

#include "halvane/data/SongSetup.h"
#include "halvane/midi/ComputerKeyboard.h"

#include <QList>
#include <array>

// The channel messages of the song setup. They go out on the song channel itself (status B0 or C0
// plus the channel), not on the X3's global channel.
namespace halvane {

// The program changes of the GM bank's drum kits, entries 128..135.
inline constexpr std::array<int, 8> GmKitProgramNumbers{1, 17, 25, 33, 41, 65, 27, 49};
constexpr int kGmFirstKitEntry = 128;

// The choice of program `program` of bank `bank` (0..3 A..D, 4 GM) on `channel`: banks A..D as
// bank select 0, bank select LSB the bank, program change; GM as bank select 38h (3Eh for the drum
// kits from entry 128 on) and the program change, the kits' from GmKitProgramNumbers. Nothing for
// a channel, bank or program that does not exist.
QList<X3ChannelMessage> X3SongSetupProgramMessages(int channel, int bank, int program);

// Controller `parameter` (an index of X3SongSetupParameters) with `value` on `channel`.
X3ChannelMessage X3SongSetupControllerMessage(int channel, int parameter, int value);

// A channel's seven controllers in the order of X3SongSetupParameters.
QList<X3ChannelMessage> X3SongSetupControllerMessages(int channel, const X3SongSetupChannel& values);

} // namespace halvane
