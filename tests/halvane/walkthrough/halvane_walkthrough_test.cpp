#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"
#include "halvane/midi/X3Gate.h"
#include "support/common/CallPointCheck.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/Walkthrough.h"
#include "support/halvane/HalvaneWindows.h"
#include "support/halvane/SimulatedX3.h"

#include "platform/print/Printer.h"
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using halvane::forms;
using halvane::state;
using halvanetest::openWindow;

// The whole program walked as a musician walks it: started on an empty program folder with an X3
// on the MIDI ports, every window opened from its menu item, tool bar button, button or key, one
// thing done in each, and the program closed from its menu. Each window is pictured as it opens.
class HalvaneWalkthrough : public x3test::HalvaneTest {
protected:
    void TearDown() override {
        printing::installPrinter(nullptr);
        QDir::setCurrent(startFolder);
        x3test::HalvaneTest::TearDown();
    }

    // Handles events until `window` shows, then pictures it under `slot`.
    void opened(QWidget* window, const QString& slot) {
        ASSERT_TRUE(testsupport::processEventsUntil([window] { return window->isVisible(); }))
            << slot.toStdString() << " did not open";
        testsupport::processPendingEvents();
        EXPECT_TRUE(walk.shoot(window, slot)) << slot.toStdString() << " could not be pictured";
    }

    // A left click in the middle of `control`, as the mouse gives it.
    static void click(QWidget* control) {
        ASSERT_TRUE(control->isVisible()) << control->metaObject()->className();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    static void clickButton(QToolBar* bar, QAction* button) { click(bar->widgetForAction(button)); }

    // Opens the list of `box` with a click and picks its entry `row` with the arrow keys and Enter
    // (a click into a list that has just opened is taken as the end of the opening click).
    static void chooseEntry(QComboBox* box, int row) {
        click(box);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(testsupport::processEventsUntil([list] { return list->isVisible(); }));
        for (int at = box->currentIndex(); at != row; at += at < row ? 1 : -1)
            QTest::keyClick(list, at < row ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(box->currentIndex(), row);
    }

    // A click on the groove of `slider` at the end away from its handle: one page step, as a user
    // moves a value with the mouse (the editors' windows take the arrow keys for playing notes).
    static void pageStep(QAbstractSlider* slider) {
        const bool upper = slider->value() - slider->minimum() < slider->maximum() - slider->value();
        const QRect area = slider->rect();
        // A vertical slider's maximum is at its top, a vertical scroll bar's at its bottom.
        const bool towardsStart = slider->orientation() == Qt::Vertical
                                      ? (qobject_cast<QSlider*>(slider) ? upper : !upper)
                                      : !upper;
        const QPoint end = slider->orientation() == Qt::Vertical
                               ? QPoint(area.center().x(), towardsStart ? area.top() + 3 : area.bottom() - 3)
                               : QPoint(towardsStart ? area.left() + 3 : area.right() - 3, area.center().y());
        QTest::mouseClick(slider, Qt::LeftButton, {}, end);
    }

    // Runs `answer` from the event loop once `window()` is up, as a user answers a window that a
    // click brings up modally (the click returns only once the window has closed).
    // The polls end with the test, whether or not their window came.
    void onceShown(std::function<QWidget*()> window, std::function<void()> answer) {
        auto* poll = new QTimer(&polls);
        auto waited = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, window, answer] {
            QWidget* shown = window();
            if ((shown && shown->isVisible()) || ++*waited > 1000) {
                poll->stop();
                poll->deleteLater();
                if (shown && shown->isVisible()) answer();
            }
        });
        poll->start(5);
    }

    // What the X3 received since the last call, SysEx whole and short messages as 3 bytes.
    // Waits for `atLeast` of them first: some come from the program's timers.
    QList<QByteArray> heard(int atLeast = 0) {
        testsupport::processEventsUntil([this, atLeast] { return x3->received().size() >= atLeast; }, 3000);
        testsupport::drainEvents();
        const QList<QByteArray> received = x3->received();
        x3->clearReceived();
        return received;
    }

