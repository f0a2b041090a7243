#include "halvane/data/X3Dumps.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/library/CombinationOrganizerWindow.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/main/x3edit_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/OutputFolders.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// An edit lands in the item the user edited and stays there: the combination record follows the
// timbre edits, each item keeps its own effect block, the effects editor gives its edit back to the
// item it showed, and showing a combination never touches the program.
namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;

constexpr int kProgramFx1Type = 135;    // record offset of the program's FX1 type
constexpr int kCombinationFx1Type = 11; // the combination's
constexpr int kTimbre1Volume = 40 + 1;  // the first timbre's volume in a combination record

QString typeName(int type) {
    return state().nameTables.X3EffectTypeNames.at(type);
}

class X3ItemEditsTest : public X3EditTest {
protected:
    // The X3's program A 03 has FX1 "13 Stereo Delay", its combination A 04 FX1 "30 Distortion".
    void SetUp() override {
        X3EditTest::SetUp();
        x3->programs[0][3][kProgramFx1Type] = char(13);
        x3->combinations[0][4][kCombinationFx1Type] = char(30);
        x3->combinations[0][4][kTimbre1Volume] = char(100);
    }

    // The program dump the X3 received last, unpacked.
    QByteArray programSent() const {
        for (qsizetype i = x3->receivedSysex().size() - 1; i >= 0; --i)
            if (const auto record = halvane::X3UnpackProgramDump(x3->receivedSysex().at(i)); record.ok())
                return *record;
        return {};
    }
    QByteArray combinationSent() const {
        for (qsizetype i = x3->receivedSysex().size() - 1; i >= 0; --i)
            if (const auto record = halvane::X3UnpackCombinationDump(x3->receivedSysex().at(i)); record.ok())
                return *record;
        return {};
    }
    // Combination A 02, renamed "Organized " with FX1 "30 Distortion", shown with a click on its
    // first timbre in "Organize Combinations"; gives the combination as the banks hold it.
    QByteArray showCombinationFromTheOrganizer() {
        QByteArray shown = state().combinationBanks.record(0, 2);
        shown.replace(0, 10, "Organized ");
        shown[kCombinationFx1Type] = char(30);
        state().combinationBanks.setRecord(0, 2, shown);
        window->mnuOrganizer->trigger();
        halvane::AOrg* organizer = forms().AOrg.get();
        EXPECT_TRUE(organizer->isVisible());
        testsupport::processPendingEvents();
        halvane::X3LibraryGrid* grid = organizer->GridC;
        grid->scrollToItem(grid->item(3, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(3, 2)).center());
        return shown;
    }
    halvane::FX_K* openEffectsFromProgramEditor() {
        window->EditA->click();
        halvane::Prg* editor = forms().Prg.get();
        EXPECT_TRUE(editor->isVisible());
        QTest::mouseClick(editor->FXLab[0], Qt::LeftButton);
        halvane::FX_K* fx = forms().FX_K.get();
        EXPECT_TRUE(fx->isActiveEditor());
        return fx;
    }
};

TEST_F(X3ItemEditsTest, ATimbreEditSurvivesOpeningTheCombinationEditorAgainFromTheMainWindow) {
    selectCombination(0, 4);
    QTest::mouseClick(window->InsNam[0], Qt::LeftButton);
    halvane::Combi* editor = forms().Combi.get();
    ASSERT_TRUE(editor->isVisible());
    x3->clearReceived();
    QTest::mouseClick(editor->InsVol[0], Qt::LeftButton); // 100 steps to the minimum
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{hex("F04230354108000000F7")});
    EXPECT_EQ(quint8(state().X3CurrentCombination[kTimbre1Volume]), 0);

    // Closed and opened again from the panel, and by the edit button: the edit is still there.
    for (QWidget* opener : {static_cast<QWidget*>(window->InsNam[0]), static_cast<QWidget*>(window->EditA)}) {
        editor->close();
        QTest::mouseClick(opener, Qt::LeftButton);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->volp[0]->value(), 0);
        EXPECT_EQ(editor->InsVol[0]->text(), "0");
        EXPECT_EQ(window->InsVol[0]->text(), "0");
    }
    x3->clearReceived();
    editor->mnuTrn->trigger();
    EXPECT_EQ(quint8(combinationSent().at(kTimbre1Volume)), 0);
}

