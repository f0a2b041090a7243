#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/main/x3main_fixture.h"

// What the combination editor's tests share: the parameter change as it reaches the simulated X3
// and the place of a timbre's byte in a record.
namespace x3combination {

// F0 42 30 35 41 pL pH vL vH F7 on channel 1.
inline QByteArray change(const char* fields) {
    return x3main::hex("F042303541") + x3main::hex(fields) + x3main::hex("F7");
}

// The offset of byte `field` (0..11) of timbre `timbre` in a combination record.
inline qsizetype at(int timbre, int field) {
    return halvane::X3CombinationRecord::timbreOffset(timbre) + field;
}

} // namespace x3combination
