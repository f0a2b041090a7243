#include "velmora/midi/MidiPorts.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "support/common/WindowShows.h"
#include "velmora/data/MicroTuneDump.h"
#include "velmora/librarian/MicroTuneWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace velmora;
using wschains::hexBytes;
using wstest::microTuneDump;

namespace {

// Parameter 244 + note with the offset as plain text, on channel 0.
QByteArray offsetMessage(int note, int offset) {
    const int parameter = 244 + note;
    return hexBytes("F0 42 30 28 41") + char(parameter & 0x7F) + char(parameter >> 7) +
           QByteArray::number(offset) + hexBytes("00 F7");
}

class MicroTune : public wschains::ChainFixture {
protected:
    // Opens the window from the main window's menu, as a user does, and forgets what that sent.
    tune& openTune() {
        f1& main = openEditor();
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == "Micro Tune Scale") action->trigger();
        testsupport::processPendingEvents();
        return *velmora::forms().tune.get();
    }
    QStringList offsetsShown(const tune& window) {
        QStringList shown;
        for (const QLabel* panel : window.msp)
            shown.append(panel->text());
        return shown;
    }
    QString outputFolder() {
        const QString folder = QCoreApplication::applicationDirPath() + "/wsglobal-output";
        QDir().mkpath(folder);
        return folder;
    }
};

} // namespace

TEST_F(MicroTune, OpeningEditsUser1AsksForTheDumpAndShowsItWhenItArrives) {
    connectSynth();
    tune& window = openTune();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 00 02 2B 34 00 F7"),
                                                 hexBytes("F0 42 30 28 08 00 F7")}));
    EXPECT_EQ(window.pmtd->title(), "Scale: USER 1");
    EXPECT_EQ(window.windowTitle(), "Micro Tune Scale Edit");

    QByteArray dump = microTuneDump({{0, 3, 12}, {1, 0, 50}});
    dump[5] = 0x0D; // C of USER 1: D, 9 is 157, -99
    dump[6] = 0x09;
    arrive(dump);

    EXPECT_EQ(takeReceived(), (QList<QByteArray>{offsetMessage(0, -99), offsetMessage(3, 12)}));
    EXPECT_EQ(offsetsShown(window), (QStringList{"-99", "0", "0", "12", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(window.msv[0]->value(), -99);
    arrive(dump); // the same scale again: every bar already stands there
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(offsetsShown(window), (QStringList{"-99", "0", "0", "12", "0", "0", "0", "0", "0", "0", "0", "0"}));

    const QString folder = QCoreApplication::applicationDirPath() + "/wsglobal-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(&window, folder + "/tune.png", {"-99", "12"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

TEST_F(MicroTune, ChoosingAScaleWarnsSwitchesTheEditedScaleAndSendsOnlyTheChangedOffsets) {
    connectSynth();
    tune& window = openTune();
    arrive(microTuneDump({{0, 1, 5}, {11, 1, 5}, {11, 2, -7}, {11, 9, 99}, {11, 11, -3}}));
    takeReceived();
    QTest::mouseClick(window.msv[11], Qt::LeftButton, {}, QPoint(2, window.msv[11]->height() / 2));
    ASSERT_EQ(window.msv[11]->value(), -1); // the left arrow steps once
    takeReceived();

    QTest::mouseClick(window.us[11], Qt::LeftButton);

    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Micro Tune Scales Edit|Press 'Write' buttom on WS if you want to save the changes to "
                          "WS, otherwise the changes will be lost when you move to another USER scale."});
    EXPECT_EQ(window.pmtd->title(), "Scale: USER 12");
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 00 02 2B 31 35 00 F7"),
                                                 offsetMessage(2, -7), offsetMessage(9, 99),
                                                 offsetMessage(11, -3)}));
    EXPECT_EQ(state().SelectedUserScale, 11);
}

TEST_F(MicroTune, RefreshEditsUser1AgainAndADumpWhileClosedOpensNothing) {
    connectSynth();
    tune& window = openTune();
    QTest::mouseClick(window.us[4], Qt::LeftButton);
    takeReceived();
    QTest::mouseClick(window.rfs, Qt::LeftButton);
    EXPECT_EQ(window.pmtd->title(), "Scale: USER 1");
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 00 02 2B 34 00 F7"),
                                                 hexBytes("F0 42 30 28 08 00 F7")}));

    QTest::mouseClick(window.oke, Qt::LeftButton);
    testsupport::processEventsUntil([] { return !velmora::forms().tune.isLoaded(); });
    ASSERT_FALSE(velmora::forms().tune.isLoaded());
    arrive(microTuneDump({{0, 0, 9}}));
    EXPECT_FALSE(velmora::forms().tune.isLoaded());
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(MicroTune, ACancelledLoadLeavesNoDumpToSave) {
    connectSynth();
    tune& window = openTune();
    arrive(microTuneDump({{0, 0, 9}}));
    files.queueCancel();
    QTest::mouseClick(window.smld, Qt::LeftButton);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Load Micro Tune Scales");
    EXPECT_EQ(files.requests[0].filter, "(*.tsl) Micro Tune Scales |*.tsl|");
    EXPECT_EQ(state().SystemDumpData, " ");

    QTest::mouseClick(window.mtsv, Qt::LeftButton);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Micro Tune Scales Edit|No Tune Scale Data to save!"});
    EXPECT_EQ(files.requests.size(), 1u);
}

