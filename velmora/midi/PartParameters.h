#pragma once

// The parameters of one part of the current performance. The synthesizer applies a part
// parameter to the part selected last, so every edit selects its part first.

#include <QByteArray>
#include <cstdint>

namespace velmora {

enum PartParameter : int {
    PartSelectParameter = 56,
    PartPatchBankParameter = 57,
    PartPatchNumberParameter = 58,
    PartVoiceParameter = 60, // 1 polyphonic, 2 unison retrigger, 3 unison legato
    PartVolumeParameter = 61,
    PartFxMixParameter = 62,
    PartKeyLowParameter = 63,
    PartKeyHighParameter = 64,
    PartVelocityLowParameter = 65,
    PartVelocityHighParameter = 66,
    PartTransposeParameter = 67,
    PartDetuneParameter = 68,
    PartSustainParameter = 69,
    PartDelayParameter = 70,
    PartKeyPriorityParameter = 71, // of the unison modes: 0 low, 1 high, 2 last
    PartScaleParameter = 72,
    PartScaleKeyParameter = 73,
    PartPlayModeParameter = 75,
};

// Every part select goes out through the functions here, which remember the part it named in
// PartSelectedLast: the part the synthesizer applies the next part parameter to.

// Parameter 56 = "+" and the part number 1 .. 8 (`part` counts from 0).
void sendPartSelect(int part);
// Parameter 56 = the part number without sign: the mute box's release sends it so.
void sendUnsignedPartSelect(int part);
// Parameter 56 = "+" and the part number when the last part select named another part or the
// synthesizer's part is no longer known (WavestationLink.h); nothing when it named this one, or before
// any went out.
void sendPartSelectUnlessSelected(int part);
// One part parameter with its value text as given.
void sendPartParameter(PartParameter parameter, const QByteArray& valueText);
// The part select, then one part parameter with its value as plain decimal text: what every
// slider and bar of the part windows sends.
void sendPartValue(int part, PartParameter parameter, int value);

// The two messages of a velocity-zone edit in one string handed to the output at once: parameter
// 56 = "+" and the part number, then `parameter` = `valueText`; `channelByte` heads the second.
void sendPartSelectAndValueAsOne(uint8_t channelByte, int part, PartParameter parameter,
                                 const QByteArray& valueText);

} // namespace velmora
