#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/models/ProgramModel.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/PictureChecks.h"
#include "support/halvane/X3DumpBuilder.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/midi/PacedSender.h"
#include "platform/forms/ScreenPlacement.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>

namespace {

using halvane::forms;
using halvane::state;
using x3main::hex;
using x3main::modeChange;

constexpr int kX3programEditorMode = 10;

QByteArray x3programEditorInitProgram() {
    return halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
}

using x3editors::X3ProgramEditorTest;

TEST(X3ProgramThumbnails, ThePitchEgRunsThroughItsLevelsAndHoldsZeroTo300) {
    const QList<QLineF> lines = halvane::X3PitchEgLines(-20, 30, 50, 40, 60, 10);
    const QList<QLineF> expected{QLineF(0, 120, 30, 50), QLineF(30, 50, 70, 100), QLineF(70, 100, 300, 100),
                                 QLineF(300, 100, 360, 90), QLineF(360, 90, 500, 90)};
    EXPECT_EQ(lines, expected);
    const QList<QLineF> vdf = halvane::X3VdfLines(10, 99, 20, 50, 30, -10, 40, -20);
    EXPECT_EQ(vdf.last(), QLineF(440, 120, 600, 120));
    EXPECT_EQ(vdf.at(2), QLineF(30, 50, 60, 110));
    const QList<QLineF> vda = halvane::X3VdaLines(10, 99, 20, 50, 30, 70, 40);
    EXPECT_EQ(vda.last(), QLineF(400, 30, 440, 100));
}

TEST_F(X3ProgramEditorTest, ActivationSendsTheModeChangeOnceOrTwiceWhenTheProgramWasReplaced) {
    editor->hideForm();
    state().EditorRefreshPending = 1;
    x3->clearReceived();
    editor->showForm();
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{modeChange(3), modeChange(3)}));
    EXPECT_EQ(editor->windowTitle(), "Program [ INIT PROG  ]");
    EXPECT_EQ(state().EditorRefreshPending, 0);

    editor->hideForm();
    x3->clearReceived();
    editor->showForm();
    EXPECT_EQ(sysexSent(), QList<QByteArray>{modeChange(3)});
}

TEST_F(X3ProgramEditorTest, ThePitchEgThumbnailShowsTheShownValues) {
    QByteArray record = x3programEditorInitProgram();
    const int levels[] = {-20, 30, 50, 40, 60, 10}; // SL, AT, AL, DT, RT, RL: bytes 22..27
    for (int i = 0; i < 6; ++i)
        record[21 + i] = char(levels[i] & 0xFF);
    load(record);
    EXPECT_EQ(editor->Picture1->lines(), halvane::X3PitchEgLines(-20, 30, 50, 40, 60, 10));
    EXPECT_EQ(editor->QXQ.at(10)->text(), "-20");
}

TEST_F(X3ProgramEditorTest, SwitchButtonsStepThroughTheirStatesAndSendOnlyTheSegmentThatChanged) {
    editor->showForm();
    x3->clearReceived();
    QPushButton* attack = editor->YTYC.at(39);
    QPushButton* release = editor->YTYC.at(42);
    QTest::mouseClick(attack, Qt::LeftButton);
    EXPECT_EQ(attack->text(), "+");
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354135000100F7")});
    x3->clearReceived();
    QTest::mouseClick(release, Qt::LeftButton);
    QTest::mouseClick(release, Qt::LeftButton);
    EXPECT_EQ(release->text(), "-");
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{hex("F04230354138000100F7"), hex("F04230354138007F7FF7")}));
    EXPECT_EQ(halvane::X3AssembleProgramRecord("x").at(78), char(137));
    QTest::mouseClick(release, Qt::LeftButton);
    EXPECT_EQ(release->text(), " ");
}

