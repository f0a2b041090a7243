/*
 * Drives the four oscillator windows with simulated clicks, keys, wheel turns and activations, and
 * compares the MIDI bytes that reached the virtual synthesizer, the tables in state() and what the
 * widgets show. Tests write a table first and then bring the window up, because showing or
 * activating it sends the select of its oscillator and fills the controls from the tables. sent()
 * hands over the messages gathered since its previous call, so each check sees just what the steps
 * since then caused. A parameter message carries its number as two seven-bit bytes, low one first,
 * followed by the value as ASCII text.
 */
#include "velmora/patch/wspatch_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/patch/ModulationDialog.h"
#include "velmora/patch/OscillatorPanel.h"
#include "velmora/patch/OscillatorWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

using namespace velmora;
using wspatch::hex;
using wspatch::hover;

namespace {

// The main window (whose wave cells name the windows) and the oscillator windows on a virtual
// synthesizer on channel 0.
class OscillatorWindowTest : public wspatch::PatchFixture {
protected:
    // The main window is fetched before the record is cleared, so that messages caused by loading
    // it do not appear in a test's first sent().
    void SetUp() override {
        PatchFixture::SetUp();
        main = velmora::forms().f1.get();
        synth->clearReceived();
    }

    // k runs from 0 to 3 for oscillators A to D and is not checked. Building the array calls get()
    // on the four windows, whichever one is asked for.
    OscillatorWindow& window(int k) {
        VelmoraForms& all = velmora::forms();
        OscillatorWindow* const windows[4] = {all.oscil1.get(), all.oscil2.get(), all.oscil3.get(),
                                              all.oscil4.get()};
        return *windows[k];
    }

    // Brings the window up as the main window's panel or a tab does, and forgets what that sent.
    OscillatorWindow& shown(int k) {
        // Events still queued after showForm() are processed before sent() empties the record; a
        // message they cause would otherwise turn up in the caller's first check.
        OscillatorWindow& w = window(k);
        w.showForm();
        testsupport::processPendingEvents();
        sent();
        return w;
    }

    f1* main = nullptr;
};

// The select is parameter 79 (4F 00) with the oscillator as one ASCII digit: k = 2 gives 0x32, the
// character "2". Two zero bytes stand before the closing F7.
QByteArray select(int k) {
    return hex("F042302841 4F00") + char(0x30 + k) + hex("0000F7");
}

// The tables get a different meaning per position: elements 0 to 4 of AmpModParams go to value
// cells, 5 and 6 to the source lists, so the 4 at position 5 reads "LFO 1" and the 15 at position
// 6 is a list index.
TEST_F(OscillatorWindowTest, ActivationSelectsTheOscillatorAndFillsWithoutSending) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        velmora::state().waveosc[k] = QString("R %1 Wave").arg(k);
        // waveosc is written directly, so the change has to be announced before the windows can
        // put the new name in their titles.
        velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
        // Emptied after the announcement, so that a request found pending below can only come from
        // showing the window.
        state().TransferState = PendingRequests{};
        state().Osc[k].AmpModParams = {1, 2, 3, 4, -5, 4, 15};
        state().Osc[k].PitchParams[5] = 13;
        state().Osc[k].Lfo2Params[7] = 1;
        state().Osc[k].OscBusFlags = {0, 1, 0, 1};
        // window() and not shown(), because shown() would throw away the select that is checked
        // here.
        OscillatorWindow& w = window(k);
        w.showForm();
        EXPECT_EQ(sent(), QList<QByteArray>{select(k)});
        EXPECT_EQ(state().EditOscillator, k);
        EXPECT_TRUE(state().TransferState.pending().empty()) << "the selection asks for nothing";
        // The title counts from 1 while the name was built from k, so window 0 reads "Osc 1 - R 0
        // Wave".
        EXPECT_EQ(w.windowTitle(), QString("Osc %1 - R %2 Wave").arg(k + 1).arg(k));
        EXPECT_EQ(w.ampmode[4]->text(), "-5");
        EXPECT_EQ(w.asrc1->currentText(), "LFO 1");
        EXPECT_EQ(w.asrc2->currentIndex(), 15);
        EXPECT_EQ(w.pbend->currentText(), "GLB");
        EXPECT_FALSE(w.lfo1s->isChecked());
        EXPECT_TRUE(w.lfo2s->isChecked());
        EXPECT_EQ(w.b[0]->text(), "OFF");
        EXPECT_EQ(w.b[1]->text(), "ON");
        // The fill has ended: a mark left standing would make later changes by the user look like
        // part of the fill.
        EXPECT_FALSE(forms::isBeingFilled(&w));
    }
}

