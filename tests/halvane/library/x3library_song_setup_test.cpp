/*
 * Drives the song setup, its program chooser and its slider window with clicks and keys as a user
 * would, and compares three results: the messages the X3 test double received, the shared state,
 * and the texts and colours the windows show. The fixture opens the setup, and its helpers open
 * the other two windows from the setup's panels. Received messages pile up until cleared, so a
 * test clears them just before the action it measures. File dialogs are answered from a queue
 * filled beforehand. Channels count from 0 in code and from 1 in labels, and a program code is
 * bank * 100 + position, as in 237 for bank C, position 37.
 */
#include "halvane/library/SongSetupChooser.h"
#include "halvane/library/SongSetupSliders.h"
#include "halvane/library/SongSetupWindow.h"
#include "halvane/main/x3main_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

using halvane::forms;
using halvane::state;
using x3main::hex;
using x3main::modeChange;

// The channel counts from 0 and is added to the status byte, so cc(15, 7, 100) starts with 0xBF. A
// channel above 15 would run into the next kind of message.
QByteArray cc(int channel, int controller, int value) {
    return x3main::shortMessage(0xB0 + channel, controller, value);
}
QByteArray pc(int channel, int program) {
    return x3main::shortMessage(0xC0 + channel, program);
}

// An unreadable file yields "(missing)" instead of an empty array, so a comparison that fails for
// lack of a file says so and can't be mistaken for an empty one.
QByteArray x3librarySongSetupFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QColor textColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// In the setup, green marks the channel a program was last sent on and cyan the others. In the
// chooser, blue marks the bank on show and black the other banks.
const QColor kGreen(0, 255, 0), kCyan(0, 255, 255), kBlue(0, 0, 255), kBlack(0, 0, 0);

// The song setup opened from the main window's "multi" tool button, as after the program's start;
// what its activation sent is forgotten.
class X3SongSetupTest : public x3main::X3MainTest {
protected:
    // The base SetUp has to run first, because the tool button, the forms and the X3 used here
    // come from it. The received messages are cleared after the window is visible: cleared
    // earlier, the mode change sent by its activation would still arrive and stand in front of
    // what a test expects.
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        window->tbarMulti->trigger();
        setup = forms().SeQe.get();
        ASSERT_TRUE(testsupport::processEventsUntil([&] { return setup->isVisible(); }));
        x3->clearReceived();
        output = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
        // The folder lies beside the test program and outlives a run, so files from an earlier run
        // may still be there when a test starts.
        ASSERT_TRUE(QDir().mkpath(output));
    }

    // The user comes back to the song setup (whose activation is forgotten) and clicks there.
    void backToTheSetup() {
        // The activation makes the setup send its mode change, so the clearing has to follow it.
        // This also lets a test go back and forth between the windows without that message showing
        // up in its results.
        EXPECT_TRUE(testsupport::activateAndWait(setup));
        x3->clearReceived();
    }

    // A click on a program panel opens the chooser on that channel.
    halvane::SeqSel* openChooser(int channel) {
        // Takes the 0-based channel, which is also the index of the program panel. The checks are
        // EXPECT, not ASSERT, because ASSERT returns without a value and GoogleTest allows it just
        // in functions returning void; after a failure the caller still gets the pointer.
        backToTheSetup();
        QTest::mouseClick(setup->InsNam[std::size_t(channel)], Qt::LeftButton);
        halvane::SeqSel* chooser = forms().SeqSel.get();
        EXPECT_TRUE(testsupport::processEventsUntil([&] { return chooser->isVisible(); }));
        testsupport::processPendingEvents();
        return chooser;
    }

    // A click on a value panel opens the sliders on that panel's controller.
    halvane::Chn16* openSliders(halvane::X3ClickPanel* panel) {
        // The panel decides two things at once: its controller becomes the one the sliders show,
        // and its channel becomes the current one. The pending events are worked off after the
        // window is visible, so the caller starts from a settled window.
        backToTheSetup();
        QTest::mouseClick(panel, Qt::LeftButton);
        halvane::Chn16* sliders = forms().Chn16.get();
        EXPECT_TRUE(testsupport::processEventsUntil([&] { return sliders->isVisible(); }));
        testsupport::processPendingEvents();
        return sliders;
    }

    // A file of the output folder with exactly `bytes`; its path.
    QString writeOutputFile(const QString& name, const QByteArray& bytes) const {
        const QString path = output + QLatin1Char('/') + name;
        QFile file(path);
        // The write runs after a successful open and has to take the whole array. The file is
        // closed when `file` goes out of scope on return, so the bytes are on disk before a test
        // has the setup load them.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // The seven value panels of a channel, level to brightness.
    QStringList panelTexts(int channel) const {
        // The texts come in the order level, pan, the two sends, attack, the panel between,
        // brightness. The program panel isn't among them; tests read that one through InsNam.
        QStringList texts;
        for (int p = 0; p < halvane::kSongSetupParameterCount; ++p)
            texts.append(setup->valuePanel(p, channel)->text());
        return texts;
    }

    halvane::SeQe* setup = nullptr;
    QString output;
};

