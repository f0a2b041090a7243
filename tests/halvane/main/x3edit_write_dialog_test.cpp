#include "halvane/data/PatchViewText.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/main/x3edit_fixture.h"
#include "halvane/models/ProgramModel.h"
#include "support/common/HeadlessWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;
using testsupport::runLater;
using testsupport::waitUntil;

// A press and release of `button` on entry `row` of the shown list, as a user's click.
void pressRow(QListWidget* list, int row, Qt::MouseButton button) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mousePress(list->viewport(), button, {}, at);
    QTest::mouseRelease(list->viewport(), button, {}, at);
}

class X3WriteDialogTest : public X3EditTest {
protected:
    // Opens the dialog modally, runs `whileOpen` in it, and returns once it is gone. A dialog
    // still open after `whileOpen` is cancelled.
    void openDialog(const std::function<void(halvane::writec&)>& whileOpen) {
        runLater([&] {
            ASSERT_TRUE(forms().writec.isLoaded());
            halvane::writec& dialog = *forms().writec.get();
            whileOpen(dialog);
            if (forms().writec.isLoaded()) forms().writec->Command1->click();
        });
        halvane::X3ShowWriteDialog();
    }
};

TEST_F(X3WriteDialogTest, OpensAtTheCurrentPlaceOfBankAOrBAndStartsFromBankAElsewhere) {
    const struct {
        bool program;
        int bank;
        int number;
        int chosenBank;
        int selected;
        const char* destination;
    } cases[] = {
        {true, 2, 42, 0, 42, "  >>> A: 42  PA 42     "},
        {true, 4, 120, 0, -1, ""}, // a GM program above 99 has no place in bank A
        {true, 1, 5, 1, 5, "  >>> B: 05  PB 5      "},
        {false, 3, 3, 0, 3, "  >>> A: 03  CA 3      "},
        {false, 1, 0, 1, 0, "  >>> B: 00  CB 0      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.program ? "program " : "combination ") << c.bank << " " << c.number);
        halvane::HalvaneState& s = state();
        (c.program ? window->tbarPrograms : window->tbarCombis)->trigger();
        if (c.program) {
            s.CurrentProgramBank = c.bank;
            s.CurrentProgramNumber = c.number;
            s.X3CurrentProgram = x3->programs[std::size_t(c.bank)][c.number];
        } else {
            s.CurrentCombinationBank = c.bank;
            s.CurrentCombinationNumber = c.number;
            s.X3CurrentCombination = x3->combinations[std::size_t(c.bank)][c.number];
        }
        const QString name =
            QString::fromLatin1((c.program ? s.X3CurrentProgram : s.X3CurrentCombination).left(10));
        x3->clearReceived();

        openDialog([&](halvane::writec& dialog) {
            EXPECT_EQ(dialog.chosenBank(), c.chosenBank);
            EXPECT_TRUE(dialog.SSBnk[std::size_t(c.chosenBank)]->isChecked());
            EXPECT_FALSE(dialog.SSBnk[std::size_t(1 - c.chosenBank)]->isChecked());
            EXPECT_EQ(dialog.Combo1->count(), 100);
            EXPECT_EQ(dialog.Combo1->currentRow(), c.selected);
            EXPECT_EQ(dialog.Label2->text(), QString::fromLatin1(c.destination));
            EXPECT_EQ(dialog.scnam->text(), name);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Write ") + name);
        });

        EXPECT_FALSE(forms().writec.isLoaded());
        EXPECT_TRUE(x3->received().isEmpty()); // Cancel sends nothing
    }
}

TEST_F(X3WriteDialogTest, WriteSendsTheRenamedItemThenTheWriteRequestAndTheListShowsTheName) {
    const struct {
        bool program;
        QString typed;
        QByteArray name; // as the record takes it
        int bank;
        int number;
        QByteArray request;
    } cases[] = {
        {false, QStringLiteral("Brand New"), "Brand New", 1, 7, hex("F04230351A0107F7")},
        {true, QStringLiteral("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJ", 0, 99, hex("F0423035110063F7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (c.program)
            selectProgram(2, 15);
        else
            selectCombination(3, 15);
        const QByteArray written =
            x3test::asEdited(renamed(c.program ? x3->programs[2][15] : x3->combinations[3][15], c.name));

        // The windows that list the banks hear of the item stored.
        QObject bankWindow;
        forms::StateChanges::Kinds told = 0;
        halvane::stateChanges().listen(&bankWindow, halvane::X3StateChange::ProgramBanks | halvane::X3StateChange::CombinationBanks,
                                       [&](forms::StateChanges::Kinds kinds) { told |= kinds; });
        openDialog([&](halvane::writec& dialog) {
            dialog.SSBnk[std::size_t(c.bank)]->click();
            ASSERT_TRUE(testsupport::clickListRow(dialog.Combo1, c.number));
            dialog.scnam->setText(c.typed);
            EXPECT_EQ(dialog.scnam->text(), c.typed); // up to 16 characters may be typed
            dialog.Command2->click();
        });
        EXPECT_EQ(told, c.program ? halvane::X3StateChange::ProgramBanks : halvane::X3StateChange::CombinationBanks);

        const QByteArray dump = c.program ? programDump(written) : combinationDump(written);
        EXPECT_EQ(dump.size(), c.program ? 194 : 162);
        EXPECT_EQ(sysexSent(), (QList<QByteArray>{dump, c.request}));
        QListWidget* list = c.program ? window->ProgList : window->CombList;
        EXPECT_EQ(list->item(c.number)->text(), QStringLiteral("%1  %2")
                                                    .arg(c.number, 2, 10, QLatin1Char('0'))
                                                    .arg(QString::fromLatin1(c.name.leftJustified(10))));
        EXPECT_EQ(list->currentRow(), c.number);
        const auto stored = [&] {
            const std::size_t bank = std::size_t(c.bank);
            return (c.program ? x3->programs[bank][c.number] : x3->combinations[bank][c.number]) == written;
        };
        EXPECT_TRUE(waitUntil(stored));
        EXPECT_EQ(c.program ? state().programBanks.record(c.bank, c.number)
                            : state().combinationBanks.record(c.bank, c.number),
                  written);
    }
}

// While the dialog is up the X3 sends another program: "&Write" then writes nothing but shows the
// program it would now write, in the bank and place the user chose; pressed again (or the second
// press of a double click) it writes that program there under its own name. The X3 reporting
// combination mode closes the dialog at once: its place was chosen among the programs, and neither
// the combination being edited nor any combination place is written.
TEST_F(X3WriteDialogTest, AnItemOrModeTheX3ReportsMeanwhileIsShownAndWrittenToThePlaceChosen) {
    const QByteArray warmPad = renamed(x3->programs[0][5], "Warm Pad");
    const struct {
        const char* what;
        QByteArray arrives;
        bool program; // a program arrives; otherwise the X3 reports combination mode
        QString shown;
        QString destination;
        QList<QByteArray> written; // the dump and the request for place 50 of bank B
    } arrivals[] = {
        {"a program dump", programDump(warmPad), true, QStringLiteral("Warm Pad  "),
         QStringLiteral("  >>> B: 50  PB 50     "),
         {programDump(x3test::asEdited(warmPad)), hex("F0423035110132F7")}},
        {"combination mode", modeChange(1), false, QString(), QString(), {}},
    };
    for (const bool doubleClick : {false, true})
        for (const auto& c : arrivals) {
            SCOPED_TRACE(testing::Message() << c.what << (doubleClick ? ", double click" : ", two presses"));
            selectCombination(0, 4);
            selectProgram(0, 3);
            const QByteArray combinationB50 = x3->combinations[1][50];
            const QByteArray heldB50 = state().combinationBanks.record(1, 50);
            openDialog([&](halvane::writec& dialog) {
                ASSERT_EQ(dialog.scnam->text(), "PA 3      ");
                dialog.SSBnk[1]->click();
                ASSERT_TRUE(testsupport::clickListRow(dialog.Combo1, 50));
                x3->send(c.arrives);
                ASSERT_TRUE(waitUntil([&] {
                    return c.program ? state().X3CurrentProgram == warmPad
                                     : state().X3EditMode == halvane::X3EditModes::Combination;
                }));
                x3->clearReceived();
                if (!c.program) {
                    // Gone with its mode, before the user could press "&Write" on it; were it still
                    // up, the user's two presses must write nothing.
                    EXPECT_FALSE(forms().writec.isLoaded());
                    for (int press = 0; press < 2 && forms().writec.isLoaded(); ++press)
                        dialog.Command2->click();
                    return;
                }
                if (doubleClick) {
                    // As the window system gives it: a click, then the second press as a double
                    // click, and its release.
                    QTest::mouseClick(dialog.Command2, Qt::LeftButton);
                    testsupport::doubleClick(dialog.Command2, Qt::LeftButton);
                    QTest::mouseRelease(dialog.Command2, Qt::LeftButton);
                    return;
                }
                dialog.Command2->click();
                ASSERT_TRUE(forms().writec.isLoaded());
                EXPECT_EQ(sysexSent(), QList<QByteArray>{});
                EXPECT_EQ(dialog.scnam->text(), c.shown);
                EXPECT_EQ(dialog.chosenBank(), 1);
                EXPECT_TRUE(dialog.SSBnk[1]->isChecked());
                EXPECT_EQ(dialog.Combo1->currentRow(), 50);
                EXPECT_EQ(dialog.Label2->text(), c.destination);
                EXPECT_EQ(dialog.Combo1->item(0)->text().mid(4), "PB 0      ");
                dialog.Command2->click();
            });
            EXPECT_FALSE(forms().writec.isLoaded());
            EXPECT_EQ(sysexSent(), c.written);
            testsupport::drainEvents();
            EXPECT_EQ(x3->combinations[1][50], combinationB50);
            EXPECT_EQ(state().combinationBanks.record(1, 50), heldB50);
        }
}

// The X3 sends its banks A and B while the dialog is up: the list and the destination name what
// the place now holds, and the place chosen stays.
TEST_F(X3WriteDialogTest, BanksTheX3SendsMeanwhileAreListedAndThePlaceStays) {
    const struct {
        bool program;
        QByteArray destination;
        QByteArray request; // place 12 of bank A
    } cases[] = {
        {true, "  >>> A: 12  Lead Gtr  ", hex("F042303511000CF7")},
        {false, "  >>> A: 12  Strings   ", hex("F04230351A000CF7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program ? "programs" : "combinations");
        if (c.program)
            selectProgram(0, 3);
        else
            selectCombination(0, 3);
        openDialog([&](halvane::writec& dialog) {
            ASSERT_TRUE(testsupport::clickListRow(dialog.Combo1, 12));
            ASSERT_EQ(dialog.Label2->text(),
                      c.program ? "  >>> A: 12  PA 12     " : "  >>> A: 12  CA 12     ");
            QByteArray& record = c.program ? x3->programs[0][12] : x3->combinations[0][12];
            record = renamed(record, c.destination.mid(13, 8));
            x3->send(c.program ? x3->programBanksDump() : x3->combinationBanksDump());
            ASSERT_TRUE(waitUntil([&] {
                return (c.program ? state().programBanks.record(0, 12)
                                  : state().combinationBanks.record(0, 12)) == record;
            }));
            EXPECT_EQ(dialog.Combo1->item(12)->text(), QString::fromLatin1(c.destination.mid(9)));
            EXPECT_EQ(dialog.Combo1->currentRow(), 12);
            EXPECT_EQ(dialog.Label2->text(), QString::fromLatin1(c.destination));
            x3->clearReceived();
            dialog.Command2->click();
        });
        const QList<QByteArray> sent = sysexSent();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[1], c.request);
    }
}

// Only a left press or a key moves the place written to; a right or middle press on another entry
// leaves it where the user put it.
TEST_F(X3WriteDialogTest, OnlyALeftPressOrAKeyMovesThePlace) {
    const struct {
        const char* what;
        std::function<void(QListWidget*)> act; // with place 3 chosen

        QByteArray destination;
        QByteArray request;
    } cases[] = {
        {"right press", [](QListWidget* list) { pressRow(list, 5, Qt::RightButton); }, "  >>> A: 03",
         hex("F0423035110003F7")},
        {"middle press", [](QListWidget* list) { pressRow(list, 5, Qt::MiddleButton); }, "  >>> A: 03",
         hex("F0423035110003F7")},
        {"left press", [](QListWidget* list) { pressRow(list, 5, Qt::LeftButton); }, "  >>> A: 05",
         hex("F0423035110005F7")},
        {"down key", [](QListWidget* list) { QTest::keyClick(list, Qt::Key_Down); }, "  >>> A: 04",
         hex("F0423035110004F7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectProgram(0, 20);
        openDialog([&](halvane::writec& dialog) {
            ASSERT_TRUE(testsupport::clickListRow(dialog.Combo1, 3));
            c.act(dialog.Combo1);
            // The name there is the item an earlier case wrote; the place is what counts.
            EXPECT_EQ(dialog.Label2->text().left(11), QString::fromLatin1(c.destination));
            x3->clearReceived();
            dialog.Command2->click();
        });
        const QList<QByteArray> sent = sysexSent();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[1], c.request);
    }
}

TEST_F(X3WriteDialogTest, WriteWithNoPlaceSelectedDoesNothingAndTheDialogStays) {
    // GM program 121 (position 120) being edited: bank A has no entry 120.
    window->tbarPrograms->trigger();
    state().CurrentProgramBank = 4;
    state().CurrentProgramNumber = 120;
    state().X3CurrentProgram = x3->programs[4][120];
    halvane::ApplyProgramRecord(state().X3CurrentProgram);
    x3->clearReceived();
    openDialog([&](halvane::writec& dialog) {
        ASSERT_EQ(dialog.Combo1->currentRow(), -1);
        dialog.Command2->click();
        EXPECT_TRUE(forms().writec.isLoaded());
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().X3CurrentProgram, x3test::asEdited(x3->programs[4][120]));
}

TEST_F(X3WriteDialogTest, OpensOnlyWhereThereIsAnItemToWrite) {
    // No mode yet, then drum kits: nothing opens.
    halvane::X3ShowWriteDialog();
    window->tbarDrumkit->trigger();
    window->mnuWrite->trigger();
    window->mnuWS->trigger();
    EXPECT_FALSE(forms().writec.isLoaded());

    // The main panel's button and the Midi menu open it in program mode.
    window->tbarPrograms->trigger();
    for (const std::function<void()>& open : std::initializer_list<std::function<void()>>{
             [&] { window->WriComC->click(); }, [&] { window->mnuWrite->trigger(); }}) {
        bool shown = false;
        runLater([&] {
            shown = forms().writec.isLoaded() && forms().writec->isVisible();
            forms().writec->Command1->click();
        });
        open();
        EXPECT_TRUE(shown);
    }
}

TEST_F(X3WriteDialogTest, UpdateCubaseScriptIsRememberedBetweenOpeningsAndRunsAfterTheWrite) {
    const QString script = homeFile(QStringLiteral("x3.txt"));
    state().settings.setTextLine(halvane::X3SettingsLine::CubaseScriptPath, script);
    selectProgram(0, 1);

    openDialog([&](halvane::writec& dialog) {
        EXPECT_FALSE(dialog.UCSChek->isChecked());
        dialog.UCSChek->setChecked(true);
        dialog.Command2->click();
    });
    EXPECT_EQ(state().UpdateCubaseScriptFlag, 1);
    // The script names the item just written.
    EXPECT_EQ(readHomeFile(QStringLiteral("x3.txt")),
              halvane::BuildCubaseScript(state().programBanks, state().combinationBanks).toLatin1());
    EXPECT_TRUE(readHomeFile(QStringLiteral("x3.txt")).contains("[p2, 1, 0, 0] A01  PA 1"));

    ASSERT_TRUE(QFile::remove(script));
    openDialog([&](halvane::writec& dialog) {
        EXPECT_TRUE(dialog.UCSChek->isChecked());
        dialog.UCSChek->setChecked(false);
        dialog.Command2->click();
    });
    EXPECT_FALSE(QFile::exists(script));
}

} // namespace
