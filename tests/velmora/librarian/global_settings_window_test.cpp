/*
 * Drives the global settings window against a simulated synthesizer and compares panel texts,
 * scroll bar positions and the exact bytes sent out. Most tests open a fresh window through
 * openSettings(), with or without a system setup dump, then click or drag. takeReceived() returns
 * the messages sent so far and empties the record, so tests call it just before the action they
 * check. A dump coming in moves panels and bars but must send nothing back, while a user's change
 * updates the panel and sends one parameter change.
 */
#include "velmora/librarian/MainMenus.h"
#include "velmora/midi/wschains_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "support/common/ScrollBarClicks.h"
#include "support/common/SeamResponders.h"
#include "support/common/WindowShows.h"
#include "velmora/librarian/GlobalSettingsWindow.h"
#include "velmora/midi/SystemSetupDump.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include <optional>

using namespace velmora;
using wschains::hexBytes;
using wstest::systemSetupDump;

namespace {

using Nibbles = QList<std::pair<int, int>>;

using testsupport::clickArrow;
using testsupport::hover;

// Drags a bar's thumb to `value` and lets it go.
void drag(QScrollBar* bar, int value) {
    // The order copies a real drag. QScrollBar reports a moved slider only while it is held down,
    // and releasing it ends the drag, so handlers tied to either event get their turn. Qt also
    // limits the position to the range of the bar.
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
}

// Reads the palette role a QLabel draws its text with, so a test sees the colour without looking
// at pixels.
QColor textColour(const QLabel* panel) {
    return panel->palette().color(QPalette::WindowText);
}

// Opens the window anew for each check, so no panel text or bar position carries over from the one
// before.
class GlobalSettings : public wschains::ChainFixture {
protected:
    // The window as it stands after the main window's "Global Setup": a new window whose panels
    // show `dump` when the synthesizer answered, and stay empty when it did not.
    gbx& openSettings(const std::optional<Nibbles>& dump) {
        // A window left open would keep its old settings. Unloading it also ends the life of the
        // reference an earlier call returned, so a test must not use that one after calling
        // openSettings() again.
        velmora::forms().gbx.unload();
        gbx& window = *velmora::forms().gbx.get();
        window.showForm();
        // No value and an empty list differ here. Without a value no dump arrives and the panels
        // stay empty; an empty list still sends a dump, just one with no nibble set by the test.
        if (dump) arrive(systemSetupDump(*dump));
        return window;
    }
    void TearDown() override {
        velmora::forms().gbx.unload();
        ChainFixture::TearDown();
    }
};

} // namespace