TEST_F(X3SongSetupTest, ActivationPutsTheX3IntoSequencerModeOnItsGlobalChannel) {
    EXPECT_EQ(setup->windowTitle(), QStringLiteral("Song Setup"));
    // Hiding first makes the tool button show the window anew, which brings a fresh activation
    // after the channel was changed. The 32 in the expected message is 0x30 plus the global
    // channel 2.
    setup->hideForm();
    state().X3GlobalChannel = 2;
    window->tbarMulti->trigger();
    EXPECT_EQ(x3->received(), QList<QByteArray>{hex("F04232354E0400F7")});
}

// Programs chosen as a user does: the program panel of the channel, a bank panel, then the program.
TEST_F(X3SongSetupTest, AProgramChosenGoesOutOnItsChannelAndIsStoredAndShown) {
    // Banks A to D take three messages: controller 0 with 0, controller 32 with the bank, then the
    // program. The GM bank takes two, with no controller 32. Its row 0 goes out under 0x38, while
    // rows 128 and 130 go out under 0x3E with program numbers of their own, 1 and 25, so a row
    // there can't be turned into a program by subtraction. The code is still bank * 100 + row: 4 *
    // 100 + 130 = 530. The text holds a blank, bank and position, then the name padded to ten
    // characters.
    const struct {
        int channel, bank, row;
        QList<QByteArray> sent;
        int code;
        const char* shown;
    } cases[] = {
        {2, 1, 7, {cc(2, 0, 0), cc(2, 32, 1), pc(2, 7)}, 107, " B:07 PB 7      "},
        {9, 4, 0, {cc(9, 0, 0x38), pc(9, 0)}, 400, " G:00 GM 0      "},
        {9, 4, 130, {cc(9, 0, 0x3E), pc(9, 25)}, 530, " G:130 GM 130    "},
        {9, 4, 128, {cc(9, 0, 0x3E), pc(9, 1)}, 528, " G:128 GM 128    "},
        {15, 3, 99, {cc(15, 0, 0), cc(15, 32, 3), pc(15, 99)}, 399, " D:99 PD 99     "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        halvane::SeqSel* chooser = openChooser(c.channel);
        QTest::mouseClick(chooser->BankCom[std::size_t(c.bank)], Qt::LeftButton);
        // Cleared again after the bank click, so the comparison below sees just what the click on
        // the row sends.
        x3->clearReceived();
        ASSERT_TRUE(testsupport::clickListRow(chooser->List1, c.row));
        EXPECT_EQ(x3->received(), c.sent);
        EXPECT_EQ(state().SongSetupChannels[std::size_t(c.channel)].ProgramCode, c.code);
        EXPECT_EQ(setup->InsNam[std::size_t(c.channel)]->text(), QLatin1String(c.shown));
        EXPECT_EQ(chooser->Combo1->itemText(c.channel),
                  QStringLiteral("Chn. %1 ").arg(c.channel + 1) + QLatin1String(c.shown));
        EXPECT_EQ(textColour(setup->InsNam[std::size_t(c.channel)]), kGreen);
        // The modulo wraps the neighbour: for channel 15 it is channel 0. The cases run in one
        // window, so the neighbour also has to be cyan after an earlier case coloured another
        // panel.
        EXPECT_EQ(textColour(setup->InsNam[std::size_t((c.channel + 1) % 16)]), kCyan);

        // The entry already chosen, clicked again, goes out again.
        x3->clearReceived();
        ASSERT_TRUE(testsupport::clickListRow(chooser->List1, c.row));
        EXPECT_EQ(x3->received(), c.sent);
    }
}

// Banks the X3 sends while the song setup and its chooser are up rename the programs both show
// at once: the user never picks a program by a name the X3 no longer holds. Nothing goes out.
TEST_F(X3SongSetupTest, BanksTheX3SendsRenameTheSetupsAndTheChoosersPrograms) {
    // Channel 0 is given program A:05 first, so that both windows show the very name that the bank
    // dump is about to change.
    halvane::SeqSel* chooser = openChooser(0);
    ASSERT_TRUE(testsupport::clickListRow(chooser->List1, 5));
    ASSERT_EQ(setup->InsNam[0]->text(), " A:05 PA 5      ");
    ASSERT_EQ(chooser->List1->item(5)->text(), "05  PA 5      ");
    x3->clearReceived();

    // Ten bytes replace ten, since the name is a fixed field at the start of the record. "Fresh
    // Pad " has its trailing blank for that reason; a shorter text would shift the bytes behind
    // the name.
    x3->programs[0][5].replace(0, 10, "Fresh Pad ");
    x3->send(x3->programBanksDump());
    // The dump arrives through the event loop, so the test waits until the new name is in the
    // stored banks before it reads any label.
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(0, 5).startsWith("Fresh Pad"); }));
    EXPECT_EQ(setup->InsNam[0]->text(), " A:05 Fresh Pad ");
    EXPECT_EQ(chooser->List1->item(5)->text(), "05  Fresh Pad ");
    // The list gets new texts but keeps its current row; losing it would leave the chooser without
    // the channel's program marked.
    EXPECT_EQ(chooser->List1->currentRow(), 5);
    EXPECT_EQ(chooser->Combo1->itemText(0), "Chn. 1  A:05 Fresh Pad ");
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3SongSetupTest, SendAllAfterTheFirstLoadSendsEveryChannelInFull) {
    QTest::mouseClick(setup->SnallC, Qt::LeftButton);
    const QList<QByteArray> sent = x3->received();
    // Sixteen channels times ten messages: two bank selects, the program and seven controllers.
    // Channel n therefore starts at index 10 * n, which is why the last channel is read from 150.
    ASSERT_EQ(sent.size(), 160);
    EXPECT_EQ(sent.mid(0, 10), (QList<QByteArray>{cc(0, 0, 0), cc(0, 0x20, 0), pc(0, 0), cc(0, 7, 0x64),
                                                  cc(0, 0x0A, 0x40), cc(0, 0x5B, 0), cc(0, 0x5D, 0),
                                                  cc(0, 0x49, 0x40), cc(0, 0x48, 0x40), cc(0, 0x4A, 0x40)}));
    EXPECT_EQ(sent.mid(150, 10), (QList<QByteArray>{cc(15, 0, 0), cc(15, 0x20, 0), pc(15, 0), cc(15, 7, 0x64),
                                                    cc(15, 0x0A, 0x40), cc(15, 0x5B, 0), cc(15, 0x5D, 0),
                                                    cc(15, 0x49, 0x40), cc(15, 0x48, 0x40), cc(15, 0x4A, 0x40)}));
    // Sending goes through the channels in order and moves the current channel along, so the
    // highlight ends on the last one, 15, and channel 0 is back to cyan.
    EXPECT_EQ(state().SongSetupCurrentChannel, 15);
    EXPECT_EQ(textColour(setup->InsNam[15]), kGreen);
    EXPECT_EQ(textColour(setup->InsNam[0]), kCyan);
}

