// The windows that unload when the user leaves them, in front of the program's real message window
// and the toolkit's file dialog: showing its own message or dialog is not leaving the window.

#include "velmora/midi/wschains_fixture.h"

#include "platform/forms/ActivationTracker.h"
#include "support/common/ModalAnswerer.h"
#include "velmora/librarian/AnalogInputsWindow.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/librarian/MicroTuneWindow.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/midi/DumpWaitWindow.h"
#include "velmora/patch/CopyWaveSequenceWindow.h"
#include "velmora/patch/WaveStepEditorWindow.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace velmora;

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
        {"state", [] {
             state().SysexFunctionBytes = QByteArray(1, char(0x1D));
             state().SysexDataBytes = QByteArray(1, char(0));
             return static_cast<forms::Form*>(velmora::forms().state.get());
         },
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
