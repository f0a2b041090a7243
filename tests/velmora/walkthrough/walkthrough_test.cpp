#include "support/common/CallPointCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/HexBytes.h"
#include "support/common/MenuClicks.h"
#include "support/common/PictureChecks.h"
#include "support/common/Walkthrough.h"
#include "support/velmora/VelmoraWindows.h"
#include "support/velmora/MultisetBankBuilder.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/VelmoraFixture.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/librarian/BankSysexManager.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/patch/OscillatorPanel.h"

#include "platform/print/Printer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

using testsupport::processEventsUntil;
using wstest::SimulatedWavestation;

using velmoratest::everyWindow;
using velmoratest::openWindow;
using velmoratest::shown;
using velmoratest::windowOf;

QString slotOf(const QWidget* window) {
    for (const testsupport::RegisteredWindow& slot : everyWindow())
        if (window && slot.window() == window) return QString::fromLatin1(slot.name);
    return {};
}

bool loaded(const testsupport::RegisteredWindow& slot) {
    return slot.window() != nullptr;
}

testsupport::WalkRecorder* walkRecorder = nullptr;

// Shown, and its picture taken.
bool opened(const QString& name) {
    return shown(name) && walkRecorder && walkRecorder->shot().contains(name);
}

// Watches every window of the program appear: the first showing of each is photographed once the
// event loop runs again (inside a modal showing, too), and a step may leave an answer for the next
// showing of a window (a modal one waits for it).
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(testsupport::WalkRecorder& recorder) : m_recorder(recorder) {
        qApp->installEventFilter(this);
    }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }

    // The answer to the next showing of `slot`.
    void whenShown(const QString& slot, std::function<void(QWidget*)> answer) {
        m_answers[slot] = std::move(answer);
    }
    // The picture of `slot` waits until `ready` holds (the data it asked for has arrived).
    void shootWhen(const QString& slot, std::function<bool()> ready) { m_ready[slot] = std::move(ready); }
    // What the user does in `slot` as soon as it shows, before its picture (a modal window, whose
    // answer would otherwise come only after the picture).
    void firstInside(const QString& slot, std::function<void(QWidget*)> action) {
        m_first[slot] = std::move(action);
    }
    // The answer to every showing of `slot` that has no answer of its own.
    void alwaysWhenShown(const QString& slot, std::function<void(QWidget*)> answer) {
        m_lasting[slot] = std::move(answer);
    }
    bool answered(const QString& slot) const { return !m_answers.count(slot); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        const QString slot = slotOf(widget);
        if (slot.isEmpty()) return false;
        handleShown(QPointer<QWidget>(widget), slot, 0);
        return false;
    }

private:
    // Once the event loop runs again: the picture, then the answer.
    void handleShown(QPointer<QWidget> window, const QString& slot, int tries) {
        QTimer::singleShot(tries == 0 ? 0 : 10, this, [this, window, slot, tries] {
            if (!window || !window->isVisible()) return;
            if (const auto first = m_first.find(slot); first != m_first.end()) {
                const std::function<void(QWidget*)> act = std::move(first->second);
                m_first.erase(first);
                act(window);
            }
            const auto ready = m_ready.find(slot);
            if (ready != m_ready.end() && !ready->second() && tries < 200) {
                handleShown(window, slot, tries + 1);
                return;
            }
            if (!m_recorder.shot().contains(slot)) {
                EXPECT_TRUE(m_recorder.shoot(window, slot)) << qPrintable(slot);
                // The wave step editor shows two or three of its six graph panels at a time; its layout
                // bar brings up the others, which wait below the window's bottom edge.
                EXPECT_EQ(slot == "wse" ? testsupport::controlsCutOffAtTheSides(window)
                                        : testsupport::controlsCutOff(window),
                          QStringList{})
                    << qPrintable(slot);
            }
            const auto answer = m_answers.find(slot);
            if (answer == m_answers.end()) {
                const auto lasting = m_lasting.find(slot);
                if (lasting != m_lasting.end()) lasting->second(window);
                return;
            }
            const std::function<void(QWidget*)> act = std::move(answer->second);
            m_answers.erase(answer);
            act(window);
        });
    }

    testsupport::WalkRecorder& m_recorder;
    std::map<QString, std::function<bool()>> m_ready;
    std::map<QString, std::function<void(QWidget*)>> m_first;
    std::map<QString, std::function<void(QWidget*)>> m_answers;
    std::map<QString, std::function<void(QWidget*)>> m_lasting;
};

