// The windows that unload when the user leaves them, in front of the program's real message window
// and the toolkit's file dialog: showing its own message or dialog is not leaving the window.

#include "velmora/midi/wschains_fixture.h"

#include "platform/forms/ActivationTracker.h"
#include "support/common/ModalAnswerer.h"
#include "velmora/librarian/AnalogInputsWindow.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/librarian/MicroTuneWindow.h"
#include "velmora/librarian/OrganiserWindow.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/librarian/StatisticsWindow.h"
#include "velmora/librarian/DumpWaitWindow.h"
#include "velmora/patch/CopyWaveSequenceWindow.h"
#include "velmora/patch/WaveStepEditorWindow.h"
#include "velmora/Message.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using wschains::hexBytes;

namespace {

class OwnMessages : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth();
        // The program's own message window, as it runs for a user.
        m_previousMessages = forms::setMessagePresenter(messageWindowPresenter({}));
    }
    void TearDown() override {
        forms::setMessagePresenter(m_previousMessages);
        ChainFixture::TearDown();
    }
    static void choose(f1& main, const QString& menuItem) {
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == menuItem) action->trigger();
        testsupport::processPendingEvents();
    }

private:
    forms::MessagePresenter m_previousMessages;
};

} // namespace

// Every USER button shows its reminder; the window stays and goes on to the scale clicked.
TEST_F(OwnMessages, EachUserButtonOfMicroTuneShowsItsReminderAndTheWindowStays) {
    f1& main = openEditor();
    choose(main, "Micro Tune Scale");
    QPointer<tune> window = velmora::forms().tune.get();
    ASSERT_TRUE(testsupport::activateAndWait(window));
    testsupport::ModalAnswerer user;
    for (int k = 0; k < 12; ++k) {
        QTest::mouseClick(window->us[std::size_t(k)], Qt::LeftButton);
        testsupport::processPendingEvents();
        ASSERT_TRUE(window) << "USER " << k + 1;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->pmtd->title(), QStringLiteral("Scale: USER %1").arg(k + 1));
    }
    ASSERT_EQ(user.answered.size(), 12);
    EXPECT_EQ(user.answered[0], "WS Velmora - Micro Tune Scales Edit|OK");
    EXPECT_EQ(forms::ActivationTracker::instance().lastActive(), window.data());
}

TEST_F(OwnMessages, TheAnalogInputsWindowStaysUnderItsFileMessages) {
    f1& main = openEditor();
    state().AnalogInputSettings = QByteArray(40, '0');
    main.mnuAdInputs->trigger();
    testsupport::processPendingEvents();
    QPointer<adfeat> window = velmora::forms().adfeat.get();
    ASSERT_TRUE(testsupport::activateAndWait(window));
    testsupport::ModalAnswerer user;
    // The file chosen through the scripted dialog, the message in the real window.
    files.queueChoice(homeFile("missing folder/inputs.wad"));
    QTest::mouseClick(window->exs, Qt::LeftButton);
    testsupport::processPendingEvents();
    ASSERT_TRUE(window);
    files.queueChoice(homeFile("missing.wad"));
    QTest::mouseClick(window->exl, Qt::LeftButton);
    testsupport::processPendingEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(user.answered, (QStringList{"WS Velmora - Velmora|OK", "WS Velmora - Velmora|OK"}));
}

// Each window that unloads when left: its own message (the real message window) and a file dialog
// (the toolkit's, cancelled) come and go, and the window is still there, still the active one.
TEST_F(OwnMessages, NoWindowThatUnloadsWhenLeftIsLeftByItsOwnMessageOrFileDialog) {
    synth->answering = false;
    const forms::FileDialogPresenter scripted = forms::setFileDialogPresenter({});
    const struct {
        const char* name;
        std::function<forms::Form*()> show;
        std::function<bool()> loaded;
    } windows[] = {
        {"tune", [] { return static_cast<forms::Form*>(velmora::forms().tune.get()); },
         [] { return velmora::forms().tune.isLoaded(); }},
        {"adfeat", [] { return static_cast<forms::Form*>(velmora::forms().adfeat.get()); },
         [] { return velmora::forms().adfeat.isLoaded(); }},
        {"adex", [] { return static_cast<forms::Form*>(velmora::forms().adex.get()); },
         [] { return velmora::forms().adex.isLoaded(); }},
        {"wse", [] { return static_cast<forms::Form*>(velmora::forms().wse.get()); },
         [] { return velmora::forms().wse.isLoaded(); }},
        {"cws", [] { return static_cast<forms::Form*>(velmora::forms().cws.get()); },
         [] { return velmora::forms().cws.isLoaded(); }},
        {"state", [] { return static_cast<forms::Form*>(velmora::forms().state.get()); },
         [] { return velmora::forms().state.isLoaded(); }},
    };
    openEditor();
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QPointer<forms::Form> window = w.show();
        window->showForm();
        ASSERT_TRUE(testsupport::activateAndWait(window));
        testsupport::processPendingEvents();
        ASSERT_EQ(forms::ActivationTracker::instance().lastActive(), window.data());
        {
            testsupport::ModalAnswerer user;
            ShowMessage("File could not be written!", "Velmora");
            forms::FileDialogRequest open;
            open.title = "Open";
            EXPECT_EQ(forms::runFileDialog(open), std::nullopt);
            testsupport::processPendingEvents();
            EXPECT_EQ(user.answered, (QStringList{"WS Velmora - Velmora|OK", "Open|Cancel"}));
        }
        ASSERT_TRUE(window);
        EXPECT_TRUE(w.loaded());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(forms::ActivationTracker::instance().lastActive(), window.data());
        window->unloadForm();
        testsupport::processPendingEvents();
    }
    forms::setFileDialogPresenter(scripted);
}

