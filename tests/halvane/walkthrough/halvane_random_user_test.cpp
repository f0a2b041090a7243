#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/halvane/HalvaneWindows.h"
#include "support/halvane/SimulatedX3.h"

#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <optional>

// A random user in every window Halvane's walk opens: the program started as the walk starts it,
// against the simulated X3, the window opened as the walk opens it, then thousands of random
// actions in it with the program's own message and confirm windows and the toolkit's file dialogs
// answered at random. RANDOM_USER_SEED replays a seed, RANDOM_USER_ACTIONS sets how many actions
// a window gets, RANDOM_USER_TRACE=1 names each action; scripts/random-user runs it long.
namespace {

using halvane::forms;
using halvane::state;
using halvanetest::shown;
using testsupport::processEventsUntil;

class HalvaneRandomUser : public x3test::HalvaneTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        halvane::installCallPoints();
    }

    void TearDown() override {
        session.reset();
        QDir::setCurrent(startFolder);
        x3test::HalvaneTest::TearDown();
    }

    // The start as main() makes it, on an empty program folder with the X3 on the ports the
    // settings name; the X3 asked who it is.
    void startProgram() {
        halvanetest::openWindow("AMAIN");
        halvane::AMAIN& main = *forms().AMAIN.get();
        QTest::mouseRelease(&main, Qt::RightButton);
        QDir::setCurrent(home.path());
        bool started = false;
        QTimer::singleShot(10, [&started] {
            halvane::X3StartUp({});
            started = true;
        });
        ASSERT_TRUE(processEventsUntil([&] { return started; }, 20000));
        ASSERT_TRUE(shown("AMAIN"));
        // A program of bank A received, as the walk chooses one before its editors.
        QTest::mouseClick(main.tbar1->widgetForAction(main.tbarPrograms), Qt::LeftButton);
        ASSERT_TRUE(testsupport::clickListRow(main.ProgList, 3));
        processEventsUntil([this] { return state().X3CurrentProgram.left(10) == x3->programs[0][3].left(10); }, 3000);
    }

    std::optional<testsupport::RandomUserSession> session;
    const QString startFolder = QDir::currentPath();
};

TEST_P(HalvaneRandomUser, RandomActionsLeaveTheProgramWhole) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // The program's own message and confirm windows, questions in the toolkit's box.
    session.emplace(halvane::confirmWindowPresenter(halvane::messageWindowPresenter({})));
    // The files the dialogs offer: whatever the program keeps in its folder, and an empty file of
    // each kind it reads.
    session->offerFilesOf(home.path(), {"*"});
    ASSERT_NO_FATAL_FAILURE(
        session->offerEmptyFiles({"npl", "ncl", "kfx", "drl", "ncp", "nsq", "_x3", "nal", "01g", "drk", "x_a", "x_p"}));
    session->run(GetParam(), halvanetest::everyWindow(), halvanetest::windowOpeners());
}

INSTANTIATE_TEST_SUITE_P(Walked, HalvaneRandomUser,
                         ::testing::ValuesIn(testsupport::windowsOpened(halvanetest::windowOpeners())),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
