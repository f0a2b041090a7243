/*
 * Drives the main window's oscillator panel and its "Patches" menu against a virtual synthesizer.
 * Clicks and menu items go in; the messages sent, the cell and caption texts, the shared state and
 * the windows opened are compared. Tests that write the state directly announce it through
 * stateChanges() where the panel has to redraw. The cascade of the oscillator windows is checked
 * twice, first as plain arithmetic without a window and then on the real windows.
 */
#include "velmora/patch/wspatch_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "velmora/patch/OscillatorPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

using namespace velmora;
using wspatch::hex;

namespace {

// The main window loaded on a virtual synthesizer (channel 0); its oscillator panel under test.
class OscillatorPanelTest : public wspatch::PatchFixture {
protected:
    // The panel is part of the main window, so it can be fetched only once that form exists.
    // Messages sent by loading are dropped.
    void SetUp() override {
        PatchFixture::SetUp();
        main = velmora::forms().f1.get();
        panel = main->oscillators;
        synth->clearReceived();
    }

    // The item of the "Patches" menu (or of a menu inside it) with `caption`.
    QAction* patchesItem(const QString& caption) {
        // Looks at the menu and one level of submenus, comparing whole captions; the first match
        // wins.
        for (QAction* action : main->mnuPatches->actions()) {
            if (action->text() == caption) return action;
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    if (inner->text() == caption) return inner;
        }
        // Null means that the caption is in neither level.
        return nullptr;
    }