    // Waits until nothing more has come for a moment (the program's timers may still be sending
    // from the step before) and forgets what came.
    void quiet() {
        for (int round = 0; round < 20; ++round) {
            const qsizetype before = x3->received().size();
            if (!testsupport::processEventsUntil([this, before] { return x3->received().size() != before; },
                                                 200))
                break;
        }
        x3->clearReceived();
    }

    static QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

    // Reads every message the message window shows and presses its "OK", as the user does; the
    // first showing is pictured.
    void answerMessages() {
        QObject::connect(&messageReader, &QTimer::timeout, &messageReader, [this] {
            if (!forms().MeSBOX.isLoaded() || !forms().MeSBOX->isVisible()) return;
            halvane::MeSBOX* box = forms().MeSBOX.get();
            if (!walk.shot().contains(QStringLiteral("MeSBOX"))) walk.shoot(box, QStringLiteral("MeSBOX"));
            shownMessages.append(box->Label->text());
            click(box->cmdOK);
        });
        messageReader.start(5);
    }

    testsupport::WalkRecorder walk{QStringLiteral("halvane")};
    QTimer messageReader;
    QObject polls;
    const QString startFolder = QDir::currentPath();
    QStringList shownMessages;
};

TEST_F(HalvaneWalkthrough, EveryWindowFromItsMenu) {
    // ---- The start, as main() makes it, on an empty program folder ----
    // The message and confirm windows in front of the scripted user, as main() installs them
    // (installMessageWindow does it once a run, and a test before this one may have used it).
    const forms::MessagePresenter scripted = forms::setMessagePresenter({});
    forms::setMessagePresenter(halvane::confirmWindowPresenter(halvane::messageWindowPresenter(scripted)));
    halvane::installCallPoints();
    answerMessages();
    halvane::AMAIN* main = forms().AMAIN.get();
    main->showForm();
    // A test before this one in the same run may have left a mouse button pressed; the user's
    // hand starts free.
    QTest::mouseRelease(main, Qt::RightButton);
    // The program folder is the current folder, where the file search starts.
    QDir::setCurrent(home.path());
    bool started = false;
    QTimer::singleShot(10, [&started] {
        halvane::X3StartUp({});
        started = true;
    });
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return started; }, 10000));
    opened(main, QStringLiteral("AMAIN"));
    QMenuBar* bar = main->menuBar();

    // ---- The MIDI set-up: the X3's ports chosen, started, and asked who it is ----
    openWindow("MIDI_IOI");
    halvane::MIDI_IOI* ports = forms().MIDI_IOI.get();
    opened(ports, QStringLiteral("MIDI_IOI"));
    chooseEntry(ports->cbo, 1);
    chooseEntry(ports->cbi, 0);
    if (!ports->CheKK->isChecked()) click(ports->CheKK);
    click(ports->Enable_IO);
    quiet();
    click(ports->Test_IO);
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !state().X3ModelName.isEmpty(); }));
    EXPECT_EQ(heard(1).value(0), hex("F07E7F0601F7"));
    EXPECT_TRUE(ports->Frame->title().contains(state().X3ModelName)) << ports->Frame->title().toStdString();
    click(ports->Exit_IO);
    EXPECT_TRUE(testsupport::processEventsUntil([ports] { return !ports->isVisible(); }));

    // ---- The message window, from Help / About ----
    ASSERT_TRUE(testsupport::chooseMenuPath(bar, {"&Help", "&About"}));
    ASSERT_TRUE(testsupport::processEventsUntil([this] { return !shownMessages.isEmpty(); }));
    EXPECT_TRUE(shownMessages.last().contains(QStringLiteral("Editor and librarian for the Korg X3 family")));

    // ---- Program mode: a program of bank A received from the X3 ----
    clickButton(main->tbar1, main->tbarPrograms);
    ASSERT_TRUE(main->ProgList->isVisible());
    quiet();
    ASSERT_TRUE(testsupport::clickListRow(main->ProgList, 3));
    ASSERT_TRUE(testsupport::processEventsUntil(
        [this] { return state().X3CurrentProgram.left(10) == x3->programs[0][3].left(10); }, 3000));

    // ---- The program editor and its pop-ups ----
    click(main->EditA);
    halvane::Prg* program = forms().Prg.get();
    opened(program, QStringLiteral("Prg"));
    EXPECT_EQ(program->scnam->text().trimmed(), QString::fromLatin1(x3->programs[0][3].left(10)).trimmed());

    // A value of oscillator 1 (its first value panel): the slider pop-up, its value cycled.
    quiet();
    openWindow("Slider");
    halvane::Slider* slider = forms().Slider.get();
    opened(slider, QStringLiteral("Slider"));
    click(slider->laB); // from its maximum to its minimum
    EXPECT_EQ(slider->laB->text(), "0");
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F0423035414F000000F7")});
    ASSERT_TRUE(testsupport::activateAndWait(program));

    // The oscillator mode: a pop-up menu of the menu window.
    halvane::MENU* menus = forms().MENU.get();
    quiet();
    click(program->QXQ.at(0));
    opened(menus->mnuQOM, QStringLiteral("MENU"));
    QTest::mouseClick(menus->mnuQOM, Qt::LeftButton, {},
                      menus->mnuQOM->actionGeometry(menus->QOscMode[0]).center());
    // SINGLE sent, then the program asked for again in program edit mode.
    EXPECT_EQ(heard(4), (QList<QByteArray>{hex("F04230354100000000F7"), hex("F04230354E0300F7"),
                                           hex("F042303510F7"), hex("F04230354E0300F7")}));

    // The multisound list of oscillator 1.
    openWindow("osl");
    halvane::osl* sounds = forms().osl.get();
    opened(sounds, QStringLiteral("osl"));
    quiet();
    ASSERT_TRUE(testsupport::clickListRow(sounds->oscL, 2));
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F04230354118000200F7")});
    click(sounds->SSPanel1);

    // The pitch envelope, the pitch MG, the filter and amplifier envelopes of oscillator 1.
    openWindow("PEG");
    halvane::PEG* pitch = forms().PEG.get();
    opened(pitch, QStringLiteral("PEG"));
    quiet(); // the X3 is put into program edit as the window comes
    pageStep(pitch->mv.begin()->second);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F04230354103002F7FF7")}); // -82 to -81
    click(pitch->SSCommand1);

    openWindow("PGM");
    halvane::PGM* mg = forms().PGM.get();
    opened(mg, QStringLiteral("PGM"));
    quiet();
    click(mg->csy[2]);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F0423035414E000100F7")}); // Saw Up
    click(mg->SSCommand1);

    openWindow("VDF");
    halvane::VDF* filter = forms().VDF.get();
    opened(filter, QStringLiteral("VDF"));
    quiet();
    pageStep(filter->mv.begin()->second);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F0423035411F002500F7")}); // 27 to 37
    click(filter->SSCommand1);

    openWindow("VDA");
    halvane::VDA* amp = forms().VDA.get();
    opened(amp, QStringLiteral("VDA"));
    quiet();
    pageStep(amp->mv.begin()->second);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F04230354148000400F7")}); // -6 to 4
    click(amp->SSCommand1);

    // ---- The effects editor from the side tool bar ----
    openWindow("FX_K");
    halvane::FX_K* effects = forms().FX_K.get();
    opened(effects, QStringLiteral("FX_K"));
    chooseEntry(effects->fxf1[0], 3);
    // The type goes twice, as the X3 needs it.
    const QList<QByteArray> typeSent = heard(2);
    ASSERT_GE(typeSent.size(), 2);
    EXPECT_EQ(typeSent.mid(typeSent.size() - 2), (QList<QByteArray>(2, hex("F0423035411B010300F7"))));
    click(effects->SSCommand1);

    // ---- The program library: bank A taken in, saved as a file ----
    openWindow("Lib_PR");
    halvane::Lib_PR* programs = forms().Lib_PR.get();
    opened(programs, QStringLiteral("Lib_PR"));
    ASSERT_TRUE(testsupport::chooseMenuPath(
        programs->menuBar(),
        {programs->mnuF->title(), programs->mnuFromBank->title(), programs->mnuBank[0]->text()}));
    QTest::mouseClick(programs->GridX->viewport(), Qt::LeftButton, {},
                      programs->GridX->visualRect(programs->GridX->model()->index(3, 1)).center());
    ASSERT_TRUE(testsupport::chooseMenuPath(programs->menuBar(), {"&Edit", "&Delete"}));
    // The file list asks first whether the changed library is saved: yes, as a new file.
    const QString programLibrary = homeFile(QStringLiteral("walk.npl"));
    files.queueChoice(programLibrary);
    onceShown([] { return forms().MsOK.isLoaded() ? forms().MsOK.get() : nullptr; },
              [this] {
                  halvane::MsOK* confirm = forms().MsOK.get();
                  walk.shoot(confirm, QStringLiteral("MsOK"));
                  EXPECT_EQ(confirm->windowTitle(), "Program Library");
                  EXPECT_EQ(confirm->label->text(), "Save? \r\nProgram Library");
                  click(confirm->cmdOK[1]);
              });
    openWindow("FileL");
    EXPECT_EQ(QFileInfo(programLibrary).size(), 99 * 164); // bank A less the deleted program
    halvane::FileL* fileList = forms().FileL.get();
    opened(fileList, QStringLiteral("FileL"));
    onceShown([] { return forms().WinSeek.isLoaded() ? forms().WinSeek.get() : nullptr; },
              [this] {
                  halvane::WinSeek* search = forms().WinSeek.get();
                  walk.shoot(search, QStringLiteral("WinSeek"));
                  click(search->cmdSearch);
                  EXPECT_EQ(search->SSPan->text(), " 1 Files Found.");
                  click(search->cmdExit);
              });
    openWindow("WinSeek");
    click(fileList->cmdExit);

    // ---- Program genetics ----
    openWindow("SndMut");
    halvane::SndMut* programGenetics = forms().SndMut.get();
    ASSERT_TRUE(testsupport::processEventsUntil([programGenetics] { return programGenetics->isVisible(); }));
    for (halvane::X3OffspringList* parents : programGenetics->PrList) {
        QTest::mouseClick(parents->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        ASSERT_TRUE(testsupport::chooseMenuItem(programGenetics->mnuParent, programGenetics->mnuInsert[0]));
        ASSERT_TRUE(testsupport::clickListRow(parents, 1));
    }
    click(programGenetics->SSCommand1[0]); // Mix
    EXPECT_EQ(programGenetics->Kids->count(), 100);
    // Pictured with its parents and kids.
    opened(programGenetics, QStringLiteral("SndMut"));

    // ---- Combination mode: a combination of bank A received, then its editor ----
    clickButton(main->tbar1, main->tbarCombis);
    quiet();
    ASSERT_TRUE(testsupport::clickListRow(main->CombList, 2));
    ASSERT_TRUE(testsupport::processEventsUntil(
        [this] { return state().X3CurrentCombination.left(10) == x3->combinations[0][2].left(10); }, 3000));
    click(main->EditA);
    halvane::Combi* combination = forms().Combi.get();
    opened(combination, QStringLiteral("Combi"));
    quiet();
    click(combination->InsVol[0]);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F04230354108000000F7")}); // timbre 1's volume 96 to 0

    // The program chooser of timbre 1.
    openWindow("PrgSel");
    halvane::PrgSel* chooser = forms().PrgSel.get();
    opened(chooser, QStringLiteral("PrgSel"));
    quiet();
    click(chooser->BnCom[0]);
    ASSERT_TRUE(testsupport::clickListRow(chooser->PrList, 5));
    const QList<QByteArray> chosen = heard(3);
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(chosen.last(), hex("F04230354100000500F7")); // timbre 1 plays program A05
    click(chooser->Exitcom);

    // The key zones, modally.
    onceShown([] { return forms().Zones.isLoaded() ? forms().Zones.get() : nullptr; },
              [this] {
                  halvane::Zones* zones = forms().Zones.get();
                  walk.shoot(zones, QStringLiteral("Zones"));
                  quiet();
                  click(zones->SSCommand1);
                  const QList<QByteArray> edges = heard(16); // the key zones of the 8 timbres, bottom and top
                  EXPECT_EQ(edges.size(), 16);
                  EXPECT_EQ(edges.value(0), hex("F04230354120007F00F7"));
                  zones->close();
              });
    openWindow("Zones");

    // The combination library, combination genetics, the loader and the organiser.
    openWindow("Lib_CB");
    halvane::Lib_CB* combinations = forms().Lib_CB.get();
    opened(combinations, QStringLiteral("Lib_CB"));
    openWindow("CmbMut");
    halvane::CmbMut* combinationGenetics = forms().CmbMut.get();
    ASSERT_TRUE(
        testsupport::processEventsUntil([combinationGenetics] { return combinationGenetics->isVisible(); }));
    ASSERT_TRUE(testsupport::clickListRow(combinationGenetics->PrList, 1)); // a parent, auditioned
    click(combinationGenetics->SSCommand3);                                  // Generate
    EXPECT_EQ(combinationGenetics->Kids->count(), 100);
    opened(combinationGenetics, QStringLiteral("CmbMut"));

    // The loader takes the current combination with its programs.
    openWindow("CombiLoad");
    halvane::CombiLoad* loader = forms().CombiLoad.get();
    opened(loader, QStringLiteral("CombiLoad"));
    clickButton(loader->Toolbar1, loader->tbGet);
    EXPECT_EQ(loader->scnam->text().trimmed(), state().X3CurrentCombinationName.trimmed()); // the record pads its name

    // The organiser loads a clicked combination into the editor without sending it.
    openWindow("AOrg");
    halvane::AOrg* organiser = forms().AOrg.get();
    opened(organiser, QStringLiteral("AOrg"));
    quiet();
    organiser->GridC->scrollToItem(organiser->GridC->item(3, 2));
    QTest::mouseClick(organiser->GridC->viewport(), Qt::LeftButton, {},
                      organiser->GridC->visualItemRect(organiser->GridC->item(3, 2)).center());
    EXPECT_EQ(state().X3CurrentCombination, organiser->OrganizerCombinations[2]);
    testsupport::processPendingEvents();
    EXPECT_TRUE(x3->receivedSysex().isEmpty());

    // ---- The effect library ----
    openWindow("Lib_FX");
    halvane::Lib_FX* effectLibrary = forms().Lib_FX.get();
    ASSERT_TRUE(testsupport::processEventsUntil([effectLibrary] { return effectLibrary->isVisible(); }));
    click(effectLibrary->BnCom[0]); // the effects of program bank A as the source list
    EXPECT_EQ(effectLibrary->GridY->lastRow(), 100);
    opened(effectLibrary, QStringLiteral("Lib_FX"));

    // ---- The drum kits: a level moved, a sound chosen, the drum sound library ----
    openWindow("DrumS");
    halvane::DrumS* drums = forms().DrumS.get();
    opened(drums, QStringLiteral("DrumS"));
    quiet();
    pageStep(drums->DrumH[0]->Level);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F042303553000003767FF7")}); // note 0's level 0 to -10
    openWindow("DrumSel");
    halvane::DrumSel* drumSounds = forms().DrumSel.get();
    opened(drumSounds, QStringLiteral("DrumSel"));
    quiet();
    ASSERT_TRUE(testsupport::clickListRow(drumSounds->ll, 4));
    EXPECT_EQ(heard(1), QList<QByteArray>{hex("F0423035530000000400F7")}); // note 0 plays sound 003
    click(drumSounds->SSPanel1);
    openWindow("DrLib");
    opened(forms().DrLib.get(), QStringLiteral("DrLib"));

    // ---- The song setup: a channel's program chosen, a channel's slider moved ----
    openWindow("SeQe");
    halvane::SeQe* song = forms().SeQe.get();
    opened(song, QStringLiteral("SeQe"));
    openWindow("SeqSel");
    halvane::SeqSel* songChooser = forms().SeqSel.get();
    opened(songChooser, QStringLiteral("SeqSel"));
    quiet();
    ASSERT_TRUE(testsupport::clickListRow(songChooser->List1, 7));
    EXPECT_EQ(heard(3), (QList<QByteArray>{hex("B00000"), hex("B02000"), hex("C00700")}));
    click(songChooser->Exitcom);
    openWindow("Chn16");
    halvane::Chn16* channels = forms().Chn16.get();
    opened(channels, QStringLiteral("Chn16"));
    quiet();
    pageStep(channels->VS[0]);
    EXPECT_EQ(heard(1), QList<QByteArray>{hex(
                            "B0075A")}); // channel 1's volume 90 (the window put the X3 into sequencer mode)

    // ---- The patch view, printed to a PDF ----
    openWindow("PatchView");
    halvane::PatchView* view = forms().PatchView.get();
    ASSERT_TRUE(testsupport::processEventsUntil([view] { return view->isVisible(); }));
    click(view->SSPrg[0]);
    opened(view, QStringLiteral("PatchView"));
    EXPECT_EQ(view->windowTitle(), "Patch View - Program Bank A");
    const QString pdf =
        QCoreApplication::applicationDirPath() + QStringLiteral("/walkthrough/halvane/patch-view.pdf");
    QFile::remove(pdf);
    printing::installPrinter(printing::pdfPrinter(pdf));
    ASSERT_TRUE(testsupport::chooseMenuPath(view->menuBar(), {"&File", "&Print"}));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

    // ---- The global editor, from the side tool bar: the global setup received ----
    openWindow("glbKorg");
    halvane::glbKorg* global = forms().glbKorg.get();
    opened(global, QStringLiteral("glbKorg"));
    quiet();
    click(global->DuP);
    click(global->gsen);
    const QList<QByteArray> globalSent = heard(1);
    ASSERT_EQ(globalSent.size(), 1);
    EXPECT_TRUE(globalSent[0].startsWith(hex("F042303551"))); // the global dump, damper UP

    // ---- Receiving and transmitting banks, pulling a bank, writing a program ----
    onceShown(
        [] { return forms().MidiRec.isLoaded() ? forms().MidiRec.get() : nullptr; },
        [this] {
            halvane::MidiRec* receive = forms().MidiRec.get();
            const halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
            const testsupport::HandTickedTimers handshake{timers.MidiStart, timers.MidiOKTm};
            walk.shoot(receive, QStringLiteral("MidiRec"));
            click(receive->CheckMidi[2]);
            click(receive->SStart);
            ASSERT_TRUE(testsupport::processEventsUntil([] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
            halvane::x3TransferTimers().MidiStart_Timer();
            ASSERT_TRUE(testsupport::processEventsUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
            EXPECT_EQ(receive->Stat->text(), "All Program Bank Data received!");
            EXPECT_EQ(receive->SSRec->text(), "37493 OK");
            click(receive->SSExit);
        });
    openWindow("MidiRec");

    onceShown([] { return forms().MidiTran.isLoaded() ? forms().MidiTran.get() : nullptr; },
              [this] {
                  halvane::MidiTran* transmit = forms().MidiTran.get();
                  const halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
                  const testsupport::HandTickedTimers handshake{timers.MidiStart, timers.MidiOKTm};
                  walk.shoot(transmit, QStringLiteral("MidiTran"));
                  quiet();
                  click(transmit->CheckMidi[1]);
                  click(transmit->SStart);
                  ASSERT_TRUE(
                      testsupport::processEventsUntil([] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
                  halvane::x3TransferTimers().MidiStart_Timer();
                  ASSERT_TRUE(testsupport::processEventsUntil(
                      [transmit] { return transmit->SSExit->isEnabled(); }, 5000));
                  click(transmit->SSExit);
              });
    openWindow("MidiTran");
    const QList<QByteArray> banksSent = heard(2);
    ASSERT_EQ(banksSent.size(), 2);
    EXPECT_EQ(banksSent[0], hex("F07E7F0601F7"));
    EXPECT_EQ(banksSent[1].left(5), hex("F04230354C")); // the program banks, as the X3 takes them
    EXPECT_EQ(x3->programs[1][99], state().programBanks.record(1, 99));

    // ---- The banks saved as an all-data file from the side tool bar, bank A emptied, the file
    // loaded again ----
    const QString allData = homeFile(QStringLiteral("walk._x3"));
    files.queueChoice(allData);
    clickButton(main->Toolbar1, main->Toolbar1Buttons.at(QStringLiteral("saveF")));
    EXPECT_EQ(QFileInfo(allData).size(), 61708);
    ASSERT_TRUE(testsupport::chooseMenuPath(bar, {"&File", "&New Bank"}));
    EXPECT_EQ(state().programBanks.record(0, 99).left(9), "INIT PROG");
    files.queueChoice(allData);
    clickButton(main->Toolbar1, main->Toolbar1Buttons.at(QStringLiteral("openF")));
    EXPECT_EQ(state().programBanks.record(0, 99), x3->programs[0][99]);

    onceShown([] { return forms().PullB.isLoaded() ? forms().PullB.get() : nullptr; },
              [this] {
                  halvane::PullB* pull = forms().PullB.get();
                  walk.shoot(pull, QStringLiteral("PullB"));
                  click(pull->SSExit);
              });
    openWindow("PullB");

    onceShown([] { return forms().writec.isLoaded() ? forms().writec.get() : nullptr; },
              [this] {
                  halvane::writec* write = forms().writec.get();
                  walk.shoot(write, QStringLiteral("writec"));
                  quiet();
                  click(write->SSBnk[1]);
                  testsupport::clickListRow(write->Combo1, 9);
                  click(write->Command2);
                  const QList<QByteArray> written = heard(2); // the program, then where it goes: B 09
                  ASSERT_GE(written.size(), 2);
                  EXPECT_EQ(written[0].left(5), hex("F042303540"));
                  EXPECT_EQ(written[1], hex("F0423035110109F7"));
              });
    // The X3's answer to the pull's request comes first: the dialog then names the program it writes.
    quiet();
    openWindow("writec");

    // ---- The play windows: F3, F4 and the drum keys ----
    openWindow("jsk");
    halvane::jsk* joystick = forms().jsk.get();
    opened(joystick, QStringLiteral("jsk"));
    quiet();
    pageStep(joystick->vsph);
    EXPECT_EQ(heard(3), (QList<QByteArray>{hex("E00036"), hex("E00040"), hex("E00040")})); // bent, then back
    openWindow("piano");
    halvane::piano* keys = forms().piano.get();
    opened(keys, QStringLiteral("piano"));
    quiet();
    QTest::mouseClick(keys->kn[0], Qt::LeftButton, {}, keys->kn[0]->rect().center());
    EXPECT_EQ(heard(2), (QList<QByteArray>{hex("902464"), hex("902400")}));
    openWindow("DrmCal");
    halvane::DrmCal* drumKeys = forms().DrmCal.get();
    opened(drumKeys, QStringLiteral("DrmCal"));
    drumKeys->NoteName[0]->selectAll();
    QTest::keyClicks(drumKeys->NoteName[0], QStringLiteral("Kick"));

    EXPECT_EQ(testsupport::emptyCallPoints(), QStringList{});

    // ---- Every window was on the screen ----
    for (const testsupport::RegisteredWindow& slot : halvanetest::everyWindow())
        EXPECT_TRUE(walk.shot().contains(slot.name)) << slot.name << " was never opened";
    // Every caption, heading and value text of every window stood whole when it was pictured.
    EXPECT_EQ(walk.cutTexts(), QStringList{});

    // ---- The end, from File / Exit: settings, start-up image, every window gone ----
    ASSERT_TRUE(testsupport::chooseMenuPath(bar, {"&File", "&Exit"}));
    testsupport::processPendingEvents();
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_FALSE(forms().MIDI_IOI.isLoaded());
    EXPECT_FALSE(halvane::X3PortsSetUp());
    EXPECT_EQ(QFileInfo(homeFile(QStringLiteral("_x3.dat"))).size(), 61708);
    EXPECT_TRUE(QFileInfo(homeFile(QStringLiteral("Halvane.ini"))).isFile());
    EXPECT_TRUE(readHomeFile(QStringLiteral("DrumKit.ini")).contains("Kick"));
    // The organiser tells what it can do so far; nothing else had to be said.
    EXPECT_EQ(shownMessages.size(), 2);
}

} // namespace
