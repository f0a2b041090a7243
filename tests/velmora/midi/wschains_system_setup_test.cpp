/*
 * Checks how a system setup dump becomes the texts of the global settings window, first on the
 * decoder alone and then through the window itself. Dumps are built from pairs of position and
 * nibble, and one full setup with its expected texts serves both halves, so the decoder's order
 * and the order in which the panels are read have to agree. Tests that open the window modally
 * queue their clicks and readings beforehand and compare the copied results once it is gone. The
 * last test adds user changes made while the answer is still on its way.
 */
#include "velmora/librarian/MainMenus.h"
#include "velmora/midi/wschains_fixture.h"

#include "velmora/librarian/GlobalSettingsWindow.h"
#include "velmora/midi/SystemSetupDump.h"

#include <QLabel>
#include <QScrollBar>

#include "velmora/librarian/MainWindow.h"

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

// The panels are listed in the order in which the decoder returns its fields, so that entry i
// here, entry i of the decoded list and entry i of the expected texts mean the same panel. Moving
// a panel in this list makes the comparisons fail although the window is right.
QStringList panelTexts(const gbx& window) {
    QStringList texts;
    for (const QLabel* panel :
         {window.efp, window.prp1, window.atp1, window.pap1, window.ctp1, window.pnp1, window.mtp,
          window.tpp, window.pbp,  window.vcp,  window.pmp,  window.mpp,  window.anp1, window.wcp,
          window.prp, window.atp,  window.pap,  window.ctp,  window.mcp1, window.mcp2, window.lkp})
        texts.append(panel->text());
    return texts;
}

// The order matters as much as the values: the first 13 texts, up to All Notes Off, are what a
// dump cut before Wave Seq Sync still yields.
const QStringList FullSetupTexts{"ON",  "ON",  "OFF", "ON",   "OFF",       "ODD", "-4",
                                 "-24", "12",  "8",   "POLY", "RECV/TRAN", "ON",  "INTERNAL",
                                 "ON",  "OFF", "ON",  "OFF",  "65",        "2",   "ON"};

class SystemSetup : public wschains::ChainFixture {};

} // namespace

// Each case gives only the nibbles it is about. An empty list therefore tests what zero means:
// bend range OFF, velocity curve 1, OMNI, ALL and MIDI.
TEST(SystemSetupDecoder, ReadsEachFieldAsItsPanelShowsIt) {
    struct Case {
        const char* what;
        QList<std::pair<int, int>> nibbles;
        GlobalPanel panel;
        std::optional<QString> text; // none: the panel is left as it was
    };
    // Two-nibble values come low nibble first: 0x04 and 0x06 make 0x64, shown as 100. One more,
    // 0x65, is 101 and reads as 101 - 256 = -155, just as 0xFC is 252 - 256 = -4, so the change of
    // sign lies between 100 and 101 and not at 128.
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
        // Stays empty when the decoder returns no entry for the panel, which is how values without
        // a text, such as 3 for the played notes, are told from an entry with a wrong text.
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
        // Asserted because the next line indexes the list; Midi Parameters is the 12th field in
        // decoding order, hence index 11.
        ASSERT_EQ(texts.size(), 21);
        EXPECT_EQ(texts[11], expected);
    }
}

// Position p is present once the length reaches p. With 11 bytes Master Tune at 10 and 11 is
// complete, yet nothing is returned, because Effects at 12 is decoded first. With 60 bytes Midi
// Controller 1 at 28 and 29 is there too, but it follows Wave Seq Sync in decoding order and is
// left out.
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
    // Queued before the request, because the window opens modally and this code has to run while
    // it is open. The readings go into locals, as the window is unloaded here before the checks
    // below look at them.
    testsupport::runLater([&] {
        gbx& window = *velmora::forms().gbx.get();
        modal = window.isShownModally();
        // Local Keyboard is the last field in decoding order, so its text is taken as the sign
        // that the answer has arrived.
        testsupport::processEventsUntil([&] { return !window.lkp->text().isEmpty(); });
        shown = panelTexts(window);
        midiParametersColour = window.mpp->palette().color(QPalette::WindowText);
        // Three panels for which the dump has no field; they must stay empty.
        untouched = {window.pip->text(), window.pcp->text(), window.acp1->text()};
        velmora::forms().gbx.unload();
    });
    closeModalsLater();
    RequestGlobalSetup();

    // The low digit of the third byte is the channel: 34 for channel 4 here, 30 for channel 0 in
    // the last test.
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

    // 60 bytes end between All Notes Off at 54 and Wave Seq Sync at 70 and 71, so 13 panels change
    // and the other 8 keep "old".
    arrive(systemSetupDump(FullSetup, 74).left(60));

    QStringList expected = FullSetupTexts.mid(0, 13);
    for (int i = 13; i < 21; ++i)
        expected.append("old");
    EXPECT_EQ(panelTexts(window), expected);
}

