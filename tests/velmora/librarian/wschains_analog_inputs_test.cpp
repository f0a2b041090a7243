/*
 * Drives the A/D model's analog inputs window with simulated clicks and drags, checking each edit
 * in up to three places: the controls, the SysEx messages the synthesizer received, and the
 * 40-character string in state().AnalogInputSettings. The fixed offsets in the checks come from
 * that string: two volumes and two channels of three characters each, eight bus flags from 12,
 * four more three-character values from 20, and the switch at 32. A test connects the synthesizer
 * before opening the window, and takeReceived() empties the log, so each check covers what came
 * since the previous one.
 */
#include "velmora/midi/wschains_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/common/WindowShows.h"
#include "velmora/librarian/AnalogInputsWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace velmora;
using wschains::hexBytes;

namespace {

// Parameter `parameter` of function 42 with `value`, on channel 0.
QByteArray analogMessage(int parameter, const QByteArray& value) {
    // The number travels as two 7-bit halves, low half first, because SysEx data bytes must stay
    // below 80 hex. For example, 388 is 3 * 128 + 4 and goes out as 04 03.
    return hexBytes("F0 42 30 28 42") + char(parameter & 0x7F) + char(parameter >> 7) + value + hexBytes("00 F7");
}

class AnalogInputsWindow : public wschains::ChainFixture {
protected:
    // The A/D model's main window and the window from its "AD Inputs" menu, as a user opens it.
    adfeat& openInputs() {
        f1& main = openEditor();
        // Set before the menu action so that the window opens on known settings: "000" reads as 0,
        // and as row 0 of a channel box.
        state().AnalogInputSettings = QByteArray(40, '0');
        main.mnuAdInputs->trigger();
        testsupport::processPendingEvents();
        return *velmora::forms().adfeat.get();
    }
    // One character per bus button in ABUS order, so the result compares directly with characters
    // 12 to 19 of the settings.
    static QString buses(const adfeat& window) {
        QString shown;
        for (const QPushButton* bus : window.ABUS)
            shown += bus->text() == "ON" ? '1' : '0';
        return shown;
    }
};

} // namespace

TEST_F(AnalogInputsWindow, OpensOnTheInitialSettingsSendingNothing) {
    connectSynth();
    adfeat& window = openInputs();
    EXPECT_EQ(window.windowTitle(), "Wavestation A/D Expanded Features ");
    for (const QSlider* s : {window.avs1, window.avs2, window.ifv1, window.ifv2, window.iev1, window.iev2})
        EXPECT_EQ(s->value(), 0);
    for (const QLabel* p : {window.avp1, window.avp2, window.ifp1, window.ifp2, window.iep1, window.iep2})
        EXPECT_EQ(p->text(), "0");
    EXPECT_EQ(window.amch[0]->currentText(), "N");
    EXPECT_EQ(window.amch[1]->currentText(), "N");
    // Row 0 is "N" and rows 1 to 16 are the channels, so a row's index is also the number sent and
    // stored.
    EXPECT_EQ(window.amch[0]->count(), 17);
    EXPECT_EQ(buses(window), "00000000");
    EXPECT_EQ(window.exen->text(), "Inputs: Enabled");
    EXPECT_EQ(window.lck->text(), "Inputs: Unlocked");
    EXPECT_EQ(window.adgo->text(), "x");
    // Filling the controls on opening must not count as user edits, or opening the window would
    // overwrite the synthesizer's values.
    EXPECT_TRUE(takeReceived().isEmpty());

    const QString folder = QCoreApplication::applicationDirPath() + "/wsglobal-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(&window, folder + "/adfeat.png", {"Inputs: Enabled", "Inputs: Unlocked"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

TEST_F(AnalogInputsWindow, LockedInput1DrivesBothAndInput2FollowsOnRelease) {
    connectSynth();
    adfeat& window = openInputs();
    QTest::mouseClick(window.lck, Qt::LeftButton);
    EXPECT_EQ(window.lck->text(), "Inputs: Locked");

    // Qt emits sliderMoved from setSliderPosition only while the slider is down, so this call must
    // come before the positions.
    window.avs1->setSliderDown(true); // the user takes hold of the slider and drags it
    window.avs1->setSliderPosition(45);
    window.avs1->setSliderPosition(90);
    EXPECT_EQ(window.avs2->value(), 0);
    window.avs1->setSliderDown(false);

    // While locked, each drag step goes out at once for both inputs, 385 (01 03) before 386 (02
    // 03): 45 as 34 35, then 90 as 39 30. The release moves the second slider without sending
    // anything more.
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 42 01 03 34 35 00 F7"),
                                                 hexBytes("F0 42 30 28 42 02 03 34 35 00 F7"),
                                                 hexBytes("F0 42 30 28 42 01 03 39 30 00 F7"),
                                                 hexBytes("F0 42 30 28 42 02 03 39 30 00 F7")}));
    EXPECT_EQ(window.avs2->value(), 90);
    EXPECT_EQ(window.avp1->text(), "90");
    EXPECT_EQ(window.avp2->text(), "90");
    EXPECT_EQ(state().AnalogInputSettings.left(6), "90 90 ");

    // With the lock on, a drag of input 2's own slider is ignored: no message goes out, and its
    // label and stored value stay at 90.
    window.avs2->setSliderDown(true);
    window.avs2->setSliderPosition(10);
    window.avs2->setSliderDown(false);
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(window.avp2->text(), "90");
    EXPECT_EQ(state().AnalogInputSettings.left(6), "90 90 ");
}