TEST_F(X3SongSetupTest, AGmChannelSendsNineMessagesAndResetSendsTheDefaults) {
    halvane::SeqSel* chooser = openChooser(4);
    QTest::mouseClick(chooser->BankCom[4], Qt::LeftButton);
    ASSERT_TRUE(testsupport::clickListRow(chooser->List1, 131));
    x3->clearReceived();
    QTest::mouseClick(setup->SnallC, Qt::LeftButton);
    QList<QByteArray> sent = x3->received();
    // The GM program needs one bank select instead of two, so channel 4 sends nine messages: 15 *
    // 10 + 9 = 159. The four channels before it are full, so it still starts at index 40, and its
    // level follows the program directly.
    ASSERT_EQ(sent.size(), 159);
    EXPECT_EQ(sent.mid(40, 3), (QList<QByteArray>{cc(4, 0, 0x3E), pc(4, 33), cc(4, 7, 0x64)}));

    x3->clearReceived();
    QTest::mouseClick(setup->ResetC, Qt::LeftButton);
    sent = x3->received();
    // Reset both restores the defaults and sends them. Channel 4 is back on A:00, a bank with two
    // bank selects, so the total returns to 160.
    ASSERT_EQ(sent.size(), 160);
    EXPECT_EQ(sent.mid(40, 10), (QList<QByteArray>{cc(4, 0, 0), cc(4, 0x20, 0), pc(4, 0), cc(4, 7, 0x64),
                                                   cc(4, 0x0A, 0x40), cc(4, 0x5B, 0), cc(4, 0x5D, 0),
                                                   cc(4, 0x49, 0x40), cc(4, 0x48, 0x40), cc(4, 0x4A, 0x40)}));
    EXPECT_EQ(setup->InsNam[4]->text(), " A:00 PA 0      ");
    EXPECT_EQ(panelTexts(4), QStringList({"100", "CNT", "0", "0", "0", "0", "0"}));
}

// ---- The window's load ----

TEST_F(X3SongSetupTest, ALoadNeutralisesTheControllersAndKeepsProgramsAndSends) {
    // Held by reference, so the check after the load reads the shared state itself and not a copy
    // made before it. The eight values are program code, level, pan, the two sends and the three
    // values shown with a sign.
    halvane::X3SongSetupChannel& fifth = state().SongSetupChannels[4];
    fifth = {237, 5, 6, 70, 80, 9, 10, 11};
    // Unloading makes the tool button load the window from scratch instead of showing the old one
    // again. `setup` has to be fetched anew afterwards, since the pointer from SetUp belongs to
    // the unloaded window.
    forms().SeQe.unload();
    testsupport::processPendingEvents();
    window->tbarMulti->trigger();
    setup = forms().SeQe.get();
    // Level 5 becomes 100, pan 6 becomes 64, and 9, 10 and 11 become 64, while program 237 and the
    // sends 70 and 80 stay. The last three panels show 0 because they display the value minus 64.
    EXPECT_EQ(fifth, (halvane::X3SongSetupChannel{237, 100, 64, 70, 80, 64, 64, 64}));
    EXPECT_EQ(setup->InsNam[4]->text(), " C:37 PC 37     ");
    EXPECT_EQ(panelTexts(4), QStringList({"100", "CNT", "70", "80", "0", "0", "0"}));
    EXPECT_EQ(x3->received(), QList<QByteArray>{modeChange(4)}); // the activation, nothing else
}

