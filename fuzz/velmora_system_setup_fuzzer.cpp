// The global setup dump of any length and content: every panel is set at most once, with a text,
// and a dump cut short shows a first part of what the whole dump shows. Shown in the global settings
// window, every bar stands within its range at its panel's number (the nearest end for a number out
// of reach), and following the dump sends nothing.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "velmora/Forms.h"
#include "velmora/librarian/GlobalSettingsWindow.h"
#include "velmora/midi/SystemSetupDump.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <set>

using namespace velmora;

namespace {

void checkBars(const gbx& window) {
    const std::pair<const QLabel*, const QScrollBar*> bars[] = {
        {window.mtp, window.mtc}, {window.tpp, window.tpc},  {window.pbp, window.pbr},
        {window.vcp, window.vcr}, {window.mcp1, window.lv1}, {window.mcp2, window.lv2}};
    for (const auto& [panel, bar] : bars) {
        fuzz::check(bar->value() >= bar->minimum() && bar->value() <= bar->maximum(),
                    "a bar out of its range");
        bool ok = false;
        const int shown = panel->text() == "OFF" ? 0 : panel->text().toInt(&ok);
        if (ok || panel->text() == "OFF")
            fuzz::check(bar->value() == std::clamp(shown, bar->minimum(), bar->maximum()),
                        "a bar away from its panel");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const int cut = input.byte();
    const QByteArray message = input.rest();

    const QList<GlobalPanelText> texts = decodeSystemSetupDump(message);
    fuzz::check(texts.size() <= GlobalPanelCount, "more texts than panels");
    std::set<GlobalPanel> panels;
    for (const GlobalPanelText& text : texts) {
        fuzz::check(panels.insert(text.panel).second, "a panel set twice");
        fuzz::check(!text.text.isEmpty(), "an empty panel text");
    }

    const QList<GlobalPanelText> cutTexts = decodeSystemSetupDump(message.left(message.size() - cut));
    fuzz::check(cutTexts == texts.mid(0, cutTexts.size()), "a cut dump shows other texts");

    VelmoraState& s = fuzz::freshVelmoraState();
    s.SystemDumpData = message;
    DecodeSystemSetupDump();
    gbx& window = *velmora::forms().gbx.get();
    for (const GlobalPanelText& text : texts)
        fuzz::check(window.panel(text.panel)->text() == text.text, "a panel shows another text");
    checkBars(window);
    fuzz::check(s.LastSysexSent.isEmpty(), "following the dump sent a message");
    velmora::forms().gbx.unload();
    fuzz::settleEvents();
    return 0;
}