TEST_F(AnalogInputsWindow, UnlockedSlidersSendWhenTheMoveEnds) {
    connectSynth();
    adfeat& window = openInputs();
    window.iev2->setSliderDown(true);
    window.iev2->setSliderPosition(7);
    EXPECT_EQ(window.iep2->text(), "7");
    // Unlike the locked drag, only the label follows here; the message waits for the release.
    EXPECT_TRUE(takeReceived().isEmpty());
    window.iev2->setSliderDown(false);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{analogMessage(403, "7")});
    EXPECT_EQ(state().AnalogInputSettings.mid(29, 3), "7  ");
}

TEST_F(AnalogInputsWindow, ChannelsBusesPresetsAndTheSwitchSendAndKeepTheirCharacters) {
    connectSynth();
    adfeat& window = openInputs();
    testsupport::chooseComboRow(window.amch[1], 16);
    QTest::mouseClick(window.ABUS[5], Qt::LeftButton);
    // Bus 5 is parameter 389 + 5 = 394, sent as 0A 03. A channel carries a plus sign on the wire
    // but is stored without one, as "16 ".
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{analogMessage(388, "+16"),
                                                 hexBytes("F0 42 30 28 42 0A 03 2B 31 00 F7")}));
    EXPECT_EQ(state().AnalogInputSettings.mid(9, 3), "16 ");
    EXPECT_EQ(state().AnalogInputSettings[17], '1');

    QTest::mouseClick(window.nad[7], Qt::LeftButton);
    // A preset goes out as one message, parameter 399 with its index "+7", although it sets all
    // eight bus flags in the settings.
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 42 0F 03 2B 37 00 F7")});
    EXPECT_EQ(buses(window), "00111100");
    EXPECT_EQ(state().AnalogInputSettings.mid(12, 8), "00111100");
    EXPECT_TRUE(window.nad[7]->isChecked());

    // Changing a single bus means the buses no longer match the preset, so its button is released.
    QTest::mouseClick(window.ABUS[2], Qt::LeftButton);
    EXPECT_FALSE(window.nad[7]->isChecked());
    QTest::mouseClick(window.exen, Qt::LeftButton);
    EXPECT_EQ(window.exen->text(), "Inputs: Disabled");
    // The switch is inverted: "+1" and a stored '1' mean disabled.
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{analogMessage(391, "+0"), analogMessage(404, "+1")}));
    EXPECT_EQ(state().AnalogInputSettings.mid(12, 8), "00011100");
    EXPECT_EQ(state().AnalogInputSettings[32], '1');
}

