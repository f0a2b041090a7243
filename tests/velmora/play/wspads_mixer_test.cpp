/*
 * Drives the controller mixer window against a virtual MIDI synthesizer and checks the bytes it
 * sends, the texts and colours it shows and the files it reads and writes. The fixture puts known
 * controller numbers and channels into the shared program state and opens the MIDI output; each
 * test then asks for the mixer, which is created on first use and takes its values from that
 * state. A test that needs other values therefore has to write them before its first call to
 * mixer(). Actions go through the widgets, so a drag or click travels from slider to synthesizer,
 * where sent() collects it until clearReceived(). File dialogs are answered from a queue that has
 * to be filled before the action that opens them.
 */
#include "support/common/HeadlessWindow.h"
#include "support/common/OutputFolders.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/play/ControllerMixerWindow.h"
#include "velmora/play/ControllerWindow.h"
#include "velmora/files/ControllerNames.h"
#include "velmora/files/SettingsCodec.h"
#include "velmora/librarian/MidiSetupWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

namespace {

using Messages = QList<QByteArray>;

// Builds the three bytes of a control change. The channel counts from 0 and must stay within
// 0..15, since it is ORed into the low half of the status byte: cc(13, 22, 10) gives BD 16 0A.
QByteArray cc(int channel, int controller, int value) {
    QByteArray message(3, 0);
    message[0] = static_cast<char>(0xB0 | channel);
    message[1] = static_cast<char>(controller);
    message[2] = static_cast<char>(value);
    return message;
}

// The default controller names; slider i sends controller 20 + i on channel 15 - i.
class MixerTest : public testsupport::VelmoraFixture {
protected:
    // The order matters: the synthesizer and the output selection have to be in place before the
    // MIDI setup window is created, and the name file before a test first asks for the mixer.
    void SetUp() override {
        VelmoraFixture::SetUp();
        synth = addSynth();
        velmora::VelmoraState& s = velmora::state();
        s.MidiOutSelection = 1;
        for (int i = 0; i < 16; ++i) {
            s.MixerControllerNumbers[i] = 20 + i;
            s.MixerChannels[i] = 15 - i;
        }
        writeHomeFile("joycont.ini", velmora::controllerNamesText(velmora::defaultControllerNames()));
        velmora::forms().md.get();
        // Without an open output, the tests that expect nothing to be sent would pass for the
        // wrong reason.
        ASSERT_EQ(synth->openOutputCount(), 1);
    }

    velmora::micc* mixer() { return velmora::forms().micc.get(); }
    // Holds all messages since the start or the last clearReceived(), so a test with several
    // stages clears it between them.
    Messages sent() const { return synth->received(); }