// ---- The slider window ----

TEST_F(X3SongSetupTest, APanPanelOpensTheSlidersOnPan) {
    halvane::Chn16* sliders = openSliders(setup->InsPan[3]);
    EXPECT_EQ(sliders->windowTitle(), QStringLiteral("Pan"));
    EXPECT_EQ(sliders->Combo1->currentText(), QStringLiteral("Pan"));
    EXPECT_EQ(sliders->SSCommand1->text(), QStringLiteral("Reset Pan"));
    EXPECT_EQ(sliders->VS[3]->value(), 64);
    // The slider window's InsVol labels show whichever controller is chosen, not just the level:
    // here the one of channel 3 shows pan 64 as "CNT".
    EXPECT_EQ(sliders->InsVol[3]->text(), QStringLiteral("CNT"));
    EXPECT_EQ(state().SongSetupCurrentChannel, 3);
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3SongSetupTest, ALevelSliderMovedSendsStoresAndShowsInBothWindows) {
    halvane::Chn16* sliders = openSliders(setup->InsVol[0]);
    EXPECT_EQ(sliders->windowTitle(), QStringLiteral("Level"));
    sliders->VS[0]->setFocus();
    QTest::keyClick(sliders->VS[0], Qt::Key_PageDown); // one page of 10 down from 100
    // Controller 7 on channel 0 with 0x5A, which is 90. One key press gives one message; an echo
    // from redrawing the setup's panel would make it two.
    EXPECT_EQ(x3->received(), QList<QByteArray>{hex("B0075A")});
    EXPECT_EQ(state().SongSetupChannels[0].Volume, 90);
    EXPECT_EQ(sliders->InsVol[0]->text(), QStringLiteral("90"));
    EXPECT_EQ(setup->InsVol[0]->text(), QStringLiteral("90"));
}

TEST_F(X3SongSetupTest, TheParameterShownChosenAgainReadsTheValuesTheSetupChanged) {
    halvane::Chn16* sliders = openSliders(setup->InsVol[0]);
    sliders->VS[0]->setFocus();
    QTest::keyClick(sliders->VS[0], Qt::Key_PageDown);
    ASSERT_EQ(state().SongSetupChannels[0].Volume, 90);
    QTest::mouseClick(setup->ResetC, Qt::LeftButton);
    ASSERT_EQ(state().SongSetupChannels[0].Volume, 100);
    x3->clearReceived();

    // Row 0 is already the current one, so the choice changes no index. The sliders still have to
    // end up on 100, the value from the Reset, and drawing it must not be taken for a slider moved
    // by the user, which would send.
    testsupport::chooseComboRow(sliders->Combo1, 0);
    EXPECT_EQ(sliders->VS[0]->value(), 100);
    EXPECT_EQ(sliders->InsVol[0]->text(), QStringLiteral("100"));
    EXPECT_EQ(sliders->windowTitle(), QStringLiteral("Level"));
    EXPECT_TRUE(x3->received().isEmpty());
}

// The sliders draw the song setup's values wherever they change: a Reset in the setup, a file
// loaded, both while the sliders stay open. Nothing is sent by the drawing.
TEST_F(X3SongSetupTest, OpenSlidersFollowTheValuesTheSetupResetsAndLoads) {
    // Pans 0, 4, 8 up to 60 differ on each channel and none is the neutral 64, so both the Reset
    // and the load visibly move the sliders.
    halvane::X3SongSetupChannels saved = halvane::X3ResetSongSetupChannels();
    for (int ch = 0; ch < 16; ++ch)
        saved[std::size_t(ch)].Pan = 4 * ch;
    state().SongSetupChannels = saved;
    const QString path = output + QStringLiteral("/pans.nsq");
    // The answer has to be queued before the click, because the click runs the dialog and takes
    // its answer from the queue.
    files.queueChoice(path);
    QTest::mouseClick(setup->SaveC, Qt::LeftButton);

    halvane::Chn16* sliders = openSliders(setup->InsPan[0]);
    ASSERT_EQ(sliders->VS[15]->value(), 60);
    QTest::mouseClick(setup->ResetC, Qt::LeftButton);
    EXPECT_EQ(sliders->VS[15]->value(), 64);
    EXPECT_EQ(sliders->InsVol[15]->text(), QStringLiteral("CNT"));
    // The Reset has sent its values to the X3, so they are cleared here; the check at the end then
    // covers the load and the redrawing alone.
    x3->clearReceived();

    files.queueChoice(path);
    QTest::mouseClick(setup->loadC, Qt::LeftButton);
    ASSERT_EQ(state().SongSetupChannels[15].Pan, 60);
    EXPECT_EQ(sliders->VS[15]->value(), 60);
    // Left of centre the label counts down from 64: pan 60 gives 64 - 60 = "L4", and pan 0 gives
    // "L64".
    EXPECT_EQ(sliders->InsVol[15]->text(), QStringLiteral("L4"));
    EXPECT_EQ(sliders->VS[0]->value(), 0);
    EXPECT_EQ(sliders->InsVol[0]->text(), QStringLiteral("L64"));
    EXPECT_EQ(sliders->windowTitle(), QStringLiteral("Pan"));
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3SongSetupTest, ALabelClickedThreeTimesCyclesItsSlider) {
    halvane::Chn16* sliders = openSliders(setup->InsSC[6]);
    ASSERT_EQ(sliders->VS[6]->value(), 0);
    for (int click = 0; click < 3; ++click)
        QTest::mouseClick(sliders->InsVol[6], Qt::LeftButton);
    // From 0 the clicks go to 63, to 127 and back to 0, and each step is sent. Because the cycle
    // ends where it began, this list of messages is what proves the two steps between.
    EXPECT_EQ(x3->received(), (QList<QByteArray>{cc(6, 0x5B, 63), cc(6, 0x5B, 127), cc(6, 0x5B, 0)}));
    EXPECT_EQ(sliders->VS[6]->value(), 0);
    EXPECT_EQ(state().SongSetupChannels[6].SendC, 0);
    EXPECT_EQ(setup->InsSC[6]->text(), QStringLiteral("0"));
}

