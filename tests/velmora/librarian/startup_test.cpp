#include "support/common/HeadlessWindow.h"
#include "support/velmora/SettingsFileText.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/play/ControllerWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using testsupport::processEventsUntil;

class StartUpTest : public testsupport::VelmoraFixture {
protected:
    // What the user sees of a start: the splash window, then its first tick a second later.
    void startProgram() {
        showSplash();
        velmora::forms().intr->mdnnd_Timer();
    }
    static bool controllerWindowUp() {
        return velmora::forms().joys.isLoaded() && velmora::forms().joys->isVisible();
    }
    // Starts the program with its own message window. The user reads each message and presses
    // "OK", and leaves the setup window with "Exit"; `meanwhile` reaches each message window just
    // before the user reads it. Gives what the user read, in order: each message's caption and
    // text (or that it went before it was read), then the setup window's caption.
    QStringList startAnsweringAsTheUser(const std::function<void(velmora::Mesx&)>& meanwhile = {}) {
        const forms::MessagePresenter responder = forms::setMessagePresenter(velmora::messageWindowPresenter({}));
        QStringList read;
        QTimer user;
        user.setInterval(5);
        QObject::connect(&user, &QTimer::timeout, [&] {
            velmora::VelmoraForms& windows = velmora::forms();
            if (windows.Mesx.isLoaded() && windows.Mesx->isShownModally()) {
                if (meanwhile) meanwhile(*windows.Mesx.get());
                if (!windows.Mesx.isLoaded()) {
                    read << "gone before it was read";
                    return;
                }
                read << windows.Mesx->windowTitle() + "|" + windows.Mesx->Label->text();
                windows.Mesx->cmdOK->click();
            } else if (windows.md.isLoaded() && windows.md->isShownModally()) {
                read << windows.md->windowTitle();
                windows.md->welcl->click(); // "Exit"
            }
        });
        user.start();
        startProgram();
        const bool started =
            processEventsUntil([] { return !velmora::forms().intr.isLoaded() && controllerWindowUp(); }, 5000);
        testsupport::processPendingEvents();
        forms::setMessagePresenter(responder);
        EXPECT_TRUE(started);
        return read;
    }
    // Without input devices both input lists fall back, each saying so; then the setup window comes
    // up over the controller window, its test unanswered.
    inline static const QStringList StartMessagesThenTheSetupWindow{
        "WS Velmora - Midi Setup|Midi IN Interface not set! Default to ",
        "WS Velmora - Midi Setup|Midi IN Interface not set! Default to ", " NO MIDI COMMUNICATION"};
    // Ends a run as the program does, so that the next start begins from nothing.
    void endRun() {
        velmora::unloadAllForms();
        testsupport::processPendingEvents();
        velmora::state() = velmora::VelmoraState{};
    }
};

TEST_F(StartUpTest, SplashShowsTheVersionAndPreparesTheProgramWideValues) {
    const QString startFolder = QDir::currentPath();
    velmora::intr* splash = velmora::forms().intr.get();
    EXPECT_EQ(splash->SSPver->text(), "Version: 1.0");
    EXPECT_EQ(splash->mdnnd->interval(), 1000);
    EXPECT_TRUE(splash->mdnnd->isActive());
    const velmora::VelmoraState& s = velmora::state();
    EXPECT_EQ(s.PlayVelocity, 100);
    EXPECT_EQ(s.NoteNames.size(), 144);
    EXPECT_EQ(s.FileDialogFolder, startFolder);
    EXPECT_EQ(QDir::currentPath(), QDir(velmora::programFolder()).absolutePath());
}