// The X3's panel puts its drum kits dump on its cable (0.6 s, at the cable's pace) as the user
// clicks A:02; before A:02's answer, queued behind the kits, arrives, the pitch EG's attack switch
// is clicked twice. The X3 applied both after it put the answer together: Halvane takes the answer
// with them applied again, so its current program, the editor and the X3's edit buffer agree.
TEST_F(X3ProgramEditorTest, AnEditCrossingTheAnswerToAChoiceSurvivesIt) {
    editor->showForm();
    ASSERT_NO_FATAL_FAILURE(chooseWhileTheX3SendsItsKits(window->ProgList, 2, hex("F042303510F7")));
    QPushButton* attack = editor->YTYC.at(39);
    QTest::mouseClick(attack, Qt::LeftButton);
    QTest::mouseClick(attack, Qt::LeftButton);
    ASSERT_EQ(attack->text(), "-");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return sysexSent().contains(hex("F0423035413500" "7F7FF7")) && !halvane::X3SysexInput().messageArriving() &&
               state().X3CurrentProgram.left(10) == x3->programs[0][2].left(10);
    }));
    testsupport::drainEvents();

    EXPECT_NE(x3->editProgram, x3->programs[0][2]) << "the X3 holds the edits over A:02";
    EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
    EXPECT_EQ(attack->text(), "-");
}

// At the cable's pace the X3's panel sends its program edit buffer twice, back to back (62 ms each
// on its cable). While the first is arriving the user sends the current program ("Send Current",
// 62 ms on Halvane's cable) and clicks the pitch EG's attack switch: the switch's edit leaves after
// the second dump began, so both dumps lack it and the X3 applies it after them. Halvane takes
// each dump with the edit applied again, not only the first: the X3, the editor and Halvane's
// current program hold the user's value.
TEST_F(X3ProgramEditorTest, AnEditCrossingTwoDumpsOfTheBufferSurvivesBoth) {
    editor->showForm();
    x3->editProgram = x3->programs[0][3];
    const QByteArray dumped = x3->editProgram;
    x3->device()->setWirePaced(true);
    const QByteArray attackUp = hex("F04230354135000100F7");
    bool crossedTheSecond = false;
    x3->onArrival = [&](const QByteArray& m) {
        // The first dump is done by then; the second, still on the X3's cable, began before the
        // edit left.
        if (m == attackUp) crossedTheSecond = !x3->device()->cableToProgramIdle();
    };
    x3->chunkSize = 64;
    x3->send(x3->programDump(dumped));
    x3->send(x3->programDump(dumped));
    x3->chunkSize = 0;
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3SysexInput().messageArriving(); }));
    ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuSendCurrent));
    QPushButton* attack = editor->YTYC.at(39);
    QTest::mouseClick(attack, Qt::LeftButton);
    ASSERT_EQ(attack->text(), "+");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return x3->receivedSysex().contains(attackUp) && x3->device()->everythingDelivered() &&
               halvane::X3SysexInput().queuedCount() == 0 && !halvane::X3SysexInput().messageArriving();
    }));
    testsupport::drainEvents();
    x3->onArrival = nullptr;
    x3->device()->setWirePaced(false);

    EXPECT_TRUE(crossedTheSecond) << "the edit reached the X3 while its second dump was on the way";
    EXPECT_NE(x3->editProgram, dumped) << "the X3 holds the edit over what it dumped";
    EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
    EXPECT_EQ(attack->text(), "+");
}