TEST_F(X3SongSetupTest, AttackShowsSignedValuesInBothWindows) {
    halvane::Chn16* sliders = openSliders(setup->InsAT[1]);
    EXPECT_EQ(sliders->windowTitle(), QStringLiteral("Attack Time"));
    sliders->VS[1]->setFocus();
    QTest::keyClick(sliders->VS[1], Qt::Key_End);
    // The X3 gets the raw value while both windows show it minus 64: End sends 127 and shows 63,
    // Home sends 0 and shows -64.
    EXPECT_EQ(setup->InsAT[1]->text(), QStringLiteral("63"));
    QTest::keyClick(sliders->VS[1], Qt::Key_Home);
    EXPECT_EQ(setup->InsAT[1]->text(), QStringLiteral("-64"));
    EXPECT_EQ(sliders->InsVol[1]->text(), QStringLiteral("-64"));
    EXPECT_EQ(x3->received(), (QList<QByteArray>{cc(1, 0x49, 127), cc(1, 0x49, 0)}));
}

TEST_F(X3SongSetupTest, ResetOfOneControllerSendsItOnEveryChannel) {
    halvane::Chn16* sliders = openSliders(setup->InsPan[0]);
    QTest::mouseClick(sliders->SSCommand1, Qt::LeftButton);
    QList<QByteArray> expected;
    for (int ch = 0; ch < 16; ++ch)
        expected.append(cc(ch, 0x0A, 64));
    // The pans are already 64 at this point, yet 16 messages are expected: a reset sends whether
    // or not a value changes, so an X3 that was altered at its own panel is brought back too.
    EXPECT_EQ(x3->received(), expected);
    for (const halvane::X3SongSetupChannel& channel : state().SongSetupChannels)
        EXPECT_EQ(channel.Pan, 64);
}

TEST_F(X3SongSetupTest, ResetAllSendsEveryControllerOnEveryChannelAndEndsOnBrightness) {
    halvane::Chn16* sliders = openSliders(setup->InsVol[0]);
    sliders->VS[0]->setFocus();
    // Level 90 on channel 0 gives the reset a value to undo; with the defaults untouched, the
    // state and label checks below would prove nothing.
    QTest::keyClick(sliders->VS[0], Qt::Key_PageDown);
    x3->clearReceived();

    QTest::mouseClick(sliders->SSCommand2, Qt::LeftButton);

    QList<QByteArray> expected;
    // Controller by controller, and for each the 16 channels: 7 * 16 = 112 messages. "Send all"
    // goes channel by channel instead and includes the programs, which are absent here. The first
    // pair spells out its type because the element type of the braced list is deduced from it.
    for (const auto& [controller, value] :
         {std::pair{7, 100}, {10, 64}, {91, 0}, {93, 0}, {73, 64}, {72, 64}, {74, 64}})
        for (int ch = 0; ch < 16; ++ch)
            expected.append(cc(ch, controller, value));
    EXPECT_EQ(x3->received(), expected);
    EXPECT_EQ(sliders->windowTitle(), QStringLiteral("Brightness"));
    // The reset steps through the controllers by showing each in turn, so the window is left on
    // the last, index 6, with title and button text to match.
    EXPECT_EQ(sliders->Combo1->currentIndex(), 6);
    EXPECT_EQ(sliders->SSCommand1->text(), QStringLiteral("Reset BT"));
    for (const halvane::X3SongSetupChannel& channel : state().SongSetupChannels)
        EXPECT_EQ(channel, (halvane::X3SongSetupChannel{0, 100, 64, 0, 0, 64, 64, 64}));
    EXPECT_EQ(setup->InsVol[0]->text(), QStringLiteral("100"));
}

