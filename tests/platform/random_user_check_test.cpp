#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"
#include "platform/midi/MidiPorts.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/RandomUser.h"
#include "support/common/WindowShows.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <set>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The random user's check of what the windows show, on a small window of the test's own: after the
// synthesizer's messages and every few actions, running a shown window's display routine must
// change nothing it shows; a window that missed a change of its data fails the run, naming the
// window, the control, what it showed and what the data says.
namespace {

using testsupport::RandomUser;
using testsupport::StaleControl;

// What the program holds, as a program's state object would.
struct Level {
    int value = 10;
    QString name = QStringLiteral("Init");
    QString caption = QStringLiteral("Level");
    int choice = 0;
    bool extraShown = false;
    int notShown = 0; // held beside what the window shows
};

// A window showing a level, as an editor does: what the user changes is stored at once and shown
// again (a line edit's text once it is entered or left); its display routine reads the level into
// every control. `typingKept`: the control the window says holds the user's typing not yet taken.
class LevelWindow : public QWidget, public forms::DataDisplay {
public:
    explicit LevelWindow(Level& data) : m_data(data) {
        auto* layout = new QVBoxLayout(this);
        level = new QSlider(Qt::Horizontal, this);
        level->setObjectName(QStringLiteral("level"));
        level->setRange(0, 127);
        name = new QLabel(this);
        name->setObjectName(QStringLiteral("name"));
        typed = new QLineEdit(this);
        typed->setObjectName(QStringLiteral("typed"));
        amount = new QSpinBox(this);
        amount->setObjectName(QStringLiteral("amount"));
        amount->setRange(0, 127);
        choices = new QListWidget(this);
        choices->setObjectName(QStringLiteral("choices"));
        choices->addItems({QStringLiteral("Soft"), QStringLiteral("Hard")});
        extra = new QLabel(QStringLiteral("Extra"), this);
        extra->setObjectName(QStringLiteral("extra"));
        for (QWidget* control : std::initializer_list<QWidget*>{level, name, typed, amount, choices, extra})
            layout->addWidget(control);
        showData();
        const auto store = [this](const std::function<void()>& change) {
            change();
            showData();
        };
        connect(level, &QSlider::valueChanged, this, [this, store](int value) { store([&] { m_data.value = value; }); });
        connect(amount, &QSpinBox::valueChanged, this, [this, store](int value) { store([&] { m_data.value = value; }); });
        connect(typed, &QLineEdit::editingFinished, this, [this, store] { store([&] { m_data.name = typed->text(); }); });
        // A click beside the entries or a key may clear the selection: the choice stays.
        connect(choices, &QListWidget::itemSelectionChanged, this,
                [this, store] { store([&] { m_data.choice = std::max(choices->currentRow(), 0); }); });
    }

    // The controls go with the base class, after this part of the window: they tell it nothing then.
    ~LevelWindow() override {
        for (QObject* control : std::initializer_list<QObject*>{level, amount, typed, choices})
            control->disconnect(this);
    }

    void showData() override {
        const QSignalBlocker quietLevel(level), quietAmount(amount), quietChoices(choices);
        level->setValue(m_data.value);
        name->setText(m_data.name);
        typed->setText(m_data.name);
        amount->setValue(m_data.value);
        choices->setCurrentRow(m_data.choice);
        extra->setVisible(m_data.extraShown);
        setWindowTitle(m_data.caption);
    }

    bool holdsUntakenTyping(const QObject* control) const override { return control == typingKept; }

