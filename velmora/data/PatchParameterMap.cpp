/*
 * Describes the patch editors' parameters as rows of data and turns values into the text to send.
 * buildMap makes the rows once, and patchParameter finds one by its number. From there a row
 * serves two separate steps: patchValueBytes picks the wire text by the row's rule, while the
 * row's store function, where there is one, writes the plain value into a PatchTables the caller
 * owns. Neither step calls the other, so the tables hold unscaled values and the odd codings exist
 * in the text alone. The lookup table is the one piece of shared state and is constant once built.
 */
#include "velmora/data/PatchParameterMap.h"

#include <algorithm>

namespace velmora {

namespace {

using Group = PatchParameterGroup;
using Rule = PatchValueRule;
using Store = void (*)(PatchTables&, int, int, int);

// Guards the stores that index Osc: an index such as -1, the value rows carry when their number
// names no oscillator, drops the write instead of reaching outside the array.
bool patchParameterMapIsOscillator(int k) {
    return k >= 0 && k < 4;
}

// Element I of an array field of the oscillator `k`.
template <auto Field, int I>
void oscillatorElement(PatchTables& tables, int k, int, int value) {
    if (patchParameterMapIsOscillator(k)) (tables.Osc[k].*Field)[I] = value;
}

// A single field of the oscillator `k`.
template <auto Field>
void oscillatorField(PatchTables& tables, int k, int, int value) {
    if (patchParameterMapIsOscillator(k)) tables.Osc[k].*Field = value;
}

void oscillatorSlope(PatchTables& tables, int k, int, int value) {
    // Keeps the slope undoubled; the factor 2 belongs to the text made by Rule::Slope.
    if (patchParameterMapIsOscillator(k)) tables.Osc[k].OscSlope = float(value);
}

void busFlag(PatchTables& tables, int k, int bus, int value) {
    // The bus arrives through the row's slot, and the table takes the flag as given (1 on, 0 off),
    // not the 1 or 2 that goes out on the wire.
    if (patchParameterMapIsOscillator(k) && bus >= 0 && bus < 4) tables.Osc[k].OscBusFlags[bus] = value;
}

void oscillatorCount(PatchTables& tables, int, int, int value) {
    tables.OscillatorCountMode = value;
}

// Element `index` (a point or a segment element) of a vector array field.
template <auto Field>
void vectorElement(PatchTables& tables, int index, int, int value) {
    auto& values = tables.Vector.*Field;
    // The bound follows the field's own size: index 4 is a valid point of the five-element mixes
    // but is dropped for VectorTimes, which has four segments.
    if (index >= 0 && index < int(values.size())) values[index] = value;
}

// For numbers that themselves name the element, as 203 names source 0; the caller's index is
// ignored.
template <auto Field, int I>
void vectorFixedElement(PatchTables& tables, int, int, int value) {
    (tables.Vector.*Field)[I] = value;
}

template <auto Field>
void vectorField(PatchTables& tables, int, int, int value) {
    tables.Vector.*Field = value;
}

// One LFO's ten numbers from `first` on; LFO 2's are LFO 1's + 10 and differ only in the sync rule.
template <auto Lfo>
void addLfo(QList<PatchParameter>& map, int first, Rule syncRule) {
    // The numbers do not follow the element order, so the pairing is spelled out. Offset 2 writes
    // element 6, for example: 127 stores into Lfo1Params[6] and 137 into Lfo2Params[6].
    const struct {
        int offset;
        Rule rule;
        Store store;
    } rows[] = {
        {0, Rule::Decimal, &oscillatorElement<Lfo, 0>}, {1, Rule::Decimal, &oscillatorElement<Lfo, 1>},
        {2, Rule::Decimal, &oscillatorElement<Lfo, 6>}, {3, syncRule, &oscillatorElement<Lfo, 7>},
        {4, Rule::Decimal, &oscillatorElement<Lfo, 2>}, {5, Rule::Decimal, &oscillatorElement<Lfo, 3>},
        {6, Rule::Decimal, &oscillatorElement<Lfo, 8>}, {7, Rule::Decimal, &oscillatorElement<Lfo, 4>},
        {8, Rule::Decimal, &oscillatorElement<Lfo, 9>}, {9, Rule::Decimal, &oscillatorElement<Lfo, 5>},
    };
    for (const auto& row : rows)
        map.append({first + row.offset, Group::Selected, row.rule, 0x41, -1, 0, row.store});
}

// Rows are brace-initialized by position, so the values must stay in the order of PatchParameter's
// fields: number, group, rule, function, oscillator, slot, store. A row without a store is sent
// but leaves the tables untouched.
QList<PatchParameter> buildMap() {
    QList<PatchParameter> map;
    const auto patch = [&](int number, Rule rule, Store store = nullptr, quint8 function = 0x41) {
        map.append({number, Group::Patch, rule, function, -1, 0, store});
    };
    const auto selected = [&](int number, Store store, Rule rule = Rule::Decimal) {
        map.append({number, Group::Selected, rule, 0x41, -1, 0, store});
    };
    const auto vector = [&](int number, Rule rule, Store store = nullptr, quint8 function = 0x41) {
        map.append({number, Group::Vector, rule, function, -1, 0, store});
    };
    using O = OscillatorParams;

    patch(77, Rule::OscillatorCount, &oscillatorCount);
    patch(78, Rule::HardSync);
    patch(OscillatorSelectParameter, Rule::Given);
    // From here to 124 the element index is the table's own order and not the number's: 85 writes
    // PitchParams[5] while 86 writes PitchParams[0]. Renumbering either side means changing these
    // pairs together.
    selected(85, &oscillatorElement<&O::PitchParams, 5>, Rule::BendRange);
    selected(86, &oscillatorElement<&O::PitchParams, 0>);
    selected(87, &oscillatorElement<&O::PitchParams, 1>);
    selected(88, &oscillatorElement<&O::PitchParams, 2>);
    selected(89, &oscillatorElement<&O::PitchParams, 6>);
    selected(90, &oscillatorElement<&O::PitchParams, 3>);
    selected(91, &oscillatorElement<&O::PitchParams, 7>);
    selected(92, &oscillatorElement<&O::PitchParams, 4>);
    selected(93, &oscillatorElement<&O::FilterParams, 0>);
    selected(94, &oscillatorElement<&O::FilterParams, 2>);
    selected(95, &oscillatorElement<&O::FilterParams, 1>);
    selected(96, &oscillatorElement<&O::FilterParams, 5>);
    selected(97, &oscillatorElement<&O::FilterParams, 3>);
    selected(98, &oscillatorElement<&O::FilterParams, 6>);
    selected(99, &oscillatorElement<&O::FilterParams, 4>);
    selected(100, &oscillatorElement<&O::Env1Levels, 0>);
    selected(101, &oscillatorElement<&O::Env1Levels, 1>);
    selected(102, &oscillatorElement<&O::Env1Levels, 2>);
    selected(103, &oscillatorElement<&O::Env1Levels, 3>);
    selected(104, &oscillatorElement<&O::Env1Levels, 4>);
    selected(105, &oscillatorElement<&O::Env1Rates, 0>);
    selected(106, &oscillatorElement<&O::Env1Rates, 1>);
    selected(107, &oscillatorElement<&O::Env1Rates, 2>);
    selected(108, &oscillatorElement<&O::Env1Rates, 3>);
    selected(109, &oscillatorElement<&O::Env1ModParams, 1>);
    // Elements 0 and 2 of Env1ModParams have numbers far from this one, 347 and 348 below.
    selected(110, &oscillatorElement<&O::AmpEnvLevels, 0>);
    selected(111, &oscillatorElement<&O::AmpEnvLevels, 1>);
    selected(112, &oscillatorElement<&O::AmpEnvLevels, 2>);
    selected(113, &oscillatorElement<&O::AmpEnvLevels, 3>);
    selected(114, &oscillatorElement<&O::AmpEnvRates, 0>);
    selected(115, &oscillatorElement<&O::AmpEnvRates, 1>);
    selected(116, &oscillatorElement<&O::AmpEnvRates, 2>);
    selected(117, &oscillatorElement<&O::AmpEnvRates, 3>);
    selected(118, &oscillatorElement<&O::AmpModParams, 1>);
    selected(119, &oscillatorElement<&O::AmpModParams, 5>);
    selected(120, &oscillatorElement<&O::AmpModParams, 3>);
    selected(121, &oscillatorElement<&O::AmpModParams, 6>);
    selected(122, &oscillatorElement<&O::AmpModParams, 4>);
    selected(123, &oscillatorElement<&O::AmpModParams, 0>);
    selected(124, &oscillatorElement<&O::AmpModParams, 2>);
    addLfo<&O::Lfo1Params>(map, 125, Rule::Lfo1Sync);
    addLfo<&O::Lfo2Params>(map, 135, Rule::Lfo2Sync);
    selected(145, &oscillatorElement<&O::AbPanParams, 0>);
    selected(146, &oscillatorElement<&O::AbPanParams, 1>);
    for (int k = 0; k < 4; ++k) {
        // Seven numbers per oscillator, giving bases 147, 154, 161 and 168. For oscillator C (k =
        // 2) the level is 164 and the slope 167. Base + 2 has no row, so patchParameter finds
        // nothing for 163.
        const int base = 147 + 7 * k;
        // The wave selection keeps OscWaveIndex itself: the bank and the wave are not the index.
        map.append({base, Group::Numbered, Rule::WaveBank, 0x41, k, 0, nullptr});
        map.append({base + 1, Group::Numbered, Rule::Given, 0x41, k, 0, nullptr});
        map.append({base + 3, Group::Numbered, Rule::Decimal, 0x41, k, 0, &oscillatorField<&O::OscLevel>});
        map.append({base + 4, Group::Numbered, Rule::Decimal, 0x41, k, 0, &oscillatorField<&O::OscSemitone>});
        map.append({base + 5, Group::Numbered, Rule::Decimal, 0x41, k, 0, &oscillatorField<&O::OscFineTune>});
        map.append({base + 6, Group::Numbered, Rule::Slope, 0x41, k, 0, &oscillatorSlope});
    }
    vector(193, Rule::Given);
    vector(194, Rule::Decimal, &vectorElement<&VectorEnvelope::VectorTimes>);
    vector(195, Rule::AcMix, &vectorElement<&VectorEnvelope::VectorAcMix>);
    vector(196, Rule::BdMix, &vectorElement<&VectorEnvelope::VectorBdMix>);
    vector(201, Rule::LoopMode, &vectorField<&VectorEnvelope::VectorLoopMode>);
    vector(202, Rule::Decimal, &vectorField<&VectorEnvelope::VectorLoopRepeat>);
    // The sources are stored; the amounts (204 .. 210) are not: the decoded ones stay.
    vector(203, Rule::Decimal, &vectorFixedElement<&VectorEnvelope::VectorModSources, 0>);
    vector(204, Rule::Decimal);
    vector(205, Rule::Decimal, &vectorFixedElement<&VectorEnvelope::VectorModSources, 1>);
    vector(206, Rule::Decimal);
    vector(207, Rule::Decimal, &vectorFixedElement<&VectorEnvelope::VectorModSources, 2>);
    vector(208, Rule::Decimal);
    vector(209, Rule::Decimal, &vectorFixedElement<&VectorEnvelope::VectorModSources, 3>);
    vector(210, Rule::Decimal);
    selected(347, &oscillatorElement<&O::Env1ModParams, 0>);
    selected(348, &oscillatorElement<&O::Env1ModParams, 2>);
    // Four consecutive numbers per oscillator, 362 .. 377 in total; bus B of oscillator C is 362 +
    // 8 + 1 = 371.
    for (int k = 0; k < 4; ++k)
        for (int bus = 0; bus < 4; ++bus)
            map.append({362 + 4 * k + bus, Group::Numbered, Rule::BusFlag, 0x41, k, bus, &busFlag});
    patch(468, Rule::Command, nullptr, 0x43);
    vector(469, Rule::Command, nullptr, 0x43);
    // Keeps the promised number order wherever a new row is added above. Equal numbers would have
    // no defined order, and patchParameter returns the first match, so a number may appear once
    // only.
    std::sort(map.begin(), map.end(),
              [](const PatchParameter& a, const PatchParameter& b) { return a.number < b.number; });
    return map;
}

// A negative number brings its own sign: 5 gives "+5", 0 gives "+0", -1 gives "-1".
QByteArray plusText(int value) {
    return (value < 0 ? QByteArray() : QByteArray("+")) + QByteArray::number(value);
}

} // namespace

const QList<PatchParameter>& PatchParameterMap() {
    static const QList<PatchParameter> map = buildMap();
    return map;
}

// Returns a copy of the row, or none for a number without one, such as 80; callers must test for
// that before using the rule or the store.
std::optional<PatchParameter> patchParameter(int number) {
    for (const PatchParameter& parameter : PatchParameterMap())
        if (parameter.number == number) return parameter;
    return std::nullopt;
}

std::optional<QByteArray> patchValueBytes(const PatchParameter& parameter, int value) {
    switch (parameter.rule) {
    case Rule::Decimal:
        return QByteArray::number(value);
    case Rule::OscillatorCount:
        // The editors keep 2 for four oscillators, and treat any other value as four too.
        return value == 0 || value == 1 ? plusText(value) : QByteArray("+3");
    case Rule::HardSync:
        return value ? QByteArray("+0") : QByteArray("+1");
    case Rule::BendRange:
        return value == 13 ? QByteArray("-1") : QByteArray::number(value);
    case Rule::Lfo1Sync:
        return value ? QByteArray("+1") : QByteArray("+0");
    case Rule::Lfo2Sync:
        return value ? QByteArray("+1") : QByteArray("-1");
    case Rule::WaveBank:
        return plusText(value);
    case Rule::Slope:
        return QByteArray::number(2 * value);
    // The two mixes run in opposite directions: a mix of 20 goes out as "+147" here but as "+107"
    // under BdMix.
    case Rule::AcMix:
        return plusText(value + 127);
    case Rule::BdMix:
        return plusText(127 - value);
    // OFF has to be tested first, or 6 would go out as "+7". Mode 4 gives "+5" and a 00 byte, mode
    // 5 gives "+6" without one.
    case Rule::LoopMode: {
        if (value == 6) return QByteArray("+0");
        QByteArray text = plusText(value + 1);
        if (value >= 0 && value <= 4) text.append('\0');
        return text;
    }
    case Rule::BusFlag:
        return value ? QByteArray("+1") : QByteArray("+2");
    case Rule::Command:
        return QByteArray("+1");
    case Rule::Given:
        return std::nullopt;
    }
    // Reached only by a rule value outside the enumeration, since each listed rule returns above.
    return std::nullopt;
}

QByteArray oscillatorSelectWindowForm(int oscillator) {
    // The char '\0' appends a real zero byte, where an empty C string would append nothing.
    // Oscillator 2 gives the bytes 32 00.
    return QByteArray::number(oscillator) + '\0';
}

QByteArray oscillatorSelectEnvelopeForm(int oscillator) {
    return "+" + QByteArray::number(oscillator) + '\0';
}

// Carries no 00 of its own, unlike the other two forms, so its message is one zero byte shorter at
// the end.
QByteArray oscillatorSelectSequenceForm() {
    return QByteArray("+0");
}

} // namespace velmora