TEST_F(X3SongSetupTest, ClosingTheSetupUnloadsTheSliders) {
    openSliders(setup->InsRT[2]);
    setup->close();
    // The events are worked off before the check, so an unload put off until after the close
    // handling has taken place too.
    testsupport::processPendingEvents();
    EXPECT_FALSE(forms().SeQe.isLoaded());
    EXPECT_FALSE(forms().Chn16.isLoaded());
}

// ---- The program chooser ----

TEST_F(X3SongSetupTest, TheChooserOpensOnTheChannelsBankAndProgram) {
    // Writing the state draws nothing, so SeqInsNam is called to bring the channel's label in line
    // with it. Code 237 means bank 2, shown as C, and position 37.
    state().SongSetupChannels[4].ProgramCode = 237;
    setup->SeqInsNam(4, 237);
    halvane::SeqSel* chooser = openChooser(4);
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::SeqSel], 1);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Program Select Chn: 5"));
    EXPECT_EQ(chooser->Combo1->count(), 16);
    EXPECT_EQ(chooser->Combo1->currentIndex(), 4);
    EXPECT_EQ(chooser->Combo1->itemText(0), QStringLiteral("Chn. 1  A:00 PA 0      "));
    EXPECT_EQ(chooser->Combo1->itemText(4), QStringLiteral("Chn. 5  C:37 PC 37     "));
    EXPECT_EQ(chooser->ChooserBank, 2);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(textColour(chooser->BankCom[std::size_t(k)]), k == 2 ? kBlue : kBlack) << k;
    EXPECT_EQ(chooser->List1->toolTip(), QStringLiteral("Program Bank C"));
    ASSERT_EQ(chooser->List1->count(), 100);
    EXPECT_EQ(chooser->List1->currentRow(), 37);
    EXPECT_EQ(chooser->List1->item(37)->text(), QStringLiteral("37  PC 37     "));
    // Read column by column, 12 programs a column and four columns in view: position 37's column
    // (36..47) is the first shown, 37 under 36, the next column beside it, 35 scrolled out.
    const auto at = [chooser](int position) {
        // The rectangles are in viewport coordinates, so a program scrolled out to the left has
        // negative x values, and one beyond the right edge lies outside the viewport's rectangle.
        return chooser->List1->visualItemRect(chooser->List1->item(position));
    };
    const QSize cell = chooser->List1->gridSize();
    EXPECT_EQ(at(36).topLeft(), QPoint(0, 0));
    EXPECT_EQ(at(37).topLeft(), QPoint(0, cell.height()));
    EXPECT_EQ(at(47).topLeft(), QPoint(0, 11 * cell.height()));
    EXPECT_EQ(at(48).topLeft(), QPoint(cell.width(), 0));
    // Four columns of 12 hold 48 programs, so the view that starts at 36 ends with 83, the twelfth
    // cell of the fourth column. The next program, 84, must not show even in part.
    EXPECT_EQ(at(83).topLeft(), QPoint(3 * cell.width(), 11 * cell.height()));
    EXPECT_LT(at(35).right(), 0);
    const QRect view = chooser->List1->viewport()->rect();
    EXPECT_TRUE(view.contains(at(37)));
    EXPECT_TRUE(view.contains(at(83)));
    EXPECT_FALSE(view.intersects(at(84)));
    EXPECT_TRUE(x3->received().isEmpty());

    // A bank panel shows its bank and changes no channel.
    QTest::mouseClick(chooser->BankCom[4], Qt::LeftButton);
    EXPECT_EQ(chooser->List1->count(), 136);
    // The channel's program lies in bank C, so no row of the GM bank is current. The GM list has
    // 136 rows, 0 to 135, where the other bank has 100.
    EXPECT_EQ(chooser->List1->currentRow(), -1);
    EXPECT_EQ(chooser->List1->toolTip(), QStringLiteral("Program GM Bank"));
    EXPECT_EQ(state().SongSetupChannels[4].ProgramCode, 237);
    EXPECT_TRUE(x3->received().isEmpty());

    // Exit hides it; only unloading clears its mark.
    QTest::mouseClick(chooser->Exitcom, Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::SeqSel], 1);
    forms().SeqSel.unload();
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::SeqSel], 0);
}

TEST_F(X3SongSetupTest, AnotherChannelChosenInTheChooserShowsItsProgramAndSendsNothing) {
    state().SongSetupChannels[9].ProgramCode = 528;
    halvane::SeqSel* chooser = openChooser(0);
    chooser->Combo1->setFocus();
    // Each Down key moves one channel on, so the chooser passes channels 1 to 8 before it reaches
    // 9. None of these steps may send a program.
    for (int step = 0; step < 9; ++step)
        QTest::keyClick(chooser->Combo1, Qt::Key_Down);
    ASSERT_EQ(chooser->Combo1->currentIndex(), 9);
    EXPECT_EQ(state().SongSetupCurrentChannel, 9);
    // Codes from 400 up belong to bank 4, as it holds more than 100 programs: 528 is position 528
    // - 400 = 128 there, not position 28 of a sixth bank.
    EXPECT_EQ(chooser->ChooserBank, 4);
    // With 12 programs a column, position 128 lies in column 10 of 0 to 11. The last four columns,
    // 8 to 11, start at position 96.
    EXPECT_EQ(chooser->List1->currentRow(), 128);
    // Its column lies past the last four, which come into view instead, 128 among them.
    EXPECT_TRUE(chooser->List1->viewport()->rect().contains(
        chooser->List1->visualItemRect(chooser->List1->item(128))));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Program Select Chn: 10"));
    EXPECT_TRUE(x3->received().isEmpty());
    // The song setup's highlight stays until a program is sent.
    EXPECT_EQ(textColour(setup->InsNam[0]), kGreen);
    EXPECT_EQ(textColour(setup->InsNam[9]), kCyan);
}

