#pragma once

// The offsets (from 0) of the program record's fields that tests set and read, written down apart
// from the program's own tables.
namespace x3test::programField {

inline constexpr int kMode = 10;
// Each oscillator's multisound: its number's low byte and its bank.
inline constexpr int kLow1 = 12, kBank1 = 13, kLow2 = 15, kBank2 = 16;
inline constexpr int kSends1 = 82, kPan1 = 86, kSends2 = 129, kPan2 = 133;
inline constexpr int kEffects = 135; // the effect block

} // namespace x3test::programField