TEST_F(GlobalSettings, EachControlShowsItsNewSettingAndSendsItsParameterChange) {
    struct Case {
        const char* what;
        std::optional<Nibbles> dump; // none: no reply came, the panels are empty
        // Each row names either a button or a bar and leaves the other null. The loop tests bar to
        // choose between a drag and a click.
        QPushButton* gbx::*button = nullptr;
        QScrollBar* gbx::*bar = nullptr;
        int barFrom = 0; // the bar is dragged here first when it is not the bar's initial value
        int barTo = 0;
        QLabel* gbx::*panel;
        const char* shown;
        const char* sent; // empty: nothing goes out
    };
    // In the dump column {} means that no reply came, while Nibbles{} is a dump without changes,
    // which shows OMNI, DISABLE, OFF or ALL. In the messages the two bytes after 41 select the
    // parameter, and the value follows as ASCII text closed by 00. For example, 2D 31 00 is "-1"
    // and 2B 36 34 00 is "+64". The sign differs by control: pbr sends a plain "12", lv2 sends
    // "+64". The ac1 row is the only one with 43 in place of 41.
    const Case cases[] = {
        {"pmc on an empty panel",
         {},
         &gbx::pmc,
         {},
         0,
         0,
         &gbx::pmp,
         "OMNI",
         "F0 42 32 28 41 04 00 2D 31 00 F7"},
        {"pmc on OMNI",
         Nibbles{},
         &gbx::pmc,
         {},
         0,
         0,
         &gbx::pmp,
         "POLY",
         "F0 42 32 28 41 04 00 2B 31 00 F7"},
        {"wc on INTERNAL",
         Nibbles{{70, 1}},
         &gbx::wc,
         {},
         0,
         0,
         &gbx::wcp,
         "MIDI",
         "F0 42 32 28 41 5D 02 2D 31 00 F7"},
        {"wc on an empty panel",
         {},
         &gbx::wc,
         {},
         0,
         0,
         &gbx::wcp,
         "INTERNAL",
         "F0 42 32 28 41 5D 02 2B 31 00 F7"},
        {"mp on RECEIVE",
         Nibbles{{26, 1}},
         &gbx::mp,
         {},
         0,
         0,
         &gbx::mpp,
         "RECV/TRAN",
         "F0 42 32 28 41 08 00 2B 33 00 F7"},
        {"mp on RECV/TRAN",
         Nibbles{{26, 3}},
         &gbx::mp,
         {},
         0,
         0,
         &gbx::mpp,
         "RECEIVE",
         "F0 42 32 28 41 08 00 2B 31 00 F7"},
        {"mp on TRANSMIT", Nibbles{{26, 2}}, &gbx::mp, {}, 0, 0, &gbx::mpp, "TRANSMIT", ""},
        {"mp on DISABLE", Nibbles{}, &gbx::mp, {}, 0, 0, &gbx::mpp, "DISABLE", ""},
        {"mp on an empty panel", {}, &gbx::mp, {}, 0, 0, &gbx::mpp, "", ""},
        {"ds",
         Nibbles{{26, 3}},
         &gbx::ds,
         {},
         0,
         0,
         &gbx::mpp,
         "DISABLE",
         "F0 42 32 28 41 08 00 2B 30 00 F7"},
        {"ef on an empty panel", {}, &gbx::ef, {}, 0, 0, &gbx::efp, "ON", "F0 42 32 28 41 2B 00 2B 31 00 F7"},
        {"lk on ON",
         Nibbles{{34, 1}},
         &gbx::lk,
         {},
         0,
         0,
         &gbx::lkp,
         "OFF",
         "F0 42 32 28 41 0C 00 2D 31 00 F7"},
        {"pi on an empty panel", {}, &gbx::pi, {}, 0, 0, &gbx::pip, "ON", "F0 42 32 28 41 2C 00 2B 31 00 F7"},
        {"pc stays disabled", {}, &gbx::pc, {}, 0, 0, &gbx::pcp, "", ""},
        {"pr on an empty panel", {}, &gbx::pr, {}, 0, 0, &gbx::prp, "ON", "F0 42 32 28 41 0D 00 2B 31 00 F7"},
        {"at on OFF", Nibbles{}, &gbx::at, {}, 0, 0, &gbx::atp, "ON", "F0 42 32 28 41 0E 00 2B 31 00 F7"},
        {"pa on ON",
         Nibbles{{40, 1}},
         &gbx::pa,
         {},
         0,
         0,
         &gbx::pap,
         "OFF",
         "F0 42 32 28 41 0F 00 2D 31 00 F7"},
        {"ct on an empty panel", {}, &gbx::ct, {}, 0, 0, &gbx::ctp, "ON", "F0 42 32 28 41 10 00 2B 31 00 F7"},
        {"pr1 on ON",
         Nibbles{{44, 1}},
         &gbx::pr1,
         {},
         0,
         0,
         &gbx::prp1,
         "OFF",
         "F0 42 32 28 41 11 00 2D 31 00 F7"},
        {"at1 on an empty panel",
         {},
         &gbx::at1,
         {},
         0,
         0,
         &gbx::atp1,
         "ON",
         "F0 42 32 28 41 12 00 2B 31 00 F7"},
        {"pa1 on OFF", Nibbles{}, &gbx::pa1, {}, 0, 0, &gbx::pap1, "ON", "F0 42 32 28 41 13 00 2B 31 00 F7"},
        {"ct1 on ON",
         Nibbles{{50, 1}},
         &gbx::ct1,
         {},
         0,
         0,
         &gbx::ctp1,
         "OFF",
         "F0 42 32 28 41 14 00 2D 31 00 F7"},
        {"an1 on an empty panel",
         {},
         &gbx::an1,
         {},
         0,
         0,
         &gbx::anp1,
         "ON",
         "F0 42 32 28 41 16 00 2B 31 00 F7"},
        {"pn1 on ALL", Nibbles{}, &gbx::pn1, {}, 0, 0, &gbx::pnp1, "EVN", "F0 42 32 28 41 15 00 2B 31 00 F7"},
        {"pn1 on EVN",
         Nibbles{{52, 1}},
         &gbx::pn1,
         {},
         0,
         0,
         &gbx::pnp1,
         "ODD",
         "F0 42 32 28 41 15 00 2B 32 00 F7"},
        {"pn1 on ODD",
         Nibbles{{52, 2}},
         &gbx::pn1,
         {},
         0,
         0,
         &gbx::pnp1,
         "ALL",
         "F0 42 32 28 41 15 00 2B 30 00 F7"},
        {"pn1 on an empty panel", {}, &gbx::pn1, {}, 0, 0, &gbx::pnp1, "", ""},
        {"ac1 on an empty panel",
         {},
         &gbx::ac1,
         {},
         0,
         0,
         &gbx::acp1,
         "ON",
         "F0 42 32 28 43 33 03 2B 31 00 F7"},
        {"mtc to -5", {}, {}, &gbx::mtc, 0, -5, &gbx::mtp, "-5", "F0 42 32 28 41 2A 00 2D 35 00 F7"},
        {"mtc to 99", {}, {}, &gbx::mtc, 0, 99, &gbx::mtp, "99", "F0 42 32 28 41 2A 00 39 39 00 F7"},
        {"tpc to -24", {}, {}, &gbx::tpc, 0, -24, &gbx::tpp, "-24", "F0 42 32 28 41 07 00 2D 32 34 00 F7"},
        {"pbr to 0", {}, {}, &gbx::pbr, 5, 0, &gbx::pbp, "OFF", "F0 42 32 28 41 2E 00 30 00 F7"},
        {"pbr to 12", {}, {}, &gbx::pbr, 0, 12, &gbx::pbp, "12", "F0 42 32 28 41 2E 00 31 32 00 F7"},
        {"vcr to 8", {}, {}, &gbx::vcr, 1, 8, &gbx::vcp, "8", "F0 42 32 28 41 2F 00 38 00 F7"},
        {"lv1 to 0", {}, {}, &gbx::lv1, 7, 0, &gbx::mcp1, "OFF", "F0 42 32 28 41 09 00 2B 30 00 F7"},
        {"lv2 to 64", {}, {}, &gbx::lv2, 0, 64, &gbx::mcp2, "64", "F0 42 32 28 41 0A 00 2B 36 34 00 F7"},
    };
    // The number reappears in the low half of the third byte sent: 2 gives 32 in every message of
    // the table.
    connectSynth(2);
    openEditor();
    // The ds row raises a warning message, and the responder takes it so that the loop can go on.
    testsupport::ScopedMessageResponder messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gbx& window = openSettings(c.dump);
        if (c.bar) {
            QScrollBar* bar = window.*c.bar;
            // Moving a bar to where it already stands changes nothing. "pbr to 0" therefore starts
            // from 5, because a new bar is at 0 and the drag to 0 would otherwise send no message.
            if (c.barFrom != bar->value()) drag(bar, c.barFrom);
            // Drops the message of the preparing drag, so that only the second drag is compared.
            takeReceived();
            drag(bar, c.barTo);
        } else {
            takeReceived();
            QTest::mouseClick(window.*c.button, Qt::LeftButton);
        }
        EXPECT_EQ((window.*c.panel)->text(), c.shown);
        const QList<QByteArray> sent = takeReceived();
        // An empty string in the table asks for an empty list, so a control that must stay silent
        // fails here if it sends anything.
        EXPECT_EQ(sent, *c.sent ? QList<QByteArray>{hexBytes(c.sent)} : QList<QByteArray>{});
    }
}

