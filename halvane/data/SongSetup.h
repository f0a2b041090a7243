#pragma once

#include <QString>
#include <array>
#include <optional>

// The song setup: what the X3's 16 MIDI channels play when a sequencer drives it. Per channel a
// program (bank and number in one code) and seven controller values; the windows that edit it and
// the file that keeps it all read these tables.
namespace halvane {

class X3ProgramBanks;

constexpr int kSongSetupChannelCount = 16;

// One channel. The program code is bank x 100 + program: 0..399 banks A..D, 400..535 the GM bank
// (400 + entry 0..135).
struct X3SongSetupChannel {
    int ProgramCode = 0;
    int Volume = 0;
    int Pan = 0;
    int SendC = 0;
    int SendD = 0;
    int Attack = 0;
    int Release = 0;
    int Brightness = 0;
    friend bool operator==(const X3SongSetupChannel&, const X3SongSetupChannel&) = default;
};

using X3SongSetupChannels = std::array<X3SongSetupChannel, kSongSetupChannelCount>;

// The program-wide song setup; it outlives its windows.
struct X3SongSetupState {
    X3SongSetupChannels SongSetupChannels{};
    int SongSetupCurrentChannel = 0; // 0..15
};

// How a controller value reads under its slider and on its panel.
enum class X3SongSetupFormat { Decimal, Pan, Signed };

// The seven controllers of a channel, in the order "Send ALL" sends them, the slider window lists
// them and the file keeps them (after the program codes).
struct X3SongSetupParameter {
    const char* name;     // the slider window's list and caption
    const char* key;      // the tag a value panel gives the slider window
    int controller;       // the control change it goes out as
    int resetValue;       // "Reset" and the window's load
    X3SongSetupFormat format;
    int X3SongSetupChannel::*field;
};
constexpr int kSongSetupParameterCount = 7;
const std::array<X3SongSetupParameter, kSongSetupParameterCount>& X3SongSetupParameters();
// The parameter of a tag key ("Vol" .. "BT"); nothing for any other text.
std::optional<int> X3SongSetupParameterOfKey(const QString& key);

constexpr int kSongSetupValueMaximum = 127;
constexpr int kSongSetupGmBank = 4;
constexpr int kSongSetupBankWidth = 100;
constexpr int kSongSetupGmCodeFrom = kSongSetupGmBank * kSongSetupBankWidth;
constexpr int kSongSetupLastCode = kSongSetupGmCodeFrom + 135;

// A program code split into bank 0..4 and program (GM: its entry 0..135). Codes from 400 on are
// all GM, so the GM entries 100..135 do not spill into a sixth bank.
struct X3SongSetupProgram {
    int bank = 0;
    int program = 0;
};
X3SongSetupProgram X3SplitProgramCode(int code);
// Whether the code names a program: 0..535.
bool X3IsSongSetupProgramCode(int code);

// The value as a panel shows it: decimal; pan "L34", "CNT", "R36"; the others less 64, signed.
QString X3SongSetupValueText(X3SongSetupFormat format, int value);

// The program panel's text: " A:07 " and the first 10 characters of the program's name in the
// bank images (" G:" and the GM entry, three digits from 100). Nothing for a code that names no
// program.
std::optional<QString> X3SongSetupProgramText(int code, const X3ProgramBanks& banks);

// The setup's state after the window loads: levels 100, pans and the time and brightness values
// 64; the programs and the effect sends stay as they were.
void X3PrepareSongSetupOnLoad(X3SongSetupChannels& channels);
// "Reset": every channel on A:00 with every controller at its reset value.
X3SongSetupChannels X3ResetSongSetupChannels();

} // namespace halvane
