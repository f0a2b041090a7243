/*
 * Checks how messages and sysex echoes reach the user: through the replaceable message presenter,
 * in the real message window, and in a label that takes the status text. The presenter and the
 * program state are shared, so a test that swaps the presenter has to put the previous one back.
 * The last test covers what creating the main window sets.
 */
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "support/common/HeadlessWindow.h"
#include "halvane/midi/x3ports_fixture.h"

#include <QLabel>
#include <QPushButton>

using namespace halvane;
using namespace x3ports;

namespace {

using X3PortsMessageWindowTest = X3PortsTest;

TEST_F(X3PortsMessageWindowTest, AMessageGoesThroughTheSeamUnderTheApplicationsTitle) {
    X3ShowMessage("MIDI IN - Sysex\r\nInterface could not be set!");

    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, "MIDI IN - Sysex\r\nInterface could not be set!");
    EXPECT_EQ(messages.requests[0].title, "Halvane");
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::Ok);
}

TEST_F(X3PortsMessageWindowTest, TheMessageWindowShowsTheTextAndReturnsOnOk) {
    forms::MessagePresenter previous = forms::setMessagePresenter(messageWindowPresenter({}));
    QString shownText;
    QString shownCaption;
    // Queued before X3ShowMessage because that call returns only once OK is clicked. The texts are
    // read before the click, since OK unloads the window.
    testsupport::runLater([&] {
        shownText = halvane::forms().MeSBOX->Label->text();
        shownCaption = halvane::forms().MeSBOX->windowTitle();
        halvane::forms().MeSBOX->cmdOK->click();
    });

    X3ShowMessage("Dump not received");

    forms::setMessagePresenter(previous);
    EXPECT_EQ(shownText, "Dump not received");
    EXPECT_EQ(shownCaption, "Halvane");
    EXPECT_FALSE(halvane::forms().MeSBOX.isLoaded()); // OK unloads it
}

TEST_F(X3PortsMessageWindowTest, TheEchoWritesOnlyWhileDisplaySysexCommandsIsOn) {
    QLabel label("before");
    const QByteArray status = bytes({0xF0, 0x42, 0x30, 0x35, 0x21, 0xF7});

    EchoSysexToStatus(status, &label);
    EXPECT_EQ(label.text(), "before");

    state().ShowSysexCommands = 1;
    EchoSysexToStatus(status, &label);
    EXPECT_EQ(label.text(), " Syx: F0,42,30,35,21,F7,");

    // The six-byte message above is spelled out in hex, but 129 bytes give only a count.
    EchoSysexToStatus(QByteArray(129, char(0x7F)), &label);
    EXPECT_EQ(label.text(), " Message: 129 Bytes");
}

TEST_F(X3PortsMessageWindowTest, TheMainWindowOpensWithNoModeAndItsVersionCaption) {
    // A value other than -1, so the check below proves that creating the window resets the mode.
    state().X3EditMode = 1;
    AMAIN* window = halvane::forms().AMAIN.get();

    EXPECT_EQ(window->windowTitle(), "Halvane  -  Ver.1.0 Rev.0");
    EXPECT_EQ(state().X3EditMode, -1);
    EXPECT_EQ(window->Stat[0]->text(), "");
    EXPECT_EQ(window->Stat[1]->text(), "");
}

} // namespace