// The current state cannot be read, so the button stays disabled and the status text is where the
// user learns the reason.
TEST_F(GlobalSettings, ProtectCardIsDisabledAndSaysWhy) {
    gbx& window = openSettings({});
    EXPECT_FALSE(window.pc->isEnabled());
    EXPECT_EQ(window.pc->text(), "Protect Card");
    hover(window.pc);
    EXPECT_EQ(window.StatusPanel->text(), "Velmora cannot read the current state of Protect Card Memory!");
}

// The colour is checked on both ways a setting can change: TRANSMIT comes from the dump, RECEIVE
// from a click.
TEST_F(GlobalSettings, MidiParametersTakeTheColourOfTheirSetting) {
    connectSynth();
    gbx& window = openSettings(Nibbles{{26, 2}});
    EXPECT_EQ(window.mpp->text(), "TRANSMIT");
    EXPECT_EQ(textColour(window.mpp), QColor(255, 0, 0));

    // Starts at RECV/TRAN, from where one click leads to RECEIVE. The window opened above is gone
    // after this call.
    gbx& receiving = openSettings(Nibbles{{26, 3}});
    QTest::mouseClick(receiving.mp, Qt::LeftButton);
    EXPECT_EQ(receiving.mpp->text(), "RECEIVE");
    EXPECT_EQ(textColour(receiving.mpp), QColor(0, 0, 255));
}

