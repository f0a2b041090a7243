/*
 * Checks what a window with key preview on sees of the keys sent to its children, and what the
 * children still receive. The window logs into keys, and the tests compare that log with the exact
 * sequence expected. "down" and "up" entries hold the key code in hexadecimal and the modifiers
 * held (1 for Shift, 2 for Control), while "press" holds the character code in decimal: X gives
 * "down 58 0", "press 120", "up 58 0". The text of the box then shows whether the key got through.
 */
#include "forms_test_windows.h"
#include "platform/forms/VirtualKeys.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testsupport::processPendingEvents;

namespace {

// A window with a name box, as the editor windows have them.
class FormWithBox : public LoggingForm {
public:
    FormWithBox() {
        auto* centre = new QWidget(this);
        auto* layout = new QVBoxLayout(centre);
        box = new QLineEdit(centre);
        layout->addWidget(box);
        setCentralWidget(centre);
    }
    // Owned by the central widget, so it is valid just as long as the window is.
    QLineEdit* box;
};

// A child that takes the focus but ignores keys, so that they travel on to its parents.
class KeyIgnoringChild : public QWidget {
public:
    explicit KeyIgnoringChild(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
};

// Builds a new window for each test, so keys starts empty and no swallow or discard setting
// carries over.
class FormKeyPreview : public ::testing::Test {
protected:
    void SetUp() override {
        form.setKeyPreview(true);
        form.showForm();
        processPendingEvents();
    }
    FormWithBox form;
};

TEST_F(FormKeyPreview, KeysInAChildReachTheWindowFirstAndTheChildAfterwards) {
    QTest::keyClick(form.box, Qt::Key_X);
    // QTest sends Shift and Control down before the comma and up again after it. The logged
    // modifiers include the change just made: 1, then 3 while both are held, then 1 and 0 on
    // release. The comma with Control held types nothing, so the box keeps just "x".
    QTest::keyClick(form.box, Qt::Key_Comma, Qt::ShiftModifier | Qt::ControlModifier);
    // The modifier keys are keys too.
    EXPECT_EQ(form.keys, (QStringList{"down 58 0", "press 120", "up 58 0", "down 10 1", "down 11 3",
                                      "down bc 3", "press 44", "up bc 3", "up 11 1", "up 10 0"}));
    EXPECT_EQ(form.box->text(), "x");
}

TEST_F(FormKeyPreview, ATrueKeyDownSwallowsTheKey) {
    // Swallowing the key down also stops the character, so no "press" entry follows, but the key
    // up is still logged.
    form.swallowKeys = true;
    QTest::keyClicks(form.box, "ab");
    EXPECT_EQ(form.keys, (QStringList{"down 41 0", "up 41 0", "down 42 0", "up 42 0"}));
    EXPECT_EQ(form.box->text(), "");
}

TEST_F(FormKeyPreview, TypedCharactersCanBeDiscardedWhileOtherKeysPass) {
    form.discardTyping = true;
    QTest::keyClicks(form.box, "ab");
    form.box->setText("xyz");
    // The cursor starts behind the last letter, so Left has room to move it from 3 to 2, and a
    // Backspace that got through would shorten the text.
    form.box->setCursorPosition(3);
    QTest::keyClick(form.box, Qt::Key_Left);
    QTest::keyClick(form.box, Qt::Key_Backspace);
    // A character with no key code of its own.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
    // The event has text but no known key, so it leaves a "press" without a "down": 0x20AC is 8364
    // in decimal.
    QApplication::sendEvent(form.box, &euro);
    EXPECT_EQ(form.keys,
              (QStringList{"down 41 0", "press 97", "up 41 0", "down 42 0", "press 98", "up 42 0",
                           "down 25 0", "up 25 0", "down 8 0", "press 8", "up 8 0", "press 8364"}));
    // The arrow moved the cursor; the letters and the backspace never arrived.
    EXPECT_EQ(form.box->text(), "xyz");
    EXPECT_EQ(form.box->cursorPosition(), 2);
}

TEST_F(FormKeyPreview, TabAndShiftTabMoveTheFocusEvenWhenTheWindowSwallowsEveryKey) {
    auto* second = new QLineEdit(form.centralWidget());
    form.centralWidget()->layout()->addWidget(second);
    // Tab passes over hidden widgets, and a child made after its window was shown is not visible
    // at once.
    second->show();
    form.swallowKeys = true;
    form.discardTyping = true;
    ASSERT_TRUE(testsupport::activateAndWait(&form));
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), second);
    // QTest sends the Shift key itself around the Backtab, which accounts for the two entries
    // expected below; neither Tab nor Backtab is logged.
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form.focusWidget(), form.box);
    // Only the Shift key itself was the window's; the boxes got no tab character either.
    EXPECT_EQ(form.keys, (QStringList{"down 10 1", "up 10 0"}));
    EXPECT_EQ(form.box->text(), "");
    EXPECT_EQ(second->text(), "");
}