TEST_F(MicroTune, ALoadedFileGoesOutWholeAndSavesAsWsrWhichLoadsAgain) {
    connectSynth(5);
    tune& window = openTune();
    takeReceived();
    const QString source = home.filePath("scales.tsl");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(microTuneDump({{0, 0, -20}, {0, 5, 33}}, 9));
    file.close();

    files.queueChoice(source);
    QTest::mouseClick(window.smld, Qt::LeftButton);

    QByteArray wire = microTuneDump({{0, 0, -20}, {0, 5, 33}}, 5);
    const QList<QByteArray> sent = takeReceived();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], wire);
    EXPECT_EQ(sent[0].size(), 297);
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), offsetMessage(5, 33).replace(2, 1, "\x35"));
    EXPECT_EQ(sent[1], offsetMessage(0, -20).replace(2, 1, "\x35"));
    EXPECT_EQ(state().SystemDumpData, "wsr" + wire.mid(3));
    EXPECT_TRUE(state().TransferState.pending().empty());

    const QString saved = outputFolder() + "/scales-saved.tsl";
    QFile::remove(saved);
    files.queueChoice(saved);
    QTest::mouseClick(window.mtsv, Qt::LeftButton);
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, "Save Micro Tune Scale ");
    EXPECT_EQ(files.requests[1].filter, "(*.tsl) Tune Scale |*.tsl|");
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    EXPECT_EQ(content, "wsr" + wire.mid(3));

    files.queueChoice(saved);
    QTest::mouseClick(window.smld, Qt::LeftButton);
    const QList<QByteArray> again = takeReceived();
    ASSERT_EQ(again.size(), 1); // the bars already stand there
    EXPECT_EQ(again[0], wire);
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), wire + char(0x7F));
}

TEST_F(MicroTune, AFileThatIsNoMicroTuneDumpIsNeitherSentNorHeld) {
    connectSynth();
    tune& window = openTune();
    takeReceived();
    QByteArray wrongFunction = microTuneDump({{0, 0, 9}});
    wrongFunction[4] = 0x51;
    // 5A where it belongs, but the output would drop the message: a status byte inside, or no F7 at
    // its end. Loaded, it would be shown and held, and each bar moved would send the file's note.
    QByteArray statusByteInside = microTuneDump({{0, 0, 9}});
    statusByteInside[150] = char(0x80);
    QByteArray noEnd = microTuneDump({{0, 0, 9}});
    noEnd[296] = 0x00;
    struct Case {
        const char* name;
        QByteArray content;
    } const cases[] = {{"setup.tsl", wrongFunction},
                       {"short.tsl", microTuneDump({{0, 0, 9}}).left(296)},
                       {"status byte.tsl", statusByteInside},
                       {"no end.tsl", noEnd}};
    const QByteArray lastHandedOver = velmora::ports().moutc.lastSysex();
    for (const Case& c : cases) {
        QFile file(home.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        files.queueChoice(file.fileName());
        QTest::mouseClick(window.smld, Qt::LeftButton);
        EXPECT_TRUE(takeReceived().isEmpty()) << c.name;
        EXPECT_EQ(velmora::ports().moutc.lastSysex(), lastHandedOver) << c.name;
        EXPECT_EQ(state().SystemDumpData, " ") << c.name;
        EXPECT_EQ(window.msv[0]->value(), 0) << c.name;
        EXPECT_EQ(window.msp[0]->text(), "0") << c.name;
    }
    // A bar moved afterwards sends what the user set, never a note of the refused file.
    window.msv[1]->setValue(20);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{offsetMessage(1, 20)});
}

// The bars show the offsets as the program last set them on the synthesizer, from a bar moved or
// from the dump: drawing the window again moves nothing.
TEST_F(MicroTune, TheBarsShowTheOffsetsAsTheUserAndTheDumpLeaveThem) {
    connectSynth();
    tune& window = openTune();
    const QByteArray dump = microTuneDump({{0, 3, 12}});
    arrive(dump);
    QTest::keyClick(window.msv[5], Qt::Key_Right);
    ASSERT_NE(window.msv[5]->value(), 0);
    ASSERT_EQ(window.msp[5]->text(), QString::number(window.msv[5]->value()));
    EXPECT_TRUE(testsupport::staleControls(&window).empty());
    takeReceived();

    arrive(dump); // the dump shown again puts the moved bar back, as the synthesizer is told

    EXPECT_EQ(takeReceived(), QList<QByteArray>{offsetMessage(5, 0)});
    EXPECT_EQ(window.msp[5]->text(), "0");
    EXPECT_EQ(window.msv[3]->value(), 12);
    EXPECT_TRUE(testsupport::staleControls(&window).empty());
}

