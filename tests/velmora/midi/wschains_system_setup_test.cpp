#include "velmora/librarian/MainMenus.h"
#include "velmora/midi/wschains_fixture.h"

#include "velmora/librarian/GlobalSettingsWindow.h"
#include "velmora/midi/SystemSetupDump.h"

#include <QLabel>

using namespace velmora;
using wschains::hexBytes;

namespace {

using wstest::systemSetupDump;

// A setup whose every field reads differently from the zero setup.
const QList<std::pair<int, int>> FullSetup{
    {10, 0x0C}, {11, 0x0F}, // Master Tune FC: -4
    {12, 1},                // Effects
    {14, 0x0C}, {15, 0},    // Pitch Bend Range 12
    {16, 7},    {17, 0},    // Velocity Curve 7: 8
    {18, 1},                // Performance Mode
    {24, 0x08}, {25, 0x0E}, // Transpose E8: -24
    {26, 3},                // Midi Parameters
    {28, 0x01}, {29, 0x04}, // Midi Controller 1: 65
    {30, 0x02}, {31, 0x00}, // Midi Controller 2: 2
    {34, 1},    {36, 1},    {38, 0}, {40, 1}, {42, 0},    {44, 1},    {46, 0},
    {48, 1},    {50, 0},    {52, 2}, {54, 1}, {70, 0x01}, {71, 0x00}, // Wave Seq Sync
};

QStringList panelTexts(const gbx& window) {
    QStringList texts;
    for (const QLabel* panel :
         {window.efp, window.prp1, window.atp1, window.pap1, window.ctp1, window.pnp1, window.mtp,
          window.tpp, window.pbp,  window.vcp,  window.pmp,  window.mpp,  window.anp1, window.wcp,
          window.prp, window.atp,  window.pap,  window.ctp,  window.mcp1, window.mcp2, window.lkp})
        texts.append(panel->text());
    return texts;
}

const QStringList FullSetupTexts{"ON",  "ON",  "OFF", "ON",   "OFF",       "ODD", "-4",
                                 "-24", "12",  "8",   "POLY", "RECV/TRAN", "ON",  "INTERNAL",
                                 "ON",  "OFF", "ON",  "OFF",  "65",        "2",   "ON"};

class SystemSetup : public wschains::ChainFixture {};

} // namespace