// The button meant is ds. It must switch to DISABLE even from TRANSMIT, a state in which mp does
// nothing.
TEST_F(GlobalSettings, TheExclamationButtonCutsTheLinkAndWarns) {
    connectSynth(5);
    gbx& window = openSettings(Nibbles{{26, 2}});
    testsupport::ScopedMessageResponder messages;
    takeReceived();

    QTest::mouseClick(window.mp, Qt::LeftButton);
    EXPECT_EQ(window.mpp->text(), "TRANSMIT");
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_TRUE(messages.requests.empty());

    std::optional<QString> shownWhileWarning;
    // Runs while the message is up and notes the panel text at that moment. This proves the order:
    // the panel already reads DISABLE when the warning appears, not only after it is closed.
    messages.onShown = [&](const forms::MessageRequest&) { shownWhileWarning = window.mpp->text(); };
    QTest::mouseClick(window.ds, Qt::LeftButton);
    EXPECT_EQ(window.mpp->text(), "DISABLE");
    EXPECT_EQ(textColour(window.mpp), QColor(255, 0, 0));
    // The 5 given to connectSynth() makes the third byte 35, and 2B 30 is the text "+0".
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 35 28 41 08 00 2B 30 00 F7")});
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text,
              "Manual setting of transmit/recognize is required!\n Change global setting in WS!");
    EXPECT_EQ(messages.requests[0].title, "WS Velmora - Warning...");
    EXPECT_EQ(shownWhileWarning, "DISABLE");

    // Nothing keeps the link now: "Midi Parameters" cannot switch it back.
    QTest::mouseClick(window.mp, Qt::LeftButton);
    EXPECT_EQ(window.mpp->text(), "DISABLE");
    EXPECT_TRUE(takeReceived().isEmpty());
}

// Opens the window through RequestGlobalSetup(), so that the request, the reply and the display
// are checked as one chain.
TEST_F(GlobalSettings, TheBarsFollowTheDumpSilentlyAndStepFromIt) {
    connectSynth();
    openEditor();
    // Each byte of the dump is split into two nibbles, the low one first. Master Tune is 0x0D + 16
    // * 0x09 = 157, and 157 - 256 = -99. Velocity Curve counts from 0 in the dump but from 1 on
    // the panel, so 2 shows as 3. Midi Controller 2 is 0 + 16 * 4 = 64.
    const Nibbles setup{
        {10, 0x0D}, {11, 0x09}, // Master Tune 9D: -99
        {14, 0x05}, {15, 0x00}, // Pitch Bend Range 5
        {16, 0x02}, {17, 0x00}, // Velocity Curve 2: 3
        {24, 0x0C}, {25, 0x00}, // Transpose 12
        {28, 0x00}, {29, 0x00}, // Midi Controller 1 OFF
        {30, 0x00}, {31, 0x04}, // Midi Controller 2 64
    };
    // Must be in place before RequestGlobalSetup() runs, since the reply is given when the request
    // containing 0E 00 goes out.
    synth->setReply(hexBytes("0E 00"), systemSetupDump(setup));
    struct Shown {
        QStringList panels;
        QList<int> bars;
    };
    // Copies texts and values out of the window, because it is unloaded before the expectations at
    // the end compare them.
    const auto shownBy = [](const gbx& w) {
        return Shown{
            {w.mtp->text(), w.pbp->text(), w.vcp->text(), w.tpp->text(), w.mcp1->text(), w.mcp2->text()},
            {w.mtc->value(), w.pbr->value(), w.vcr->value(), w.tpc->value(), w.lv1->value(), w.lv2->value()}};
    };
    Shown afterDump, afterStep;
    QList<QByteArray> sentByDump, sentByPanels, sentByStep;
    // Queued ahead of RequestGlobalSetup(), so that these steps run while that call has the window
    // open. The results go into the variables above and are checked once it has returned.
    testsupport::runLater([&] {
        gbx& window = *velmora::forms().gbx.get();
        // The panels fill only when the reply has been handled; a text on mcp2 is the sign that
        // the dump got there.
        testsupport::processEventsUntil([&] { return !window.mcp2->text().isEmpty(); });
        afterDump = shownBy(window);
        sentByDump = takeReceived();

        // Each panel already stands where its bar is: a click moves nothing and sends nothing.
        for (QLabel* panel : {window.mtp, window.pbp, window.vcp, window.tpp, window.mcp1, window.mcp2})
            QTest::mouseClick(panel, Qt::LeftButton);
        sentByPanels = takeReceived();

        // One step up from the -99 the dump set must give -98. A bar still at its starting value
        // of 0 would give 1.
        clickArrow(window.mtc, QStyle::SC_ScrollBarAddLine);
        afterStep = shownBy(window);
        sentByStep = takeReceived();

        const QString folder = QCoreApplication::applicationDirPath() + "/wsglobal-screenshots";
        QDir().mkpath(folder);
        testsupport::expectPicture(&window, folder + "/gbx.png", {"OMNI", "DISABLE", "-98", "12"});
        EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
        velmora::forms().gbx.unload();
    });
    closeModalsLater();
    RequestGlobalSetup();

    EXPECT_EQ(afterDump.panels, (QStringList{"-99", "5", "3", "12", "OFF", "64"}));
    EXPECT_EQ(afterDump.bars, (QList<int>{-99, 5, 3, 12, 0, 64}));
    // Only the request itself went out. Had moving the bars to the values of the dump counted as
    // user changes, parameter messages would follow it here.
    EXPECT_EQ(sentByDump, QList<QByteArray>{hexBytes("F0 42 30 28 0E 00 00 F7")});
    EXPECT_TRUE(sentByPanels.isEmpty());
    EXPECT_EQ(afterStep.panels[0], "-98");
    EXPECT_EQ(afterStep.bars[0], -98);
    // 2D 39 38 is the text "-98".
    EXPECT_EQ(sentByStep, QList<QByteArray>{hexBytes("F0 42 30 28 41 2A 00 2D 39 38 00 F7")});
    EXPECT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/wsglobal-screenshots/gbx.png"));
}