    // The thumb dragged through `values` and let go, as the slider reports a drag.
    static void drag(QSlider* slider, std::initializer_list<int> values) {
        // While the slider counts as held down, Qt treats each setSliderPosition() as a movement
        // by the user; plain setValue() calls would not exercise the drop mode.
        slider->setSliderDown(true);
        for (int value : values)
            slider->setSliderPosition(value);
        // The release ends the drag, and in drop mode it is the moment of sending.
        slider->setSliderDown(false);
    }
    // On the caption at the bottom of a value panel, below its slider.
    static QPoint captionOf(QWidget* panel) { return QPoint(panel->width() / 2, panel->height() - 4); }
    static void click(QWidget* panel) { QTest::mouseClick(panel, Qt::LeftButton, {}, captionOf(panel)); }
    // What the window system reports for a double click: press, release, double click, release.
    static void doubleClick(QWidget* panel) {
        QTest::mouseClick(panel, Qt::LeftButton, {}, captionOf(panel));
        QTest::mouseDClick(panel, Qt::LeftButton, {}, captionOf(panel));
        QTest::mouseRelease(panel, Qt::LeftButton, {}, captionOf(panel));
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
};

TEST_F(MixerTest, LoadShowsEverySlidersControllerAndSlider1sChoices) {
    velmora::micc* m = mixer();
    EXPECT_EQ(m->windowTitle(), "Mixer-Controllers 1");
    EXPECT_EQ(m->chs->count(), 16);
    EXPECT_EQ(m->chs->itemText(15), "Slider 16");
    EXPECT_EQ(m->chs->currentIndex(), 0);
    EXPECT_EQ(m->cham->itemText(0), "M Chn.1");
    // Channels are stored from 0 and shown from 1: slider 1 has 15 - 0 = 15, which reads "M
    // Chn.16".
    EXPECT_EQ(m->cham->currentText(), "M Chn.16");
    EXPECT_EQ(m->kont->count(), 100);
    EXPECT_EQ(m->kont->currentText(), "20:Control");
    EXPECT_EQ(m->pdm[0]->text(), "20:Control");
    EXPECT_EQ(m->pdm[15]->text(), "35:Control");
    EXPECT_EQ(m->ceep->text(), "Scroll");
    EXPECT_EQ(m->hmx->text(), "Max 127");
    EXPECT_EQ(m->hmn->text(), "Min 0");
    // A flag left at 1 after loading would stop the lists from storing what the user chooses.
    EXPECT_EQ(velmora::state().SettingsLoading, 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(MixerTest, ScrollModeSendsEveryStepOfTheThumb) {
    velmora::micc* m = mixer();
    drag(m->vs[2], {10, 11, 12});
    // Index 2 stands for channel 15 - 2 = 13 and controller 20 + 2 = 22.
    EXPECT_EQ(sent(), (Messages{cc(13, 22, 10), cc(13, 22, 11), cc(13, 22, 12)}));
    EXPECT_EQ(m->sv[2]->text(), "12");
}

TEST_F(MixerTest, DropModeSendsOnlyWhenTheThumbIsDropped) {
    velmora::micc* m = mixer();
    QTest::mouseClick(m->ceep, Qt::LeftButton);
    EXPECT_EQ(m->ceep->text(), "Drop");
    EXPECT_EQ(m->MixerDropMode, 1);

    m->vs[5]->setSliderDown(true);
    m->vs[5]->setSliderPosition(40);
    m->vs[5]->setSliderPosition(41);
    // Neither position reaches the synthesizer or the value panel while the thumb is held.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(m->sv[5]->text(), "0");
    m->vs[5]->setSliderDown(false);
    // Only the last position counts: 41 is sent on channel 15 - 5 = 10, and 40 is never sent.
    EXPECT_EQ(sent(), Messages{cc(10, 25, 41)});
    EXPECT_EQ(m->sv[5]->text(), "41");

    QTest::mouseClick(m->ceep, Qt::LeftButton);
    EXPECT_EQ(m->ceep->text(), "Scroll");
    EXPECT_EQ(m->MixerDropMode, 0);
    synth->clearReceived();
    drag(m->vs[5], {42});
    EXPECT_EQ(sent(), Messages{cc(10, 25, 42)});
}

TEST_F(MixerTest, ValuePanelClickSendsTheMinimumAndDoubleClickThenTheMaximum) {
    velmora::micc* m = mixer();
    m->hsmn->setValue(5);
    m->hsmx->setValue(100);
    EXPECT_EQ(m->hmn->text(), "Min 5");
    EXPECT_EQ(m->hmx->text(), "Max 100");
    EXPECT_EQ(m->vs[9]->minimum(), 5);
    EXPECT_EQ(m->vs[9]->maximum(), 100);
    EXPECT_TRUE(sent().isEmpty()); // the slider moved up to the new minimum without sending

    // The raised minimum has already moved the slider to 5, so the first message also shows that a
    // click sends even when the slider does not move. The double click that follows sends the
    // maximum, 100.
    doubleClick(m->sv[9]);
    EXPECT_EQ(sent(), (Messages{cc(6, 29, 5), cc(6, 29, 100)}));
    EXPECT_EQ(m->vs[9]->value(), 100);
    EXPECT_EQ(m->sv[9]->text(), "100");

    synth->clearReceived();
    click(m->sv[9]);
    EXPECT_EQ(sent(), Messages{cc(6, 29, 5)});
    EXPECT_EQ(m->vs[9]->value(), 5);
}

// Raising the minimum to 40 pushes the slider from 20 to 40 silently, so for a while the slider
// and its panel differ. The click then brings the panel, slider and synthesizer together at 40.
TEST_F(MixerTest, AMinimumRaisedAboveASlidersValueIsWhatItsPanelThenSends) {
    velmora::micc* m = mixer();
    drag(m->vs[0], {20});
    synth->clearReceived();
    m->hsmn->setValue(40);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(m->sv[0]->text(), "20"); // the panel shows the value last sent
    click(m->sv[0]);
    EXPECT_EQ(sent(), Messages{cc(15, 20, 40)});
    EXPECT_EQ(m->sv[0]->text(), "40");
}

TEST_F(MixerTest, AMinimumAboveTheMaximumKeepsBothPanelValuesOnTheSlider) {
    velmora::micc* m = mixer();
    m->hsmx->setValue(30);
    m->hsmn->setValue(90);
    EXPECT_EQ(m->hmn->text(), "Min 90");
    // The slider takes the smaller of the two numbers as its lower end. A Qt slider given a
    // minimum of 90 and a maximum of 30 would allow only 90, and the double click could not reach
    // 30.
    EXPECT_EQ(m->vs[4]->minimum(), 30);
    EXPECT_EQ(m->vs[4]->maximum(), 90);
    doubleClick(m->sv[4]);
    // The panel still goes by the labels and not by the slider's ends: the click sends "Min 90",
    // the double click the maximum of 30.
    EXPECT_EQ(sent(), (Messages{cc(11, 24, 90), cc(11, 24, 30)}));
    EXPECT_EQ(m->vs[4]->value(), 30);
    // Lowering the minimum again gives back the whole range up to the maximum.
    m->hsmn->setValue(0);
    EXPECT_EQ(m->vs[4]->minimum(), 0);
    EXPECT_EQ(m->vs[4]->maximum(), 30);
}

TEST_F(MixerTest, TheListsEditTheChosenSlidersAssignment) {
    velmora::micc* m = mixer();
    testsupport::chooseComboRow(m->chs, 3);
    // Row and controller number are the same here: index 3 has controller 20 + 3 = 23 and channel
    // 15 - 3 = 12.
    EXPECT_EQ(m->kont->currentIndex(), 23);
    EXPECT_EQ(m->cham->currentIndex(), 12);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m->pdm[i]->palette().color(QPalette::WindowText),
                  i == 3 ? QColor(Qt::yellow) : QColor(Qt::cyan))
            << i;

    testsupport::chooseComboRow(m->kont, 75);
    testsupport::chooseComboRow(m->cham, 9);
    EXPECT_EQ(velmora::state().MixerControllerNumbers[3], 75);
    EXPECT_EQ(velmora::state().MixerChannels[3], 9);
    EXPECT_EQ(m->pdm[3]->text(), "75:Control");
    // The slider uses the new assignment at its next movement, with no saving or reloading in
    // between.
    drag(m->vs[3], {64});
    EXPECT_EQ(sent(), Messages{cc(9, 75, 64)});

    // While settings load, the lists store nothing.
    velmora::state().SettingsLoading = 1;
    testsupport::chooseComboRow(m->kont, 7);
    testsupport::chooseComboRow(m->cham, 0);
    velmora::state().SettingsLoading = 0;
    // The rows chosen under the flag, 7 and 0, must not have replaced 75 and 9.
    EXPECT_EQ(velmora::state().MixerControllerNumbers[3], 75);
    EXPECT_EQ(velmora::state().MixerChannels[3], 9);
}

TEST_F(MixerTest, TheSliderShownChosenAgainIsDrawnAsTheChosenOneAgain) {
    velmora::micc* m = mixer();
    testsupport::chooseComboRow(m->chs, 4);
    // Pressing and releasing a name box leaves it cyan even when it belongs to the chosen slider,
    // which takes the highlight away while the list still shows row 4.
    QTest::mousePress(m->pdm[4], Qt::LeftButton);
    QTest::mouseRelease(m->pdm[4], Qt::LeftButton);
    ASSERT_EQ(m->pdm[4]->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    // The row does not change here, and QComboBox reports currentIndexChanged only for a change,
    // so the highlight cannot depend on that signal alone.
    testsupport::chooseComboRow(m->chs, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m->pdm[i]->palette().color(QPalette::WindowText),
                  i == 4 ? QColor(Qt::yellow) : QColor(Qt::cyan))
            << i;
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(MixerTest, ANameBoxWidensWhilePressed) {
    velmora::micc* m = mixer();
    const int normal = m->pdm[6]->width();
    QTest::mousePress(m->pdm[6], Qt::LeftButton);
    // Integer division gives the pixel widths: 1305 / 15 = 87 while pressed, and 405 / 15 = 27
    // otherwise.
    EXPECT_EQ(m->pdm[6]->width(), 1305 / 15);
    EXPECT_EQ(m->pdm[6]->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QTest::mouseRelease(m->pdm[6], Qt::LeftButton);
    EXPECT_EQ(m->pdm[6]->width(), normal);
    EXPECT_EQ(normal, 405 / 15);
    EXPECT_EQ(m->pdm[6]->palette().color(QPalette::WindowText), QColor(Qt::cyan));
}

TEST_F(MixerTest, ControllerNumbersWithoutANameShowTheirNumber) {
    // Replaces the fixture's name file before the mixer exists. It names only controllers 0 and 1,
    // so 93 has no row in the list.
    writeHomeFile("joycont.ini", " None\r\n1:Modulation\r\n");
    velmora::state().MixerControllerNumbers[0] = 1;
    velmora::state().MixerControllerNumbers[1] = 93;
    velmora::micc* m = mixer();
    EXPECT_EQ(m->pdm[0]->text(), "1:Modulation");
    EXPECT_EQ(m->pdm[1]->text(), "93");
    testsupport::chooseComboRow(m->chs, 1);
    // With no row for 93 the list stands at -1. Storing that index as a choice would overwrite the
    // slider's number, which the next check rules out.
    EXPECT_EQ(m->kont->currentIndex(), -1);
    EXPECT_EQ(velmora::state().MixerControllerNumbers[1], 93); // not lost by the empty selection
    drag(m->vs[1], {1});
    EXPECT_EQ(sent(), Messages{cc(14, 93, 1)});
}

// Controller numbers are 0..127 whatever joycont.ini holds: its lines beyond entry 127 are offered
// by no list, kept by saving, and a number beyond 127 (a hand-edited settings file) sends nothing
// rather than turning into controller 127 (Poly Mode On).
TEST_F(MixerTest, ALongNameFileOffersControllers0To127AndIsSavedUnchanged) {
    // The entry for "no controller" takes row 0, so that row n holds controller n; the loop brings
    // the list to 200 entries.
    QStringList entries{velmora::NoControllerEntry};
    for (int n = 1; n < 200; ++n)
        entries.append(QString::number(n) + ":Name " + QString::number(n));
    const QByteArray file = velmora::controllerNamesText(entries);
    writeHomeFile("joycont.ini", file);
    velmora::state().MixerControllerNumbers[1] = 150;

    velmora::micc* m = mixer();
    m->showForm();
    EXPECT_EQ(m->kont->count(), 128);
    EXPECT_EQ(m->kont->itemText(127), "127:Name 127");
    m->kont->setFocus();
    // The End key goes to the last row offered. That is 127 and not 199, and it is stored for
    // slider 1, the one chosen after loading.
    QTest::keyClick(m->kont, Qt::Key_End);
    EXPECT_EQ(velmora::state().MixerControllerNumbers[0], 127);
    drag(m->vs[0], {5});
    drag(m->vs[1], {6});
    // Two sliders were dragged but one message arrived: the second slider's controller 150 sends
    // nothing.
    EXPECT_EQ(sent(), Messages{cc(15, 127, 5)});

    velmora::joys& controllers = *velmora::forms().joys.get();
    EXPECT_EQ(controllers.con->count(), 128);
    QTest::mouseClick(controllers.csav, Qt::LeftButton);
    // The list offers 128 rows, yet the save writes back all 200 entries byte for byte.
    EXPECT_EQ(readHomeFile("joycont.ini"), file);
}

TEST_F(MixerTest, SavedAllZeroSetIs106BytesAndReloads) {
    velmora::VelmoraState& s = velmora::state();
    s.MixerControllerNumbers.fill(0);
    s.MixerChannels.fill(0);
    velmora::micc* m = mixer();
    // The name has no extension; the file is expected as "zero.cst".
    const QString chosen = QDir(home.path()).filePath("zero");
    files.queueChoice(chosen);
    m->SaveControllerSetFile();

    ASSERT_EQ(files.requests.size(), 1u);
    const forms::FileDialogRequest& save = files.requests[0];
    EXPECT_EQ(save.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(save.title, "Save C.Controller Set");
    EXPECT_EQ(save.filter, "ini (*.cst)|*.cst|All files (*.*)|*.*|");
    EXPECT_EQ(save.defaultExt, "cst");
    EXPECT_EQ(save.fileName, "");
    EXPECT_EQ(save.filterPattern, "*.cst");
    EXPECT_TRUE(save.flags & forms::OverwritePrompt);
    const QByteArray file = readHomeFile("zero.cst");
    // The header takes 8 + 2 bytes with its line end, and 32 lines of "0" take 3 bytes each: 10 +
    // 96 = 106. The last line has its line end too.
    EXPECT_EQ(file.size(), 106);
    EXPECT_EQ(file, velmora::joinCrLfLines(QList<QByteArray>{"[CC SET]"} + QList<QByteArray>(32, "0")));

    // Other values go in first, so that the zeros found afterwards can only come from the file.
    s.MixerControllerNumbers.fill(99);
    s.MixerChannels.fill(9);
    files.queueChoice(chosen + ".cst");
    m->LoadControllerSetFile();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s.MixerControllerNumbers[i], 0) << i;
        EXPECT_EQ(s.MixerChannels[i], 0) << i;
        EXPECT_EQ(m->pdm[i]->text(), "None") << i;
    }
}

// The save dialog proposes "*.cst": that is its filter, and the name box starts empty. Save on the
// untouched dialog, or on a pattern typed, writes nothing and the dialog stays up; a name typed
// then is saved with ".cst".
TEST_F(MixerTest, TheSaveDialogsPatternIsItsFilterAndOnlyANamedSetIsWritten) {
    const QString output = testsupport::ownFolderIn("wspads-output");
    // A file left by an earlier run would otherwise satisfy the check at the end.
    QFile::remove(output + "/named.cst");
    // Four answers for one save: the first three are refused and the dialog asks again, which
    // makes four requests. The pattern "set?" becomes the filter of the request after it.
    files.queueTyped({QString(), "*.cst", "set?", output + "/named"});
    mixer()->SaveControllerSetFile();

    ASSERT_EQ(files.requests.size(), 4u);
    EXPECT_EQ(files.requests[0].fileName, "");
    EXPECT_EQ(files.requests[0].filterPattern, "*.cst");
    EXPECT_EQ(files.requests[3].filterPattern, "set?");
    const QDir started(files.requests[0].initialDir);
    EXPECT_EQ(started.entryList({"*.cst", "set?*"}, QDir::Files), QStringList{});
    // A set file goes slider by slider, controller before channel: 20, 15, 21, 14 and so on. The
    // settings file instead holds all controllers, then all channels.
    QList<QByteArray> lines{"[CC SET]"};
    for (int i = 0; i < 16; ++i)
        lines << QByteArray::number(20 + i) << QByteArray::number(15 - i);
    QFile named(output + "/named.cst");
    ASSERT_TRUE(named.open(QIODevice::ReadOnly));
    EXPECT_EQ(named.readAll(), velmora::joinCrLfLines(lines));
}

TEST_F(MixerTest, LoadingASetRestoresEverySliderAndShowsSlider1sChannel) {
    velmora::VelmoraState& s = velmora::state();
    s.IniFileFolder = home.path();
    QList<QByteArray> lines{"[CC SET]"};
    for (int i = 0; i < 16; ++i)
        lines << QByteArray::number(i == 15 ? 127 : 1 + i) << QByteArray::number(i == 0 ? 4 : i % 16);
    writeHomeFile("live.cst", velmora::joinCrLfLines(lines));
    velmora::micc* m = mixer();
    // Slider 7 is chosen and slider 16 moved beforehand, so the checks can tell that loading goes
    // back to slider 1 but leaves the thumbs where they are.
    testsupport::chooseComboRow(m->chs, 6);
    drag(m->vs[15], {77});
    synth->clearReceived();

    files.queueChoice(homeFile("live.cst"));
    m->LoadControllerSetFile();
    ASSERT_EQ(files.requests.size(), 1u);
    const forms::FileDialogRequest& open = files.requests[0];
    EXPECT_EQ(open.kind, forms::FileDialogRequest::Open);
    EXPECT_EQ(open.title, "Load C.Controller Set");
    EXPECT_EQ(open.defaultExt, "cst");
    EXPECT_EQ(open.fileName, "");
    EXPECT_EQ(open.filterPattern, "*.cst");
    EXPECT_EQ(open.flags, forms::FileMustExist);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(open.initialDir).canonicalPath(), QDir(home.path()).canonicalPath());

    EXPECT_EQ(s.MixerChannels[0], 4);
    EXPECT_EQ(m->cham->currentText(), "M Chn.5");
    EXPECT_EQ(m->chs->currentIndex(), 0);
    EXPECT_EQ(m->kont->currentText(), "1:Modulation");
    EXPECT_EQ(s.MixerControllerNumbers[15], 127);
    EXPECT_EQ(s.MixerChannels[15], 15);
    EXPECT_EQ(m->pdm[15]->text(), "127"); // the default names end at 99
    EXPECT_EQ(m->pdm[6]->text(), "7:MainVolume");
    EXPECT_EQ(s.SettingsLoading, 0);
    // Loading moves no slider and sends nothing; the next movement uses the new assignment.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(m->vs[15]->value(), 77);
    drag(m->vs[15], {78});
    EXPECT_EQ(sent(), Messages{cc(15, 127, 78)});
}

TEST_F(MixerTest, CancelledDialogsChangeNothing) {
    velmora::micc* m = mixer();
    // A copy and not a reference, since a reference would follow any change and compare equal to
    // itself.
    const velmora::VelmoraState before = velmora::state();
    files.queueCancel();
    m->LoadControllerSetFile();
    files.queueCancel();
    m->SaveControllerSetFile();
    EXPECT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(velmora::state().MixerControllerNumbers, before.MixerControllerNumbers);
    EXPECT_EQ(velmora::state().MixerChannels, before.MixerChannels);
    EXPECT_EQ(QDir(home.path()).entryList({"*.cst"}, QDir::Files), QStringList{});
}

TEST_F(MixerTest, SaveSettingsKeepsTheAssignmentsInTheSettingsFile) {
    velmora::micc* m = mixer();
    testsupport::chooseComboRow(m->chs, 15);
    testsupport::chooseComboRow(m->kont, 64);
    testsupport::chooseComboRow(m->cham, 2);
    QTest::mouseClick(m->csav, Qt::LeftButton);
    const QList<QByteArray> lines = velmora::splitTextLines(readHomeFile("wavestat.ini"));
    // Stops the test here if the file is shorter, before the fixed indexes below run past its end.
    ASSERT_EQ(lines.size(), 74);
    EXPECT_EQ(lines[17], "20");
    EXPECT_EQ(lines[32], "64");
    EXPECT_EQ(lines[33], "15");
    EXPECT_EQ(lines[48], "2");
}

TEST_F(MixerTest, SaveSettingsInEitherControllerWindowSelectsTheSavedMidiEntriesAgain) {
    velmora::md& setup = *velmora::forms().md.get();
    ASSERT_EQ(setup.cbo[0]->count(), 2); // the system's default output, then the synthesizer
    ASSERT_GE(setup.cbi[1]->count(), 1);
    const QList<QPushButton*> saveButtons{mixer()->csav, velmora::forms().joys->csav};
    for (QPushButton* save : saveButtons) {
        SCOPED_TRACE(save->window()->windowTitle().toStdString());
        // The user moved the lists without pressing Start: the settings still hold other entries.
        setup.cbo[0]->setCurrentIndex(0);
        setup.cbi[1]->setCurrentIndex(-1);
        QTest::mouseClick(save, Qt::LeftButton);
        // Entry 1 is the output that the fixture stored in the settings, not the entry 0 just
        // picked in the list.
        EXPECT_EQ(setup.cbo[0]->currentIndex(), 1);
        EXPECT_EQ(setup.cbi[1]->currentIndex(), velmora::state().MidiInSelection[1]);
        // The comparison above would also hold if both sides were -1; this makes sure that an
        // input is really selected.
        EXPECT_GE(setup.cbi[1]->currentIndex(), 0);
    }
}

// "Exit" hides the mixer in the one windows mode and closes it in the other.
struct ExitCase {
    int windowsMode;
    bool staysLoaded;
    // 50 when the same window comes back, 0 when a new one is built with its sliders at the start.
    int sliderAfterReopening;
};

class MixerExit : public MixerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(MixerExit, KeepsTheSlidersOnlyWhenHidden) {
    const ExitCase& c = GetParam();
    velmora::state().WindowsMode = c.windowsMode;
    // The window is asked for anew at each step instead of being kept in a variable, because
    // "Exit" may destroy it.
    mixer()->showForm();
    drag(mixer()->vs[8], {50});
    QTest::mouseClick(mixer()->cex4, Qt::LeftButton);
    // Lets a close that finishes through the event loop complete before isLoaded() is asked.
    testsupport::processPendingEvents();
    EXPECT_EQ(velmora::forms().micc.isLoaded(), c.staysLoaded);
    // The order of the operands matters: mixer() would create a closed window again, so it is
    // called only when the window should still be loaded.
    EXPECT_FALSE(c.staysLoaded && mixer()->isVisible());
    mixer()->showForm();
    EXPECT_EQ(mixer()->vs[8]->value(), c.sliderAfterReopening);
}

// Mode 1 hides the window and keeps the slider at 50; mode 0 closes it, and the slider starts at 0
// again.
INSTANTIATE_TEST_SUITE_P(WindowsModes, MixerExit,
                         ::testing::Values(ExitCase{1, true, 50}, ExitCase{0, false, 0}));

} // namespace