TEST_F(X3ItemEditsTest, TheProgramKeepsItsEffectsWhileACombinationIsShown) {
    selectProgram(0, 3);
    selectCombination(0, 4);
    ASSERT_EQ(window->FXLab[0]->text(), typeName(30));
    window->tbarPrograms->trigger();
    EXPECT_EQ(quint8(state().X3CurrentProgram[kProgramFx1Type]), 13);
    EXPECT_EQ(window->FXLab[0]->text(), typeName(13));
    window->EditA->click();
    EXPECT_EQ(forms().Prg->FXLab[0]->text(), typeName(13));
    forms().Prg->mnuTrn->trigger();
    EXPECT_EQ(quint8(programSent().at(kProgramFx1Type)), 13);
    forms().Prg->mnuCopy->trigger();
    EXPECT_EQ(quint8(state().ProgramClipboard.at(kProgramFx1Type)), 13);

    // The effects editor opened now shows the program's effects, and leaves them in the program.
    halvane::FX_K* fx = openEffectsFromProgramEditor();
    EXPECT_EQ(fx->fxf1[0]->currentIndex(), 13);
    forms().Prg->showForm();
    EXPECT_EQ(quint8(state().X3CurrentProgram[kProgramFx1Type]), 13);

    // Nor does leaving the effects editor in multi mode give the multi block to the program.
    state().X3EditMode = halvane::X3EditModes::Multi;
    fx->showForm();
    x3editors::choose(fx->fxf1[0], 2);
    window->showForm();
    ASSERT_EQ(quint8(state().X3MultiEffectBlock.at(0)), 2);
    window->tbarPrograms->trigger();
    x3->clearReceived();
    forms().Prg->mnuTrn->trigger();
    EXPECT_EQ(quint8(programSent().at(kProgramFx1Type)), 13);
}

TEST_F(X3ItemEditsTest, AnEffectsEditGoesToTheProgramWhenTheX3ReportsAnotherMode) {
    selectCombination(0, 4);
    const QByteArray combination = state().X3CurrentCombination;
    selectProgram(0, 3);
    halvane::FX_K* fx = openEffectsFromProgramEditor();
    x3editors::choose(fx->fxf1[0], 31);
    x3->clearReceived();
    x3->send(modeChange(1)); // the user turned the X3 to combination edit
    ASSERT_TRUE(
        testsupport::waitUntil([] { return state().X3EditMode == halvane::X3EditModes::Combination; }));
    EXPECT_FALSE(fx->isActiveEditor());
    EXPECT_EQ(quint8(state().X3CurrentProgram[kProgramFx1Type]), 31);
    EXPECT_EQ(state().X3CurrentCombination, combination);
    // Nothing takes the X3 out of the mode it reported.
    EXPECT_FALSE(x3->receivedSysex().contains(modeChange(3)));
    EXPECT_FALSE(x3->receivedSysex().contains(modeChange(2)));

    window->tbarPrograms->trigger();
    x3->clearReceived();
    forms().Prg->mnuTrn->trigger();
    EXPECT_EQ(quint8(programSent().at(kProgramFx1Type)), 31);
}

TEST_F(X3ItemEditsTest, ACombinationShownFromTheOrganizerLeavesTheProgramAlone) {
    selectProgram(0, 3);
    const QByteArray program = state().X3CurrentProgram;
    const QString name = window->scnam->text();
    showCombinationFromTheOrganizer();
    ASSERT_EQ(state().X3CurrentCombinationName, "Organized ");
    EXPECT_EQ(window->scnam->text(), name);
    EXPECT_EQ(state().X3CurrentProgramName, QString::fromLatin1(program.left(10)));
    EXPECT_EQ(window->FXLab[0]->text(), typeName(13));
    x3->clearReceived();
    window->EditA->click();
    forms().Prg->mnuTrn->trigger();
    const QByteArray sent = programSent();
    EXPECT_EQ(sent.left(10), program.left(10));
    EXPECT_EQ(sent.mid(135), program.mid(135));
}

// The program editor, once shown, follows every program taken; in combination mode its name box
// must not reach the main window's, which names the combination there.
TEST_F(X3ItemEditsTest, AProgramFromTheX3InCombinationModeKeepsTheCombinationName) {
    selectProgram(0, 3);
    window->EditA->click();
    ASSERT_TRUE(forms().Prg->isVisible());
    forms().Prg->close();
    selectCombination(0, 4);
    ASSERT_EQ(window->scnam->text(), "CA 4      ");
    const QByteArray combination = state().X3CurrentCombination;

    const QByteArray program = renamed(x3->programs[0][3], "Warm Pad");
    x3->send(programDump(program));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == program; }));
    EXPECT_EQ(forms().Prg->scnam->text(), "Warm Pad  ");
    EXPECT_EQ(state().X3CurrentCombinationName, "CA 4      ");
    EXPECT_EQ(state().X3CurrentCombination, combination);
    EXPECT_EQ(window->scnam->text(), "CA 4      ");

    x3->clearReceived();
    ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuSendCurrent));
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{combinationDump(x3test::asEdited(combination))});
}

