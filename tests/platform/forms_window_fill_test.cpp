/*
 * Checks the scope object that keeps a window's controls and actions from reporting to their
 * handlers while code fills the window. Two helper structs build windows whose handlers add to
 * `reports`; a test changes controls inside a block that holds a WindowFill, then compares the
 * count after the block. Counting after the block also shows that held reports are not delivered
 * late. A second, unfilled window proves that the hold stays within one window.
 */
#include "platform/forms/FillingControls.h"

#include "support/common/HeadlessWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with a slider and a check box whose handlers count what reached them.
struct WindowWithReportingControls {
    // Declared first because the members below take it as their parent while they are being
    // initialised. It owns them, so nothing here deletes them.
    QWidget window;
    QSlider* slider = new QSlider(&window);
    QCheckBox* box = new QCheckBox(&window);
    // Puts panelSlider one level deeper, so a fill that reached only the window's direct children
    // would let its report through.
    QWidget* panel = new QWidget(&window);
    QSlider* panelSlider = new QSlider(panel);
    int reports = 0;

    // The handlers capture `this`, so the struct has to stay where it was built.
    WindowWithReportingControls() {
        for (QSlider* each : {slider, panelSlider})
            QObject::connect(each, &QSlider::valueChanged, [this] { ++reports; });
        QObject::connect(box, &QCheckBox::toggled, [this] { ++reports; });
    }
};

TEST(WindowFill, SilencesEveryControlOfItsOwnWindowAndNoOtherWindow) {
    WindowWithReportingControls filled;
    WindowWithReportingControls other;
    {
        forms::WindowFill fill(&filled.window);
        filled.slider->setValue(40);
        filled.box->setChecked(true);
        filled.panelSlider->setValue(7);
        other.slider->setValue(12);
        EXPECT_TRUE(forms::isBeingFilled(&filled.window));
        EXPECT_FALSE(forms::isBeingFilled(&other.window));
    }
    EXPECT_EQ(filled.reports, 0);
    EXPECT_EQ(other.reports, 1);
    EXPECT_FALSE(forms::isBeingFilled(&filled.window));

    // A new value on purpose: QSlider emits valueChanged only on a change, so setting 40 again
    // could report nothing even with the fill over.
    filled.slider->setValue(41);
    EXPECT_EQ(filled.reports, 1) << "after the fill the user's changes reach the handlers again";
}

// A main window with a checkable tool bar button, a menu bar item and a pop-up menu's item, whose
// handlers count what reached them.
struct WindowWithActions {
    // Comes first for the same reason as above: the tool bar, menus and actions are made from it
    // during initialisation.
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("Modes"));
    QAction* mode = bar->addAction(QStringLiteral("Program Mode"));
    QAction* open = window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
    // Belongs to the window only as a child object and is not in the menu bar, so its action
    // cannot be found by walking the bar.
    QMenu* popup = new QMenu(&window);
    QAction* rename = popup->addAction(QStringLiteral("Rename"));
    int reports = 0;

    WindowWithActions() {
        mode->setCheckable(true);
        // `mode` has both a toggled and a triggered handler, so one press of it counts 2, while
        // `open` and `rename` count 1 each.
        QObject::connect(mode, &QAction::toggled, [this] { ++reports; });
        for (QAction* action : {mode, open, rename})
            QObject::connect(action, &QAction::triggered, [this] { ++reports; });
    }
};

TEST(WindowFill, HoldsTheTriggersOfItsOwnWindowsActionsAndNoOtherWindows) {
    WindowWithActions filled;
    WindowWithActions other;
    filled.window.show();
    ASSERT_TRUE(testsupport::activateAndWait(&filled.window));
    // The button the tool bar made for the action; it is null for an action that is not in the
    // bar, and the click below needs a real widget.
    QWidget* modeButton = filled.bar->widgetForAction(filled.mode);
    ASSERT_NE(modeButton, nullptr);
    {
        const forms::WindowFill fill(&filled.window);
        QTest::mouseClick(modeButton, Qt::LeftButton); // toggled and triggered
        filled.mode->setChecked(false);                // set by code: toggled
        filled.open->trigger();
        filled.rename->trigger();
        other.mode->trigger(); // toggled and triggered
        other.rename->trigger();
    }
    EXPECT_EQ(filled.reports, 0);
    // 2 from the checkable mode action and 1 from rename. The click and trigger after the fill add
    // up to 3 in the same way.
    EXPECT_EQ(other.reports, 3);

    QTest::mouseClick(modeButton, Qt::LeftButton);
    filled.rename->trigger();
    EXPECT_EQ(filled.reports, 3) << "after the fill the user's presses reach the handlers again";
}

TEST(WindowFill, NestedFillsKeepTheWindowFilledUntilTheOutermostEnds) {
    WindowWithReportingControls filled;
    {
        forms::WindowFill outer(&filled.window);
        {
            // Names a slider that the outer fill already covers. When the inner fill ends it must
            // not release that slider: the change from 3 to 4 below would then be reported.
            forms::WindowFill inner(&filled.window, {filled.slider});
            filled.slider->setValue(3);
        }
        EXPECT_TRUE(forms::isBeingFilled(&filled.window));
        filled.slider->setValue(4);
        filled.box->setChecked(true);
    }
    EXPECT_FALSE(forms::isBeingFilled(&filled.window));
    EXPECT_EQ(filled.reports, 0);
}

TEST(WindowFill, NamedControlsAreHeldAndTheRestOfTheWindowStillReports) {
    WindowWithReportingControls filled;
    {
        // With a list of controls only those are held, so the slider's change is dropped and the
        // check box gives the single report.
        forms::WindowFill fill(&filled.window, {filled.slider});
        filled.slider->setValue(9);
        filled.box->setChecked(true);
    }
    EXPECT_EQ(filled.reports, 1);
}

TEST(WindowFill, AWindowClosedDuringItsFillEndsTheFillSafely) {
    auto* window = new QWidget;
    auto* slider = new QSlider(window);
    {
        // The window and its child slider are deleted before the fill's destructor runs at the
        // closing brace, so that destructor must not reach through its pointers to them. Getting
        // past the brace is the main check.
        forms::WindowFill fill(window, {slider});
        delete window;
    }
    EXPECT_FALSE(forms::isBeingFilled(nullptr));
}

} // namespace