// "Exit" unloads its window once the event loop comes round; a button clicked before that opens a
// message or a file dialog, whose own loop runs the unload. The window is gone for the user at once,
// and its handler goes on after the answer with the window still there: it is destroyed only once
// the handler has returned.
TEST_F(OwnMessages, AWindowLeftWhileAHandlerOfItAsksIsDestroyedOnlyOnceTheHandlerIsDone) {
    const forms::FileDialogPresenter scripted = forms::setFileDialogPresenter({});
    const QByteArray bank = wstest::performanceBankDump(0);
    {
        QFile file(homeFile("bank.syx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bank);
    }
    const struct {
        const char* name;
        QString menuItem;
        std::function<forms::Form*()> window;
        std::function<bool()> loaded;
        std::function<QWidget*()> exit;
        std::function<void()> ask; // what the user does before the window went
        QStringList answered;
        QList<QByteArray> sent; // what the handler sent after the answer
    } cases[] = {
        {"a USER scale of Micro Tune",
         "Micro Tune Scale",
         [] { return static_cast<forms::Form*>(velmora::forms().tune.get()); },
         [] { return velmora::forms().tune.isLoaded(); },
         [] { return velmora::forms().tune->oke; },
         [] { QTest::mouseClick(velmora::forms().tune->us[4], Qt::LeftButton); },
         {"WS Velmora - Micro Tune Scales Edit|OK"},
         {hexBytes("F0 42 30 28 41 00 02 2B 38 00 F7")}},
        {"a performance of the statistics before a scan",
         "Wavestation Statistics",
         [] { return static_cast<forms::Form*>(velmora::forms().wsstat.get()); },
         [] { return velmora::forms().wsstat.isLoaded(); },
         [] { return velmora::forms().wsstat->Comex; },
         [] { testsupport::clickListRow(velmora::forms().wsstat->pfm, 0); },
         {"WS Velmora - Wavestation Statistics|OK"},
         {}},
        {"the organiser's bank file",
         "Wavestation Utility",
         [] { return static_cast<forms::Form*>(velmora::forms().util.get()); },
         [] { return velmora::forms().util.isLoaded(); },
         [] { return velmora::forms().util->exok; },
         [] { QTest::mouseClick(velmora::forms().util->savb, Qt::LeftButton); },
         {"Load Performance Sysex Bank|" + homeFile("bank.syx")},
         {}},
    };
    f1& main = openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(main, c.menuItem);
        QPointer<forms::Form> window = c.window();
        ASSERT_TRUE(window->isVisible());
        QWidget* exit = c.exit();
        takeReceived();

        // The user at the modal windows: the file offered is chosen, a message is answered "OK".
        QStringList answered;
        QTimer user;
        // Each answer is queued behind what the unload left for the event loop, so that the modal
        // window's loop has handled that first.
        user.callOnTimeout([&] {
            const QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || c.loaded()) return;
            user.stop();
            testsupport::runLater([&, modal] {
                user.start(); // for what comes up next
                if (!modal) return;
                if (auto* dialog = qobject_cast<QFileDialog*>(modal.data())) {
                    answered << dialog->windowTitle() + "|" + homeFile("bank.syx");
                    // The name typed in place of the "*.syx" the program proposes.
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(homeFile("bank.syx"));
                    static_cast<QDialog*>(dialog)->accept();
                } else if (velmora::forms().Mesx.isLoaded() && modal == velmora::forms().Mesx.get()) {
                    answered << modal->windowTitle() + "|OK";
                    QTest::mouseClick(velmora::forms().Mesx->cmdOK, Qt::LeftButton);
                } else {
                    answered << modal->windowTitle() + "|closed";
                    modal->close();
                }
            });
        });
        user.start(1);
        QTest::mouseClick(exit, Qt::LeftButton);
        c.ask();
        user.stop();

        EXPECT_EQ(answered, c.answered);
        EXPECT_FALSE(c.loaded());
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(takeReceived(), c.sent);
        testsupport::processPendingEvents();
        EXPECT_TRUE(window.isNull());
    }
    // The organiser's handler went on to the end with the bank it read.
    EXPECT_EQ(state().PerformanceBankData, bank);
    forms::setFileDialogPresenter(scripted);
}