TEST_F(OscillatorWindowTest, GoingFromOneWindowToAnotherSelectsAndRefillsEachTime) {
    OscillatorWindow& b = shown(1);
    OscillatorWindow& d = shown(3);
    // Written after both windows were filled and not announced, so "77" can reach the cell only
    // when activation reads the table again. D was shown last, which makes activating B a real
    // change of window.
    state().Osc[1].FilterParams[0] = 77;
    ASSERT_TRUE(testsupport::activateAndWait(&b));
    ASSERT_TRUE(testsupport::activateAndWait(&d));
    ASSERT_TRUE(testsupport::activateAndWait(&b));
    EXPECT_EQ(sent(), (QList<QByteArray>{select(1), select(3), select(1)}));
    EXPECT_EQ(b.filter[0]->text(), "77");
    EXPECT_EQ(state().EditOscillator, 1);
}

// Mode 1, for example, leaves tabs 1 and 3 in windows A and C, while B and D keep four. The first
// tab is visible in each case.
TEST_F(OscillatorWindowTest, TabsFollowTheOscillatorCountInTheFirstAndThirdWindowOnly) {
    // visible tabs 2, 3, 4 by mode; windows B and D show all four in every mode
    const struct {
        int mode;
        bool second, third, fourth;
    } cases[] = {
        {0, false, false, false}, {1, false, true, false}, {3, true, true, true}, {2, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The windows stay open from one case to the next, so showForm() has to apply the new mode
        // to a window that is already visible.
        state().OscillatorCountMode = c.mode;
        for (int k = 0; k < 4; ++k) {
            OscillatorWindow& w = shown(k);
            const bool adapts = k == 0 || k == 2;
            EXPECT_TRUE(w.SSPanel1[0]->isVisible()) << k;
            EXPECT_EQ(w.SSPanel1[1]->isVisible(), adapts ? c.second : true) << k;
            EXPECT_EQ(w.SSPanel1[2]->isVisible(), adapts ? c.third : true) << k;
            EXPECT_EQ(w.SSPanel1[3]->isVisible(), adapts ? c.fourth : true) << k;
        }
    }
}

// Each case puts a position in the table, lets the fill show it and presses Down once. The value
// goes out as decimal text: position 10 of lbrm is 31 30. The exception is pbend, whose position
// 13 is sent as 2D 31, "-1", but stored as 13.
TEST_F(OscillatorWindowTest, AListChosenSendsItsPositionAndStoresIt) {
    const struct {
        // A pointer to member, so the table can name the list before the window is fetched;
        // w.*c.list resolves it in the loop.
        QComboBox* OscillatorWindow::*list;
        int* element; // in oscillator B's tables
        int before;   // the position shown by the fill; Down moves one further
        const char* bytes;
        int stored;
        const char* help;
    } cases[] = {
        {&OscillatorWindow::pbend, &state().Osc[1].PitchParams[5], 12, "F04230284155002D3100F7", 13,
         "Pitch Bend Wheel Range"},
        {&OscillatorWindow::psrc2, &state().Osc[1].PitchParams[7], 13, "F0423028415B00313400F7", 14, ""},
        {&OscillatorWindow::asrc1, &state().Osc[1].AmpModParams[5], 0, "F04230284177003100F7", 1, ""},
        {&OscillatorWindow::fsrc2, &state().Osc[1].FilterParams[6], 14, "F04230284162003135 00F7", 15, ""},
        {&OscillatorWindow::las, &state().Osc[1].Lfo1Params[6], 4, "F0423028417F003500F7", 5, "LFO Shapes"},
        {&OscillatorWindow::ladm, &state().Osc[1].Lfo1Params[8], 3, "F04230284103013400F7", 4,
         "Depth Modulation Source"},
        {&OscillatorWindow::larm, &state().Osc[1].Lfo1Params[9], 0, "F04230284105013100F7", 1,
         "Rate Modulation Source"},
        {&OscillatorWindow::lbs, &state().Osc[1].Lfo2Params[6], 0, "F04230284109013100F7", 1, "LFO Shapes"},
        {&OscillatorWindow::lbdm, &state().Osc[1].Lfo2Params[8], 8, "F0423028410D013900F7", 9,
         "Depth Modulation Source"},
        {&OscillatorWindow::lbrm, &state().Osc[1].Lfo2Params[9], 9, "F0423028410F01313000F7", 10,
         "Rate Modulation Source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        *c.element = c.before;
        OscillatorWindow& w = shown(1);
        // Cleared so that an empty help text in the table means that the list wrote nothing, and
        // not that an older text was overlooked.
        w.Label1->clear();
        QTest::keyClick(w.*c.list, Qt::Key_Down);
        EXPECT_EQ(sent(), QList<QByteArray>{hex(c.bytes)});
        EXPECT_EQ(*c.element, c.stored);
        EXPECT_EQ(w.Label1->text(), c.help);
        // Hidden so that the next case opens the window afresh and fills it from the element that
        // case has set.
        w.hideForm();
    }
    // The next activation shows "GLB" again.
    OscillatorWindow& w = shown(1);
    // PitchParams[5] still holds the 13 stored by the first case; had the "-1" that was sent been
    // stored, there would be no such list position.
    EXPECT_EQ(w.pbend->currentText(), "GLB");
}

// Bus parameters run four to an oscillator: 368 (70 02, or 112 + 2 * 128) is B's third, and six
// further on lies 374, D's first.
TEST_F(OscillatorWindowTest, BusButtonsSwitchTheirOwnOscillatorsBus) {
    OscillatorWindow& w = shown(1);
    QTest::mouseClick(w.b[2], Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F042302841 7002 2B31 00F7")});
    EXPECT_EQ(w.b[2]->text(), "ON");
    EXPECT_EQ(state().Osc[1].OscBusFlags[2], 1);
    QTest::mouseClick(w.b[2], Qt::LeftButton);
    // Off is sent as "+2", on as "+1", whereas the table keeps 0 and 1.
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F042302841 7002 2B32 00F7")});
    EXPECT_EQ(w.b[2]->text(), "OFF");
    EXPECT_EQ(state().Osc[1].OscBusFlags[2], 0);
    // Window D's first bus is 374.
    QTest::mouseClick(shown(3).b[0], Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F042302841 7602 2B31 00F7")});
}

// Ticking sends "+1" for both LFOs, but unticking sends "+0" for LFO 1 and "-1" for LFO 2, which
// is why the four combinations are listed with their bytes.
TEST_F(OscillatorWindowTest, SyncBoxesSendAndKeepTheirNewStateOnThePress) {
    const struct {
        int lfo;
        bool ticked;
        const char* bytes;
    } cases[] = {{0, false, "F042302841 0001 2B31 00F7"},
                 {0, true, "F042302841 0001 2B30 00F7"},
                 {1, false, "F042302841 0A01 2B31 00F7"},
                 {1, true, "F042302841 0A01 2D31 00F7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A reference into the table of the chosen LFO, so the later checks read what the press
        // stored there.
        int& element = (c.lfo == 0 ? state().Osc[2].Lfo1Params : state().Osc[2].Lfo2Params)[7];
        element = c.ticked ? 1 : 0;
        OscillatorWindow& w = shown(2);
        QCheckBox* box = c.lfo == 0 ? w.lfo1s : w.lfo2s;
        // Only the press is sent here. A plain QCheckBox changes on a release inside it, so this
        // check fails if the box falls back to the standard behaviour.
        QTest::mousePress(box, Qt::LeftButton);
        EXPECT_EQ(sent(), QList<QByteArray>{hex(c.bytes)});
        EXPECT_EQ(box->isChecked(), !c.ticked);
        EXPECT_EQ(element, c.ticked ? 0 : 1);
        // Released off the box: box and table stay as sent.
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-30, -30));
        EXPECT_EQ(box->isChecked(), !c.ticked);
        EXPECT_EQ(element, c.ticked ? 0 : 1);
        EXPECT_TRUE(sent().isEmpty());
        w.hideForm();
    }
}

TEST_F(OscillatorWindowTest, PanelsCaptionsPicturesAndTabsOpenTheirWindows) {
    state().OscillatorCountMode = 2; // every tab shown
    OscillatorWindow& a = shown(0);
    VelmoraForms& all = velmora::forms();
    // The targets mix panels, labels inside panels, thumbnails and a tab, since a click on each of
    // these has to open the window. The tab case must stay last: EditOscillator is checked for its
    // oscillator after the loop.
    const struct {
        QWidget* target;
        std::function<forms::Form*()> opened;
    } cases[] = {
        {a.Image1[0], [&] { return all.env.get(); }},
        {a.Image1[1], [&] { return all.cxampmd.get(); }},
        {a.captionLabels[2][1], [&] { return all.cxfilter.get(); }},
        {a.Image1[3], [&] { return all.enva.get(); }},
        {a.captionLabels[4][0], [&] { return all.cxenvm.get(); }},
        {a.Image1[5], [&] { return all.cxpitch.get(); }},
        {a.captionLabels[6][3], [&] { return all.cxlfo1.get(); }},
        {a.Image1[7], [&] { return all.cxlfo2.get(); }},
        {a.captionLabels[8][1], [&] { return all.cxabpan.get(); }},
        {a.Picture2, [&] { return all.env.get(); }},
        {a.Picture1, [&] { return all.enva.get(); }},
        {a.SSPanel1[2], [&] { return all.oscil3.get(); }},
    };
    for (const auto& c : cases) {
        // Some windows are the target of two cases, so each is hidden first; otherwise it could
        // still be visible from an earlier click.
        c.opened()->hideForm();
        QTest::mouseClick(c.target, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(c.opened()->isVisible()) << c.opened()->windowTitle().toStdString();
    }
    // The panel shows the press and comes back up on the release.
    QTest::mousePress(a.Image1[2], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(a.Image1[2]->frameShadow(), QFrame::Sunken);
    QTest::mouseRelease(a.Image1[2], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(a.Image1[2]->frameShadow(), QFrame::Raised);
    // A value cell opens nothing.
    all.cxfilter->hideForm();
    QTest::mouseClick(a.filter[0], Qt::LeftButton);
    EXPECT_FALSE(all.cxfilter->isVisible());
    // The tab of oscillator C brought up and activated its window.
    EXPECT_EQ(state().EditOscillator, 2);
    // Exit hides; the window stays loaded.
    QTest::mouseClick(a.Exxxit, Qt::LeftButton);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(all.oscil1.isLoaded());
}

// The filter dialog stays up beside the oscillator window; the user, back in the oscillator window,
// turns the wheel over the dialog's cutoff: the cell shows what the synthesizer now holds.
TEST_F(OscillatorWindowTest, AFilterEditMadeWhileTheOscillatorWindowIsActiveShowsInItsCell) {
    state().Osc[0].FilterParams[0] = 50;
    OscillatorWindow& a = shown(0);
    EXPECT_EQ(a.filter[0]->text(), "50");
    QTest::mouseClick(a.captionLabels[2][1], Qt::LeftButton, {}, QPoint(2, 2));
    velmora::cxfilter& dialog = *velmora::forms().cxfilter.get();
    ASSERT_TRUE(dialog.isVisible());
    // Makes the oscillator window the active one again. The select this sends is then dropped,
    // leaving only the wheel's message to be compared.
    testsupport::activateAndWait(&a);
    sent();

    QSlider* cutoff = dialog.vs[0];
    const QPointF over(cutoff->width() / 2.0, cutoff->height() / 2.0);
    // An angle of 120 is one wheel notch, which Qt turns into three single steps by default, hence
    // 50 to 53. The event is sent straight to the slider, so the dialog is not activated on the
    // way.
    QWheelEvent wheel(over, cutoff->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(cutoff, &wheel);
    testsupport::processPendingEvents();

    // One message and no select before it, because oscillator A was the last one selected.
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028415D00 3533 00F7")});
    EXPECT_EQ(state().Osc[0].FilterParams[0], 53);
    EXPECT_EQ(a.filter[0]->text(), "53");
}

// The texts are compared character by character, including the two spaces in "Slope  Time". The
// entry for w.p must stay last, as the check after the loop expects its text to be still standing.
TEST_F(OscillatorWindowTest, HoverTextsGoToTheHelpLine) {
    OscillatorWindow& w = shown(0);
    const struct {
        QWidget* control;
        const char* text;
    } cases[] = {{w.lfo2[4], "Depth Modulation Amount"},
                 {w.lfo1[5], "Rate Modulation Emount"},
                 {w.SSPanel1[2], "Switch to Oscillator 3"},
                 {w.amptime[2], "Slope  Time"},
                 {w.envlev[4], "Release Level"},
                 {w.filter[2], "Key position vs Filter Cutoff"},
                 {w.lfo2s, "LFO synch to start at Key On"},
                 {w.p, "Patch Bus Assignment"}};
    for (const auto& c : cases) {
        hover(c.control);
        EXPECT_EQ(w.Label1->text(), c.text);
    }
    // The bus buttons and the source lists write nothing.
    hover(w.b[1]);
    hover(w.asrc1);
    EXPECT_EQ(w.Label1->text(), "Patch Bus Assignment");
}

// V lies four semitones above the base note: 48 + 4 = 52 is 0x34, and velocity 100 is 0x64, giving
// 90 34 64 on channel 0.
TEST_F(OscillatorWindowTest, KeysPlayAndTypedLettersReachNoList) {
    state().PlayVelocity = 100;
    state().PlayBaseNote = 48;
    OscillatorWindow& w = shown(0);
    QTest::keyPress(w.asrc1, Qt::Key_V);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("903464")});
    QTest::keyRelease(w.asrc1, Qt::Key_V);
    EXPECT_EQ(sent().size(), 1);
    // A combo box normally jumps to an entry that starts with the typed letter, and "LFO 1" is in
    // this list; index 0 shows that the letter was kept from it.
    QTest::keyClicks(w.asrc1, "l");
    EXPECT_EQ(w.asrc1->currentIndex(), 0);
    EXPECT_TRUE(sent().isEmpty());
}

// Only oscillator D's tables are written, so these coordinates appear only if the window draws its
// own oscillator. In Picture2's last segment the level of 20 falls by 100 units, from 620 to 720.
TEST_F(OscillatorWindowTest, ThumbnailsDrawTheTablesOfTheirOscillator) {
    state().Osc[3].AmpEnvRates = {10, 20, 30, 40};
    state().Osc[3].AmpEnvLevels = {0, 99, 50, 20};
    OscillatorWindow& w = shown(3);
    ASSERT_EQ(w.Picture2->segments().size(), 5);
    EXPECT_EQ(w.Picture2->segments()[4].segment, (ThumbnailSegment{640, 620, 840, 720}));
    EXPECT_EQ(w.Picture2->segments()[3].style, Qt::DashDotDotLine);
    ASSERT_EQ(w.Picture1->segments().size(), 6);
    EXPECT_EQ(w.Picture1->segments()[5].segment, (ThumbnailSegment{340, 720, 6900, 720}));
    EXPECT_EQ(w.Picture1->segments()[1].style, Qt::DashDotDotLine);
}

TEST_F(OscillatorWindowTest, TheWindowAsDrawn) {
    velmora::state().waveosc[0] = "R 41 Wave";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    auto& o = state().Osc[0];
    o.AmpEnvRates = {10, 20, 30, 40};
    o.AmpEnvLevels = {0, 99, 50, 20};
    o.Env1Rates = {20, 10, 40, 30};
    o.Env1Levels = {10, 80, 40, 60, 0};
    o.FilterParams = {99, 12, -40, 20, 0, 4, 9};
    o.Lfo1Params = {50, 30, 10, 0, -20, 5, 2, 1, 9, 0};
    o.OscBusFlags = {1, 0, 1, 0};
    // Shows all four tabs, so the check for cut or covered texts includes them.
    state().OscillatorCountMode = 2;
    OscillatorWindow& w = shown(0);
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    // mkpath() also succeeds when the folder exists, so repeated runs and the other picture test
    // can share it.
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(&w, folder + "/oscil1.png",
                               {"AMP ENV", "99", "12", "-40", "-20", "SAWTOOTH", "KBD"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&w), QStringList{});
}

// Every value cell holds the widest value its dialog or envelope window can give it, whatever it
// shows now, and no panel runs into another (nor into the thumbnails, the bus row or the tabs).
TEST_F(OscillatorWindowTest, EveryCellHoldsItsWidestValueAndThePanelsStandApart) {
    state().OscillatorCountMode = 2;
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        OscillatorWindow& w = shown(k);
        QList<testsupport::ValueBox> boxes;
        const auto add = [&](const auto& cells, int minimum, int maximum) {
            for (const QLabel* cell : cells)
                boxes.append({cell, testsupport::widestNumber(minimum, maximum, cell->font())});
        };
        // A braced list needs one pointer type, which amptime and envtime share; the level cells
        // are added on their own below.
        for (const auto* cells : {&w.amptime, &w.envtime})
            add(*cells, 0, 99);
        add(w.amplev, 0, 99);
        add(w.envlev, 0, 99);
        // The ranges come from the layout the dialogs use, and slider.element picks the cell, so
        // the order of the sliders does not matter.
        const auto addGroup = [&](const auto& cells, ModulationGroup group) {
            for (const ModulationSlider& slider : modulationDialogLayout(group).sliders)
                add(QList<const QLabel*>{cells[std::size_t(slider.element)]}, slider.minimum, slider.maximum);
        };
        addGroup(w.ampmode, ModulationGroup::AmpMod);
        addGroup(w.filter, ModulationGroup::Filter);
        addGroup(w.envmod, ModulationGroup::Env1Mod);
        addGroup(w.pitch, ModulationGroup::Pitch);
        addGroup(w.lfo1, ModulationGroup::Lfo1);
        addGroup(w.lfo2, ModulationGroup::Lfo2);
        addGroup(w.abpan, ModulationGroup::AbPan);
        EXPECT_EQ(testsupport::tooNarrowValueBoxes(boxes), QStringList{});
        EXPECT_EQ(testsupport::overlappingControls(w.centralWidget()), QStringList{});
        // Uniting the children's area with the panel leaves the panel's rectangle unchanged only
        // if no child reaches outside it.
        for (const QFrame* panel : w.Image1)
            EXPECT_EQ(panel->childrenRect().united(panel->rect()), panel->rect())
                << panel->objectName().toStdString() << ": its controls run past its lower edge";
        testsupport::expectPicture(&w, folder + QStringLiteral("/oscil%1-cells.png").arg(k + 1),
                                   {"AMP ENV", "Bus"});
    }
}

} // namespace

namespace {

// Repeats the setup of the base class with the program also receiving from the synthesizer.
class OscillatorWindowUnderAPatchTest : public OscillatorWindowTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp(), where the fixture makes
    // its connections.
    OscillatorWindowUnderAPatchTest() { listensToSynth = true; }
};

} // namespace

// Oscillator B's window stays up while the synthesizer sends a patch: it shows the patch's B, its
// title names the wave the main window now shows, and the showing sends nothing.
TEST_F(OscillatorWindowUnderAPatchTest, APatchArrivingIsShownAtOnce) {
    state().Osc[1].AmpEnvRates = {10, 20, 30, 40};
    state().Osc[1].OscBusFlags = {1, 1, 1, 1};
    OscillatorWindow& w = shown(1);
    // Makes sure the old values were on screen, so that the new ones can only come from the patch.
    ASSERT_EQ(w.amptime[0]->text(), "10");
    wstest::WsDumpBuilder patch = wstest::WsDumpBuilder::patch();
    patch.nibble(180, 2); // four oscillators
    // Writes B's four rates, which lie two bytes apart at offsets 68, 70, 72 and 74, as 60 to 63.
    for (int i = 0; i < 4; ++i)
        patch.byte(wstest::WsDumpBuilder::oscillator(1, 68 + 2 * i), 60 + i);
    synthSends(patch.message());
    EXPECT_EQ(
        (QStringList{w.amptime[0]->text(), w.amptime[1]->text(), w.amptime[2]->text(), w.amptime[3]->text()}),
        (QStringList{"60", "61", "62", "63"}));
    // The buses were on before, so "OFF" shows that the patch replaced the flags as well.
    EXPECT_EQ(w.b[0]->text(), "OFF");
    EXPECT_EQ(w.windowTitle(), "Osc 2 - " + main->waveosc[1]->text());
    EXPECT_TRUE(sent().isEmpty());
}