// On the EX a patch bank goes out from the bank SysEx manager (some 9.5 s on the cable). The user
// opens "Micro Tune Scale": USER 1 and the request wait behind the bank. The user drags C's bar to
// 10, which follows the request. The Wavestation answers with its scales (C of USER 1 is 0), then
// takes the 10. When the scales arrive the bar stays at 10, nothing is sent to set C back, and a save
// writes 10 for C of USER 1 with the answer's values for the rest.
TEST_F(MicroTune, AnOffsetMovedWhileTheScalesAreOnTheirWayKeepsTheUsersValue) {
    connectSynth();
    setModel(WsModel::EX);
    f1& main = openEditor();
    const QByteArray answer = microTuneDump({{0, 1, 7}, {2, 0, -30}});
    synth->setReply(hexBytes("08"), answer);
    sendAPatchBankFromAFile(main);
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    takeReceived();
    tune& window = openTune();
    window.msv[0]->setSliderDown(true); // a drag of the bar's box
    window.msv[0]->setSliderPosition(10);
    window.msv[0]->setSliderDown(false);
    constexpr int BankAndScalesOnTheWireMs = 40000; // 9.5 s and more on a busy machine
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] {
            return synth->device().cableFromProgramIdle() && synth->device().everythingDelivered() &&
                   isMicroTuneDump(state().SystemDumpData);
        },
        BankAndScalesOnTheWireMs));
    testsupport::drainEvents();

    QList<QByteArray> sent = takeReceived();
    sent.removeIf([](const QByteArray& message) { return quint8(message[4]) == 0x4C; }); // the bank
    EXPECT_EQ(sent, (QList<QByteArray>{hexBytes("F0 42 30 28 41 00 02 2B 34 00 F7"), hexBytes("F0 42 30 28 08 00 F7"),
                                       offsetMessage(0, 10), offsetMessage(1, 7)}));
    EXPECT_EQ(offsetsShown(window), (QStringList{"10", "7", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(window.msv[0]->value(), 10);

    const QString saved = outputFolder() + "/crossed.tsl";
    QFile::remove(saved);
    files.queueChoice(saved);
    QTest::mouseClick(window.mtsv, Qt::LeftButton);
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    EXPECT_EQ(microTuneScale(content, 0), (MicroTuneScale{10, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(microTuneScale(content, 2), microTuneScale(answer, 2));
    EXPECT_EQ(content.left(5), answer.left(5));
}

// The same bank on its way, and the user drags C's bar to 10, then loads "scales.tsl" (C of USER 1
// -20, F 33), which goes out whole behind the request, then drags D's bar to 15. The Wavestation
// answers with its scales as they stood before the file; it took the 10, the file over it, then the
// 15. The scales sent stand for the answer: the bars show the file's scales with D at 15, and C keeps
// the file's -20 (the 10 went before the file).
TEST_F(MicroTune, ScalesLoadedWhileTheScalesAreOnTheirWayStandForThemWithTheEditsAfter) {
    connectSynth();
    setModel(WsModel::EX);
    f1& main = openEditor();
    synth->setReply(hexBytes("08"), microTuneDump({{0, 1, 7}, {2, 0, -30}}));
    sendAPatchBankFromAFile(main);
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    tune& window = openTune();
    const auto drag = [&](int note, int offset) {
        window.msv[note]->setSliderDown(true);
        window.msv[note]->setSliderPosition(offset);
        window.msv[note]->setSliderDown(false);
    };
    drag(0, 10);
    const QString source = home.filePath("scales.tsl");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(microTuneDump({{0, 0, -20}, {0, 5, 33}}));
    file.close();
    files.queueChoice(source);
    QTest::mouseClick(window.smld, Qt::LeftButton);
    drag(2, 15);
    constexpr int BankAndScalesOnTheWireMs = 40000; // 9.5 s and more on a busy machine
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] {
            return synth->device().cableFromProgramIdle() && synth->device().everythingDelivered() &&
                   state().TransferState.pending().empty();
        },
        BankAndScalesOnTheWireMs));
    testsupport::drainEvents();
    EXPECT_EQ(offsetsShown(window), (QStringList{"-20", "0", "15", "0", "0", "33", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(microTuneScale(state().SystemDumpData, 0), (MicroTuneScale{-20, 0, 15, 0, 0, 33, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(microTuneScale(state().SystemDumpData, 2), (MicroTuneScale{}));
}
