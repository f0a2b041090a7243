/*
 * Exercises the slider dialogs for an oscillator's modulation values, and the oscillator settings
 * dialog, against a virtual synthesizer. A test primes the shared velmora state, shows a dialog,
 * works its sliders and buttons by key and mouse, then compares the messages the synthesizer
 * received, the texts on screen and the stored state. State has to be primed before showing,
 * because activation loads the sliders from it. EditOscillator says whose values an edit changes,
 * LastOscillatorSelect whether a select message must go first. Reading the messages also clears
 * them, so leftovers have to be read away before a check.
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

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace velmora;
using wspatch::hex;
using wspatch::hover;

namespace {

// A parameter change on channel 0 as the synthesizer receives it.
QByteArray wspatchModulationDialogChange(int parameter, const QByteArray& text) {
    // The number is split into seven-bit halves, low half first, since a data byte inside a system
    // exclusive message must stay below 80 hex. Parameter 93 becomes 5D 00, and 347, which is 2 *
    // 128 + 91, becomes 5B 02.
    return hex("F042302841") + char(parameter & 0x7F) + char(parameter >> 7) + text + hex("00F7");
}

// Adds the loaded main window to the open synthesizer connection, because the settings dialog is
// opened from the window's cells and mirrors its values back into them.
class ModulationDialogTest : public wspatch::PatchFixture {
protected:
    // The base SetUp has to run first: it opens the output and creates the synthesizer that is
    // cleared here.
    void SetUp() override {
        PatchFixture::SetUp();
        main = velmora::forms().f1.get();
        // Whatever loading the main window sent is dropped, so the first sent() of a test holds
        // just what the test caused.
        synth->clearReceived();
    }

    // Shows the dialog as its opener does and forgets what the showing sent (nothing, it is checked).
    template <class Dialog> Dialog& shown(forms::FormSlot<Dialog>& slot) {
        // The slot keeps the dialog; callers get a reference and must not delete it.
        Dialog& dialog = *slot.get();
        dialog.showForm();
        testsupport::processPendingEvents();
        return dialog;
    }

    f1* main = nullptr;
};

// What one slider is expected to show, accept and send. The place of a row in its list is the
// slider's index in the dialog's vs and sv.
struct Member {
    const char* header;
    const char* help;
    int minimum, maximum;
    // The number sent to the synthesizer. It does not follow the slider order: in the filter
    // dialog the second slider sends 95 and the third 94.
    int parameter;
    // Index of the value in the oscillator's array for this dialog.
    int element;
};

// One dialog with its expectations. The dialog and its array are reached through functions, so a
// single loop can handle forms of different classes and std::arrays of different lengths.
struct DialogCase {
    std::function<ModulationDialog&()> open;
    const char* caption;
    // Gives the first element of the array inside the oscillator passed in, not of a copy, so the
    // test can both prime the values and watch them change.
    std::function<int*(OscillatorParams&)> array;
    QList<Member> members;
};

// Runs one script over seven dialogs: prime the values, show, compare ranges and texts, step each
// slider once, send it to its maximum, close.
TEST_F(ModulationDialogTest, EachSliderShowsSendsAndStoresItsElement) {
    VelmoraForms& all = velmora::forms();
    using O = OscillatorParams;
    // Ranges differ between dialogs that otherwise look alike: the rate of the first low frequency
    // oscillator runs to 127, that of the second to 99.
    const QList<DialogCase> dialogs{
        {[&]() -> ModulationDialog& { return *all.cxfilter.get(); },
         "Patch Filter",
         [](O& o) { return o.FilterParams.data(); },
         {{"Cut", "Initial Cutoff", 0, 99, 93, 0},
          {"Exct", "Exciter Amount", 0, 99, 95, 1},
          {"KbT", "Keyboard Tracking", -127, 127, 94, 2},
          {"Src1", "Source Amount 1", -127, 127, 97, 3},
          {"Src 2", "Source Amount 2", -127, 127, 99, 4}}},
        {[&]() -> ModulationDialog& { return *all.cxampmd.get(); },
         "Amplitude Modulation",
         [](O& o) { return o.AmpModParams.data(); },
         {{"AVM", "Attack Velocity Modulation", -127, 127, 123, 0},
          {"VEA", "Velocity Env Amount", -127, 127, 118, 1},
          {"EKM", "Envelope keyboard Modulation", -127, 127, 124, 2},
          {"Src1", "Source Amount 1", -127, 127, 120, 3},
          {"Src 2", "Source Amount 2", -127, 127, 122, 4}}},
        {[&]() -> ModulationDialog& { return *all.cxenvm.get(); },
         "Envelope 1 Modulation",
         [](O& o) { return o.Env1ModParams.data(); },
         {{"AVM", "Attack Velocity Modulation", -127, 127, 347, 0},
          {"VEA", "Velocity Env Amount", -127, 127, 109, 1},
          {"EKM", "Envelope keyboard Modulation", -127, 127, 348, 2}}},
        {[&]() -> ModulationDialog& { return *all.cxpitch.get(); },
         "Pitch Modulation",
         [](O& o) { return o.PitchParams.data(); },
         {{"RAm", "Pitch Ramp Amount", -127, 127, 86, 0},
          {"RTm", "Pitch Ramp Time", 0, 100, 87, 1},
          {"VAm", "Ramp Velocity Amount", -127, 127, 88, 2},
          {"Src1", "Source Amount 1", -127, 127, 90, 3},
          {"Src 2", "Source Amount 2", -127, 127, 92, 4}}},
        {[&]() -> ModulationDialog& { return *all.cxlfo1.get(); },
         "Low Freq Oscillator 1",
         [](O& o) { return o.Lfo1Params.data(); },
         {{"Rt", "Speed Rate", 0, 127, 125, 0},
          {"Amt", "Initial Amount", 0, 127, 126, 1},
          {"Dly", "Delay", 0, 99, 129, 2},
          {"Fade", "Fade-in Time", 0, 99, 130, 3},
          {"DMA", "Depth Modulation Amount", -127, 127, 132, 4},
          {"RMA", "Rate Modulation Amount", -127, 127, 134, 5}}},
        {[&]() -> ModulationDialog& { return *all.cxlfo2.get(); },
         "Low Freq Oscillator 2",
         [](O& o) { return o.Lfo2Params.data(); },
         {{"Rt", "Speed Rate", 0, 99, 135, 0},
          {"Amt", "Initial Amount", 0, 127, 136, 1},
          {"Dly", "Delay", 0, 99, 139, 2},
          {"Fade", "Fade-in Time", 0, 99, 140, 3},
          {"DMA", "Depth Modulation Amount", -127, 127, 142, 4},
          {"RMA", "Rate Modulation Amount", -127, 127, 144, 5}}},
        {[&]() -> ModulationDialog& { return *all.cxabpan.get(); },
         "A-B Pan",
         [](O& o) { return o.AbPanParams.data(); },
         {{"AVM", "Velocity Env Amount", -127, 127, 145, 0},
          {"VEA", "Envelope keyboard Modulation", -127, 127, 146, 1}}},
    };
    // With both set to 2, an edit needs no select message in front of it, so one key press has to
    // give exactly one message.
    state().EditOscillator = 2;
    state().LastOscillatorSelect = 2; // the oscillator window's activation selected C
    for (const DialogCase& d : dialogs) {
        SCOPED_TRACE(d.caption);
        // Points into the live state, so the reads further down see what the dialog's handlers
        // stored.
        int* elements = d.array(state().Osc[2]);
        // Neighbouring values differ (10, 11, 12 and so on), so two sliders wired to each other's
        // element would show up. They also lie inside the ranges above with room for one step up.
        for (int i = 0; i < d.members.size(); ++i)
            elements[i] = 10 + i;
        ModulationDialog& dialog = d.open();
        dialog.showForm();
        testsupport::processPendingEvents();
        EXPECT_TRUE(sent().isEmpty()); // activation sets every slider and sends nothing
        EXPECT_EQ(dialog.windowTitle(), d.caption);
        // An assert, because the loop below indexes vs and sv by the length of the expected list.
        ASSERT_EQ(dialog.vs.size(), d.members.size());
        // Each header is searched for from where the previous one was found, which checks their
        // order from left to right as well as their presence. A header that is missing gives -1.
        qsizetype headerAt = 0;
        for (int i = 0; i < d.members.size(); ++i) {
            const Member& m = d.members[i];
            SCOPED_TRACE(m.header);
            headerAt = dialog.Label1->text().indexOf(m.header, headerAt);
            EXPECT_GE(headerAt, 0);
            EXPECT_EQ(dialog.vs[i]->minimum(), m.minimum);
            EXPECT_EQ(dialog.vs[i]->maximum(), m.maximum);
            EXPECT_EQ(dialog.vs[i]->value(), 10 + i);
            EXPECT_EQ(dialog.sv[i]->text(), QString::number(10 + i));
            // The help line is filled by the mouse passing over the slider, not by the keyboard
            // focus.
            hover(dialog.vs[i]);
            EXPECT_EQ(dialog.Label2->text(), m.help);

            // One step up: the slider at 10 + i goes to 11 + i, and the message, the number beside
            // it and the stored element must all follow.
            QTest::keyClick(dialog.vs[i], Qt::Key_Up);
            EXPECT_EQ(sent(), QList<QByteArray>{wspatchModulationDialogChange(m.parameter, QByteArray::number(11 + i))});
            EXPECT_EQ(dialog.sv[i]->text(), QString::number(11 + i));
            EXPECT_EQ(elements[m.element], 11 + i);
            // End jumps to the top of the range in a single change, so one message is expected
            // however far the slider travels.
            QTest::keyClick(dialog.vs[i], Qt::Key_End);
            EXPECT_EQ(sent(), QList<QByteArray>{wspatchModulationDialogChange(m.parameter, QByteArray::number(m.maximum))});
        }
        // Closing must not send the values again; the last End message was already read above.
        QTest::mouseClick(dialog.SSCommand2, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(sent().isEmpty());
    }
}

// Parameters above 127 do not fit in the low address byte, so these two sliders show that the high
// byte is really sent.
TEST_F(ModulationDialogTest, TheSecondEnvelopeModulationNumbersNeedTheHighByte) {
    state().EditOscillator = 0;
    state().LastOscillatorSelect = 0;
    state().Osc[0].Env1ModParams = {-5, 0, 7};
    cxenvm& dialog = shown(velmora::forms().cxenvm);
    QTest::keyClick(dialog.vs[0], Qt::Key_Down);
    QTest::keyClick(dialog.vs[2], Qt::Key_Up);
    // 347 is 2 * 128 + 91 and goes out as 5B 02; 348 goes out as 5C 02. The values are text: -5
    // stepped down is "-6", bytes 2D 36, and 7 stepped up is "8", byte 38.
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F042302841 5B02 2D36 00F7"), hex("F042302841 5C02 38 00F7")}));
}

TEST_F(ModulationDialogTest, AChangeForAnotherOscillatorThanTheSelectedOneSelectsItFirst) {
    // The dialog acts on EditOscillator; the sender makes sure the synthesizer has it selected.
    state().EditOscillator = 3;
    // Differs from EditOscillator on purpose: this is what makes the sender put a select message
    // in front.
    state().LastOscillatorSelect = 1;
    cxpitch& dialog = shown(velmora::forms().cxpitch);
    QTest::keyClick(dialog.vs[1], Qt::Key_Up);
    // The select is parameter 79 (4F 00) with the oscillator's index as text, "3", and one more
    // zero byte than a change has. Parameter 87 (57 00) follows with the new value "1". The order
    // matters, as a change carries no oscillator of its own.
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F042302841 4F00 33 0000F7"), hex("F042302841 5700 31 00F7")}));
    EXPECT_EQ(state().Osc[3].PitchParams[1], 1);
}

// The restore button writes back what was remembered when the dialog was activated, for edited and
// unedited sliders alike.
TEST_F(ModulationDialogTest, RestoreSendsEveryRememberedValueAndLeavesTheTablesThere) {
    state().EditOscillator = 1;
    state().LastOscillatorSelect = 1;
    // Ten elements, of which the first six have sliders. The last four, 2, 1, 3 and 4, must come
    // through the restore untouched.
    state().Osc[1].Lfo1Params = {40, 41, 42, 43, -44, 45, 2, 1, 3, 4};
    cxlfo1& dialog = shown(velmora::forms().cxlfo1);
    EXPECT_EQ(dialog.Remembered, (QList<int>{40, 41, 42, 43, -44, 45}));
    // Two edits at opposite ends: the rate falls from 40 to 0 and the depth modulation rises from
    // -44 to 127. The messages they cause are then discarded, leaving those of the restore.
    QTest::keyClick(dialog.vs[0], Qt::Key_Home);
    QTest::keyClick(dialog.vs[4], Qt::Key_End);
    sent();
    QTest::mouseClick(dialog.SSCommand1, Qt::LeftButton);
    // Six messages in slider order, including the four values that were not edited.
    EXPECT_EQ(sent(), (QList<QByteArray>{wspatchModulationDialogChange(125, "40"), wspatchModulationDialogChange(126, "41"), wspatchModulationDialogChange(129, "42"),
                                         wspatchModulationDialogChange(130, "43"), wspatchModulationDialogChange(132, "-44"), wspatchModulationDialogChange(134, "45")}));
    EXPECT_EQ(state().Osc[1].Lfo1Params, (std::array<int, 10>{40, 41, 42, 43, -44, 45, 2, 1, 3, 4}));
    EXPECT_EQ(dialog.sv[0]->text(), "40");

    // The remembered values are renewed at every activation.
    QTest::keyClick(dialog.vs[2], Qt::Key_Up);
    // Here 42 has been stepped to 43. Closing and showing again makes that edit the new remembered
    // value, so a later restore would no longer bring back 42.
    QTest::mouseClick(dialog.SSCommand2, Qt::LeftButton);
    dialog.showForm();
    EXPECT_EQ(dialog.Remembered, (QList<int>{40, 41, 43, 43, -44, 45}));
}

// An edit stores one element into the oscillator being edited now. Were the whole dialog written
// back, the values of C still on its sliders would overwrite those of A.
TEST_F(ModulationDialogTest, ADialogStillShowingAnotherOscillatorStoresOnlyTheValueItSends) {
    state().Osc[2].FilterParams = {50, 51, 52, 53, 54, 5, 6};
    state().Osc[0].FilterParams = {1, 2, 3, 4, 5, 6, 7};
    // Showing an oscillator's window makes it the edited one, so the filter dialog opened next
    // loads C.
    velmora::forms().oscil3->showForm();
    cxfilter& dialog = shown(velmora::forms().cxfilter);
    velmora::forms().oscil1->showForm(); // the dialog goes on showing C
    // Drops the select messages of the two oscillator windows. A is selected by now, so the edit
    // below goes out without another select.
    sent();
    QTest::keyClick(dialog.vs[1], Qt::Key_Up);
    // The slider stood at C's 51, so the step sends 52. That value lands in A's element 1, which
    // held 2, while C keeps its 51.
    EXPECT_EQ(sent(), QList<QByteArray>{wspatchModulationDialogChange(95, "52")});
    EXPECT_EQ(state().Osc[0].FilterParams, (std::array<int, 7>{1, 52, 3, 4, 5, 6, 7}));
    EXPECT_EQ(state().Osc[2].FilterParams, (std::array<int, 7>{50, 51, 52, 53, 54, 5, 6}));
}

// Activation sets sliders from the state, and without this hold each setting would come back as a
// message and a store.
TEST_F(ModulationDialogTest, WhileTheDialogIsFilledAStepReachesNoHandler) {
    state().EditOscillator = 0;
    state().LastOscillatorSelect = 0;
    cxfilter& dialog = shown(velmora::forms().cxfilter);
    // Taken before the hold begins, so the comparison below detects a display that was updated by
    // the key.
    const QString shownBefore = dialog.sv[1]->text();
    // The fill holds the sliders: their handler neither sends, stores nor shows.
    const forms::WindowFill filling(&dialog);
    // The hold lasts as long as the filling object, which is to the end of the test, so the checks
    // below still run under it.
    QTest::keyClick(dialog.vs[1], Qt::Key_Up);
    EXPECT_EQ(dialog.sv[1]->text(), shownBefore);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(state().Osc[0].FilterParams[1], 0);
}

// The dialogs differ in which parts clear the help line: the filter dialog does so over its header
// label, the amplitude dialog keeps the text there, and the envelope dialog clears it over the
// help line itself.
TEST_F(ModulationDialogTest, TheHelpLineEmptiesOverTheBackgroundAndWhereEachDialogSaysSo) {
    state().EditOscillator = 0;
    cxfilter& filter = shown(velmora::forms().cxfilter);
    hover(filter.vs[2]);
    EXPECT_EQ(filter.Label2->text(), "Keyboard Tracking");
    hover(filter.Label1);
    EXPECT_EQ(filter.Label2->text(), "");
    // Fills the line again first; otherwise the check over the background would pass on a line
    // that was already empty.
    hover(filter.vs[0]);
    hover(filter.centralWidget());
    EXPECT_EQ(filter.Label2->text(), "");

    cxampmd& amp = shown(velmora::forms().cxampmd);
    hover(amp.vs[0]);
    hover(amp.Label1);
    EXPECT_EQ(amp.Label2->text(), "Attack Velocity Modulation");
    cxenvm& envm = shown(velmora::forms().cxenvm);
    hover(envm.vs[1]);
    hover(envm.Label2);
    EXPECT_EQ(envm.Label2->text(), "");
}

// Letter keys pressed on a slider act as a piano keyboard and must not move the slider.
TEST_F(ModulationDialogTest, KeysPlayAndTypedCharactersAreDropped) {
    state().PlayVelocity = 100;
    state().PlayBaseNote = 48;
    cxabpan& dialog = shown(velmora::forms().cxabpan);
    QTest::keyPress(dialog.vs[0], Qt::Key_V);
    // A note on for channel 0: 34 hex is note 52, four semitones above the base note 48, and 64
    // hex is the velocity 100.
    EXPECT_EQ(sent(), QList<QByteArray>{hex("903464")});
    QTest::keyRelease(dialog.vs[0], Qt::Key_V);
    // Messages caused by the release are discarded unchecked.
    sent();
    QTest::keyClicks(dialog.vs[0], "s");
    EXPECT_EQ(dialog.vs[0]->value(), 0);
}

// ---- The oscillator settings dialog ----

TEST_F(ModulationDialogTest, OscillatorSettingsLoadTheSelectedOscillatorWithoutSending) {
    // Four distinct values, so a slider loaded from the wrong field is noticed. They are set
    // before the click, since opening the dialog is what loads them.
    auto& c = state().Osc[2];
    c.OscLevel = 88;
    c.OscSemitone = -12;
    c.OscFineTune = 5;
    c.OscSlope = 62;
    // A click on C's level cell both opens the dialog and decides whose settings it shows.
    QTest::mouseClick(main->oscillators->osclevel[2], Qt::LeftButton);
    cxosc& dialog = *velmora::forms().cxosc.get();
    testsupport::processPendingEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(dialog.windowTitle(), "Oscillator 3 Settings");
    EXPECT_EQ(dialog.vsa->value(), 88);
    EXPECT_EQ(dialog.vsb->value(), -12);
    EXPECT_EQ(dialog.vsc->value(), 5);
    EXPECT_EQ(dialog.vsd->value(), 62);
    EXPECT_EQ(dialog.sv[0]->text(), "88");
    // The slope is shown as a fiftieth of the slider value: 62 / 50 is 1.24.
    EXPECT_EQ(dialog.sv[3]->text(), "1.24");
    EXPECT_EQ(dialog.Remembered, (QList<int>{88, -12, 5, 62}));
    // The hold used while loading has to be released again, or later edits would reach no handler.
    EXPECT_FALSE(forms::isBeingFilled(&dialog));
}

// Three scales are in play: the slider and the state hold 37, the message carries 74 and the
// display reads 0.74.
TEST_F(ModulationDialogTest, TheSlopeGoesOutDoubledAndShowsAFiftieth) {
    state().Osc[2].OscSlope = 36;
    QTest::mouseClick(main->oscillators->oscslope[2], Qt::LeftButton);
    cxosc& dialog = *velmora::forms().cxosc.get();
    sent();
    // The address 27 01 is parameter 167. The texts are "74", "-200" and "200", twice the slider
    // values 37, -100 and 100.
    const struct {
        Qt::Key key;
        const char* bytes;
        int stored;
        const char* shown;
    } cases[] = {{Qt::Key_Up, "F042302841 2701 3734 00F7", 37, "0.74"},
                 {Qt::Key_Home, "F042302841 2701 2D323030 00F7", -100, "-2"},
                 {Qt::Key_End, "F042302841 2701 323030 00F7", 100, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        QTest::keyClick(dialog.vsd, c.key);
        EXPECT_EQ(sent(), QList<QByteArray>{hex(c.bytes)});
        // The state holds the slope as a float, but in slider units, neither doubled nor divided.
        EXPECT_EQ(state().Osc[2].OscSlope, float(c.stored));
        EXPECT_EQ(dialog.sv[3]->text(), c.shown);
        EXPECT_EQ(main->oscslope[2]->text(), c.shown);
    }
    // While the dialog is being filled the slope does nothing at all, not even its display.
    const forms::WindowFill filling(&dialog);
    // Without the hold this step would store 99 and show 1.98.
    QTest::keyClick(dialog.vsd, Qt::Key_Down);
    EXPECT_EQ(dialog.sv[3]->text(), "2");
    EXPECT_EQ(state().Osc[2].OscSlope, 100.0f);
    EXPECT_TRUE(sent().isEmpty());
}

// Opened from B's fine tune cell, so the edits must reach the second cell of each row in the main
// window and Osc[1] in the state.
TEST_F(ModulationDialogTest, LevelSemitoneAndFineTuneOfTheirOscillatorMirrorIntoTheMainWindow) {
    QTest::mouseClick(main->oscillators->oscfine[1], Qt::LeftButton);
    cxosc& dialog = *velmora::forms().cxosc.get();
    sent();
    QTest::keyClick(dialog.vsa, Qt::Key_Up);
    QTest::keyClick(dialog.vsb, Qt::Key_Down);
    // 1D 01 is parameter 157, the level, with "1"; 1E 01 is parameter 158, the semitone, with
    // "-1".
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F042302841 1D01 31 00F7"), hex("F042302841 1E01 2D31 00F7")}));
    EXPECT_EQ(main->osclevel[1]->text(), "1");
    EXPECT_EQ(main->oscsemi[1]->text(), "-1");
    EXPECT_EQ(state().Osc[1].OscLevel, 1);
    EXPECT_EQ(state().Osc[1].OscSemitone, -1);

    // The fine tune, dragged: one message per step while moving and one more on the release.
    const QPoint middle = dialog.vsc->rect().center();
    QTest::mousePress(dialog.vsc, Qt::LeftButton, {}, middle);
    QTest::mouseMove(dialog.vsc, middle - QPoint(0, 6));
    QTest::mouseRelease(dialog.vsc, Qt::LeftButton, {}, middle - QPoint(0, 6));
    const QList<QByteArray> messages = sent();
    // Read from the slider rather than fixed, because how far six pixels move it depends on its
    // size and style.
    const int value = dialog.vsc->value();
    // A drag that moved nothing would make the checks below meaningless, and the next assert
    // guards the index size() - 2.
    ASSERT_NE(value, 0);
    ASSERT_GE(messages.size(), 2);
    for (const QByteArray& message : messages)
        EXPECT_EQ(message.mid(5, 2), hex("1F01")); // 159
    EXPECT_EQ(messages.last(), wspatchModulationDialogChange(159, QByteArray::number(value)));
    EXPECT_EQ(messages[messages.size() - 2], messages.last());
    EXPECT_EQ(main->oscfine[1]->text(), QString::number(value));
    EXPECT_EQ(state().Osc[1].OscFineTune, value);
}

// Draws both kinds of dialog and checks that the expected texts are in the picture and that no
// text is cut off or covered.
TEST_F(ModulationDialogTest, TheDialogsAsDrawn) {
    state().EditOscillator = 0;
    // Includes -127, among the longest numbers a slider can show, so a label that is too narrow is
    // found.
    state().Osc[0].FilterParams = {99, 40, -60, 20, -127, 3, 4};
    state().Osc[0].OscLevel = 80;
    state().Osc[0].OscSlope = 25;
    // The pictures go beside the test program, whatever the working directory is.
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    cxfilter& filter = shown(velmora::forms().cxfilter);
    hover(filter.vs[2]);
    testsupport::expectPicture(&filter, folder + "/cxfilter.png", {"-60", "-127", "Keyboard Tracking"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&filter), QStringList{});
    QTest::mouseClick(main->oscillators->osclevel[0], Qt::LeftButton);
    cxosc& osc = *velmora::forms().cxosc.get();
    testsupport::processPendingEvents();
    testsupport::expectPicture(&osc, folder + "/cxosc.png", {"80", "0.5"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&osc), QStringList{});
}

} // namespace

namespace {

// The same setup with the synthesizer's input open as well, so that a patch can arrive while a
// dialog is showing.
class ModulationUnderAPatchTest : public ModulationDialogTest {
protected:
    // Set in the constructor because the fixture's SetUp reads it, and GoogleTest runs SetUp after
    // construction.
    ModulationUnderAPatchTest() { listensToSynth = true; }
};

} // namespace

// Each dialog shows oscillator A at 50 throughout; the synthesizer then sends a patch whose A has
// cutoff 70 and every other value 0. "Restore" without an edit sends what the patch holds.
TEST_F(ModulationUnderAPatchTest, RestoreAfterAPatchArrivedSendsThePatchsValues) {
    VelmoraForms& all = velmora::forms();
    const struct {
        const char* caption;
        std::function<ModulationDialog&()> open;
        // The messages expected from the restore button, in slider order.
        QList<QByteArray> restored;
    } cases[] = {
        {"Patch Filter",
         [&]() -> ModulationDialog& { return *all.cxfilter.get(); },
         {wspatchModulationDialogChange(93, "70"), wspatchModulationDialogChange(95, "0"), wspatchModulationDialogChange(94, "0"), wspatchModulationDialogChange(97, "0"), wspatchModulationDialogChange(99, "0")}},
        {"Amplitude Modulation",
         [&]() -> ModulationDialog& { return *all.cxampmd.get(); },
         {wspatchModulationDialogChange(123, "0"), wspatchModulationDialogChange(118, "0"), wspatchModulationDialogChange(124, "0"), wspatchModulationDialogChange(120, "0"), wspatchModulationDialogChange(122, "0")}},
        {"Envelope 1 Modulation",
         [&]() -> ModulationDialog& { return *all.cxenvm.get(); },
         {wspatchModulationDialogChange(347, "0"), wspatchModulationDialogChange(109, "0"), wspatchModulationDialogChange(348, "0")}},
        {"Pitch Modulation",
         [&]() -> ModulationDialog& { return *all.cxpitch.get(); },
         {wspatchModulationDialogChange(86, "0"), wspatchModulationDialogChange(87, "0"), wspatchModulationDialogChange(88, "0"), wspatchModulationDialogChange(90, "0"), wspatchModulationDialogChange(92, "0")}},
        {"Low Freq Oscillator 1",
         [&]() -> ModulationDialog& { return *all.cxlfo1.get(); },
         {wspatchModulationDialogChange(125, "0"), wspatchModulationDialogChange(126, "0"), wspatchModulationDialogChange(129, "0"), wspatchModulationDialogChange(130, "0"), wspatchModulationDialogChange(132, "0"),
          wspatchModulationDialogChange(134, "0")}},
        {"Low Freq Oscillator 2",
         [&]() -> ModulationDialog& { return *all.cxlfo2.get(); },
         {wspatchModulationDialogChange(135, "0"), wspatchModulationDialogChange(136, "0"), wspatchModulationDialogChange(139, "0"), wspatchModulationDialogChange(140, "0"), wspatchModulationDialogChange(142, "0"),
          wspatchModulationDialogChange(144, "0")}},
        {"A-B Pan",
         [&]() -> ModulationDialog& { return *all.cxabpan.get(); },
         {wspatchModulationDialogChange(145, "0"), wspatchModulationDialogChange(146, "0")}},
    };
    // 132 is a place in the oscillator's part of the dump, not a parameter number; the cutoff's
    // parameter is 93.
    const QByteArray patch =
        wstest::WsDumpBuilder::patch().byte(wstest::WsDumpBuilder::oscillator(0, 132), 70).message();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        OscillatorParams& a = state().Osc[0];
        // Primed again in each round, because the patch of the previous round has replaced the
        // values. Five elements are filled; the sixth slider of the two low frequency oscillator
        // dialogs is not part of the 50s.
        for (auto* values : {a.FilterParams.data(), a.AmpModParams.data(), a.PitchParams.data(),
                             a.Lfo1Params.data(), a.Lfo2Params.data()})
            std::fill(values, values + 5, 50);
        a.Env1ModParams.fill(50);
        a.AbPanParams.fill(50);
        // Set each round too, so the restore is not preceded by a select message.
        state().EditOscillator = 0;
        state().LastOscillatorSelect = 0;
        ModulationDialog& dialog = c.open();
        ASSERT_EQ(dialog.windowTitle(), c.caption);
        dialog.showForm();
        testsupport::processPendingEvents();
        // Proves that the dialog holds the old values before the patch comes; otherwise the check
        // after it could pass without any refresh.
        ASSERT_EQ(dialog.sv[0]->text(), "50");
        synthSends(patch);
        // A copy, so it still holds the patch's values when the state is compared after the
        // restore.
        const OscillatorParams received = state().Osc[0];
        // Cuts the value text out of the expected message: seven bytes of header and address
        // before it, two bytes after it. For cutoff 70 the message has 11 bytes, which leaves the
        // two of "70".
        EXPECT_EQ(dialog.sv[0]->text(), c.restored[0].mid(7, c.restored[0].size() - 9));
        // Refreshing the sliders from an arriving patch must not echo the values back to the
        // synthesizer.
        EXPECT_TRUE(sent().isEmpty());
        QTest::mouseClick(dialog.SSCommand1, Qt::LeftButton);
        EXPECT_EQ(sent(), c.restored);
        // The restore sends the values the patch brought and so leaves the state as received.
        EXPECT_EQ(state().Osc[0], received);
        dialog.hideForm();
    }
}