// At the cable's pace the X3 is sending a long message of its own (2.4 s) when the user clicks
// A:02: the answer to its request queues behind that message, and a message the X3 sends next
// queues behind the answer. The pitch EG's attack switch, clicked twice after the request left,
// crosses the answer. Halvane's event loop is held up (a loaded machine) from shortly before the
// long message ends until the answer has arrived whole and the next message, begun more than the
// answer limit after the request left, is arriving: the long message and the answer wait in the
// input, in that order. The answer is still the request's, and Halvane takes it with the edits
// applied again.
TEST_F(X3ProgramEditorTest, AnEditCrossingAnAnswerHandledLateSurvivesIt) {
    editor->showForm();
    // Its cable keeps its own time while Halvane's event loop is held up.
    x3->device()->keepItsSchedule();
    const QByteArray longMessage = QByteArray("\xF0\x7D") + QByteArray(7497, '\0') + QByteArray("\xF7");
    const qint64 longMessageBegan = MidiioLib::steadyMicros();
    ASSERT_NO_FATAL_FAILURE(
        chooseWhileTheX3Sends({longMessage}, window->ProgList, 2, hex("F042303510F7")));
    x3->send(QByteArray("\xF0\x7D") + QByteArray(2997, '\0') + QByteArray("\xF7"));
    QPushButton* attack = editor->YTYC.at(39);
    QTest::mouseClick(attack, Qt::LeftButton);
    QTest::mouseClick(attack, Qt::LeftButton);
    ASSERT_EQ(attack->text(), "-");
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F0423035413500" "7F7FF7")); }));
    // Halvane takes what comes until shortly before the long message ends, then nothing for half a
    // second (less than a silence that cuts a message short).
    testsupport::waitUntil([&] { return MidiioLib::steadyMicros() - longMessageBegan >= 2200000; }, 5000);
    QThread::msleep(500);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            return x3->device()->everythingDelivered() && halvane::X3SysexInput().queuedCount() == 0 &&
                   !halvane::X3SysexInput().messageArriving();
        },
        10000));
    testsupport::drainEvents();
    x3->device()->setWirePaced(false);

    EXPECT_NE(x3->editProgram, x3->programs[0][2]) << "the X3 holds the edit over A:02";
    EXPECT_EQ(state().X3CurrentProgram.left(10), x3->programs[0][2].left(10));
    EXPECT_EQ(state().X3CurrentProgram, x3->editProgram);
    EXPECT_EQ(attack->text(), "-");
}

TEST_F(X3ProgramEditorTest, InSingleModeTheSecondOscillatorsControlsDoNothing) {
    editor->showForm();
    x3->clearReceived();
    EXPECT_FALSE(editor->YTVC.at(39)->isEnabled());
    QTest::mouseClick(editor->YTVI.at(2), Qt::LeftButton);
    QTest::mouseClick(editor->Picture2[1], Qt::LeftButton);
    EXPECT_TRUE(sysexSent().isEmpty());
    EXPECT_FALSE(forms().VDF.isLoaded() && forms().VDF->isVisible());

    // The first oscillator's key sync and the hold lamp toggle.
    QTest::mouseClick(editor->YTYI.at(2), Qt::LeftButton);
    QTest::mouseClick(editor->QXQX.at(2), Qt::LeftButton);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{hex("F04230354153000100F7"), hex("F04230354102000100F7")}));

    load([] {
        QByteArray record = x3programEditorInitProgram();
        record[kX3programEditorMode] = 1;
        return record;
    }());
    EXPECT_TRUE(editor->YTVC.at(39)->isEnabled());
    QTest::mouseClick(editor->YTVI.at(2), Qt::LeftButton);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354116010100F7")}); // parameter 150
}

TEST_F(X3ProgramEditorTest, CopyOscillatorOneAndPasteItToOscillatorTwoKeepsThePan) {
    QByteArray record = x3test::fixtureRecord("Osc copy", 1, 164, 321);
    record[kX3programEditorMode] = 1;
    load(record);
    const QByteArray before = state().X3CurrentProgram;
    editor->popUpMenu(QPoint(10, 10));
    EXPECT_FALSE(editor->mnuOscPx->isEnabled());
    editor->MnuMenu->hide();
    editor->mnuOscC[0]->trigger();
    editor->popUpMenu(QPoint(10, 10));
    EXPECT_TRUE(editor->mnuOscPx->isEnabled());
    editor->MnuMenu->hide();
    editor->mnuOscP[1]->trigger();

    const QByteArray after = state().X3CurrentProgram;
    EXPECT_EQ(after.mid(87, 46), x3test::asEdited(before).mid(40, 46));
    EXPECT_EQ(after.at(133), x3test::asEdited(before).at(133)); // oscillator 2 keeps its pan
    const QList<QByteArray> sent = sysexSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].size(), 194);
    EXPECT_EQ(x3test::referenceUnpack(sent[0].mid(5, 188)).left(164), after);
    EXPECT_EQ(sent[1], modeChange(3));
}

