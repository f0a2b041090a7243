// The side tool bar's transfer buttons and the Midi menu's shortcuts follow the mode as it changes,
// whether or not the Midi menu was opened since.
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/main/WriteDialog.h"

#include "halvane/main/x3edit_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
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

// A menu opened in one mode, the X3 then reporting the other: the menu closes, and a click where
// its "New" was makes no new item in the new mode (INIT COMBI over the combination being edited,
// sent as a 49 dump) nor anything else.
TEST_F(X3ModeItems, AMenuOpenedBeforeTheX3ReportsAnotherModeClosesAndItsCommandsDoNothing) {
    // A right press on the selected entry of the mode's list opens its pop-up menu.
    const auto listPopUp = [this](QListWidget* list) {
        const QPoint at = list->visualItemRect(list->currentItem()).center();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
        return window->mnuPop;
    };
    const auto editMenu = [this] {
        window->mnuEdit->popup(QPoint(0, 0));
        return window->mnuEdit;
    };
    // The program editor's own pop-up menu, asked for as a right click on the window asks.
    const auto programEditorMenu = [] {
        halvane::Prg& editor = *forms().Prg.get();
        editor.showForm();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&editor, &event);
        return editor.MnuMenu;
    };
    const struct {
        const char* what;
        bool fromPrograms;
        std::function<QMenu*()> open;
        std::function<QAction*()> newItem;
    } cases[] = {
        {"program list's pop-up, combination mode reported", true,
         [&] { return listPopUp(window->ProgList); }, [this] { return window->mnuNS; }},
        {"Edit menu, combination mode reported", true, editMenu, [this] { return window->mnuNew; }},
        {"program editor's pop-up, combination mode reported", true, programEditorMenu,
         [] { return forms().Prg->mnuNew; }},
        {"combination list's pop-up, program mode reported", false,
         [&] { return listPopUp(window->CombList); }, [this] { return window->mnuNS; }},
        {"Edit menu, program mode reported", false, editMenu, [this] { return window->mnuNew; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fromPrograms) {
            selectCombination(0, 4);
            selectProgram(0, 3);
        } else {
            selectProgram(0, 3);
            selectCombination(0, 4);
        }
        QMenu* menu = c.open();
        ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }));
        const QPoint itemAt = menu->actionGeometry(c.newItem()).center();

        x3->send(modeChange(c.fromPrograms ? 1 : 2));
        const int reported =
            c.fromPrograms ? halvane::X3EditModes::Combination : halvane::X3EditModes::Program;
        ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3EditMode == reported; }));
        EXPECT_FALSE(menu->isVisible());
        const QByteArray program = state().X3CurrentProgram;
        const QByteArray combination = state().X3CurrentCombination;
        x3->clearReceived();
        // The user clicks "New" if the menu still offers it.
        if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, itemAt);
        testsupport::processPendingEvents();
        EXPECT_EQ(x3->received(), QList<QByteArray>{});
        EXPECT_EQ(state().X3CurrentProgram, program);
        EXPECT_EQ(state().X3CurrentCombination, combination);
        menu->hide();
    }
}

} // namespace