TEST_F(FormKeyPreview, AControlTheWindowAlsoWatchesHasItsKeysPreviewedOnce) {
    // The box's keys can now reach the window both through the preview and through this filter,
    // yet the log has to look as it does for a single route.
    form.box->installEventFilter(&form); // as windows do to show hints over their controls
    QTest::keyClick(form.box, Qt::Key_X);
    EXPECT_EQ(form.keys, (QStringList{"down 58 0", "press 120", "up 58 0"}));
    EXPECT_EQ(form.box->text(), "x");
}

TEST_F(FormKeyPreview, ChildrenAddedLaterArePreviewedAndEachKeyOnlyOnce) {
    auto* child = new KeyIgnoringChild(form.centralWidget());
    form.centralWidget()->layout()->addWidget(child);
    child->show();
    // The child ignores the key, so it travels up to the window after the preview has already seen
    // it. One "down 51 0" shows that this second meeting is not logged.
    QTest::keyPress(child, Qt::Key_Q);
    EXPECT_EQ(form.keys, (QStringList{"down 51 0", "press 113"}));
}

TEST_F(FormKeyPreview, OffOrInAnotherWindowTheKeysAreNotPreviewed) {
    // Preview is not turned on for this window, so its own log stays empty, and the preview of the
    // fixture's window must not pick up its keys either.
    FormWithBox other;
    other.showForm();
    QTest::keyClick(other.box, Qt::Key_X);
    EXPECT_TRUE(form.keys.isEmpty());
    EXPECT_TRUE(other.keys.isEmpty());

    // Turning preview off has to work on a window already shown, and the box still gets its
    // character.
    form.setKeyPreview(false);
    QTest::keyClick(form.box, Qt::Key_X);
    EXPECT_TRUE(form.keys.isEmpty());
    EXPECT_EQ(form.box->text(), "x");
}

TEST_F(FormKeyPreview, AutoRepeatRepeatsTheKeyDownOnlyAndIsFlagged) {
    QKeyEvent first(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // The final true marks an auto-repeat. A held key can arrive as pairs of release and press, so
    // the repeated release is sent before the repeated press.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x", true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", true);
    QKeyEvent last(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");

    QApplication::sendEvent(form.box, &first);
    EXPECT_FALSE(form.lastKeyWasAutoRepeat());
    QApplication::sendEvent(form.box, &repeatUp);
    QApplication::sendEvent(form.box, &repeatDown);
    EXPECT_TRUE(form.lastKeyWasAutoRepeat());
    QApplication::sendEvent(form.box, &last);

    // Four events give five entries: each of the two key downs adds a "down" and a "press", the
    // repeated release adds nothing, and the last release adds the one "up".
    EXPECT_EQ(form.keys, (QStringList{"down 58 0", "press 120", "down 58 0", "press 120", "up 58 0"}));
}

} // namespace