// VELMORA_WALK_TRACE=1 names each step as the walk reaches it.
void step(const char* what) {
    if (qEnvironmentVariableIsSet("VELMORA_WALK_TRACE")) fprintf(stderr, "walk: %s\n", what);
}

// The preload chain has asked for its last bank and that bank has arrived.
bool preloadOver() {
    return velmora::state().PreloadStep == velmora::PreloadChainOver && !shown("state");
}

// A modal window that nothing answers would stop the walk: after a few seconds it is closed, and
// the walk fails naming it.
class ModalGuard : public QObject {
public:
    ModalGuard() {
        m_timer.setInterval(250);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_modal) {
            m_modal = modal;
            m_ticks = 0;
            return;
        }
        if (!modal || ++m_ticks < 12) return;
        ADD_FAILURE() << "nothing answered the modal window " << qPrintable(slotOf(modal)) << " \""
                      << qPrintable(modal->windowTitle()) << "\"";
        modal->close();
        m_ticks = 0;
    }
    QTimer m_timer;
    QPointer<QWidget> m_modal;
    int m_ticks = 0;
};

class VelmoraWalkthrough : public testsupport::VelmoraFixture {
protected:
    void TearDown() override {
        walkRecorder = nullptr;
        forms::setMessagePresenter(m_responder);
        testsupport::VelmoraFixture::TearDown();
    }

    // The messages show in the program's own message window, which the walk photographs and
    // answers with its "OK"; questions go to the scripted user.
    void showMessagesInTheMessageWindow() {
        m_responder = forms::setMessagePresenter({});
        forms::setMessagePresenter(velmora::messageWindowPresenter(m_responder));
    }

    // What the synthesizer received since the last look, and forget it.
    QList<QByteArray> takeReceived() {
        const QList<QByteArray> received = device->received();
        device->clearReceived();
        return received;
    }

    bool menu(QWidget* window, const QStringList& captions) {
        auto* main = qobject_cast<QMainWindow*>(window);
        return main && testsupport::chooseMenuPath(main->menuBar(), captions);
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Presses `key` on `control`; whether that sent anything to the synthesizer.
    bool keySends(QWidget* control, Qt::Key key) {
        takeReceived();
        QTest::keyClick(control, key);
        return !takeReceived().isEmpty();
    }

    // Closes a window with its close box.
    void closeWindow(const QString& name) {
        testsupport::drainEvents();
        if (QWidget* window = windowOf(name)) window->close();
        testsupport::processPendingEvents();
    }

    // Starts the program as main() does, up to its controller window: the splash, then its one tick.
    void startProgram() {
        showSplash();
        ASSERT_TRUE(processEventsUntil([] { return opened("intr"); }));
        velmora::forms().intr->mdnnd_Timer();
        ASSERT_TRUE(processEventsUntil([] { return opened("joys"); }));
    }

    // Opens the first sequence of RAM bank 1 (after the ROM waves in the wave list) in the
    // wave-sequence editor, and waits for its three steps to arrive.
    velmora::waveseq& openFirstRamSequence() {
        openWindow("waveseq");
        velmora::waveseq& sequence = *velmora::forms().waveseq.get();
        EXPECT_TRUE(processEventsUntil(
            [&] { return opened("waveselect") && opened("waveseq") && sequence.sq->count() == 3; }));
        return sequence;
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> device;
    std::unique_ptr<SimulatedWavestation> synth;
    forms::MessagePresenter m_responder;
};

TEST_F(VelmoraWalkthrough, EveryWindowFromItsMenu) {
    testsupport::WalkRecorder recorder("velmora");
    WindowWatcher watcher(recorder);
    ModalGuard guard;
    device = addSynth();
    synth = std::make_unique<SimulatedWavestation>(device);
    // The system setup, the micro-tune scales (user scale 1 lifts C by 10 cents) and the multisets.
    synth->setReply(testsupport::bytes({0x0E, 0x00}), wstest::systemSetupDump({}));
    synth->setReply(testsupport::bytes({0x08}), wstest::microTuneDump({{0, 0, 10}}));
    synth->setReply(testsupport::bytes({0x06}), wstest::MultisetBankBuilder::sr().message());
    // Sequence 0 of RAM bank 1 has three steps (ROM waves 40, 41, 42), for the wave-sequence editor.
    // The first names end in 00 bytes, as the factory's do; they show with blanks.
    synth->setReply(
        testsupport::bytes({0x0C, 0x00}),
        wstest::WaveSequenceBankBuilder(0, {QByteArray("Partial\0", 8), QByteArray("Whisper\0", 8)})
            .chain(0, 1, {{0, 40, 0, 0, 24, 24, 99}, {0, 41, 0, 0, 24, 24, 99}, {0, 42, 0, 0, 24, 24, 99}})
            .message());
    forms::CallPointBase::forgetReachedEmpty();
    velmora::installMessageWindow();
    velmora::installCallPoints();
    showMessagesInTheMessageWindow();
    walkRecorder = &recorder;
    // The user reads each message and presses its "OK".
    watcher.alwaysWhenShown("Mesx", [](QWidget* window) {
        QPushButton* ok = static_cast<velmora::Mesx*>(window)->cmdOK;
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });

    // ---- Start-up: the splash, its one tick, then the controller window.
    step("Start-up: the splash, its one tick, then the controller wind");
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_FALSE(velmora::forms().intr.isLoaded());
    EXPECT_TRUE(velmora::portsSetUp()); // the ports stay set up for the whole run
    EXPECT_TRUE(QFile::exists(homeFile("wavestat.ini")));

    // ---- MIDI setup from the controller window: the Wavestation as output and input, Start.
    step("MIDI setup from the controller window: the Wavestation as ou");
    openWindow("md");
    ASSERT_TRUE(processEventsUntil([] { return opened("md"); }));
    velmora::md& setup = *velmora::forms().md.get();
    velmoratest::chooseTheWavestation(setup);
    // The device inquiry of the test goes out and the answer names the link as working.
    EXPECT_TRUE(processEventsUntil([&] { return setup.windowTitle() != " NO MIDI COMMUNICATION"; }))
        << qPrintable(setup.windowTitle());
    EXPECT_TRUE(takeReceived().contains(testsupport::bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})));
    click(setup.welcl);
    EXPECT_FALSE(setup.isVisible());