// The oscillator copied stays copied when the editor goes (a mode switch unloads nothing, closing
// the program does): the editor loaded again pastes it.
TEST_F(X3ProgramEditorTest, TheCopiedOscillatorOutlivesTheEditorsWindow) {
    QByteArray record = x3test::fixtureRecord("Osc keep", 1, 164, 322);
    record[kX3programEditorMode] = 1;
    load(record);
    const QByteArray before = state().X3CurrentProgram;
    editor->mnuOscC[0]->trigger();
    halvane::forms().Prg.unload();
    testsupport::processPendingEvents();

    editor = halvane::forms().Prg.get();
    editor->popUpMenu(QPoint(10, 10));
    EXPECT_TRUE(editor->mnuOscPx->isEnabled());
    editor->MnuMenu->hide();
    editor->mnuOscP[1]->trigger();
    EXPECT_EQ(state().X3CurrentProgram.mid(87, 46), x3test::asEdited(before).mid(40, 46));
}

// The pop-up menu names the program it copies and saves: when the X3 sends another program while
// it is open, it closes, and what the user copies afterwards is what the editor shows.
TEST_F(X3ProgramEditorTest, AMenuOpenWhenTheX3SendsAProgramClosesAndCopiesNothingItDidNotName) {
    editor->showForm();
    load(x3test::fixtureRecord("P", 1, 164, 55).replace(0, 10, "Shown     "));
    editor->popUpMenu(QPoint(10, 10));
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return editor->MnuMenu->isVisible(); }));
    ASSERT_EQ(editor->mnuCopy->text(), "&Copy Shown     ");
    ASSERT_EQ(editor->mnuSave->text(), "&Save Shown     ");
    const QByteArray clipboard = state().ProgramClipboard;

    const QByteArray incoming = x3test::fixtureRecord("P", 2, 164, 77).replace(0, 10, "Incoming  ");
    x3->send(x3->programDump(incoming));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == incoming; }));
    EXPECT_FALSE(editor->MnuMenu->isVisible());
    EXPECT_EQ(state().ProgramClipboard, clipboard);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{modeChange(3)}); // the visible editor takes the program

    // Opened again, it names the program that arrived and copies it.
    editor->popUpMenu(QPoint(10, 10));
    EXPECT_EQ(editor->mnuCopy->text(), "&Copy Incoming  ");
    editor->mnuCopy->trigger();
    editor->MnuMenu->hide();
    EXPECT_EQ(state().ProgramClipboard.left(10), "Incoming  ");
}

TEST_F(X3ProgramEditorTest, TheNameBoxNamesTheProgramAndTheMenuOffersIt) {
    editor->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(editor));
    editor->scnam->setFocus(Qt::MouseFocusReason);
    editor->scnam->clear();
    QTest::keyClicks(editor->scnam, "Warm Pad");
    // The main window's name box takes the text and names the program with it, padded to 10.
    EXPECT_EQ(window->scnam->text(), "Warm Pad");
    EXPECT_EQ(state().X3CurrentProgramName, "Warm Pad  ");

    editor->mnuCopy_Click();
    EXPECT_EQ(state().ProgramClipboard.left(10), QByteArray("Warm Pad  "));
    editor->popUpMenu(QPoint(10, 10));
    EXPECT_EQ(editor->mnuPaste->text(), "&Paste Warm Pad  ");
    EXPECT_TRUE(editor->mnuPaste->isEnabled());
    editor->MnuMenu->hide();
}

TEST_F(X3ProgramEditorTest, NewSendsTheInitProgramAndShowsIt) {
    load(x3test::fixtureRecord("Old one", 1, 164, 55));
    editor->mnuNew->trigger();
    const QList<QByteArray> sent = sysexSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(x3test::referenceUnpack(sent[0].mid(5, 188)).left(164), x3programEditorInitProgram());
    EXPECT_EQ(sent[1], modeChange(3));
    EXPECT_EQ(editor->scnam->text(), "INIT PROG ");
    EXPECT_EQ(editor->QXQ.at(0)->text(), "SINGLE");
}