TEST_F(AnalogInputsWindow, ASavedFileReloadsAndSendsAllSeventeenInOrder) {
    connectSynth();
    adfeat& window = openInputs();
    QTest::mouseClick(window.nad[7], Qt::LeftButton);
    // Drops the preset's message, so the list compared at the end holds only what came after it;
    // saving and locking must therefore send nothing.
    takeReceived();
    const QString folder = QCoreApplication::applicationDirPath() + "/wsglobal-output";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString saved = folder + "/parallel2.wad";
    // Removes an earlier run's file, which could otherwise pass for this save.
    QFile::remove(saved);
    files.queueChoice(saved);
    QTest::mouseClick(window.exs, Qt::LeftButton);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Save A/D Analog Input Settings ");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The file is the bare settings string with no header: 12 + 8 + 20 = 40 characters.
    EXPECT_EQ(content, "000000000000" "00111100" + QByteArray(20, '0'));

    state().AnalogInputSettings = QByteArray(40, '0');
    QTest::mouseClick(window.lck, Qt::LeftButton);
    files.queueChoice(saved);
    QTest::mouseClick(window.exl, Qt::LeftButton);
    EXPECT_EQ(files.requests[1].title, "Load Analog Input Settings");
    EXPECT_EQ(buses(window), "00111100");
    EXPECT_EQ(window.lck->text(), "Inputs: Unlocked"); // a load shows the settings with the lock off
    EXPECT_TRUE(testsupport::staleControls(&window).empty());
    // The expected order is by parameter number, 4 + 8 + 4 + 1 = 17 messages. The buses go out one
    // by one, with no preset message 399, and only channels, buses and the switch carry a plus
    // sign.
    QList<QByteArray> expected{analogMessage(385, "0"), analogMessage(386, "0"), analogMessage(387, "+0"),
                               analogMessage(388, "+0")};
    for (int bus = 0; bus < 8; ++bus)
        expected.append(analogMessage(389 + bus, bus >= 2 && bus <= 5 ? "+1" : "+0"));
    for (int parameter = 400; parameter <= 403; ++parameter)
        expected.append(analogMessage(parameter, "0"));
    expected.append(analogMessage(404, "+0"));
    EXPECT_EQ(takeReceived(), expected);
}

TEST_F(AnalogInputsWindow, LoadedValuesAreClampedAndAnUnreadableFileChangesNothing) {
    connectSynth();
    adfeat& window = openInputs();
    const QString path = home.filePath("wild.wad");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Nine characters fill only the first three fields: volume 200 becomes 127, the second volume
    // is 5, and channel 99 becomes 16. All 17 messages still go out despite the missing rest.
    file.write("200" "5  " "99 "); // a short file with a volume and a channel out of range
    file.close();
    files.queueChoice(path);
    QTest::mouseClick(window.exl, Qt::LeftButton);
    EXPECT_EQ(window.avs1->value(), 127);
    EXPECT_EQ(window.amch[0]->currentIndex(), 16);
    const QList<QByteArray> sent = takeReceived();
    ASSERT_EQ(sent.size(), 17);
    EXPECT_EQ(sent[0], analogMessage(385, "127"));
    EXPECT_EQ(sent[2], analogMessage(387, "+16"));

    const QByteArray before = state().AnalogInputSettings;
    files.queueChoice(home.filePath("missing.wad"));
    QTest::mouseClick(window.exl, Qt::LeftButton);
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(state().AnalogInputSettings, before);
    // One message in total: the missing file is reported, while the short file before it loaded
    // without one.
    EXPECT_EQ(testsupport::shownMessages(messages).size(), 1);
}