TEST_F(StartUpTest, FirstRunWritesTheDefaultSettingsAndShowsTheControllerWindow) {
    auto synth = addSynth();
    startProgram();
    ASSERT_TRUE(processEventsUntil(controllerWindowUp));
    EXPECT_EQ(velmora::forms().joys->windowTitle(), "Velmora  ");
    EXPECT_FALSE(velmora::forms().intr.isLoaded());
    EXPECT_TRUE(velmora::forms().md.isLoaded());
    EXPECT_FALSE(velmora::forms().md->isVisible());
    EXPECT_EQ(velmora::state().SettingsLoading, 0);
    EXPECT_EQ(readHomeFile("wavestat.ini"),
              testsupport::firstRunSettingsText(velmora::programFolder().toLocal8Bit()));
    // Nothing goes to the synthesizer during the start-up itself.
    EXPECT_TRUE(synth->received().isEmpty());
    EXPECT_TRUE(midi->defaultOutput()->received().isEmpty());
    EXPECT_TRUE(messages.requests.empty()) << shownMessages(messages).join("\n").toStdString();
}

TEST_F(StartUpTest, WithoutInputDevicesTheSetupWindowComesUpModallyOverTheControllerWindow) {
    // The modal showing waits inside the start-up; what it shows is looked at from in there.
    struct {
        bool modal = false, controllerWindowUnder = false, startEnabled = true;
        QString caption;
    } seen;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!velmora::forms().md.isLoaded() || !velmora::forms().md->isShownModally()) return;
        look.stop();
        seen.modal = true;
        seen.controllerWindowUnder = controllerWindowUp();
        seen.caption = velmora::forms().md->windowTitle();
        seen.startEnabled = velmora::forms().md->okwc->isEnabled();
        velmora::forms().md->welcl->click(); // "Exit"
    });
    look.start();
    startProgram();
    ASSERT_TRUE(processEventsUntil([] { return !velmora::forms().intr.isLoaded(); }));
    testsupport::processPendingEvents();

    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.controllerWindowUnder);
    EXPECT_EQ(seen.caption, " NO MIDI COMMUNICATION");
    EXPECT_FALSE(seen.startEnabled);
    // Its activation sent the device inquiry, on the default output.
    EXPECT_EQ(midi->defaultOutput()->received(), QList<QByteArray>{QByteArray::fromHex("F07E7F0601F7")});
    EXPECT_EQ(readHomeFile("wavestat.ini"),
              testsupport::firstRunSettingsText(velmora::programFolder().toLocal8Bit(), "False"));
    // Back in the controller window, the setup window is not forced on the user again.
    EXPECT_FALSE(velmora::forms().md->isVisible());
    EXPECT_TRUE(controllerWindowUp());
}

TEST_F(StartUpTest, WithTheProgramsOwnMessageWindowTheStartGoesOnAsTheUserAnswers) {
    EXPECT_EQ(startAnsweringAsTheUser(), StartMessagesThenTheSetupWindow);
    EXPECT_EQ(readHomeFile("wavestat.ini"),
              testsupport::firstRunSettingsText(velmora::programFolder().toLocal8Bit(), "False"));
}

TEST_F(StartUpTest, AReturnKeyHeldDownAnswersNoneOfTheStartMessages) {
    // A Return held down while the program starts repeats into each window that takes the focus.
    const auto returnHeldDown = [](velmora::Mesx& message) {
        QWidget* focus = message.focusWidget() ? message.focusWidget() : message.cmdOK;
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(focus, &repeat);
    };
    EXPECT_EQ(startAnsweringAsTheUser(returnHeldDown), StartMessagesThenTheSetupWindow);
}

TEST_F(StartUpTest, ASecondRunReadsTheSettingsBackAndASaveWritesThemUnchanged) {
    addSynth();
    startProgram();
    ASSERT_TRUE(processEventsUntil(controllerWindowUp));
    const QByteArray firstRun = readHomeFile("wavestat.ini");
    endRun();

    // The user edits a few lines between the runs.
    QList<QByteArray> lines = firstRun.split('\n');
    lines[5] = "12\r";   // global channel
    lines[9] = "True\r"; // keyboard input on
    lines[49] = "Filter sweep\r";
    lines[50] = QByteArray("Soft") + char(0x01) + "pad" + char(0x00) + "x\r"; // control bytes
    const QByteArray edited = lines.join('\n');
    writeHomeFile("wavestat.ini", edited);

    startProgram();
    ASSERT_TRUE(processEventsUntil(controllerWindowUp));
    EXPECT_EQ(velmora::state().GlobalChannel, 12);
    EXPECT_EQ(velmora::state().ControllerSetNames[0][0], "Filter sweep");
    // Shown by the one rule for names, kept as read.
    EXPECT_EQ(velmora::forms().joys->snh[0]->itemText(1), "Soft pad x");
    EXPECT_TRUE(velmora::forms().md->che[0]->isChecked());
    EXPECT_EQ(velmora::ports().miin[0].state(), 2);
    velmora::SaveSettingsFile();
    EXPECT_EQ(readHomeFile("wavestat.ini"), edited);
}

