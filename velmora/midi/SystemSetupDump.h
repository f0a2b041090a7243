#pragma once

// The synthesizer's global setup (function 51), asked for by "Global Setup" and shown as text in the
// value panels of the global settings window. The setup is only shown: nothing else keeps it.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// The value panels of the global settings window that the dump fills.
enum class GlobalPanel {
    efp,
    prp1,
    atp1,
    pap1,
    ctp1,
    pnp1,
    mtp,
    tpp,
    pbp,
    vcp,
    pmp,
    mpp,
    anp1,
    wcp,
    prp,
    atp,
    pap,
    ctp,
    mcp1,
    mcp2,
    lkp,
    // The dump does not carry these: only their buttons set them.
    pip,
    pcp,
    acp1
};
inline constexpr int GlobalPanelCount = 24;

// What one panel shows: its text and, for the MIDI parameters, the colour of the text.
struct GlobalPanelText {
    GlobalPanel panel;
    QString text;
    std::optional<QColor> colour;
    friend bool operator==(const GlobalPanelText&, const GlobalPanelText&) = default;
};

inline const QColor GlobalPanelRed = QColor(255, 0, 0);
inline const QColor GlobalPanelBlue = QColor(0, 0, 255);

// The colour of a MIDI parameters text: blue for the settings that keep the link to the program
// (RECEIVE, RECV/TRAN), red for the others; none for a text that is no MIDI parameters setting.
std::optional<QColor> midiParametersColour(const QString& text);

// The panels' texts in the order they are set. The fields are nibbles of the message (one nibble, or
// two with the low one first); a message that ends before a field stops there, and the panels of
// that field and the ones after it are left out. A value a panel has no text for leaves it out too.
QList<GlobalPanelText> decodeSystemSetupDump(const QByteArray& message);

// Function 51: the dump held in SystemDumpData into the global settings the panels of `gbx` show
// (GlobalPanelCaptions); the receive path tells the change.
void DecodeSystemSetupDump();

} // namespace velmora