TEST_F(X3SongSetupTest, ChoosingTheChannelShownAgainReturnsToItsProgramAfterAnotherBank) {
    state().SongSetupChannels[2].ProgramCode = 237;
    setup->SeqInsNam(2, 237);
    halvane::SeqSel* chooser = openChooser(2);
    ASSERT_EQ(chooser->Combo1->currentText(), QStringLiteral("Chn. 3  C:37 PC 37     "));
    QTest::mouseClick(chooser->BankCom[0], Qt::LeftButton);
    ASSERT_EQ(chooser->ChooserBank, 0);
    ASSERT_TRUE(chooser->List1->selectedItems().isEmpty());

    // Channel 3 is already the combo's current entry, so its index does not change, and Qt reports
    // no index change in such a case. The return to bank C has to come from the choice as such.
    testsupport::chooseComboRow(chooser->Combo1, 2);
    EXPECT_EQ(chooser->ChooserBank, 2);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(textColour(chooser->BankCom[std::size_t(k)]), k == 2 ? kBlue : kBlack) << k;
    EXPECT_EQ(chooser->List1->toolTip(), QStringLiteral("Program Bank C"));
    EXPECT_EQ(chooser->List1->item(0)->text(), QStringLiteral("00  PC 0      "));
    EXPECT_EQ(chooser->List1->currentRow(), 37);
    ASSERT_EQ(chooser->List1->selectedItems().size(), 1);
    EXPECT_EQ(chooser->List1->selectedItems().first()->text(), QStringLiteral("37  PC 37     "));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Program Select Chn: 3"));
    EXPECT_TRUE(x3->received().isEmpty());
}

// ---- Files ----

TEST_F(X3SongSetupTest, TheFirstSaveWritesTheNeutralSetup) {
    const QString path = output + QStringLiteral("/first-save.nsq");
    // The output folder keeps files between runs, and an old one with the right content would hide
    // a save that wrote nothing.
    QFile::remove(path);
    files.queueChoice(path);
    QTest::mouseClick(setup->SaveC, Qt::LeftButton);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Save Sequencer Setup"));
    QByteArray expected;
    // The file goes value by value, not channel by channel: 16 program codes, 16 levels, 16 pans
    // and so on, one number a line with a blank on both sides.
    for (const char* line : {" 0 ", " 100 ", " 64 ", " 0 ", " 0 ", " 64 ", " 64 ", " 64 "})
        for (int ch = 0; ch < 16; ++ch)
            expected += QByteArray(line) + "\r\n";
    const QByteArray written = x3librarySongSetupFileBytes(path);
    // Three values of " 0 " take 3 * 16 * 5 = 240 bytes with their line ends, the level 16 * 7 =
    // 112, and the four values of " 64 " 4 * 16 * 6 = 384; together 736.
    EXPECT_EQ(written.size(), 736);
    EXPECT_EQ(written.count("\r\n"), 128);
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3SongSetupTest, LoadRestoresEveryValueAndSendsNothing) {
    halvane::X3SongSetupChannels saved{};
    // Each of the eight values follows its own formula over the channel, so two values or two
    // channels swapped in the file would show up in the comparison.
    for (int ch = 0; ch < 16; ++ch)
        saved[std::size_t(ch)] = {ch * 33, 100 - ch, 30 + 4 * ch, ch, 127 - ch, 2 * ch, 64 + ch, 127 - 2 * ch};
    state().SongSetupChannels = saved;
    const QString path = output + QStringLiteral("/restored.nsq");
    files.queueChoice(path);
    QTest::mouseClick(setup->SaveC, Qt::LeftButton);
    QTest::mouseClick(setup->ResetC, Qt::LeftButton);
    // Makes sure the Reset really replaced the values; otherwise the load could do nothing and the
    // test would still pass.
    ASSERT_NE(state().SongSetupChannels, saved);
    x3->clearReceived();

    files.queueChoice(path);
    QTest::mouseClick(setup->loadC, Qt::LeftButton);
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Load Sequencer Setup"));
    EXPECT_EQ(state().SongSetupChannels, saved);
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(setup->InsNam[3]->text(), QStringLiteral(" A:99 PA 99     "));
    EXPECT_EQ(setup->InsNam[15]->text(), QStringLiteral(" G:95 GM 95     ")); // code 495
    // Pan 30 on channel 0 shows as 64 - 30 = "L34", and pan 30 + 4 * 15 = 90 on channel 15 as 90 -
    // 64 = "R26".
    EXPECT_EQ(setup->InsPan[0]->text(), QStringLiteral("L34"));
    EXPECT_EQ(setup->InsPan[15]->text(), QStringLiteral("R26"));
    EXPECT_EQ(setup->InsSD[2]->text(), QStringLiteral("125"));
    EXPECT_EQ(setup->InsBT[0]->text(), QStringLiteral("63"));
}

