/*
 * Walks one main window through no mode, programs, combinations, drum kits and, in a second test,
 * a shrunken program mode, checking the visible controls and saving a PNG at each stop. A stop is
 * reached through the tool bar, bank and list controls; for a selection the test also waits until
 * the X3's answer shows in the status text. It then joins the helper lists into the set of
 * controls that must be visible and passes it to the shared checking and saving step. The modes of
 * the first test build on each other, so their order matters.
 */
#include "halvane/main/x3main_fixture.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/common/QtGtestPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace {

using halvane::state;
using namespace x3main;

// Grabs the main window headless in each mode into x3main-screenshots/ beside the test program, so
// the pictures can be looked at, and checks that each shows the controls of its mode.
class X3MainScreenshots : public X3MainTest {
protected:
    // Visibility is asked relative to the window, so a control counts as shown when nothing
    // between it and the window hides it, whether or not the window itself is on a screen. The
    // ASSERT on the folder leaves only this helper; the calling test goes on to its next mode.
    void shoot(const QString& name, const std::vector<QWidget*>& shown, const std::vector<QWidget*>& hidden) {
        // Pending show, hide and layout events are handled first, so that the checks and the
        // picture see the settled window.
        testsupport::processPendingEvents();
        for (QWidget* control : shown)
            EXPECT_TRUE(control->isVisibleTo(window))
                << name.toStdString() << ": " << control->metaObject()->className() << " "
                << control->toolTip().toStdString() << control->objectName().toStdString();
        for (QWidget* control : hidden)
            EXPECT_FALSE(control->isVisibleTo(window)) << name.toStdString();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3main-screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QPixmap picture = window->grab();
        // QPixmap counts device pixels and the widget counts device-independent ones, so the two
        // sizes agree only at a device pixel ratio of 1.
        EXPECT_EQ(picture.size(), window->size());
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // The controls that program and combination mode have in common. A control that belongs to one
    // of them must go into that mode's own list, or the other mode's picture fails.
    std::vector<QWidget*> panelControls() const {
        std::vector<QWidget*> controls = {window->Toolbar1,   window->SSPanel, window->scnam,
                                          window->BnkLab,     window->WriComC, window->EditA,
                                          window->SSCommand2, window->FXLabel, window->TileB[0],
                                          window->TileB[1],   window->status};
        // Stops at bank button 3: button 4 is visible in program mode only and is added there by
        // the test.
        for (int index = 0; index < 4; ++index)
            controls.push_back(window->BankCom[std::size_t(index)]);
        // The casts give the braced list one element type, which the range-for needs because the
        // arrays hold pointers to different widget classes.
        for (QWidget* control :
             {static_cast<QWidget*>(window->SSCommand1[0]), static_cast<QWidget*>(window->SSCommand1[1]),
              static_cast<QWidget*>(window->FXLab[0]), static_cast<QWidget*>(window->FXLab[1]),
              static_cast<QWidget*>(window->FXLab[2]), static_cast<QWidget*>(window->FXLabI[0]),
              static_cast<QWidget*>(window->FXLabI[1])})
            controls.push_back(control);
        return controls;
    }

    std::vector<QWidget*> programSummary() const {
        std::vector<QWidget*> controls = {window->QXQ.at(0)};
        for (int index : {0, 1, 2, 4, 6})
            controls.push_back(window->Label.at(index));
        for (int index : {100, 26, 59, 62}) {
            controls.push_back(window->YTY.at(index));
            controls.push_back(window->YTV.at(index));
        }
        return controls;
    }

    // Two panel controls and three for each of the eight timbres, 26 in all.
    std::vector<QWidget*> combinationPanel() const {
        std::vector<QWidget*> controls = {window->CombiPan, window->CmbLab};
        for (int timbre = 0; timbre < 8; ++timbre) {
            controls.push_back(window->InsNam[std::size_t(timbre)]);
            controls.push_back(window->InsVol[std::size_t(timbre)]);
            controls.push_back(window->InsPan[std::size_t(timbre)]);
        }
        return controls;
    }
};

TEST_F(X3MainScreenshots, EachModeShowsTheControlsOfItsMode) {
    const std::vector<QWidget*> always = {window->tbar1, window->status, window->Stat[0], window->Stat[1],
                                          window->Progress};
    shoot(QStringLiteral("0-no-mode"), always, {window->SSPanel, window->Toolbar1, window->ProgList});

    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 23));
    runSelectionSequence();
    // Bank button 1 and row 23 give "PB 23". Waiting for that text means the picture shows a
    // received program, not the panel before the reply.
    ASSERT_TRUE(testsupport::waitUntil([this] { return stat0().startsWith(" PRG : PB 23"); }));
    std::vector<QWidget*> program = always;
    for (const auto& group : {panelControls(), programSummary()})
        program.insert(program.end(), group.begin(), group.end());
    program.push_back(window->BankCom[4]);
    program.push_back(window->ProgList);
    shoot(QStringLiteral("1-programs"), program, {window->CombiPan, window->CombList});

    window->tbarCombis->trigger();
    window->BankCom[0]->click();
    ASSERT_TRUE(testsupport::clickListRow(window->CombList, 3));
    runSelectionSequence();
    ASSERT_TRUE(testsupport::waitUntil([this] { return stat0().startsWith(" CMB : CA 3"); }));
    std::vector<QWidget*> combination = always;
    for (const auto& group : {panelControls(), combinationPanel()})
        combination.insert(combination.end(), group.begin(), group.end());
    combination.push_back(window->CombList);
    // Coming from programs, the bank button 4, the program list and the summary fields must have
    // been taken away again, not merely covered.
    shoot(QStringLiteral("2-combinations"), combination,
          {window->BankCom[4], window->ProgList, window->YTY.at(100), window->Label.at(0)});

    window->tbarDrumkit->trigger();
    std::vector<QWidget*> drums = always;
    // Drum kit mode leaves the list of the mode before it in place, here the combination list, so
    // this expectation depends on the previous stop.
    drums.push_back(window->CombList);
    shoot(QStringLiteral("3-drum-kits"), drums, {window->SSPanel, window->Toolbar1});
}

// Shrunk as far as the user can, the window keeps its controls apart: none covers another (the
// librarian buttons once covered "EDIT" and the name box), and the side bar, the panel and the lists
// stand side by side.
TEST_F(X3MainScreenshots, ShrunkAsFarAsItGoesItsControlsStandApart) {
    // Shrunk before a mode is chosen, as far as the window lets the user; then program mode.
    window->resize(40, 40);
    testsupport::processPendingEvents();
    // The window's minimum size stops the resize above 40 x 40, so the size reached is read back
    // and compared after the mode switch.
    const QSize shrunk = window->size();
    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    testsupport::processPendingEvents();
    EXPECT_EQ(window->size(), shrunk) << "the panel found the room it needs already there";
    for (const QWidget* parent :
         {window->centralWidget(), window->SSPanel->parentWidget(), static_cast<QWidget*>(window->SSPanel)})
        EXPECT_EQ(testsupport::overlappingControls(parent), QStringList{});
    EXPECT_EQ(testsupport::controlsCutOff(window), QStringList{});
    // Both rectangles are in the panel's own coordinates. childrenRect leaves hidden children out,
    // so only the controls of the current mode count.
    for (const QWidget* panel : {static_cast<QWidget*>(window->SSPanel), window->SSPanel->parentWidget()})
        EXPECT_TRUE(panel->rect().contains(panel->childrenRect())) << "the controls run past its edges";
    shoot(QStringLiteral("4-shrunk"), panelControls(), {});
}

} // namespace