TEST(SystemSetupDecoder, ReadsEachFieldAsItsPanelShowsIt) {
    struct Case {
        const char* what;
        QList<std::pair<int, int>> nibbles;
        GlobalPanel panel;
        std::optional<QString> text; // none: the panel is left as it was
    };
    const Case cases[] = {
        {"master tune FC", {{10, 0x0C}, {11, 0x0F}}, GlobalPanel::mtp, "-4"},
        {"master tune 03", {{10, 0x03}, {11, 0x00}}, GlobalPanel::mtp, "3"},
        {"master tune 100", {{10, 0x04}, {11, 0x06}}, GlobalPanel::mtp, "100"},
        {"master tune 101", {{10, 0x05}, {11, 0x06}}, GlobalPanel::mtp, "-155"},
        {"transpose 18", {{24, 0x08}, {25, 0x01}}, GlobalPanel::tpp, "24"},
        {"pitch bend range 0", {}, GlobalPanel::pbp, "OFF"},
        {"pitch bend range 2", {{14, 2}}, GlobalPanel::pbp, "2"},
        {"velocity curve 0", {}, GlobalPanel::vcp, "1"},
        {"controller 2 off", {}, GlobalPanel::mcp2, "OFF"},
        {"controller 1 99", {{28, 0x03}, {29, 0x06}}, GlobalPanel::mcp1, "99"},
        {"effects on", {{12, 9}}, GlobalPanel::efp, "ON"},
        {"effects off", {{12, 0x10}}, GlobalPanel::efp, "OFF"}, // the low nibble alone
        {"omni", {}, GlobalPanel::pmp, "OMNI"},
        {"play notes all", {}, GlobalPanel::pnp1, "ALL"},
        {"play notes evn", {{52, 1}}, GlobalPanel::pnp1, "EVN"},
        {"play notes 3", {{52, 3}}, GlobalPanel::pnp1, std::nullopt},
        {"midi parameters 5", {{26, 5}}, GlobalPanel::mpp, std::nullopt},
        {"wave seq sync midi", {}, GlobalPanel::wcp, "MIDI"},
        {"local keyboard", {{34, 1}}, GlobalPanel::lkp, "ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QString> shown;
        for (const GlobalPanelText& text : decodeSystemSetupDump(systemSetupDump(c.nibbles)))
            if (text.panel == c.panel) shown = text.text;
        EXPECT_EQ(shown, c.text);
    }
}

TEST(SystemSetupDecoder, MidiParametersCarryTheirColour) {
    const std::pair<int, GlobalPanelText> cases[] = {
        {0, {GlobalPanel::mpp, "DISABLE", GlobalPanelRed}},
        {1, {GlobalPanel::mpp, "RECEIVE", GlobalPanelBlue}},
        {2, {GlobalPanel::mpp, "TRANSMIT", GlobalPanelRed}},
        {3, {GlobalPanel::mpp, "RECV/TRAN", GlobalPanelBlue}},
    };
    for (const auto& [value, expected] : cases) {
        const QList<GlobalPanelText> texts = decodeSystemSetupDump(systemSetupDump({{26, value}}));
        ASSERT_EQ(texts.size(), 21);
        EXPECT_EQ(texts[11], expected);
    }
}

TEST(SystemSetupDecoder, AShortDumpStopsAtTheFirstFieldItLacks) {
    struct Case {
        int length;
        int panels;
    };
    // Position 54 (All Notes Off) is the 13th field; Wave Seq Sync needs position 71.
    for (const Case c :
         {Case{60, 13}, Case{70, 13}, Case{71, 21}, Case{53, 12}, Case{11, 0}, Case{12, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.length);
        const QByteArray dump = systemSetupDump(FullSetup, 74).left(c.length);
        const QList<GlobalPanelText> texts = decodeSystemSetupDump(dump);
        ASSERT_EQ(texts.size(), c.panels);
        for (int i = 0; i < c.panels; ++i)
            EXPECT_EQ(texts[i].text, FullSetupTexts[i]);
    }
}

TEST_F(SystemSetup, GlobalSetupAsksForTheDumpAndTheReplyFillsTheWindow) {
    connectSynth(4);
    openEditor();
    synth->setReply(hexBytes("0E 00"), systemSetupDump(FullSetup));
    QStringList shown;
    QColor midiParametersColour;
    QStringList untouched;
    bool modal = false;
    testsupport::runLater([&] {
        gbx& window = *velmora::forms().gbx.get();
        modal = window.isShownModally();
        testsupport::processEventsUntil([&] { return !window.lkp->text().isEmpty(); });
        shown = panelTexts(window);
        midiParametersColour = window.mpp->palette().color(QPalette::WindowText);
        untouched = {window.pip->text(), window.pcp->text(), window.acp1->text()};
        velmora::forms().gbx.unload();
    });
    closeModalsLater();
    RequestGlobalSetup();

    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 34 28 0E 00 00 F7")});
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, FullSetupTexts);
    EXPECT_EQ(midiParametersColour, QColor(0, 0, 255));
    EXPECT_EQ(untouched, (QStringList{"", "", ""}));
    EXPECT_EQ(state().SystemDumpData, systemSetupDump(FullSetup));
}

TEST_F(SystemSetup, AShortDumpKeepsTheOldTextsOfThePanelsItDoesNotReach) {
    connectSynth();
    gbx& window = *velmora::forms().gbx.get();
    // The settings the window shows before: "old" in each panel the dump fills.
    for (int panel = 0; panel <= static_cast<int>(GlobalPanel::lkp); ++panel)
        state().GlobalPanelCaptions[panel] = "old";
    velmora::stateChanges().changed(velmora::StateChange::Global);
    ASSERT_EQ(window.wcp->text(), "old");

    arrive(systemSetupDump(FullSetup, 74).left(60));

    QStringList expected = FullSetupTexts.mid(0, 13);
    for (int i = 13; i < 21; ++i)
        expected.append("old");
    EXPECT_EQ(panelTexts(window), expected);
}