TEST_F(X3SongSetupTest, ShortAndOutOfRangeFilesChangeOnlyWhatTheyMay) {
    const halvane::X3SongSetupChannels before = state().SongSetupChannels;
    // Sixteen lines cover the program codes and nothing more. Values the file doesn't reach have
    // to keep what they were, not fall to zero or to the defaults.
    QByteArray codes;
    for (int ch = 0; ch < 16; ++ch)
        codes += QByteArray::number(100 + ch) + "\r\n";
    files.queueChoice(writeOutputFile(QStringLiteral("codes-only.nsq"), codes));
    QTest::mouseClick(setup->loadC, Qt::LeftButton);
    for (int ch = 0; ch < 16; ++ch) {
        halvane::X3SongSetupChannel expected = before[std::size_t(ch)];
        expected.ProgramCode = 100 + ch;
        EXPECT_EQ(state().SongSetupChannels[std::size_t(ch)], expected) << ch;
    }
    EXPECT_EQ(setup->InsNam[5]->text(), QStringLiteral(" B:05 PB 5      "));

    // "999" as channel 1's program code and as its level.
    QByteArray lines = "999\r\n";
    for (int line = 1; line < 16; ++line)
        lines += " 0 \r\n";
    // This is the 17th line, so it is the level of channel 0: the first 16 lines hold the program
    // codes.
    lines += "999\r\n";
    files.queueChoice(writeOutputFile(QStringLiteral("out-of-range.nsq"), lines));
    QTest::mouseClick(setup->loadC, Qt::LeftButton);
    // The two values treat 999 differently. The program code is refused and stays at 100, as the
    // file before left it, while the level is cut to its highest value, 127.
    EXPECT_EQ(state().SongSetupChannels[0].ProgramCode, 100);
    EXPECT_EQ(state().SongSetupChannels[0].Volume, 127);
    EXPECT_EQ(setup->InsNam[0]->text(), QStringLiteral(" B:00 PB 0      "));
    EXPECT_EQ(setup->InsVol[0]->text(), QStringLiteral("127"));
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3SongSetupTest, CancelledDialogsAndAFailedSaveChangeNothing) {
    const halvane::X3SongSetupChannels before = state().SongSetupChannels;
    // Messages shown earlier are kept for comparison, so the test counts just the ones its own
    // steps add.
    const QStringList shownBefore = messages.texts();
    files.queueCancel();
    QTest::mouseClick(setup->loadC, Qt::LeftButton);
    files.queueCancel();
    QTest::mouseClick(setup->SaveC, Qt::LeftButton);
    EXPECT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(state().SongSetupChannels, before);
    EXPECT_EQ(messages.texts(), shownBefore);

    // The folder does not exist, so opening the file for writing fails. The user then gets one
    // message that starts with the path, and nothing is left on disk.
    const QString unwritable = home.path() + QStringLiteral("/no such folder/setup.nsq");
    files.queueChoice(unwritable);
    QTest::mouseClick(setup->SaveC, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), shownBefore + QStringList{unwritable + QStringLiteral("\r\nFile could not be written!")});
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(X3SongSetupTest, KeysPlayNotesInEveryWindowOfTheSetup) {
    ASSERT_TRUE(testsupport::activateAndWait(setup));
    QTest::keyPress(setup, Qt::Key_C);
    QTest::keyRelease(setup, Qt::Key_C);
    QList<QByteArray> played = x3->received();
    // The list isn't cleared after the activation, which may have sent its mode change. System
    // exclusive messages start with F0, so dropping those leaves the notes.
    played.removeIf([](const QByteArray& message) { return message.startsWith('\xF0'); }); // an activation
    // The press starts note 0x32 with velocity 0x64 and the release ends the same note. Press and
    // release are sent separately to show that the note lasts as long as the key is held.
    EXPECT_EQ(played, (QList<QByteArray>{hex("903264"), hex("803200")}));
}

TEST_F(X3SongSetupTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Programs on two channels, one in bank B and one past position 127 of the GM bank, make the
    // pictures show both label widths.
    state().SongSetupChannels[2].ProgramCode = 107;
    state().SongSetupChannels[9].ProgramCode = 528;
    setup->SeqInsNam(2, 107);
    setup->SeqInsNam(9, 528);
    halvane::Chn16* sliders = openSliders(setup->InsPan[2]);
    testsupport::processPendingEvents();
    testsupport::expectPicture(setup, folder + QStringLiteral("/seqe.png"), {});
    testsupport::expectPicture(sliders, folder + QStringLiteral("/chn16.png"), {});
    halvane::SeqSel* chooser = openChooser(2);
    testsupport::processPendingEvents();
    testsupport::expectPicture(chooser, folder + QStringLiteral("/seqsel.png"), {});
}

} // namespace
