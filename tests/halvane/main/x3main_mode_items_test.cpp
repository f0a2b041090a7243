// The side tool bar's transfer buttons and the Midi menu's shortcuts follow the mode as it changes,
// whether or not the Midi menu was opened since.
#include "halvane/main/WriteDialog.h"

#include "halvane/main/x3edit_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;
using testsupport::runLater;

class X3ModeItems : public X3EditTest {
protected:
    void clickToolButton(const char* key) {
        QAction* action = window->Toolbar1Buttons.at(QString::fromLatin1(key));
        QWidget* button = window->Toolbar1->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void pressShortcut(Qt::Key key) {
        ASSERT_TRUE(testsupport::activateAndWait(window));
        QTest::keyClick(window, key, Qt::ControlModifier);
    }

    // Ctrl+W, answered by closing the write dialog; true when it came up modally.
    bool writeDialogCameUp() {
        bool cameUp = false;
        runLater([&] {
            cameUp = forms().writec.isLoaded() && forms().writec->isShownModally();
            if (forms().writec.isLoaded()) forms().writec->Command1->click();
        });
        pressShortcut(Qt::Key_W);
        testsupport::processPendingEvents();
        return cameUp;
    }
};

TEST_F(X3ModeItems, TransferButtonsAndShortcutsWorkInTheModeAfterTheMidiMenuWasOpenedWithoutOne) {
    testsupport::openAndCloseMenu(window->mnuMidi);
    ASSERT_FALSE(window->mnuGetCurrent->isEnabled());

    selectProgram(0, 8);
    const QByteArray request = hex("F042303510F7");
    const QByteArray dump = programDump(x3test::asEdited(state().X3CurrentProgram));
    x3->silent = true;
    const struct {
        const char* what;
        std::function<void()> act;
        QByteArray sent;
    } cases[] = {
        {"Receive Current", [&] { clickToolButton("dumpin"); }, request},
        {"Send Current ", [&] { clickToolButton("dumpout"); }, dump},
        {"Ctrl+S", [&] { pressShortcut(Qt::Key_S); }, request},
        {"Ctrl+T", [&] { pressShortcut(Qt::Key_T); }, dump},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x3->clearReceived();
        c.act();
        EXPECT_TRUE(testsupport::waitUntil([&] { return sysexSent() == QList<QByteArray>{c.sent}; }, 500));
    }
    EXPECT_TRUE(writeDialogCameUp());

    // Drum kit mode turns them off at once: the shortcuts do nothing.
    window->tbarDrumkit->trigger();
    x3->clearReceived();
    pressShortcut(Qt::Key_S);
    pressShortcut(Qt::Key_T);
    testsupport::processPendingEvents();
    EXPECT_TRUE(sysexSent().isEmpty());
    EXPECT_FALSE(writeDialogCameUp());
}

} // namespace