// In DOUBLE mode the oscillator 2 headings are drawn light grey: on the window's dark tiles, like
// every other heading, so they can be read. The picture stays in x3editors-screenshots/.
TEST_F(X3ProgramEditorTest, InDoubleModeEveryHeadingStandsLightOnTheDarkTiles) {
    load(x3editors::programInMode(1));
    editor->showForm();
    testsupport::processPendingEvents();
    const QImage picture = editor->grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/prg-double-headings.png")));
    QList<QLabel*> headings{editor->VLab.at(0), editor->VLab.at(10),   editor->VDF2[0],    editor->VDA2[0],
                            editor->PGM2[0],    editor->PGM1Heading(), editor->Panel.at(6)};
    for (QLabel* heading : headings) {
        SCOPED_TRACE(heading->text().toStdString());
        const QColor text = heading->palette().color(QPalette::WindowText);
        EXPECT_GE(text.lightness(), 200);
        // The heading spans its group: its right end holds no text, only what stands behind it.
        const QPoint behind = heading->mapTo(editor, QPoint(heading->width() - 3, heading->height() / 2));
        const QColor ground = picture.pixelColor(behind * picture.devicePixelRatio());
        EXPECT_GE(text.lightness() - ground.lightness(), 100) << ground.name().toStdString();
    }
}

// The editor needs 851 pixels of height. On a lower screen (the tests' is 800 pixels high) it opens
// at the screen's height, its frame included, and its scroll bar brings up the "Send 1" and "Send 2"
// rows at its foot.
TEST_F(X3ProgramEditorTest, OnAScreenLowerThanTheEditorItOpensAtTheScreensHeightAndScrollsToItsFoot) {
    editor->showForm();
    testsupport::processPendingEvents();
    const int room = QGuiApplication::primaryScreen()->availableGeometry().height();
    ASSERT_LT(room, 851);
    QScrollArea* area = forms::heightScrollArea(editor);
    ASSERT_TRUE(area);
    const QMargins frame = forms::expectedFrameMargins(editor);
    EXPECT_EQ(frame.top() + editor->height() + frame.bottom(), room);
    // The lowest control of the "Send 2" row, its "Send D" value.
    QWidget* lowest = nullptr;
    for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->findChildren<QWidget*>().isEmpty()) continue; // a control, no panel
        const int bottom = control->mapTo(area->widget(), QPoint(0, control->height())).y();
        if (!lowest || bottom > lowest->mapTo(area->widget(), QPoint(0, lowest->height())).y()) lowest = control;
    }
    ASSERT_TRUE(lowest);
    const auto inSight = [&] {
        return area->viewport()->rect().contains(QRect(lowest->mapTo(area->viewport(), QPoint()), lowest->size()));
    };
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->minimum());
    testsupport::processPendingEvents();
    EXPECT_FALSE(inSight()) << "below the screen's edge";
    bar->setValue(bar->maximum());
    testsupport::processPendingEvents();
    EXPECT_TRUE(inSight());
}

TEST_F(X3ProgramEditorTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* file;
        int mode;
    } cases[] = {{"prg-single.png", 0}, {"prg-double.png", 1}, {"prg-drums.png", 2}};
    editor->showForm();
    for (const auto& c : cases) {
        QByteArray record = x3test::fixtureRecord("Shot", c.mode, 164, 600 + c.mode);
        record[kX3programEditorMode] = char(c.mode);
        load(record);
        testsupport::processPendingEvents();
        testsupport::expectPicture(editor, folder + QLatin1Char('/') + QString::fromLatin1(c.file), {});
    }
}

// The card's multisound names arrive after its drum names when "Request PCM Names" asks for them;
// an oscillator playing a card multisound is named in the editor at once.
TEST_F(X3ProgramEditorTest, TheCardsMultisoundNamesThatArriveNameTheOscillatorsCardMultisound) {
    QByteArray record = x3editors::programInMode(0);
    record[12] = char(2);    // oscillator 1's multisound: number 2
    record[13] = char(0x10); // of the card
    load(record);
    editor->showForm();
    ASSERT_FALSE(editor->YTY.at(100)->text().contains("Card MS"));

    window->mnuPcmNames->trigger();
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return !halvane::state().nameTables.MultisoundNames.filter("Card MS").isEmpty(); }));
    EXPECT_TRUE(editor->YTY.at(100)->text().contains("Card MS 2")) << editor->YTY.at(100)->text().toStdString();
}

} // namespace
