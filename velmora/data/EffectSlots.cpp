/*
 * Builds the three address bytes of a parameter and holds the entries of the effects editor's
 * lists. Each list is a function-local static, created on the first call and handed out by
 * reference afterwards. A list position doubles as a value, so inserting or reordering entries
 * changes what existing numbers mean.
 */
#include "velmora/data/EffectSlots.h"

namespace velmora {

namespace {

constexpr int FirstFrontPanelParameter = 384;

} // namespace

QByteArray EffectParameterAddress(int parameter) {
    // The range is not checked: parameter 128 would give the same bytes as 256. Within 256 .. 511
    // the last byte equals the parameter divided by 128, so 257 becomes 41h 01h 02h and 384
    // becomes 43h 00h 03h.
    const bool frontPanel = parameter >= FirstFrontPanelParameter;
    QByteArray address(3, '\0');
    address[0] = static_cast<char>(frontPanel ? 0x43 : 0x41);
    address[1] = static_cast<char>(parameter & 0x7F);
    address[2] = static_cast<char>(frontPanel ? 3 : 2);
    return address;
}

const QStringList& EffectTypeNames() {
    // The number in each text repeats its position, and the format table in EffectValueFormat.cpp
    // is keyed by the same numbers.
    static const QStringList names{
        "0 No Effect",        "1 Small Hall",       "2 Medium Hall",       "3 Large Hall",
        "4 Small Room",       "5 Large Room",       "6 Live Stage",        "7 Wet Plate",
        "8 Dry Plate",        "9 Spring Reverb",    "10 Early Reflect 1",  "11 Early Reflect 2",
        "12 Early Reflect 3", "13 Gated Reverb",    "14 Reverse Gate",     "15 Stereo Delay",
        "16 PingPong Delay",  "17 DualMono Delay",  "18 Multi-Tap 1",      "19 Multi-Tap 2",
        "20 Multi-Tap 3",     "21 Stereo Chorus",   "22 Quad Chorus",      "23 Xover Chorus",
        "24 Harmonic Chorus", "25 Flanger 1",       "26 Flanger 2",        "27 Xover Flanger",
        "28 Enhance/Xcit",    "29 Distortion",      "30 Overdrive",        "31 Phaser 1 ",
        "32 Phaser 2",        "33 Rotary Speakers", "34 Stereo Mod Pan",   "35 Quad Mod Pan",
        "36 Parametric EQ",   "37 Chorus>Delay",    "38 Flanger>Delay",    "39 Delay/Hall",
        "40 Delay/Room",      "41 Delay/Chorus",    "42 Delay/Flanger",    "43 Delay/Distort",
        "44 Delay/OverDrive", "45 Delay/Phaser",    "46 Delay/Rotary",     "47 Pitch Shift",
        "48 Mod Pitch Shift", "49 Comp-Lim/Gate",   "50 Small Vocoder 1",  "51 Small Vocoder 2",
        "52 Small Vocoder 3", "53 Small Vocoder 4", "54 Stereo Vocoder 1", "55 Stereo Vocoder 2"};
    return names;
}

const QStringList& EffectModSourceNames() {
    static const QStringList names{"NONE",  "WHEEL", "AFTH",  "VEL",   "KEY",   "ENV",   "KEYDN", "FXSW",
                                   "FXTOG", "PEDAL", "MIDI1", "MIDI2", "WH+AT", "JOYAC", "JOYBD"};
    return names;
}

const QStringList& EffectBusNames() {
    // These positions differ from those of the bus scroll bars: 3 is BUS A here but "Bus - D" in
    // EffectBusSliderTexts.
    static const QStringList names{"NORMAL", "BUS A+B", "BUS C+D", "BUS A", "BUS B", "BUS C", "BUS D"};
    return names;
}

const QStringList& EffectBusSliderTexts() {
    static const QStringList texts{"Bus - A", "Bus - B", "Bus - C", "Bus - D"};
    return texts;
}

} // namespace velmora
