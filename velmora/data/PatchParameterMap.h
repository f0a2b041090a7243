#pragma once

// The parameter numbers the patch editors send, as one table: for each number its group, the rule
// that turns a table value into the value text on the wire, its function code, and the table element
// it writes back to. The rules carry the synthesizer's odd codings in one place: four oscillators go
// out as "+3", "GLB" as "-1", the slope doubled, the mixes as mix + 127 and 127 - mix, the loop mode as
// the new mode + 1 with a 00 byte after modes 0 .. 4, LFO 2's sync off as "-1", a bus off as "+2".

#include "velmora/data/PatchDumpDecoder.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace velmora {

enum class PatchParameterGroup {
    Patch,    // acts on the patch as a whole
    Selected, // acts on the oscillator chosen by the last oscillator select (79)
    Numbered, // carries its oscillator in its number
    Vector,   // acts on the vector envelope
};

enum class PatchValueRule {
    Decimal,          // the value as decimal text: "5", "-5"
    OscillatorCount,  // 77: "+0" one, "+1" two, "+3" for four (any mode other than 0 and 1)
    HardSync,         // 78: "+0" when the box is ticked (1), "+1" when clear
    BendRange,        // 85: position 13 ("GLB") as "-1", the others as decimal text
    Lfo1Sync,         // 128: "+1" on, "+0" off
    Lfo2Sync,         // 138: "+1" on, "-1" off
    WaveBank,         // 147 + 7k: "+" and the BankCode
    Slope,            // 153 + 7k: twice the value as decimal text
    AcMix,            // 195: "+" and mix + 127
    BdMix,            // 196: "+" and 127 - mix
    LoopMode,         // 201: "+" and new mode + 1, "+0" for OFF (6); a 00 byte follows for modes 0 .. 4
    BusFlag,          // 362 + 4k + b: "+1" assigned, "+2" not
    Command,          // 468, 469: "+1"
    Given,            // 79, 148 + 7k, 193: the caller gives the value text
};

struct PatchParameter {
    int number = 0;
    PatchParameterGroup group = PatchParameterGroup::Patch;
    PatchValueRule rule = PatchValueRule::Decimal;
    quint8 function = 0x41;
    int oscillator = -1; // Numbered: the oscillator in the number
    int slot = 0;        // the bus of a bus flag
    // Writes a sent value back into the tables; `index` is the oscillator (Selected: the edited one;
    // Numbered: `oscillator`) or, for the vector points and segments, the point or segment element.
    // None where the tables keep nothing of it.
    void (*store)(PatchTables& tables, int index, int slot, int value) = nullptr;
};

// Every number of the map, in number order.
const QList<PatchParameter>& PatchParameterMap();
std::optional<PatchParameter> patchParameter(int number);

// The value bytes of `value` by the parameter's rule; none for the rules whose text the caller gives.
std::optional<QByteArray> patchValueBytes(const PatchParameter& parameter, int value);

// The oscillator select (parameter 79) in the three forms the editors send:
// window form     41 4F 00 3k 00 00 F7 (an oscillator window at its activation)
// envelope form   41 4F 00 2B 3k 00 00 F7 (the envelope windows)
// sequence form   41 4F 00 2B 30 00 F7 (opening the wave-sequence editor; always oscillator A)
inline constexpr int OscillatorSelectParameter = 79;
QByteArray oscillatorSelectWindowForm(int oscillator);
QByteArray oscillatorSelectEnvelopeForm(int oscillator);
QByteArray oscillatorSelectSequenceForm();

} // namespace velmora