    // ---- The settings editor from the controller window's File menu: it lists wavestat.ini.
    step("The settings editor from the controller window's File menu: ");
    openWindow("rini");
    ASSERT_TRUE(processEventsUntil([] { return opened("rini"); }));
    files.queueChoice(homeFile("wavestat.ini"));
    click(velmora::forms().rini->opn);
    EXPECT_GT(velmora::forms().rini->lj->count(), 10);
    closeWindow("rini");

    // ---- The two pads and the mixer: a move sends its controller.
    step("The two pads and the mixer: a move sends its controller.");
    openWindow("jsk");
    ASSERT_TRUE(processEventsUntil([] { return opened("jsk"); }));
    EXPECT_TRUE(keySends(velmora::forms().jsk->vsph, Qt::Key_PageUp));
    closeWindow("jsk");
    openWindow("jsk2");
    ASSERT_TRUE(processEventsUntil([] { return opened("jsk2"); }));
    closeWindow("jsk2");
    openWindow("micc");
    ASSERT_TRUE(processEventsUntil([] { return opened("micc"); }));
    EXPECT_TRUE(keySends(velmora::forms().micc->vs[2], Qt::Key_PageUp));
    closeWindow("micc");

    // ---- The main window from the controller window's "Velmora" button.
    step("The main window from the controller window's \"Velmora\" but");
    openWindow("f1");
    ASSERT_TRUE(processEventsUntil([] { return opened("f1"); }));
    velmora::f1& main = *velmora::forms().f1.get();
    const QSize performanceSize = main.size();

    // A message: the effects of a performance not chosen yet.
    openWindow("exf1");
    ASSERT_TRUE(processEventsUntil([] { return opened("exf1"); }));
    EXPECT_TRUE(recorder.shot().contains("Mesx"));
    closeWindow("exf1");

    // ---- Preload All Ram: the dump-wait window for each RAM bank, and the lists fill.
    step("Preload All Ram: the dump-wait window for each RAM bank, and");
    takeReceived();
    ASSERT_TRUE(menu(&main, {"Midi", "Preload All Ram"}));
    EXPECT_TRUE(processEventsUntil(preloadOver, 10000));
    // Performance, patch and wave-sequence bank of RAM 1, 2 and 3, each asked for once.
    QList<QByteArray> preloadRequests;
    for (int bank : {0x00, 0x01, 0x04})
        for (int request : {0x1D, 0x1C, 0x0C})
            preloadRequests.append(testsupport::bytes({0xF0, 0x42, 0x30, 0x28, request, bank, 0x00, 0xF7}));
    EXPECT_EQ(takeReceived(), preloadRequests);
    EXPECT_EQ(main.comboperf[1]->count(), 50);
    EXPECT_EQ(main.combopatch[1]->count(), 35);
    EXPECT_EQ(velmora::state().WaveNames.entry(velmora::RomWaveCount), "S:01:00 Partial ");