    f1* main = nullptr;
    OscillatorPanel* panel = nullptr;
};

// The message goes out on the press while a check box normally toggles on the release, so the
// panel has to set the tick itself and keep the release from undoing it.
TEST_F(OscillatorPanelTest, MuteSendsOnThePressFromTheBoxesStateBeforeIt) {
    state().Osc[1].OscLevel = 87;
    // Makes the panel take up the level written straight into the state; its cell is compared with
    // 87 at the end.
    velmora::stateChanges().changed(velmora::StateChange::Patch);
    QTest::mousePress(panel->wmute[1], Qt::LeftButton);
    // 1D 01 is parameter 157, the level of the second oscillator, and 2B 30 is the text "+0".
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028411D01 2B30 00F7")});
    EXPECT_TRUE(panel->wmute[1]->isChecked());
    // Dragged off before the release: the box already agrees with the synthesizer.
    QTest::mouseRelease(panel->wmute[1], Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(panel->wmute[1]->isChecked());

    // The second click unmutes and sends "+87", taken from the stored level. That is why muting
    // must leave OscLevel alone.
    QTest::mouseClick(panel->wmute[1], Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028411D01 2B3837 00F7")});
    EXPECT_FALSE(panel->wmute[1]->isChecked());
    QTest::mouseClick(panel->wmute[1], Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028411D01 2B30 00F7")});
    EXPECT_EQ(state().Osc[1].OscLevel, 87) << "the muted level is not stored";
    EXPECT_EQ(panel->osclevel[1]->text(), "87");
}

// The values run against the tick: ticking sends "+0" and clearing sends "+1", both for parameter
// 78 (4E 00).
TEST_F(OscillatorPanelTest, HardSyncSendsPlusZeroWhenTicked) {
    QTest::mouseClick(panel->lfo1s, Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028414E00 2B30 00F7")});
    QTest::mouseClick(panel->lfo1s, Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028414E00 2B31 00F7")});
}

TEST_F(OscillatorPanelTest, NoOfOscillatorsSendsTheStructureAndSetsTheWaveCells) {
    // The first and third cells get different names, so it shows that the first one is copied over
    // the third.
    velmora::state().waveosc[0] = "R 050 Wave";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    velmora::state().waveosc[2] = "S:01:02 Seq";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    // A marker: filling the wave cells must not touch the wave index of an oscillator, which is
    // checked at the end.
    state().Osc[1].OscWaveIndex = -1;
    // The third oscillator's window open beside: its caption names the wave cell.
    velmora::forms().oscil3->showForm();
    // Drops what showing the window sent.
    sent();
    // The order counts. Four oscillators put A's wave in all cells, one empties the other three,
    // and two must then fill C again. The number sent is not the stored mode: four oscillators
    // send "+3" but store 2.
    const struct {
        const char* item;
        QByteArray message;
        int mode;
        QStringList waves;
    } cases[] = {
        {"4 Osc", hex("F0423028414D00 2B33 00F7"), 2, {"R 050 Wave", "R 050 Wave", "R 050 Wave", "R 050 Wave"}},
        {"1 Osc", hex("F0423028414D00 2B30 00F7"), 0, {"R 050 Wave", "", "", ""}},
        {"2 Osc", hex("F0423028414D00 2B31 00F7"), 1, {"R 050 Wave", "", "R 050 Wave", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = patchesItem(c.item);
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_EQ(sent(), QList<QByteArray>{c.message});
        EXPECT_EQ(state().OscillatorCountMode, c.mode);
        QStringList waves;
        for (QLabel* cell : panel->waveosc)
            waves << cell->text();
        EXPECT_EQ(waves, c.waves);
        // The open window has to follow its cell, down to a bare "Osc 3 - " when the cell is
        // empty.
        EXPECT_EQ(velmora::forms().oscil3->windowTitle(), "Osc 3 - " + c.waves[2]);
        // The three items exclude each other: choosing one has to take the tick off the others.
        for (const char* other : {"1 Osc", "2 Osc", "4 Osc"})
            EXPECT_EQ(patchesItem(other)->isChecked(), QString(other) == c.item) << other;
    }
    EXPECT_EQ(state().Osc[1].OscWaveIndex, -1);
}

TEST_F(OscillatorPanelTest, InitializePatchSendsOnlyAfterItsMessageIsClosed) {
    // Starts as true, so the test also fails if the message never appears.
    bool sentWhileShown = true;
    // Runs while the message is up. It reads the messages so far, so a command sent too early is
    // caught here.
    messages.onShown = [&](const forms::MessageRequest&) { sentWhileShown = !sent().isEmpty(); };
    patchesItem("Initialize Patch")->trigger();
    EXPECT_FALSE(sentWhileShown);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|To see initialization settings use - write and get dump again"});
    // The fifth byte is 43 here, where the parameter changes carry 41.
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028435403 2B31 00F7")});
}

// Passes the mouse over each control and reads the main window's first status field.
TEST_F(OscillatorPanelTest, HoverTextsGoToTheMessageArea) {
    // The hover text follows the wave's name: "R" stands for a PCM wave and "S" for a wave
    // sequence.
    panel->waveosc[0]->setText("R 050 Wave");
    panel->waveosc[2]->setText("S:01:02 Seq");
    const struct {
        QWidget* control;
        QString text;
    } cases[] = {
        {panel->waveosc[0], "PCM Wave in Oscillator 1"},
        {panel->waveosc[2], "Wave Sequence in Oscillator 3"},
        {panel->osclevel[1], "Osc 2 Level of PCM sel. - Scales down Amp Env"},
        {panel->wmute[3], "Osc 4- toggle between LEVEL 0 a and org LEVEL Value."},
        {panel->oscsemi[0], "Oscillator 1 The Oscillator's Base Pitch in Semi Tones +/-24 "},
        {panel->oscfine[1], "Oscillator 2 Fine Offset of Base Pitch in cents "},
        {panel->oscslope[2], "Oscillator 3 Tune Slope of pitch changes and tracking"},
        {panel->lfo1s, "Synchronization of Cycles of Oscillators"},
        {panel->patchcom, "Click to Edit Current Patch and Oscillators arrangements"},
        {panel->waveosc[1], "Click to Edit Current Patch and Oscillators arrangements"}, // empty: unchanged
        {panel, ""},
    };
    // The rows depend on their order: the empty wave cell leaves the text of the row before it,
    // and the panel's background then clears it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testsupport::hover(c.control);
        EXPECT_EQ(main->stat[0]->text(), c.text);
    }
}

// Three places on the panel lead to the settings dialog and three commands to other windows. The
// first kind also selects the oscillator; the others leave the selection at B, index 1, from the
// third row.
TEST_F(OscillatorPanelTest, CellsButtonsAndItemsOpenTheirWindows) {
    const struct {
        const char* what;
        std::function<void()> click;
        // Asked for after the click, so the row itself does not create the window in advance.
        std::function<QWidget*()> window;
        QString caption;
        int selected;
    } cases[] = {
        {"level cell of C", [&] { QTest::mouseClick(panel->osclevel[2], Qt::LeftButton); },
         [] { return velmora::forms().cxosc.get(); }, "Oscillator 3 Settings", 2},
        {"fine tune caption of D", [&] { QTest::mouseClick(panel->oscpanc[3], Qt::LeftButton); },
         [] { return velmora::forms().cxosc.get(); }, "Oscillator 4 Settings", 3},
        {"frame of B", [&] { QTest::mouseClick(panel->oscpanx[1], Qt::LeftButton, {}, QPoint(5, 100)); },
         [] { return velmora::forms().cxosc.get(); }, "Oscillator 2 Settings", 1},
        {"Edit Patch", [&] { QTest::mouseClick(panel->patchcom, Qt::LeftButton); },
         [] { return velmora::forms().oscil1.get(); }, "Osc 1 - ", 1},
        {"Show Oscillators", [&] { patchesItem("Show Oscillators")->trigger(); },
         [] { return velmora::forms().oscil1.get(); }, "Osc 1 - ", 1},
        {"Vector Synthesis", [&] { patchesItem("Vector Synthesis")->trigger(); },
         [] { return velmora::forms().vec.get(); }, "VECTOR SYNTHESIS", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.click();
        QWidget* window = c.window();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(state().SelectedOscillator, c.selected);
        // Several rows share a window. Hiding it makes the next visibility check prove that its
        // own click opened it, and makes the oscillator window activate, and so send its select, a
        // second time.
        window->hide();
    }
    EXPECT_EQ(patchesItem("Vector Synthesis")->shortcut(), QKeySequence(Qt::Key_F6));
    // Only the oscillator window's activations sent anything: the select of oscillator A, each time.
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F042302841 4F00 30 0000F7"), hex("F042302841 4F00 30 0000F7")}));
}

// Fixes the size of the panel and the place of some parts, then draws it with texts in the cells.
TEST_F(OscillatorPanelTest, ThePanelAsDrawn) {
    EXPECT_EQ(panel->size(), QSize(736, 112));
    EXPECT_EQ(panel->oscpanx[2]->geometry(), QRect(366, 6, 119, 103));
    // Relative to the parent widget, hence the small x for a cell of the last oscillator.
    EXPECT_EQ(panel->oscslope[3]->geometry(), QRect(81, 80, 34, 17));
    EXPECT_EQ(panel->osclevel[0]->text(), "0");
    EXPECT_EQ(panel->oscpanb[0]->text(), " Semi Tune");
    // Gives each oscillator its own texts, "R 40 Wave" to "R 43 Wave" and 99 down to 96, so the
    // picture check can tell the first from the last.
    for (int k = 0; k < 4; ++k) {
        panel->waveosc[k]->setText(QStringLiteral("R %1 Wave").arg(40 + k));
        panel->osclevel[k]->setText(QString::number(99 - k));
    }
    panel->show();
    testsupport::processPendingEvents();
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(panel, folder + "/oscillators.png", {"R 40 Wave", "R 43 Wave", "99", "96"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(panel), QStringList{});
}

} // namespace

// Checks the placing as a function of the screen size alone, so it needs no fixture.
TEST(OscillatorCascade, EachWindowATenthOfTheScreenFurtherOn) {
    // For a height of 11525 a step is 1152.5: 1153, then 2305.5 to 2306, then 3458.5 to 3459. For
    // a width of 15365 the places 1536.5, 3073 and 4609.5 just lose their fraction.
    const struct {
        int width, height;
        std::array<QPoint, 4> places;
    } cases[] = {
        {15360, 11520, {QPoint(0, 0), QPoint(1536, 1152), QPoint(3072, 2304), QPoint(4608, 3456)}},
        // The vertical step is rounded to whole twips at each step, the horizontal one is not.
        {15365, 11525, {QPoint(0, 0), QPoint(1536, 1153), QPoint(3073, 2306), QPoint(4609, 3459)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cascadePlaces(c.width, c.height), c.places) << c.width << " x " << c.height;
}

// The same cascade on the real windows, started from the menu item and measured in pixels.
TEST_F(OscillatorPanelTest, HelpCascadeShowsTheFourOscillatorWindowsOneStepApart) {
    main->mnucasc->trigger();
    forms::Form* const windows[4] = {velmora::forms().oscil1.get(), velmora::forms().oscil2.get(),
                                     velmora::forms().oscil3.get(), velmora::forms().oscil4.get()};
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(windows[k]->isVisible()) << k;
        // Multiplies before dividing, so the fraction is dropped once per place: at a width of
        // 1366 the fourth window stands at 409, not at 3 * 136 = 408.
        EXPECT_EQ(windows[k]->pos(), QPoint(k * screen.width() / 10, k * screen.height() / 10)) << k;
    }
    // No override cursor may be left over once all the windows are up.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