    QSlider* level;
    QLabel* name;
    QLineEdit* typed;
    QSpinBox* amount;
    QListWidget* choices;
    QLabel* extra;
    const QObject* typingKept = nullptr;

private:
    Level& m_data;
};

std::vector<std::pair<QString, std::pair<QString, QString>>> listed(const std::vector<StaleControl>& stale) {
    std::vector<std::pair<QString, std::pair<QString, QString>>> result;
    for (const StaleControl& control : stale)
        result.push_back({control.control, {control.showed, control.dataSays}});
    return result;
}

// What the check finds after a change of the data that the window was not told of, or after what
// the user did meanwhile.
TEST(RandomUserCheck, FindsTheControlsThatShowWhatTheDataDoesNotHold) {
    using Found = std::vector<std::pair<QString, std::pair<QString, QString>>>;
    struct Case {
        const char* what;
        std::function<void(Level&, LevelWindow&)> meanwhile;
        Found found;
    };
    const Case cases[] = {
        {"nothing changed", [](Level&, LevelWindow&) {}, {}},
        {"the level and name changed",
         [](Level& data, LevelWindow&) {
             data.value = 99;
             data.name = QStringLiteral("Brass");
         },
         {{"amount", {"10", "99"}},
          {"level", {"10 of 0..127", "99 of 0..127"}},
          {"name", {"Init", "Brass"}},
          {"typed", {"Init", "Brass"}}}},
        {"another entry chosen",
         [](Level& data, LevelWindow&) { data.choice = 1; },
         {{"choices (selection)", {"0,0", "1,0"}}}},
        {"the caption changed",
         [](Level& data, LevelWindow&) { data.caption = QStringLiteral("Level 2"); },
         {{"(caption)", {"Level", "Level 2"}}}},
        {"a control to be shown",
         [](Level& data, LevelWindow&) { data.extraShown = true; },
         {{"extra", {"(not shown)", "Extra"}}}},
        // Typed and not yet taken, in the control with the focus: the routine may put it back.
        {"typing not taken in the focused line edit",
         [](Level& data, LevelWindow& window) {
             window.typed->setFocus();
             QTest::keyClicks(window.typed, "Lead");
             data.name = QStringLiteral("Init");
         },
         {}},
        {"typing in a line edit without the focus",
         [](Level&, LevelWindow& window) {
             window.amount->setFocus();
             QTest::keyClicks(window.typed, "Lead");
         },
         {{"typed", {"InitLead", "Init"}}}},
        {"typing not taken in the focused spin box",
         [](Level&, LevelWindow& window) {
             window.amount->setFocus();
             QTest::keyClicks(window.amount, "5");
         },
         {}},
        {"a control the window says holds typing",
         [](Level& data, LevelWindow& window) {
             window.typingKept = window.name;
             data.name = QStringLiteral("Brass");
         },
         {{"typed", {"Init", "Brass"}}}},
    };
    for (const Case& test : cases) {
        Level data;
        LevelWindow window(data);
        window.show();
        testsupport::activateAndWait(&window);
        test.meanwhile(data, window);
        EXPECT_EQ(listed(testsupport::staleControls(&window)), test.found) << test.what;
    }
}

// A random user with its checks in the level window.
class RandomUserCheckRun : public ::testing::Test {
protected:
    RandomUserCheckRun() {
        user.checkWhatWindowsShow(QStringLiteral("small"), [](QWidget*) { return QStringLiteral("levels"); }, {});
    }

