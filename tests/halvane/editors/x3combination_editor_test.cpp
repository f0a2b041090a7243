/*
 * Drives the combination editor against a simulated X3 and checks three things together: what the
 * window shows, what the shared state holds and which messages reach the X3. Data comes in through
 * activation, a dump from the X3, a dropped file or a paste, and goes out as single parameter
 * changes or whole dumps. The fixture opens the editor from the main window, and show() loads a
 * known record and clears the message log, so a test sees only what it caused itself. Timbres and
 * channels count from 0 in the data and from 1 on screen.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/x3combination_fixture.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/models/CombinationModel.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/PictureChecks.h"
#include "support/common/QtGtestPrinters.h"
#include "support/common/ScrollBarClicks.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <algorithm>

namespace {

using halvane::forms;
using halvane::state;
using x3combination::at;
using x3combination::change;
using x3main::hex;
using x3main::modeChange;

// INIT COMBI with every timbre on, on channel 1, playing RAM A 00 over the whole keyboard.
QByteArray combination() {
    QByteArray record = halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock());
    // Exactly ten characters, blanks included: a shorter name would leave the end of the old one
    // in the record.
    record.replace(0, 10, "Layers    ");
    for (int t = 0; t < 8; ++t)
        record[at(t, 11)] = char(0x00);
    return record;
}

// Halvane in combination mode with the combination editor shown over `combination()`.
class X3CombinationEditor : public x3main::X3MainTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the main window and the simulated X3 used below
        // belong to it.
        x3main::X3MainTest::SetUp();
        window->tbarCombis->trigger();
        // A plain pointer to the window held by forms().Combi; it must not be used after that is
        // unloaded.
        editor = forms().Combi.get();
        show(combination());
    }
    // `record` becomes the current combination as a received one does, and the editor shows it.
    void show(const QByteArray& record) {
        // State and editor values are set first; hiding and showing then makes the editor read
        // them again. The log is cleared last, because showing sends a message of its own.
        state().X3CurrentCombination = record;
        halvane::ApplyCombinationRecord(record);
        editor->hideForm();
        editor->showForm();
        x3->clearReceived();
    }
    // A mouse event with the buttons held, as a drag gives it.
    static void mouse(QWidget* target, QEvent::Type type, QPointF where, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        // The button that caused the event and the buttons held are separate: a move has no button
        // of its own, and a release no longer lists the one let go.
        QMouseEvent event(type, where, target->mapToGlobal(where), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    QString homePath(const QString& name) const { return homeFile(name); }

    halvane::Combi* editor = nullptr;
};

// The X3's panel puts a dump on its cable (at the cable's pace) as the user clicks A:05 (then A:06);
// before its answer, queued behind the dump, arrives, timbre 1's volume is stepped up. The X3 applied the step
// after it put the answer together: Halvane takes the answer with the step applied again, so its
// current combination, the editor and the X3's edit buffer agree. Behind the drum kits dump (0.6 s)
// the answer begins within its limit; behind the all-data dump's two messages, the second (3.3 s)
// begun on the cable after the request left, it begins after the limit: the X3 sent the two back
// to back and answers once they are out, and Halvane waits for the answer as long.
TEST_F(X3CombinationEditor, AnEditCrossingTheAnswerToAChoiceSurvivesIt) {
    const struct {
        const char* behind;
        QList<QByteArray> messages;
        int row;
    } cases[] = {
        {"the drum kits dump", {x3->drumKitsDump()}, 5},
        {"the all-data dump's two messages",
         {x3test::buildDump(0x50, true, x3->allDataFirstPart, x3->globalChannel),
          x3test::buildDump(0x56, true, x3->allDataSecondPart, x3->globalChannel)},
         6},
    };
    // The X3 sends at its own pace however loaded the machine: Halvane's wait counts real time.
    x3->device()->keepItsSchedule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behind);
        // A fatal failure inside a helper ends only the helper; this macro ends the test as well.
        ASSERT_NO_FATAL_FAILURE(chooseWhileTheX3Sends(c.messages, window->CombList, c.row, hex("F042303519F7")));
        const QString before = editor->InsVol[0]->text();
        // The step is made while the answer is still outstanding, which is the crossing under
        // test.
        testsupport::clickArrow(editor->volp[0], QStyle::SC_ScrollBarAddLine);
        ASSERT_NE(editor->InsVol[0]->text(), before);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                // Everything must have arrived and been handled, not just sent. Only the ten name
                // bytes are compared with the stored combination, since the volume differs on
                // purpose after the step.
                return x3->device()->cableToProgramIdle() && !halvane::X3SysexInput().messageArriving() &&
                       halvane::X3SysexInput().queuedCount() == 0 &&
                       state().X3CurrentCombination.left(10) == x3->combinations[0][c.row].left(10);
            },
            10000));
        testsupport::drainEvents();

        const qsizetype volume = at(0, halvane::TimbreVolume);
        // Without this check the comparison below could also succeed if the step had been lost on
        // both sides.
        EXPECT_NE(x3->editCombination[volume], x3->combinations[0][c.row][volume]) << "the X3 holds the step";
        EXPECT_EQ(state().X3CurrentCombination, x3->editCombination);
        EXPECT_EQ(editor->InsVol[0]->text(), QString::number(quint8(x3->editCombination[volume])));
        x3->device()->setWirePaced(false);
    }
}

TEST_F(X3CombinationEditor, ActivationShowsTheReplacedCombinationAndPutsTheX3IntoCombinationEdit) {
    // The editor is hidden so that showForm() below is a real activation.
    editor->hideForm();
    QByteArray record = combination();
    record.replace(0, 10, "Split Bass");
    record[at(4, 1)] = char(77);  // volume
    // Signed values are kept as single bytes: 244 is 256 - 12 and reads as -12, and 255 reads as
    // -1, which the pan shows as OFF.
    record[at(4, 2)] = char(244); // transpose -12
    record[at(4, 4)] = char(255); // pan OFF
    record[at(4, 11)] = char(0x09);
    state().X3CurrentCombination = record;
    halvane::ApplyCombinationRecord(record);
    // Set by hand to show that activation clears it.
    state().EditorRefreshPending = 1;
    x3->clearReceived();
    editor->showForm();
    // Opening sends this one message and no parameter changes, although all the sliders move to
    // new values.
    EXPECT_EQ(x3->received(), QList<QByteArray>{hex("F04230354E0100F7")});
    EXPECT_EQ(editor->windowTitle(), "Combination [ Split Bass ]");
    EXPECT_EQ(editor->scnam->text(), "Split Bass");
    EXPECT_EQ(editor->volp[4]->value(), 77);
    EXPECT_EQ(editor->InsVol[4]->text(), "77");
    EXPECT_EQ(editor->TrnV[4]->value(), -12);
    EXPECT_EQ(editor->InsTrn[4]->text(), "-12");
    EXPECT_EQ(editor->PanV[4]->value(), -1);
    EXPECT_EQ(editor->InsPan[4]->text(), "OFF");
    EXPECT_EQ(editor->ChnV[4]->value(), 9);
    EXPECT_EQ(editor->InsCh[4]->text(), "10");
    // Timbre 5 keeps the full key range of the init record, notes 0 to 127, which read C-1 to G9.
    EXPECT_EQ(editor->InsLK[4]->text(), "C-1");
    EXPECT_EQ(editor->InsHK[4]->text(), "G9");
    EXPECT_EQ(editor->KbdPic->bar(4).x2, 127);
    EXPECT_EQ(state().EditorRefreshPending, 0);
}

// A combination the X3 sends while the editor stays active is what it shows and edits: the slider
// steps on from the volume that arrived, and the caption and name box name it, so Transmit sends
// the combination under the name shown.
TEST_F(X3CombinationEditor, ACombinationFromTheX3MovesTheSlidersCaptionAndNameBox) {
    QByteArray layers = combination();
    // A start value different from the incoming 90 shows that the slider itself moves, not only
    // its label.
    layers[at(0, 1)] = char(40);
    show(layers);
    ASSERT_TRUE(testsupport::activateAndWait(editor));
    ASSERT_EQ(editor->volp[0]->value(), 40);

    QByteArray incoming = combination();
    incoming.replace(0, 10, "Incoming  ");
    incoming[at(0, 1)] = char(90);
    x3->send(x3->combinationDump(incoming));
    // The dump arrives through the event loop, so the test waits for the state before it looks at
    // the window.
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentCombination == incoming; }));
    EXPECT_EQ(editor->InsVol[0]->text(), "90");
    EXPECT_EQ(editor->volp[0]->value(), 90);
    EXPECT_EQ(editor->windowTitle(), "Combination [ Incoming   ]");
    EXPECT_EQ(editor->scnam->text(), "Incoming  ");

    x3->clearReceived();
    editor->volp[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // 5B hex is 91, one step above the 90 that arrived. Stepping on from the old 40 would have
    // sent 41.
    EXPECT_EQ(x3->received(), QList<QByteArray>{change("08005B00")});

    x3->clearReceived();
    editor->mnuTrn->trigger();
    // The expected dump is the incoming record with the stepped volume and its own name.
    QByteArray transmitted = incoming;
    transmitted[at(0, 1)] = char(91);
    EXPECT_EQ(x3->received(), QList<QByteArray>{x3->combinationDump(x3test::asEdited(transmitted))});
}

// A key byte that names no note (the X3's records hold bytes up to 255) shows no name: the labels do
// not keep the previous combination's names.
TEST_F(X3CombinationEditor, AKeyByteThatNamesNoNoteShowsNoNameWhereTheLastCombinationShowedOne) {
    QByteArray named = combination();
    // Note 87 is 7 x 12 + 3, D# in octave 6 when note 0 is C-1; note 24 is C1.
    named[at(7, halvane::TimbreKeyTop)] = char(87);
    named[at(7, halvane::TimbreKeyBottom)] = char(24);
    show(named);
    ASSERT_TRUE(testsupport::activateAndWait(editor));
    ASSERT_EQ(editor->InsHK[7]->text(), "D#6");
    ASSERT_EQ(editor->InsLK[7]->text(), "C1");

    QByteArray incoming = named;
    incoming.replace(0, 10, "Incoming  ");
    // 200 and 132 both lie above 127, the highest MIDI note.
    incoming[at(7, halvane::TimbreKeyTop)] = char(200);
    incoming[at(7, halvane::TimbreKeyBottom)] = char(132);
    x3->send(x3->combinationDump(incoming));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentCombination == incoming; }));
    EXPECT_EQ(editor->InsHK[7]->text(), "");
    EXPECT_EQ(editor->InsLK[7]->text(), "");
    // The neighbouring timbre still shows its name, so the labels are emptied one by one.
    EXPECT_EQ(editor->InsHK[6]->text(), "G9");
}

// A left click takes the channel of the timbre above and adds one. Timbre 2 is on channel 5, so
// timbre 3 goes to 6, sent as 05. The mode message goes first, then the channel.
TEST_F(X3CombinationEditor, TheChannelPanelFollowsThePreviousTimbreAndSendsTheModeThenTheChannel) {
    QByteArray record = combination();
    record[at(1, 11)] = char(0x04); // timbre 2 on channel 5
    show(record);
    QTest::mouseClick(editor->InsCh[2], Qt::LeftButton);
    EXPECT_EQ(editor->InsCh[2]->text(), "6");
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("02010100"), change("12000500")}));
    EXPECT_EQ(state().CurrentTimbre, 2);

    // There is no channel after 16, so the click changes nothing and sends nothing.
    record[at(1, 11)] = char(0x0F); // timbre 2 on channel 16
    show(record);
    QTest::mouseClick(editor->InsCh[2], Qt::LeftButton);
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(editor->InsCh[2]->text(), "1");

    // The right button puts the timbre on the X3's global channel.
    state().X3GlobalChannel = 3;
    // The press alone does the work; its effect is checked before the button is released.
    QTest::mousePress(editor->InsCh[6], Qt::RightButton);
    EXPECT_EQ(editor->InsCh[6]->text(), "4");
    EXPECT_EQ(x3->received(), (QList<QByteArray>{hex("F04233354106010100F7"), hex("F04233354116000300F7")}));
    QTest::mouseRelease(editor->InsCh[6], Qt::RightButton);
}

TEST_F(X3CombinationEditor, TheModeSwitchTurnsATimbreOffAndOnAgainOnItsOwnProgram) {
    QByteArray record = combination();
    record[at(0, 0)] = char(7);
    // The group byte must survive switching off and on, or the timbre would come back with a
    // program from another bank.
    record[at(0, 10)] = char(0x40); // ROM C 07
    show(record);
    // Kept to compare with the caption after the timbre is switched on again.
    const QString playing = editor->InsNam[0]->text();
    EXPECT_EQ(playing, " C:07   PC 7      ");

    QTest::mouseClick(editor->mods[0], Qt::LeftButton);
    EXPECT_EQ(editor->mods[0]->text(), "OFF");
    EXPECT_EQ(editor->InsNam[0]->text(), " OFF");
    EXPECT_EQ(window->InsNam[0]->text(), " OFF");
    // Both clicks send the mode, 0 or 1, followed by the same program message. The program stays
    // the same while the timbre is off.
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("00010000"), change("00003302")}));

    x3->clearReceived();
    QTest::mouseClick(editor->mods[0], Qt::LeftButton);
    EXPECT_EQ(editor->mods[0]->text(), "ON");
    EXPECT_EQ(editor->InsNam[0]->text(), playing);
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreFilters][0], 0x40);
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("00010100"), change("00003302")}));
}

TEST_F(X3CombinationEditor, AFilterLampFlipsItsBitAndSendsOnlyItsOwnParameter) {
    QByteArray record = combination();
    record[at(0, 0)] = char(12);
    // The lamp flips bit 0x02, so 0x41 becomes 0x43. The other two set bits must stay, since 0x40
    // selects the bank shown in the caption.
    record[at(0, 10)] = char(0x41); // ROM, program change filter on
    show(record);
    const QString caption = editor->InsNam[0]->text();
    QTest::mouseClick(editor->Cdp[0], Qt::LeftButton);
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreFilters][0], 0x43);
    EXPECT_EQ(x3->received(), QList<QByteArray>{change("50000100")});
    EXPECT_EQ(editor->InsNam[0]->text(), caption);
    // The lamps are compared as images: the one clicked and the program change lamp are lit, the
    // third is dark.
    EXPECT_EQ(editor->Cdp[0]->pixmap().toImage(), editor->IledG[1].toImage());
    EXPECT_EQ(editor->Cpr[0]->pixmap().toImage(), editor->IledR[1].toImage());
    EXPECT_EQ(editor->Ccr[0]->pixmap().toImage(), editor->ILedP[0].toImage());
}

// The cases run in order on the same editor, and some build on the one before. The volume label
// jumps to 63 because the slider was just set to 0, and the double click finds the transpose at
// -24. Values go out as two seven-bit bytes, the low one first, so -24 is 68 7F and -1 is 7F 7F.
TEST_F(X3CombinationEditor, SlidersAndTheirLabelsSendThroughTheSetters) {
    const struct {
        const char* what;
        std::function<void()> act;
        QList<QByteArray> expected;
    } cases[] = {
        {"volume slider", [&] { editor->volp[1]->setValue(0); }, {change("09000000")}},
        {"volume label cycles to the middle", [&] { QTest::mouseClick(editor->InsVol[1], Qt::LeftButton); },
         {change("09003F00")}},
        {"pan slider to OFF", [&] { editor->PanV[2]->setValue(-1); }, {change("6A007F7F")}},
        {"detune label from the middle to the maximum",
         [&] { QTest::mouseClick(editor->InsDet[0], Qt::LeftButton); }, {change("40003200")}},
        {"transpose label 0 to -24", [&] { QTest::mouseClick(editor->InsTrn[5], Qt::LeftButton); },
         {change("3D00687F")}},
        {"transpose double click back to 0",
         [&] {
             // Qt reports the second press of a double click as its own event type, so that event
             // and its release are sent directly, without the first click.
             const QPointF middle = editor->InsTrn[5]->rect().center();
             mouse(editor->InsTrn[5], QEvent::MouseButtonDblClick, middle, Qt::LeftButton, Qt::LeftButton);
             mouse(editor->InsTrn[5], QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
         },
         {change("3D000000")}},
        {"send C slider", [&] { editor->SendC[7]->setValue(10); }, {change("77000A00")}},
        {"key top label", [&] { QTest::mouseClick(editor->InsHK[0], Qt::LeftButton); }, {}},
        {"velocity bottom label", [&] { QTest::mouseClick(editor->InsLV[0], Qt::LeftButton); }, {}},
    };
    // The actions capture by reference, and the log is cleared before each one, so an expected
    // list holds the messages of that case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x3->clearReceived();
        c.act();
        EXPECT_EQ(x3->received(), c.expected);
    }
    // The main window has its own label for the same timbre and must follow the change.
    EXPECT_EQ(window->InsVol[1]->text(), "63");
    // The value 10 set above has a name instead of a number on the label.
    EXPECT_EQ(editor->InsSendC[7]->text(), "PRG");
    EXPECT_EQ(editor->InsPan[2]->text(), "OFF");
    EXPECT_EQ(state().CurrentTimbre, 0);
}

TEST_F(X3CombinationEditor, DraggingOnTheKeyPictureKeepsTheEndsTwoNotesApart) {
    halvane::X3ZoneBarPicture* picture = editor->KbdPic;
    // Presses at the first note, moves through all of them, the first included, and releases at
    // the last. Row 2 of the picture belongs to timbre 3.
    const auto drag = [&](Qt::MouseButton button, std::initializer_list<double> notes) {
        mouse(picture, QEvent::MouseButtonPress, picture->toPixels(*notes.begin(), 2), button, button);
        for (double note : notes)
            mouse(picture, QEvent::MouseMove, picture->toPixels(note, 2), Qt::NoButton, button);
        mouse(picture, QEvent::MouseButtonRelease, picture->toPixels(*(notes.end() - 1), 2), button, Qt::NoButton);
    };
    // The right button moves the top end and the left button the bottom end. The press also
    // selects the timbre whose row it hits.
    drag(Qt::RightButton, {100, 60}); // the top end of timbre 3 down to 60
    EXPECT_EQ(state().CurrentTimbre, 2);
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("1A006400"), change("1A003C00")}));
    x3->clearReceived();
    // With the top at 60 the bottom may go no higher than 58. 40, 57 and 58 are sent as 28, 39 and
    // 3A; 59, 61 and 80 are ignored, so the last good value stays.
    drag(Qt::LeftButton, {40, 57, 58, 59, 61, 80});
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][2], 58);
    EXPECT_EQ(picture->bar(2).x1, 58);
    EXPECT_EQ(editor->InsLK[2]->text(), "A#3");
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("22002800"), change("22003900"), change("22003A00")}));
    // The top end never comes closer than 2 above the bottom either.
    x3->clearReceived();
    // The bottom is at 58: 59 is too close, 60 is where the top already stands and sends nothing,
    // and 70 goes out as 46.
    drag(Qt::RightButton, {59, 60, 70});
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("1A004600")}));
}

TEST_F(X3CombinationEditor, ADroppedCombinationFileIsTakenAndAnyOtherLengthIsNot) {
    const QByteArray dropped = x3->combinations[2][40];
    const QString good = homePath("good.x_c"), longer = homePath("long.x_c");
    const QByteArray dump = x3->combinationDump(dropped);
    writeHomeFile("good.x_c", dump);
    // One byte too many is enough for the file to be refused.
    writeHomeFile("long.x_c", dump + '\0');
    const auto drop = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // A drop follows a drag entering the window, so both events are sent in that order.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &event);
    };
    const QByteArray before = state().X3CurrentCombination;
    // The refused file comes first, while the log and the current combination are still untouched.
    drop(longer);
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().X3CurrentCombination, before);

    drop(good);
    // Taking the file changes the current combination and sends it to the X3 as one whole dump.
    EXPECT_EQ(state().X3CurrentCombination, x3test::asEdited(dropped));
    EXPECT_EQ(x3->received(), QList<QByteArray>{x3->combinationDump(x3test::asEdited(dropped))});
    EXPECT_EQ(editor->windowTitle(), "Combination [ CC 40      ]");
}

TEST_F(X3CombinationEditor, ThePopUpMenuNamesTheCombinationAndPastesOnlyAFilledClipboard) {
    // Ten bytes are no whole combination record, so the Paste item stays without a name and
    // disabled.
    state().CombinationClipboard = QByteArray("Ten chars!");
    editor->PopMenu(editor->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(editor->mnuSave->text(), "&Save Layers    ");
    EXPECT_EQ(editor->mnuCopy->text(), "&Copy Layers    ");
    EXPECT_EQ(editor->mnuTrn->text(), "&Transmit Layers    ");
    EXPECT_EQ(editor->mnuPaste->text(), "&Paste ");
    EXPECT_FALSE(editor->mnuPaste->isEnabled());
    // The pop-up is closed before the menu actions are triggered directly.
    editor->mnuMenu->hide();
    EXPECT_EQ(editor->mnuLoad->text(), "&Load  Combination");

    // Shorter than ten characters, so the copy has to pad it with blanks; the record would
    // otherwise lose its fixed length.
    editor->scnam->setText("Copied");
    editor->volp[0]->setValue(55);
    editor->mnuCopy->trigger();
    EXPECT_EQ(editor->mnuPaste->text(), "&Paste Copied    ");
    EXPECT_TRUE(editor->mnuPaste->isEnabled());
    const QByteArray copied = state().CombinationClipboard;
    // The byte right after the name follows unchanged, so the padding stops at ten characters.
    EXPECT_EQ(copied.left(11), "Copied    \x04");
    EXPECT_EQ(quint8(copied[at(0, 1)]), 55);

    // Puts another volume and name back, so the paste has something to change, and clears the log.
    show(combination());
    editor->mnuPaste->trigger();
    EXPECT_EQ(editor->volp[0]->value(), 55);
    EXPECT_EQ(x3->received(), QList<QByteArray>{x3->combinationDump(copied)});
}

TEST_F(X3CombinationEditor, TheCloseBoxAndExitHideTheWindowWhichStaysLoaded) {
    // Closing only hides the window. It stays loaded with its flag at 1, so showing it again needs
    // no new window; only unload() clears the flag.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(forms().Combi.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[3], 1);
    editor->showForm();
    editor->mnuEx->trigger();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(state().WindowLoadedFlags[3], 1);
    forms().Combi.unload();
    // Checked through the state alone, since the editor pointer is no longer valid after the
    // unload.
    EXPECT_EQ(state().WindowLoadedFlags[3], 0);
}

// The timbres' numbers stand on the dark tiles like every heading: drawn light, so they can be read.
// The picture stays in x3editors-screenshots/.
TEST_F(X3CombinationEditor, TheNumbersAreDrawnLightOnTheDarkTiles) {
    QByteArray record = combination();
    // Values with different texts, the signed ones negative, so that signs are drawn as well as
    // digits.
    record[at(0, 1)] = char(100);  // volume
    record[at(0, 2)] = char(-12);  // transpose
    record[at(0, 3)] = char(-25);  // detune
    // One byte holds both sends and fills two of the labels checked below.
    record[at(0, 5)] = char(0x37); // sends
    record[at(0, 8)] = char(120);  // velocity zone
    record[at(0, 9)] = char(10);
    show(record);
    const QList<QLabel*> numbers{editor->InsVol[0],   editor->InsTrn[0],   editor->InsDet[0],
                                 editor->InsSendC[0], editor->InsSendD[0], editor->InsLV[0],
                                 editor->InsHV[0]};
    QStringList texts;
    for (const QLabel* number : numbers)
        texts.append(number->text());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage picture =
        testsupport::expectPicture(editor, folder + QStringLiteral("/combi-numbers.png"), texts);
    // The picture may have more pixels than the widget has units, so widget positions are
    // multiplied by this ratio before a pixel is read.
    const qreal scale = picture.devicePixelRatio();
    for (const QLabel* number : numbers) {
        SCOPED_TRACE(number->text().toStdString());
        ASSERT_FALSE(number->text().isEmpty());
        // Checks the colour the label is meant to use; the pixel loop below checks what was really
        // drawn.
        EXPECT_GE(number->palette().color(QPalette::WindowText).lightness(), 200);
        // Inside the panel's frame: the lightest pixel is a digit's, far lighter than the tile.
        const QRect inside(number->mapTo(editor, QPoint(3, 3)), number->size() - QSize(6, 6));
        // Started at the opposite ends of the scale, so the first pixel replaces both.
        int lightest = 0, darkest = 255;
        // QRect's bottom() and right() are the last row and column inside, hence <= in both loops.
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int lightness = picture.pixelColor(QPoint(x, y) * scale).lightness();
                lightest = std::max(lightest, lightness);
                darkest = std::min(darkest, lightness);
            }
        EXPECT_GE(lightest, 200);
        // A light tile would pass the check above on its own; the gap of 100 makes sure the
        // background is dark against the digit.
        EXPECT_GE(lightest - darkest, 100);
    }
}

TEST_F(X3CombinationEditor, Screenshot) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A copy, so the simulated X3's stored combination stays as it is.
    QByteArray record = x3->combinations[1][17];
    for (int t = 0; t < 8; ++t) {
        // The zones step from timbre to timbre and stay in order: timbre 8 spans keys 62 to 96 and
        // velocities 71 to 92, so all bars are visible in the picture.
        record[at(t, 6)] = char(40 + 8 * t); // key zones
        record[at(t, 7)] = char(20 + 6 * t);
        record[at(t, 8)] = char(127 - 5 * t); // velocity zones
        record[at(t, 9)] = char(1 + 10 * t);
        // Timbre 7 gets 0x10, so the picture also shows a timbre that is off; the others go on
        // channels equal to their own number.
        record[at(t, 11)] = char(t == 6 ? 0x10 : t);
    }
    show(record);
    editor->SelectTimbre(2);
    // Pending paint and layout events are handled before the size is read and the picture taken.
    testsupport::processPendingEvents();
    EXPECT_LE(editor->width(), 548);
    EXPECT_LE(editor->height(), 461);
    // No texts are handed over here, unlike in the test of the numbers.
    testsupport::expectPicture(editor, folder + QStringLiteral("/combi.png"), {});
}

} // namespace