// On the EX a patch bank goes out (some 9.5 s on the cable); the user opens Midi / "Global Setup",
// whose request waits behind it, clicks "Local Kbd" (the empty panel shows "ON") and steps Master
// Tune up once. The Wavestation answers with its setup (OFF, -4), then takes both. When the setup
// arrives the panels show what the user set, the bar stands there, nothing is sent to undo it, and
// the next step of Master Tune goes on from the user's value; the other panels show the answer.
TEST_F(SystemSetup, SettingsChangedWhileTheSetupIsOnItsWayKeepTheUsersValues) {
    connectSynth();
    setModel(WsModel::EX);
    f1& main = openEditor();
    const QList<std::pair<int, int>> setup{{10, 0x0C}, {11, 0x0F}, {24, 0x05}, {25, 0x00}}; // -4, transpose 5
    synth->setReply(hexBytes("0E 00"), systemSetupDump(setup));
    sendAPatchBankFromAFile(main);
    // The test means something only while the bank still occupies the cable; on an idle cable the
    // request would not have to wait and the clicks could come after the answer.
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    takeReceived();
    struct {
        QStringList clicked, arrived;
        int tuneBar = 0;
        QList<QByteArray> sentBehindTheBank, sentOnTheNextStep;
    } seen;
    testsupport::runLater([&] {
        gbx& window = *velmora::forms().gbx.get();
        // A point just inside the right end of the scroll bar, at half height, hits its arrow, so
        // one click is one step.
        const QPoint rightArrow(window.mtc->width() - 2, window.mtc->height() / 2);
        QTest::mouseClick(window.lk, Qt::LeftButton);
        QTest::mouseClick(window.mtc, Qt::LeftButton, {}, rightArrow);
        // The empty transpose text proves that the answer had not arrived when the clicks were
        // made.
        seen.clicked = {window.lkp->text(), window.mtp->text(), window.tpp->text()};
        constexpr int BankAndSetupOnTheWireMs = 40000; // 9.5 s and more on a busy machine
        // Transpose is the panel to wait for, since the clicks have already filled the other two
        // and their texts say nothing about the answer.
        testsupport::processEventsUntil(
            [&] {
                return synth->device().cableFromProgramIdle() && synth->device().everythingDelivered() &&
                       !window.tpp->text().isEmpty();
            },
            BankAndSetupOnTheWireMs);
        // Lets whatever the arrival set off finish first, so that a message sent back because of
        // it would be among those taken below.
        testsupport::drainEvents();
        seen.arrived = {window.lkp->text(), window.mtp->text(), window.tpp->text()};
        seen.tuneBar = window.mtc->value();
        seen.sentBehindTheBank = takeReceived();
        QTest::mouseClick(window.mtc, Qt::LeftButton, {}, rightArrow);
        testsupport::processEventsUntil([&] { return synth->device().cableFromProgramIdle(); });
        testsupport::drainEvents();
        seen.sentOnTheNextStep = takeReceived();
        velmora::forms().gbx.unload();
    });
    closeModalsLater();
    for (QAction* action : main.mnuMidi->actions())
        if (action->text() == "Global Setup") action->trigger();

    EXPECT_EQ(seen.clicked, (QStringList{"ON", "1", ""}));
    EXPECT_EQ(seen.arrived, (QStringList{"ON", "1", "5"}));
    EXPECT_EQ(seen.tuneBar, 1);
    // Byte 4 tells the kinds of message apart: 0x4C marks the bank's own messages, which are
    // dropped here, while the request has 0E and the parameter changes 41. What remains must be
    // the request and the two clicks, in that order.
    seen.sentBehindTheBank.removeIf([](const QByteArray& message) { return quint8(message[4]) == 0x4C; });
    EXPECT_EQ(seen.sentBehindTheBank, (QList<QByteArray>{hexBytes("F0 42 30 28 0E 00 00 F7"),
                                                        hexBytes("F0 42 30 28 41 0C 00 2B 31 00 F7"),
                                                        hexBytes("F0 42 30 28 41 2A 00 31 00 F7")}));
    // The value byte goes from 31 to 32, the digits 1 and 2 as text. A step counted from the
    // answer's -4 would have given -3.
    EXPECT_EQ(seen.sentOnTheNextStep, QList<QByteArray>{hexBytes("F0 42 30 28 41 2A 00 32 00 F7")});
}