// An item of the other kind taken meanwhile (a combination shown from the organiser in program mode,
// a program the X3 sends in combination mode) leaves the effects editor to the item of the mode: it
// shows that item's effects, leaves them in it, and Send, Write and Save carry them.
TEST_F(X3ItemEditsTest, AnItemOfTheOtherKindLeavesTheEffectsEditorToTheItemOfTheMode) {
    const struct {
        const char* what;
        bool program; // the item of the mode
        int fx1Type;
        QByteArray writeRequest; // to place 7 of bank A
        const char* file;
    } cases[] = {
        {"a combination from the organiser in program mode", true, 13, hex("F0423035110007F7"),
         "program.x_p"},
        {"a program from the X3 in combination mode", false, 30, hex("F04230351A0007F7"), "combination.x_c"},
    };
    // Whole blocks, which the effects editor gives back as they are.
    x3->programs[0][3].replace(kProgramFx1Type, 29, x3editors::effectBlock(13, 20, 0x1F));
    x3->combinations[0][4].replace(kCombinationFx1Type, 29, x3editors::effectBlock(30, 8, 0x20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.program) {
            selectProgram(0, 3);
            const QByteArray other = showCombinationFromTheOrganizer();
            ASSERT_EQ(state().X3CurrentCombination, other);
            forms().AOrg->hideForm();
        } else {
            selectCombination(0, 4);
            const QByteArray other = x3->programs[0][3];
            x3->send(programDump(other));
            ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == other; }));
        }
        const QByteArray item = x3test::asEdited(c.program ? x3->programs[0][3] : x3->combinations[0][4]);
        const QByteArray dump = c.program ? programDump(item) : combinationDump(item);

        QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
        halvane::FX_K* fx = forms().FX_K.get();
        ASSERT_TRUE(fx->isActiveEditor());
        EXPECT_EQ(fx->fxf1[0]->currentIndex(), c.fx1Type);
        leaveEffectsEditor();
        fx->hideForm();
        EXPECT_EQ(c.program ? state().X3CurrentProgram : state().X3CurrentCombination, item);

        x3->clearReceived();
        ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuSendCurrent));
        EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{dump});

        x3->clearReceived();
        testsupport::runLater([&] {
            ASSERT_TRUE(forms().writec.isLoaded());
            halvane::writec& dialog = *forms().writec.get();
            dialog.SSBnk[0]->click();
            EXPECT_TRUE(testsupport::clickListRow(dialog.Combo1, 7));
            dialog.Command2->click();
            if (forms().writec.isLoaded()) forms().writec->Command1->click();
        });
        ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuWrite));
        EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{dump, c.writeRequest}));

        const QString file = testsupport::ownFolderIn(QStringLiteral("x3editors-output")) + QLatin1Char('/') +
                             QLatin1String(c.file);
        QFile::remove(file);
        files.queueChoice(file);
        window->mnuPop_Open(c.program ? window->ProgList : window->CombList);
        ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuPop, window->mnuss));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), dump);
    }
}

TEST_F(X3ItemEditsTest, TheEffectPanelOfTheProgramEditorOpensTheEffectsEditor) {
    selectProgram(0, 3);
    window->EditA->click();
    halvane::Prg* editor = forms().Prg.get();
    ASSERT_TRUE(editor->isVisible());
    x3->clearReceived();
    QTest::mouseClick(editor->Panel.at(6), Qt::LeftButton);
    halvane::FX_K* fx = forms().FX_K.get();
    ASSERT_TRUE(fx->isVisible());
    EXPECT_TRUE(fx->isActiveEditor());
    EXPECT_EQ(fx->fxf1[0]->currentIndex(), 13);
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{modeChange(3)});
}

} // namespace

// An editor's name box takes up to 16 characters, and the record keeps the first 10: the caption
// follows each key with the name as kept, the box shows that name once the typing ends, and Send
// Current gives the X3 the same name. A name typed into the main window's box shows in the editor.
TEST_F(X3ItemEditsTest, ANameTypedInAnEditorShowsAsTheX3GetsIt) {
    const struct {
        bool program;
        const char* caption;
    } cases[] = {{true, "Program [ %1 ]"}, {false, "Combination [ %1 ]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        if (c.program)
            selectProgram(0, 3);
        else
            selectCombination(0, 4);
        window->EditA->click();
        QWidget* editor = c.program ? static_cast<QWidget*>(halvane::forms().Prg.get()) : halvane::forms().Combi.get();
        QLineEdit* box = c.program ? halvane::forms().Prg->scnam : halvane::forms().Combi->scnam;
        ASSERT_TRUE(testsupport::activateAndWait(editor));
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, "Velvet Strings");
        EXPECT_EQ(box->text(), "Velvet Strings");
        EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(c.caption).arg("Velvet Str"));

        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), "Velvet Str");
        EXPECT_EQ(window->scnam->text(), "Velvet Str");

        x3->clearReceived();
        ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuSendCurrent));
        EXPECT_EQ((c.program ? programSent() : combinationSent()).left(10), QByteArray("Velvet Str"));

        // Typed into the main window's box instead, the name shows in the editor as well.
        ASSERT_TRUE(testsupport::activateAndWait(window));
        window->scnam->setFocus(Qt::MouseFocusReason);
        window->scnam->selectAll();
        QTest::keyClicks(window->scnam, "Warm Pad");
        ASSERT_EQ(window->scnam->text(), "Warm Pad");
        EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(c.caption).arg("Warm Pad  "));
        EXPECT_EQ(box->text(), "Warm Pad  ");
        editor->close();
    }
}