TEST_F(StartUpTest, ASettingsFileThatCannotBeReadIsNotReplaced) {
    addSynth();
    ASSERT_TRUE(QDir(home.path()).mkdir("wavestat.ini"));
    velmora::LoadSettingsFile();
    EXPECT_TRUE(QFileInfo(homeFile("wavestat.ini")).isDir());
    EXPECT_FALSE(velmora::forms().md.isLoaded()); // nothing was saved
}

class ClosingTheControllerWindow : public StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        addSynth();
        velmora::forms().joys->showForm();
        ASSERT_TRUE(controllerWindowUp());
    }
};

TEST_F(ClosingTheControllerWindow, AsksWhetherToSwitchToTheEditor) {
    messages.queueAnswer(forms::Answer::No);
    velmora::forms().joys->close();
    ASSERT_EQ(messages.requests.size(), 1u);
    const forms::MessageRequest& question = messages.requests[0];
    EXPECT_EQ(question.text, "Do you want to switch to \r\nVelmora?");
    EXPECT_EQ(question.title, "Velmora");
    EXPECT_EQ(question.buttons, forms::Buttons::YesNo);
    EXPECT_EQ(question.icon, forms::Icon::Warning);
    EXPECT_EQ(question.defaultAnswer, forms::Answer::No);
}

TEST_F(ClosingTheControllerWindow, NoEndsTheProgram) {
    messages.queueAnswer(forms::Answer::No);
    velmora::forms().joys->close();
    EXPECT_EQ(velmora::state().ExitMode, 1);
    EXPECT_FALSE(velmora::forms().joys.isLoaded());
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    EXPECT_FALSE(velmora::forms().md.isLoaded());
    EXPECT_FALSE(velmora::portsSetUp());
}

TEST_F(ClosingTheControllerWindow, YesSwitchesToTheEditorAndTheEditorsEndIsTheProgramsEnd) {
    messages.queueAnswer(forms::Answer::Yes);
    velmora::forms().joys->close();
    EXPECT_EQ(velmora::state().ExitMode, 2);
    EXPECT_FALSE(velmora::forms().joys.isLoaded());
    ASSERT_TRUE(velmora::forms().f1.isLoaded());
    EXPECT_TRUE(velmora::forms().f1->isVisible());
    EXPECT_EQ(velmora::state().EditorWindowOpen, 1);

    velmora::forms().f1->close();
    EXPECT_EQ(velmora::state().ExitMode, 1);
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    EXPECT_FALSE(velmora::forms().md.isLoaded());
    EXPECT_EQ(messages.requests.size(), 1u);
}

TEST_F(ClosingTheControllerWindow, AfterTheEditorWasOpenedFromItNothingIsAsked) {
    velmora::forms().joys->Cows->click(); // "Velmora"
    EXPECT_EQ(velmora::state().ExitMode, 2);
    EXPECT_FALSE(velmora::forms().joys.isLoaded());
    EXPECT_TRUE(velmora::forms().f1->isVisible());
    // Shown again later, its closing goes on to the editor without a question.
    velmora::forms().joys->showForm();
    velmora::forms().joys->close();
    EXPECT_FALSE(velmora::forms().joys.isLoaded());
    EXPECT_TRUE(velmora::forms().f1->isVisible());
    EXPECT_TRUE(messages.requests.empty());
}

} // namespace
