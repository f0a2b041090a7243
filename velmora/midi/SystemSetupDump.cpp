/*
 * Turns a global setup dump into the texts of the settings panels. A table gives each panel its
 * place in the message and its way of reading; decodeSystemSetupDump walks it in order, takes the
 * value from the nibbles and lets panelText word it. DecodeSystemSetupDump runs this on the dump
 * held in the shared state, so that dump must be stored there first, and writes the texts into the
 * captions.
 */
#include "velmora/midi/SystemSetupDump.h"

#include "velmora/State.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"

#include <array>

namespace velmora {

namespace {

// How a field's value reads on its panel.
enum class Shown {
    OnOff,
    PlayNotes,
    SignedNumber,
    NumberOrOff,
    NumberPlusOne,
    PolyOmni,
    MidiParameters,
    InternalMidi
};

struct SystemSetupField {
    GlobalPanel panel;
    int position; // message position of the (low) nibble, F0 being 1
    int nibbles;  // 1 or 2
    Shown shown;
};

// In the order the panels are set; a dump cut short stops at the first field it lacks.
constexpr std::array<SystemSetupField, 21> Fields{{
    {GlobalPanel::efp, 12, 1, Shown::OnOff},        {GlobalPanel::prp1, 44, 1, Shown::OnOff},
    {GlobalPanel::atp1, 46, 1, Shown::OnOff},       {GlobalPanel::pap1, 48, 1, Shown::OnOff},
    {GlobalPanel::ctp1, 50, 1, Shown::OnOff},       {GlobalPanel::pnp1, 52, 1, Shown::PlayNotes},
    {GlobalPanel::mtp, 10, 2, Shown::SignedNumber}, {GlobalPanel::tpp, 24, 2, Shown::SignedNumber},
    {GlobalPanel::pbp, 14, 2, Shown::NumberOrOff},  {GlobalPanel::vcp, 16, 2, Shown::NumberPlusOne},
    {GlobalPanel::pmp, 18, 1, Shown::PolyOmni},     {GlobalPanel::mpp, 26, 1, Shown::MidiParameters},
    {GlobalPanel::anp1, 54, 1, Shown::OnOff},       {GlobalPanel::wcp, 70, 2, Shown::InternalMidi},
    {GlobalPanel::prp, 36, 1, Shown::OnOff},        {GlobalPanel::atp, 38, 1, Shown::OnOff},
    {GlobalPanel::pap, 40, 1, Shown::OnOff},        {GlobalPanel::ctp, 42, 1, Shown::OnOff},
    {GlobalPanel::mcp1, 28, 2, Shown::NumberOrOff}, {GlobalPanel::mcp2, 30, 2, Shown::NumberOrOff},
    {GlobalPanel::lkp, 34, 1, Shown::OnOff},
}};

// Master Tune and Transpose are signed bytes of -99 .. 99.
constexpr int SignedLimit = 100;

struct MidiParametersText {
    const char* text;
    bool blue;
};
// The dump's value is the index here, so the order of the rows is part of the format: 1 reads
// RECEIVE.
constexpr std::array<MidiParametersText, 4> MidiParametersTexts{
    {{"DISABLE", false}, {"RECEIVE", true}, {"TRANSMIT", false}, {"RECV/TRAN", true}}};

constexpr std::array<const char*, 3> PlayNotesTexts{"ALL", "EVN", "ODD"};

// Words one value for its panel. The values that index a text table are checked against its size
// first; one outside it gives nothing, so the caller skips that panel and goes on with the next.
std::optional<GlobalPanelText> panelText(GlobalPanel panel, Shown shown, int value) {
    const auto text = [panel](const QString& t) { return GlobalPanelText{panel, t, std::nullopt}; };
    switch (shown) {
    case Shown::OnOff:
        return text(value != 0 ? "ON" : "OFF");
    case Shown::PlayNotes:
        if (value < 0 || value >= int(PlayNotesTexts.size())) return std::nullopt;
        return text(PlayNotesTexts[value]);
    case Shown::SignedNumber:
        // The byte arrives as 0 .. 255, where -99 .. -1 stand as 157 .. 255; the limit of 100 lies
        // between these and the positive values.
        return text(QString::number(wrapAbove(value, SignedLimit)));
    case Shown::NumberOrOff:
        return text(value == 0 ? QStringLiteral("OFF") : QString::number(value));
    case Shown::NumberPlusOne:
        // Counted from 0 in the dump and from 1 on the panel: 0 reads "1".
        return text(QString::number(value + 1));
    case Shown::PolyOmni:
        return text(value != 0 ? "POLY" : "OMNI");
    case Shown::MidiParameters: {
        if (value < 0 || value >= int(MidiParametersTexts.size())) return std::nullopt;
        const MidiParametersText& p = MidiParametersTexts[value];
        // Only this kind sets a colour; the other texts leave it empty.
        return GlobalPanelText{panel, p.text, p.blue ? GlobalPanelBlue : GlobalPanelRed};
    }
    case Shown::InternalMidi:
        return text(value != 0 ? "INTERNAL" : "MIDI");
    }
    return std::nullopt;
}

} // namespace

// Finds the colour again from the text alone, which must match a table entry exactly, including
// case.
std::optional<QColor> midiParametersColour(const QString& text) {
    for (const MidiParametersText& p : MidiParametersTexts)
        if (text == QLatin1String(p.text)) return p.blue ? GlobalPanelBlue : GlobalPanelRed;
    return std::nullopt;
}

QList<GlobalPanelText> decodeSystemSetupDump(const QByteArray& message) {
    QList<GlobalPanelText> texts;
    const auto fields = NibbleFields::over(message, message.size());
    if (!fields) return texts;
    for (const SystemSetupField& field : Fields) {
        const qsizetype at = field.position - 1;
        // Ends the whole walk, even if a later row lies earlier in the message. With 11 bytes the
        // first row, position 12, already fails (11 + 1 > 11), so the list is empty although mtp
        // at positions 10 and 11 would fit.
        if (at + field.nibbles > message.size()) break;
        // Two nibbles join with the low one first: 3 then 1 is 13h, shown as 19 by a plain number
        // panel.
        const int value = field.nibbles == 1 ? fields->nibble(at) : fields->byteField(at);
        if (const auto shown = panelText(field.panel, field.shown, value)) texts.append(*shown);
    }
    return texts;
}

void DecodeSystemSetupDump() {
    VelmoraState& s = state();
    // The enum value is the index into the captions. Only the text is copied, not the colour, and
    // a panel missing from the list keeps its earlier caption.
    for (const GlobalPanelText& shown : decodeSystemSetupDump(s.SystemDumpData))
        s.GlobalPanelCaptions[static_cast<std::size_t>(shown.panel)] = shown.text;
}

} // namespace velmora