// The panel and its bar can disagree when the dump holds a number beyond the range of the bar. A
// click on the panel must then neither change the number nor send anything.
TEST_F(GlobalSettings, APanelClickMovesItsBarToTheValueShown) {
    connectSynth();
    // Out of the bar's reach: the bar stops at its end, and the panel keeps the dump's number.
    gbx& window = openSettings(Nibbles{{10, 0x05}, {11, 0x06}, {28, 0x07}});
    EXPECT_EQ(window.mtp->text(), "-155");
    EXPECT_EQ(window.mtc->value(), -99);
    takeReceived();

    drag(window.lv1, 20);
    // 2B 32 30 is "+20", which shows that a drag on another bar still sends while Master Tune is
    // out of range.
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 09 00 2B 32 30 00 F7")});
    QTest::mouseClick(window.mtp, Qt::LeftButton);
    EXPECT_EQ(window.mtp->text(), "-155");
    EXPECT_TRUE(takeReceived().isEmpty());

    // A panel that shows nothing does nothing.
    gbx& empty = openSettings({});
    for (const QLabel* panel : {empty.mtp, empty.tpp, empty.pbp, empty.vcp, empty.mcp1, empty.mcp2})
        EXPECT_EQ(panel->text(), "");
    // Without a dump the bars stand at their starting values. The velocity curve starts at 1, not
    // 0, which is why the row "vcr to 8" gives 1 as its start.
    EXPECT_EQ((QList<int>{empty.mtc->value(), empty.tpc->value(), empty.pbr->value(), empty.vcr->value(),
                          empty.lv1->value(), empty.lv2->value()}),
              (QList<int>{0, 0, 0, 1, 0, 0}));
    drag(empty.pbr, 4);
    // Drops the message of the pbr drag, so the final check covers only the two panel clicks.
    takeReceived();
    QTest::mouseClick(empty.mcp2, Qt::LeftButton);
    QTest::mouseClick(empty.vcp, Qt::LeftButton);
    EXPECT_EQ(empty.lv2->value(), 0);
    EXPECT_EQ(empty.vcr->value(), 1);
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(GlobalSettings, HoverTextsGoToTheStatusBar) {
    gbx& window = openSettings({});
    // The members are pointers to different widget classes. The generic lambda turns each into a
    // QWidget*, so that one table can hold them all.
    const auto widget = [&](auto member) -> QWidget* { return window.*member; };
    const std::pair<QWidget*, const char*> cases[] = {
        {widget(&gbx::ef), "Temporary overide of Performance and Multi Effects"},
        {widget(&gbx::pr), "Enable/Disable of the responce to Program Change Commands"},
        {widget(&gbx::pr1), "Enable/Disable of the responce to Program Change Commands"},
        {widget(&gbx::at), "Enable/Disable of the responce to Afer Touch parameter value"},
        {widget(&gbx::at1), "Enable/Disable of the responce to Afer Touch parameter value"},
        {widget(&gbx::pa), "Enable/Disable of the responce to Pitch Bend Controller Changes"},
        {widget(&gbx::pa1), "Enable/Disable of the responce to Pitch Bend Controller Changes"},
        {widget(&gbx::ct), "Enable/Disable of the responce to Continuous Controller Value Changes"},
        {widget(&gbx::ct1), "Enable/Disable of the responce to Continuous Controller Value Changes"},
        {widget(&gbx::an1), "Enable/Disable of the All Notes OFF"},
        {widget(&gbx::ac1), "Active Sensing"},
        {widget(&gbx::lk), "Local Keyboard Midi Control"},
        {widget(&gbx::pi), "Velmora cannot read the current state of Protect Internal Memory!"},
        {widget(&gbx::pc), "Velmora cannot read the current state of Protect Card Memory!"},
        {widget(&gbx::p6), "Global Pitch of Wavestation in cents +/- 99"},
        {widget(&gbx::p8), "Transpose Midi Keys +/- 24"},
        {widget(&gbx::p5), "Global Pitch Bend Range in Semitones (Patch can use it's own bend depth)"},
        {widget(&gbx::p7), "Velocity Responce Curve - to match playing style and controller"},
        {widget(&gbx::P4), "Assignment of controller for MIDI1"},
        {widget(&gbx::P1), "Assignment of controller for MIDI2"},
    };
    for (const auto& [control, text] : cases) {
        SCOPED_TRACE(text);
        // Needed because neighbouring rows share a text. Without clearing, a pr1 that shows
        // nothing would still pass on the text left by pr.
        hover(window.Label1); // clears the text
        EXPECT_EQ(window.StatusPanel->text(), "");
        hover(control);
        EXPECT_EQ(window.StatusPanel->text(), text);
        // Controls without a text of their own leave it standing.
        for (QWidget* other : {widget(&gbx::pmc), widget(&gbx::wc), widget(&gbx::mp), widget(&gbx::ds),
                               widget(&gbx::pn1), widget(&gbx::mtc), widget(&gbx::mtp)})
            hover(other);
        EXPECT_EQ(window.StatusPanel->text(), text);
    }
    EXPECT_EQ(window.StatusBar1->isVisible(), true);
}

// The window shows the settings as the user's clicks and the Wavestation's own dump leave them:
// drawing it again moves nothing, and a dump the Wavestation sends by itself shows at once.
TEST_F(GlobalSettings, TheWindowShowsTheSettingsAsTheClicksAndTheWavestationLeaveThem) {
    connectSynth();
    gbx& window = openSettings(std::nullopt);
    // These clicks set values that the dump below contradicts or leaves out: prp and pbp must
    // follow the dump, pip must keep its ON.
    QTest::mouseClick(window.pr, Qt::LeftButton);
    QTest::mouseClick(window.pi, Qt::LeftButton);
    clickArrow(window.pbr, QStyle::SC_ScrollBarAddLine);
    ASSERT_EQ(window.prp->text(), "ON");
    ASSERT_EQ(window.pbp->text(), "1");
    EXPECT_TRUE(testsupport::staleControls(&window).empty());
    // Drops the messages of the three clicks, so that the check after the dump sees only what the
    // dump caused.
    takeReceived();

    arrive(systemSetupDump({{36, 0}, {14, 5}})); // program change transmit off, bend range 5

    // Taking over settings the synthesizer reported must not send them back to it.
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(window.prp->text(), "OFF");
    EXPECT_EQ(window.pbp->text(), "5");
    // The bar has to move along with the panel, or the next arrow click would step from the old
    // value 1 instead of 5.
    EXPECT_EQ(window.pbr->value(), 5);
    EXPECT_EQ(window.pip->text(), "ON"); // the dump does not carry it
    EXPECT_TRUE(testsupport::staleControls(&window).empty());
}