    // ---- A performance from the list: its dump is asked for and fills the grid.
    step("A performance from the list: its dump is asked for and fills");
    takeReceived();
    ASSERT_TRUE(testsupport::clickListRow(main.comboperf[1], 0));
    ASSERT_TRUE(processEventsUntil([&] { return !main.sper->text().isEmpty(); }));
    EXPECT_TRUE(takeReceived().contains(testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x19, 0x00, 0x00, 0x00, 0xF7})));

    // ---- Saving the performance: asked for again, written whole; then loaded back from the file.
    step("Saving the performance: asked for again, written whole; then");
    const QString performanceFile = recorder.folder() + "/walk.wpr";
    files.queueChoice(performanceFile);
    ASSERT_TRUE(menu(&main, {"File", "Save Performance to HD"}));
    ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(performanceFile); }));
    QFile saved(performanceFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), velmora::state().PerformanceDumpData);
    EXPECT_EQ(velmora::state().PerformanceDumpData.size(), 371);
    files.queueChoice(performanceFile);
    ASSERT_TRUE(menu(&main, {"File", "Load Single Performance"}));
    EXPECT_TRUE(main.sper->text().startsWith("Perf 0-0")) << qPrintable(main.sper->text());

    // ---- The last SysEx command sent.
    step("The last SysEx command sent.");
    openWindow("LastCom");
    ASSERT_TRUE(processEventsUntil([] { return opened("LastCom"); }));
    // The last System Exclusive message on the wire, byte by byte in hex without leading zeros; the
    // reloaded performance went back whole, handed to the output with a 7F after its F7.
    QString lastSent;
    for (const QByteArray& message : device->received())
        if (message.startsWith(char(0xF0))) lastSent = message.toHex(',').toUpper() + ",";
    lastSent.replace(QRegularExpression("(^|,)0([0-9A-F])"), "\\1\\2");
    EXPECT_EQ(velmora::forms().LastCom->Text1->text(), lastSent + "7F,");
    EXPECT_TRUE(lastSent.startsWith("F0,42,30,28,49,")) << qPrintable(lastSent.left(40));
    closeWindow("LastCom");

    // ---- Part controls from a value cell of the grid: a slider sends the part's volume.
    step("Part controls from a value cell of the grid: a slider sends ");
    openWindow("pcnt");
    ASSERT_TRUE(processEventsUntil([] { return opened("pcnt"); }));
    EXPECT_TRUE(keySends(velmora::forms().pcnt->vsv, Qt::Key_PageUp));
    closeWindow("pcnt");

    // ---- Zones.
    step("Zones.");
    openWindow("v1");
    ASSERT_TRUE(processEventsUntil([] { return opened("v1"); }));
    EXPECT_TRUE(keySends(velmora::forms().v1->vzl[0], Qt::Key_PageUp));
    closeWindow("v1");
    openWindow("zon");
    ASSERT_TRUE(processEventsUntil([] { return opened("zon"); }));
    EXPECT_TRUE(keySends(velmora::forms().zon->vts, Qt::Key_PageDown));
    closeWindow("zon");

    // ---- The effects editor, its library and the description dialog.
    step("The effects editor, its library and the description dialog.");
    openWindow("libr");
    ASSERT_TRUE(processEventsUntil([] { return opened("exf1") && opened("libr"); }));
    velmora::libr& library = *velmora::forms().libr.get();
    click(library.Command3D4); // "Add": the performance's effects join the list under its name
    const QList<QListWidgetItem*> added = library.lbr->findItems(main.sper->text(), Qt::MatchStartsWith);
    ASSERT_EQ(added.size(), 1);
    ASSERT_TRUE(testsupport::clickListRow(library.lbr, library.lbr->row(added.first())));
    watcher.whenShown("librnm", [](QWidget* window) {
        auto* dialog = static_cast<velmora::librnm*>(window);
        dialog->Text1->setText("Walk hall");
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    openWindow("librnm");
    EXPECT_TRUE(watcher.answered("librnm"));
    EXPECT_EQ(library.lbr->findItems("Walk hall", Qt::MatchStartsWith).size(), 1);
    // Closing asks whether to keep the changes; the user's yes writes the library it was loaded from.
    closeWindow("libr");
    EXPECT_TRUE(readHomeFile("default.fx_").contains("Walk hall"));
    EXPECT_TRUE(files.choices.empty());
    closeWindow("exf1");

    // ---- The write dialog; on the SR the hint waits for the synthesizer's answer.
    step("The write dialog; on the SR the hint waits for the synthesiz");
    takeReceived();
    watcher.whenShown("writec", [](QWidget* window) { static_cast<velmora::writec*>(window)->oksClick(); });
    openWindow("writec");
    EXPECT_TRUE(processEventsUntil([] { return !shown("writec") && !shown("srmess"); }, 4000));
    EXPECT_TRUE(recorder.shot().contains("srmess"));
    EXPECT_TRUE(takeReceived().contains(testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x00, 0x00, 0xF7})));

    // ---- Global settings: asked for, shown modally.
    step("Global settings: asked for, shown modally.");
    takeReceived();
    watcher.shootWhen("gbx", [] { return !velmora::forms().gbx->pmp->text().isEmpty(); });
    QList<QByteArray> globalSent;
    watcher.whenShown("gbx", [&](QWidget* window) {
        auto* global = static_cast<velmora::gbx*>(window);
        globalSent = takeReceived();
        click(global->lk); // "Local Kbd" goes to its next value
        globalSent += takeReceived();
        window->close();
    });
    openWindow("gbx");
    EXPECT_GE(globalSent.size(), 2);
    EXPECT_EQ(globalSent.value(0), testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x0E, 0x00, 0x00, 0xF7}));
    EXPECT_TRUE(watcher.answered("gbx"));

    // ---- The bank SysEx file manager.
    step("The bank SysEx file manager.");
    // It opens a file of two bank dumps, the synthesizer's own two first banks put together, and
    // lists a row for each.
    const QString appended = recorder.folder() + "/appended.syx";
    {
        QFile performances(homeFile("Performance Bank 1.syx")), patches(homeFile("Patch Bank 1.syx"));
        ASSERT_TRUE(performances.open(QIODevice::ReadOnly) && patches.open(QIODevice::ReadOnly));
        QFile joined(appended);
        ASSERT_TRUE(joined.open(QIODevice::WriteOnly));
        joined.write(performances.readAll() + patches.readAll());
    }
    watcher.firstInside("unpk", [&](QWidget*) {
        velmora::unpk& manager = *velmora::forms().unpk.get();
        files.queueChoice(appended);
        click(manager.Toolbar1->widgetForAction(manager.toolButton("openf")));
    });
    watcher.shootWhen("unpk", [] { return !velmora::forms().unpk->perbk[1]->isHidden(); });
    QStringList managerRows;
    watcher.whenShown("unpk", [&](QWidget* window) {
        for (const QPushButton* row : velmora::forms().unpk->perbk)
            if (!row->isHidden()) managerRows.append(row->text());
        window->close();
    });
    openWindow("unpk");
    EXPECT_TRUE(watcher.answered("unpk"));
    EXPECT_EQ(managerRows, (QStringList{"Performance Bank 1", "Patch Bank 1"}));

    // ---- Multisets: the editor, then its choice of a multiset.
    step("Multisets: the editor, then its choice of a multiset.");
    // Its picture waits for the multiset chosen below, so that it shows one.
    watcher.shootWhen("multi", [] { return !velmora::forms().multi->bm[0]->text().isEmpty(); });
    openWindow("mulsel");
    ASSERT_TRUE(processEventsUntil([] { return shown("multi") && opened("mulsel"); }));
    velmora::mulsel& multisets = *velmora::forms().mulsel.get();
    click(multisets.getm); // "Get": the bank of multisets comes from the synthesizer
    EXPECT_TRUE(processEventsUntil([] { return velmora::state().MultisetBankData.size() > 0; }));
    takeReceived();
    ASSERT_TRUE(testsupport::clickListRow(multisets.mtsl, 1));
    EXPECT_FALSE(takeReceived().isEmpty());
    ASSERT_TRUE(testsupport::clickListRow(multisets.mtsl, 1)); // the set already selected: chosen again
    EXPECT_FALSE(takeReceived().isEmpty());
    EXPECT_TRUE(processEventsUntil([&] { return recorder.shot().contains("multi"); }));
    closeWindow("mulsel");
    closeWindow("multi");

    // ---- Micro tuning, statistics, the organiser, printing, the about window.
    step("Micro tuning, statistics, the organiser, printing, the about");
    openWindow("tune");
    watcher.shootWhen("tune", [] { return velmora::forms().tune->msp[0]->text() == "10"; });
    ASSERT_TRUE(processEventsUntil([] { return opened("tune"); }));
    EXPECT_EQ(velmora::forms().tune->msp[0]->text(), "10");
    // A USER button shows its reminder in the message window; the window stays under it.
    click(velmora::forms().tune->us[1]);
    EXPECT_TRUE(velmora::forms().tune.isLoaded());
    EXPECT_EQ(velmora::forms().tune->pmtd->title(), "Scale: USER 2");
    closeWindow("tune");
    openWindow("wsstat");
    ASSERT_TRUE(processEventsUntil([] { return opened("wsstat"); }));
    // Its own preload asks for each bank once, as the menu's does.
    takeReceived();
    click(velmora::forms().wsstat->SSCommand1);
    EXPECT_TRUE(processEventsUntil(preloadOver, 10000));
    EXPECT_EQ(takeReceived(), preloadRequests);
    click(velmora::forms().wsstat->gtd); // "Scan Banks" reads the bank files the preload wrote
    EXPECT_GT(velmora::forms().wsstat->pfm->count(), 0);
    closeWindow("wsstat");
    // Pictured once a source bank is listed.
    watcher.shootWhen("util", [] { return velmora::forms().util->srs->count() > 0; });
    openWindow("util");
    ASSERT_TRUE(processEventsUntil([] { return shown("util"); }));
    click(velmora::forms().util->sor[0]); // source bank 1 lists its performances
    EXPECT_EQ(velmora::forms().util->srs->count(), 50);
    EXPECT_TRUE(processEventsUntil([&] { return recorder.shot().contains("util"); }));
    closeWindow("util");
    openWindow("printers");
    ASSERT_TRUE(processEventsUntil([] { return opened("printers"); }));
    const QString pdf = recorder.folder() + "/banks.pdf";
    printing::installPrinter(printing::pdfPrinter(pdf));
    click(velmora::forms().printers->Check1);
    click(velmora::forms().printers->SSCommand1);
    EXPECT_TRUE(QFile::exists(pdf));
    closeWindow("printers");
    openWindow("about");
    ASSERT_TRUE(processEventsUntil([] { return opened("about"); }));
    closeWindow("about");

    // ---- Patches: the edit mode, a patch, the oscillator windows and their dialogs.
    step("Patches: the edit mode, a patch, the oscillator windows and ");
    openWindow("oscil1");
    ASSERT_TRUE(processEventsUntil([] { return opened("oscil1"); }));
    EXPECT_FALSE(main.spat->text().isEmpty());
    velmora::oscil1& first = *velmora::forms().oscil1.get();
    for (int tab = 1; tab < 4; ++tab) {
        click(first.SSPanel1[tab]);
        const QString name = "oscil" + QString::number(tab + 1);
        EXPECT_TRUE(processEventsUntil([&] { return opened(name); })) << qPrintable(name);
    }
    const char* const panels[9] = {"env",     "cxampmd", "cxfilter", "enva",   "cxenvm",
                                   "cxpitch", "cxlfo1",  "cxlfo2",   "cxabpan"};
    for (const char* panel : panels) {
        openWindow(panel);
        EXPECT_TRUE(processEventsUntil([&] { return opened(panel); })) << panel;
    }
    takeReceived();
    click(first.b[0]); // bus A of oscillator 1
    EXPECT_EQ(first.b[0]->text(), "ON");
    EXPECT_FALSE(takeReceived().isEmpty());
    openWindow("cxosc");
    EXPECT_TRUE(processEventsUntil([] { return opened("cxosc"); }));
    EXPECT_TRUE(keySends(velmora::forms().cxosc->vsa, Qt::Key_PageUp));
    openWindow("vec");
    ASSERT_TRUE(processEventsUntil([] { return opened("vec"); }));
    for (const char* panel : {"cxvac", "cxvbd"}) {
        openWindow(panel);
        EXPECT_TRUE(processEventsUntil([&] { return opened(panel); })) << panel;
    }

    // ---- Wave sequences.
    step("Wave sequences.");
    watcher.shootWhen("waveseq", [] { return velmora::forms().waveseq->sq->count() == 3; });
    velmora::waveseq& sequence = openFirstRamSequence();
    ASSERT_EQ(sequence.sq->count(), 3);
    for (const char* window : {"wse", "cws"}) {
        openWindow(window);
        EXPECT_TRUE(processEventsUntil([&] { return opened(window); })) << window;
        closeWindow(window);
    }
    const QString sequencePdf = recorder.folder() + "/sequence.pdf";
    watcher.whenShown("printwav", [&](QWidget* window) {
        printing::installPrinter(printing::pdfPrinter(sequencePdf));
        click(static_cast<velmora::printwav*>(window)->SSCommand2);
        window->close();
    });
    openWindow("printwav");
    EXPECT_TRUE(watcher.answered("printwav"));
    EXPECT_TRUE(QFile::exists(sequencePdf));

    // ---- Back to the performances: the main window has its performance size again.
    step("Back to the performances: the main window has its performance size again.");
    ASSERT_TRUE(menu(&main, {"Mode", "Edit Performances"}));
    testsupport::processPendingEvents();
    EXPECT_EQ(main.size(), performanceSize);
    EXPECT_TRUE(recorder.shoot(&main, "f1-after-the-modes"));
    // The wave directory at RAM bank 1: the names padded with 00 read "Partial", "Whisper".
    openWindow("waveselect");
    velmora::waveselect& directory = *velmora::forms().waveselect.get();
    ASSERT_TRUE(processEventsUntil([&] { return directory.isVisible(); }));
    directory.wavenames->scrollToItem(directory.wavenames->item(velmora::RomWaveCount),
                                      QAbstractItemView::PositionAtTop);
    EXPECT_EQ(directory.wavenames->item(velmora::RomWaveCount + 1)->text(), "S:01:01 Whisper ");
    EXPECT_TRUE(recorder.shoot(&directory, "waveselect-padded-names"));
    closeWindow("waveselect");

    // ---- The model: the A/D. The choice is kept and the program ends, to be started again.
    step("The model: the A/D. The choice is kept and the program ends,");
    ASSERT_TRUE(menu(&main, {"Wavestation", "Wavestation AD"}));
    testsupport::processPendingEvents();
    for (const testsupport::RegisteredWindow& slot : everyWindow())
        EXPECT_FALSE(loaded(slot)) << slot.name;

    // ---- The second start, a new run of the program, as the A/D.
    step("The second start, a new run of the program, as the A/D.");
    velmora::state() = velmora::VelmoraState{};
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_EQ(velmora::state().SynthModel, 1);
    openWindow("f1");
    ASSERT_TRUE(processEventsUntil([] { return shown("f1"); }));
    velmora::f1& again = *velmora::forms().f1.get();
    openWindow("adfeat");
    ASSERT_TRUE(processEventsUntil([] { return opened("adfeat"); }));
    closeWindow("adfeat");
    velmora::waveseq& adSequence = openFirstRamSequence();
    ASSERT_EQ(adSequence.sq->count(), 3);
    openWindow("adex");
    EXPECT_TRUE(processEventsUntil([] { return opened("adex"); }));

    // ---- Ending the program as a user does, with the effects editor and its library still open.
    step("Ending the program as a user does, with the effects editor a");
    openWindow("libr");
    ASSERT_TRUE(processEventsUntil([] { return shown("exf1") && shown("libr"); }));
    ASSERT_TRUE(menu(&again, {"File", "Quit"}));
    testsupport::processPendingEvents();
    for (const testsupport::RegisteredWindow& slot : everyWindow())
        EXPECT_FALSE(loaded(slot)) << slot.name;

    QStringList missing;
    for (const testsupport::RegisteredWindow& slot : everyWindow())
        if (!recorder.shot().contains(slot.name))
            missing.append(slot.name);
    EXPECT_EQ(missing, QStringList{});
    // Every caption, heading and value text of every window stood whole when it was pictured.
    EXPECT_EQ(recorder.cutTexts(), QStringList{});
    EXPECT_EQ(testsupport::callPointsReachedEmpty(), QStringList{});
    EXPECT_EQ(testsupport::emptyCallPoints(), QStringList{});
}

} // namespace