    QTemporaryDir files;
    Level data;
    LevelWindow window{data};
    RandomUser user{41, files.path()};
};

// A window whose display is not run when the synthesizer changes its data fails the run at the
// check that follows the message: the window, the control, what it showed and what the data says,
// then the last actions; the run ends there.
TEST_F(RandomUserCheckRun, AWindowNotShownTheSynthesizersChangeFailsTheRun) {
    QString expected;
    int before = 0, after = 0;
    user.playTheSynthesizer({{QStringLiteral("a level"), [&](std::mt19937_64&) {
                                  before = data.value;
                                  after = data.value = (before + 64) % 128; // the window is not told
                                  // The spin box holds the user's typing at times: it is left out then.
                                  expected = QStringLiteral("small levels shows what its data does not hold (check %1):\n"
                                                            "%4"
                                                            "  level: showed \"%2 of 0..127\", the data says \"%3 of 0..127\"")
                                                 .arg(user.checksOfWhatWindowsShow() + 1)
                                                 .arg(before)
                                                 .arg(after);
                                  return QString();
                              }}});
    const int taken = user.actIn([&] { window.show(); }, [&] { return &window; }, 2000);
    ASSERT_FALSE(expected.isEmpty()) << "the synthesizer sent nothing: the test shows nothing";
    const QString amount = QStringLiteral("  amount: showed \"%1\", the data says \"%2\"\n");
    EXPECT_THAT(user.staleWindow().toStdString(),
                ::testing::AnyOf(expected.arg(QString()).toStdString(),
                                 expected.arg(amount.arg(before).arg(after)).toStdString()));
    EXPECT_LT(taken, 2000) << "the run went on";
    const QStringList trail = user.lastActions();
    ASSERT_GE(trail.size(), 2);
    EXPECT_EQ(trail.last(), QStringLiteral("check what the windows show: levels is stale"));
    EXPECT_EQ(trail[trail.size() - 2], QStringLiteral("the synthesizer sends a level"));
}

// A window told of each change passes, the checks counted: after each message, and every few
// actions while nothing comes.
TEST_F(RandomUserCheckRun, AWindowShownEachChangePassesWithItsChecksCounted) {
    user.playTheSynthesizer({{QStringLiteral("a level"), [&](std::mt19937_64&) {
                                  data.value = (data.value + 64) % 128;
                                  window.showData(); // as the program's notification does
                                  return QString();
                              }}});
    int done = 0;
    while (done < 600) {
        const int taken = user.actIn([&] { window.show(); }, [&] { return &window; }, 600 - done);
        ASSERT_GT(taken, 0);
        done += taken;
    }
    EXPECT_EQ(user.staleWindow(), QString());
    EXPECT_GT(user.synthesizerMessages(), 0);
    // The user's own actions include those in pop-ups, so at least one check every 25 of the window's.
    EXPECT_GE(user.checksOfWhatWindowsShow(), user.synthesizerMessages() + 600 / 25 - 1);
}

// A window whose display routine, wrongly, sends the level it shows (to a closed output: nothing
// goes out, the send is counted all the same).
class SendingLevelWindow : public LevelWindow {
public:
    using LevelWindow::LevelWindow;
    void showData() override {
        LevelWindow::showData();
        output.sendShort(0xB0, 7, uint8_t(level->value()));
    }
    MidiioLib::MIDIOutput output;
};

// A display routine that sends fails the run at the check that runs it, naming the window: the
// check itself must leave the synthesizer as it was.
TEST(RandomUserCheckSends, ADisplayRoutineThatSendsFailsTheRun) {
    QTemporaryDir files;
    Level data;
    SendingLevelWindow window{data};
    RandomUser user{41, files.path()};
    user.checkWhatWindowsShow(QStringLiteral("small"), [](QWidget*) { return QStringLiteral("levels"); }, {});
    const int taken = user.actIn([&] { window.show(); }, [&] { return &window; }, 2000);
    EXPECT_LT(taken, 2000) << "the run went on";
    EXPECT_THAT(user.staleWindow().toStdString(),
                ::testing::MatchesRegex("small levels sent a message while its display routine ran \\(check [0-9]+\\)"));
    EXPECT_EQ(user.lastActions().last(), QStringLiteral("check what the windows show: levels sent"));
}

// A display routine that writes the state, or tells a change, fails the run at the check that runs
// it, naming the window and, for a write, the part of the state it changed; the parts it leaves
// alone are not named.
TEST(RandomUserCheckState, ADisplayRoutineThatWritesTheStateOrTellsAChangeFailsTheRun) {
    struct Case {
        const char* what;
        std::function<void(Level&, forms::StateChanges&)> inTheRoutine;
        const char* failure;
        const char* lastAction;
    };
    const Case cases[] = {
        {"writes the state", [](Level& data, forms::StateChanges&) { ++data.notShown; },
         "small levels changed the state while its display routine ran: the count \\(check [0-9]+\\)",
         "check what the windows show: levels changed the count"},
        {"tells a change", [](Level&, forms::StateChanges& changes) { changes.changed(1); },
         "small levels told a change while its display routine ran \\(check [0-9]+\\)",
         "check what the windows show: levels told a change"},
    };
    for (const Case& test : cases) {
        QTemporaryDir files;
        Level data;
        forms::StateChanges changes;
        struct WritingLevelWindow : LevelWindow {
            WritingLevelWindow(Level& data, std::function<void()> extra) : LevelWindow(data), m_extra(std::move(extra)) {}
            void showData() override {
                LevelWindow::showData();
                if (m_extra) m_extra();
            }
            std::function<void()> m_extra;
        } window{data, [&] { test.inTheRoutine(data, changes); }};
        RandomUser user{41, files.path()};
        testsupport::DisplayRules rules;
        rules.stateParts = {testsupport::statePart(QStringLiteral("the level"), data.value),
                            testsupport::statePart(QStringLiteral("the count"), data.notShown)};
        rules.changes = &changes;
        user.checkWhatWindowsShow(QStringLiteral("small"), [](QWidget*) { return QStringLiteral("levels"); }, rules);
        const int taken = user.actIn([&] { window.show(); }, [&] { return &window; }, 2000);
        EXPECT_LT(taken, 2000) << test.what << ": the run went on";
        EXPECT_THAT(user.staleWindow().toStdString(), ::testing::MatchesRegex(test.failure)) << test.what;
        EXPECT_EQ(user.lastActions().last(), QString::fromLatin1(test.lastAction)) << test.what;
    }
}

// A window of the program with no display routine: it fails the check by its name unless the
// program lists it as showing no data, or as still waiting for its routine (then it is left out,
// and said to be).
TEST(RandomUserCheckWindows, AWindowWithoutADisplayRoutineFailsUnlessListed) {
    struct Case {
        const char* what;
        testsupport::DisplayRules rules;
        const char* failure;
        std::set<QString> leftOut;
    };
    const Case cases[] = {
        {"not listed", {}, "small bare shows data and has no display routine: give it one, or list it among the "
                           "windows that show no data \\(check 1\\)", {}},
        {"listed as showing no data", {.showingNoData = {{QStringLiteral("bare"), QStringLiteral("a hint")}}}, "", {}},
        {"listed as waiting for its routine", {.displayRoutineNotYetWritten = {QStringLiteral("bare")}}, "",
         {QStringLiteral("bare")}},
    };
    for (const Case& test : cases) {
        QTemporaryDir files;
        forms::Form window;
        window.setCentralWidget(new QLabel(QStringLiteral("Brass"), &window));
        RandomUser user{41, files.path()};
        user.checkWhatWindowsShow(QStringLiteral("small"), [](QWidget*) { return QStringLiteral("bare"); }, test.rules);
        user.actIn([&] { window.show(); }, [&] { return &window; }, 200);
        EXPECT_THAT(user.staleWindow().toStdString(), ::testing::MatchesRegex(test.failure)) << test.what;
        EXPECT_EQ(user.windowsLeftOut(), test.leftOut) << test.what;
        EXPECT_EQ(user.windowsChecked(), std::set<QString>{}) << test.what;
    }
}

// A dialog showing the level, opened modally by a button: the action that opened it waits in the
// dialog's loop meanwhile.
class LevelDialog : public QDialog, public forms::DataDisplay {
public:
    explicit LevelDialog(Level& data) : m_data(data) {
        auto* layout = new QVBoxLayout(this);
        shown = new QLabel(this);
        shown->setObjectName(QStringLiteral("shown"));
        layout->addWidget(shown);
        showData();
    }
    void showData() override { shown->setText(QString::number(m_data.value)); }
    QLabel* shown;

private:
    Level& m_data;
};

// A modal window is checked as well while the action that opened it waits for it: a change of its
// data it was not told of fails the run, naming it.
TEST(RandomUserCheckModal, AModalWindowAnActionWaitsForIsChecked) {
    QTemporaryDir files;
    Level data;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* open = new QPushButton(QStringLiteral("Open"), &window);
    layout->addWidget(open);
    LevelDialog dialog(data);
    QObject::connect(open, &QPushButton::clicked, [&] { dialog.exec(); });
    RandomUser user{41, files.path()};
    user.playTheSynthesizer({{QStringLiteral("a level"), [&](std::mt19937_64&) {
                                  data.value = (data.value + 64) % 128; // the dialog is not told
                                  return QString();
                              }}});
    user.checkWhatWindowsShow(
        QStringLiteral("small"), [&](QWidget* shown) { return QString::fromLatin1(shown == &dialog ? "dialog" : "main"); },
        {});
    int done = 0;
    for (int openings = 0; done < 4000 && user.staleWindow().isEmpty() && openings < 100; ++openings)
        done += user.actIn([&] { window.show(); }, [&] { return &window; }, 4000 - done);
    EXPECT_THAT(user.staleWindow().toStdString(),
                ::testing::StartsWith("small dialog shows what its data does not hold"));
    EXPECT_EQ(user.windowsChecked(), std::set<QString>{QStringLiteral("dialog")});
}

// A window that has its display routine and is still listed as without one fails by its name, so
// the lists only ever hold windows without a routine.
TEST(RandomUserCheckWindows, AListedWindowThatHasADisplayRoutineFails) {
    QTemporaryDir files;
    Level data;
    LevelWindow window{data};
    RandomUser user{41, files.path()};
    user.checkWhatWindowsShow(QStringLiteral("small"), [](QWidget*) { return QStringLiteral("levels"); },
                              {.displayRoutineNotYetWritten = {QStringLiteral("levels")}});
    user.actIn([&] { window.show(); }, [&] { return &window; }, 200);
    EXPECT_EQ(user.staleWindow(), QStringLiteral("small levels has a display routine: take it off the program's lists "
                                                 "of windows without one (check 1)"));
}

} // namespace
