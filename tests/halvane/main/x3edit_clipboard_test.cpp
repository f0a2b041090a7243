#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/main/Clipboard.h"
#include "halvane/main/x3edit_fixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;
using testsupport::waitUntil;

// ---- Copy and paste of items ----

TEST_F(X3EditTest, PasteOfAProgramSendsTheClipboardDumpThenTheItemAsTheEditorsAssembleIt) {
    selectProgram(0, 3);
    const QByteArray clipboard = x3->programs[1][42];
    state().ProgramClipboard = clipboard;

    emit window->mnuEdit->aboutToShow();
    ASSERT_TRUE(window->mnuPaste->isEnabled());
    EXPECT_EQ(window->mnuPaste->text(), QStringLiteral("&Paste PB 42     "));
    window->mnuPaste->trigger();

    // The clipboard's dump into the edit buffer, the program editor's activation (program edit),
    // and the item as the editors hold it now: the same program under its own name.
    const QList<QByteArray> expected{programDump(clipboard), modeChange(3), programDump(x3test::asEdited(clipboard))};
    EXPECT_EQ(sysexSent(), expected);
    EXPECT_EQ(sysexSent()[0].size(), 194);
    EXPECT_EQ(state().X3CurrentProgram, x3test::asEdited(clipboard));
    EXPECT_EQ(state().X3CurrentProgramName, QStringLiteral("PB 42     "));
    EXPECT_EQ(window->scnam->text(), QStringLiteral("PB 42     "));
    EXPECT_EQ(x3->editProgram, x3test::asEdited(clipboard));
}

TEST_F(X3EditTest, CopyTakesTheCurrentItemUnderTheNameInTheNameBoxAndSendsNothing) {
    const struct {
        bool program;
        QByteArray halvane::HalvaneState::*clipboard;
    } cases[] = {{true, &halvane::HalvaneState::ProgramClipboard},
                 {false, &halvane::HalvaneState::CombinationClipboard}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program ? "program" : "combination");
        if (c.program)
            selectProgram(1, 7);
        else
            selectCombination(2, 9);
        const QByteArray received = c.program ? x3->programs[1][7] : x3->combinations[2][9];
        window->scnam->setText(QStringLiteral("My Sound"));

        emit window->mnuEdit->aboutToShow();
        EXPECT_EQ(window->mnuCopy->text(), QStringLiteral("&Copy My Sound  "));
        window->mnuCopy->trigger();

        EXPECT_EQ(state().*c.clipboard, x3test::asEdited(renamed(received, "My Sound")));
        EXPECT_TRUE(x3->received().isEmpty());
    }
}

TEST_F(X3EditTest, PasteOfACombinationSendsItsDumpAndTheEditorShowsIt) {
    selectCombination(0, 1);
    const QByteArray clipboard = x3->combinations[3][99];
    state().CombinationClipboard = clipboard;

    emit window->mnuEdit->aboutToShow();
    window->mnuPaste->trigger();

    // The combination editor sends nothing when it activates: the X3 stays in combination mode.
    const QByteArray edited = x3test::asEdited(clipboard);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{combinationDump(clipboard), combinationDump(edited)}));
    EXPECT_EQ(state().X3CurrentCombination, edited);
    EXPECT_EQ(window->scnam->text(), QStringLiteral("CD 99     "));
    EXPECT_EQ(x3->editCombination, edited);
}

TEST_F(X3EditTest, TheEditMenuFollowsTheModeAndTheClipboards) {
    state().ProgramClipboard = x3->programs[2][5];
    state().CombinationClipboard = QByteArray("SHORT"); // a name or less counts as empty
    const struct {
        QAction* halvane::AMAIN::*mode;
        bool items;
        QString newCaption;
        QString pasteCaption;
        bool pasteEnabled;
    } cases[] = {
        {&halvane::AMAIN::tbarPrograms, true, QStringLiteral("&New Program"),
         QStringLiteral("&Paste PC 5      "), true},
        {&halvane::AMAIN::tbarCombis, true, QStringLiteral("&New Combination"),
         QStringLiteral("&Paste Combi"), false},
        // Drum kits: everything off, the New caption emptied, the Paste caption left as it was.
        {&halvane::AMAIN::tbarDrumkit, false, QString(), QStringLiteral("&Paste Combi"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newCaption.toStdString());
        (window->*c.mode)->trigger();
        emit window->mnuEdit->aboutToShow();
        EXPECT_EQ(window->mnuCopyEffect->isEnabled(), c.items);
        EXPECT_EQ(window->mnuNew->isEnabled(), c.items);
        EXPECT_EQ(window->mnuNew->text(), c.newCaption);
        EXPECT_EQ(window->mnuPaste->text(), c.pasteCaption);
        EXPECT_EQ(window->mnuPaste->isEnabled(), c.pasteEnabled);
        EXPECT_EQ(window->mnuCopy->isEnabled(), c.items);
    }
}

TEST_F(X3EditTest, NewMakesTheInitItemWithTheDefaultEffectCurrentAndSendsIt) {
    const QByteArray init = halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
    for (const bool effectsEditorOpen : {false, true}) {
        SCOPED_TRACE(effectsEditorOpen ? "effects editor open" : "effects editor closed");
        selectProgram(0, 0);
        // An effect still being edited in the open editor is no longer the item's once New made
        // the item INIT PROG: leaving the editor keeps the default block.
        if (effectsEditorOpen) openEffectsEditorWithFx1Type(6);
        emit window->mnuEdit->aboutToShow();
        window->mnuNew->trigger();

        EXPECT_EQ(sysexSent(), (QList<QByteArray>{modeChange(3), programDump(init)}));
        EXPECT_EQ(state().X3CurrentProgram, init);
        if (effectsEditorOpen) {
            EXPECT_EQ(forms().FX_K->fxf1[0]->currentIndex(), 1);
            leaveEffectsEditor();
            forms().FX_K->hideForm();
        }
        EXPECT_EQ(state().X3CurrentProgram, init);
        EXPECT_EQ(state().X3CurrentEffectBlock, halvane::X3MakeDefaultEffectBlock());
        EXPECT_EQ(x3->editProgram, init);
    }
}

// ---- Effects ----

TEST_F(X3EditTest, CopyEffectDescribesTheEffectLabelsInEightyCharactersBeforeTheBlock) {
    selectProgram(0, 0);
    window->FXLab[0]->setText(QStringLiteral("Hall"));
    window->FXLab[1]->setText(QStringLiteral("Chorus 1"));
    window->FXLab[2]->setText(QStringLiteral("SERIAL"));
    EXPECT_FALSE(window->mnuPasteEffect->isEnabled());

    emit window->mnuEdit->aboutToShow();
    window->mnuCopyEffect->trigger();

    const QByteArray entry = state().X3EffectClipboard;
    ASSERT_EQ(entry.size(), 109);
    EXPECT_EQ(entry.left(80), QByteArray("SERIAL   FX1:Hall  -  FX2:Chorus 1").leftJustified(80, ' '));
    EXPECT_EQ(entry.mid(80), x3->programs[0][0].mid(135)); // the program's own effect block
    EXPECT_TRUE(window->mnuPasteEffect->isEnabled());
    EXPECT_TRUE(x3->received().isEmpty());

    // A description longer than 80 characters is cut.
    window->FXLab[0]->setText(QString(90, QLatin1Char('x')));
    window->mnuCopyEffect->trigger();
    EXPECT_EQ(state().X3EffectClipboard.left(80), "SERIAL   FX1:" + QByteArray(67, 'x'));
    EXPECT_EQ(state().X3EffectClipboard.size(), 109);
}

TEST_F(X3EditTest, PasteEffectStaysDisabledAfterStartUntilCopyEffectWasUsed) {
    selectProgram(0, 0);
    state().X3EffectClipboard = QByteArray(80, ' ') + x3test::patternBytes(29, 1); // from a library
    emit window->mnuEdit->aboutToShow();
    EXPECT_FALSE(window->mnuPasteEffect->isEnabled());
    window->tbarDrumkit->trigger();
    emit window->mnuEdit->aboutToShow();
    EXPECT_FALSE(window->mnuPasteEffect->isEnabled());
}

// What the effect commands do with an item of either kind.
struct EffectItemCase {
    bool program;
    qsizetype offset;        // of the effect block in the record
    QList<QByteArray> extra; // after the item's dump: the program editor's activation
};
QList<EffectItemCase> effectItemCases() {
    return {{true, 135, {modeChange(3)}}, {false, 11, {}}};
}

class X3EffectCommandsTest : public X3EditTest {
protected:
    // Entry `number` of bank 1 of the kind of `c` becomes the current item.
    void selectItem(const EffectItemCase& c, int number) {
        if (c.program)
            selectProgram(1, number);
        else
            selectCombination(1, number);
    }
};

TEST_F(X3EffectCommandsTest, PasteEffectPutsTheBlockIntoTheCurrentItemAndSendsItsDump) {
    const QByteArray block = x3test::patternBytes(29, 11);
    for (const EffectItemCase& c : effectItemCases()) {
        SCOPED_TRACE(c.program ? "program" : "combination");
        selectItem(c, 20);
        // The combination is taken from the editor's model, as the editor gives it back.
        QByteArray expected = c.program ? x3->programs[1][20] : x3test::asEdited(x3->combinations[1][20]);
        expected.replace(c.offset, 29, block);
        state().X3EffectClipboard = QByteArray(80, '-') + block;

        ASSERT_TRUE(halvane::X3PasteEffect());

        const QByteArray dump = c.program ? programDump(expected) : combinationDump(expected);
        EXPECT_EQ(dump.size(), c.program ? 194 : 162);
        EXPECT_EQ(sysexSent(), QList<QByteArray>{dump} + c.extra);
        EXPECT_EQ(c.program ? state().X3CurrentProgram : state().X3CurrentCombination, expected);
        EXPECT_EQ(state().X3CurrentEffectBlock, block);
    }
}

TEST_F(X3EffectCommandsTest, CopyAndPasteEffectReachTheEffectsEditorWhileItIsOpen) {
    for (const EffectItemCase& c : effectItemCases()) {
        SCOPED_TRACE(c.program ? "program" : "combination");
        selectItem(c, 30);
        halvane::FX_K* fx = openEffectsEditorWithFx1Type(12);

        // Copy takes the effect as the open editor shows it.
        emit window->mnuEdit->aboutToShow();
        window->mnuCopyEffect->trigger();
        const QByteArray copied = state().X3EffectClipboard.mid(80);
        ASSERT_EQ(state().X3EffectClipboard.size(), 109);
        EXPECT_EQ(quint8(copied[0]), 12);

        // Another type, then Paste: the item and the editor hold the copied block again.
        x3editors::choose(fx->fxf1[0], 3);
        x3->clearReceived();
        emit window->mnuEdit->aboutToShow();
        window->mnuPasteEffect->trigger();
        const QByteArray& current = c.program ? state().X3CurrentProgram : state().X3CurrentCombination;
        EXPECT_EQ(current.mid(c.offset, 29), copied);
        EXPECT_EQ(sysexSent(),
                  QList<QByteArray>{c.program ? programDump(current) : combinationDump(current)} + c.extra);
        EXPECT_EQ(fx->fxf1[0]->currentIndex(), 12);

        // Leaving the editor writes back what it shows: the pasted block, as the X3 has it.
        leaveEffectsEditor();
        EXPECT_EQ(current.mid(c.offset, 29), copied);
        EXPECT_EQ((c.program ? x3->editProgram : x3->editCombination).mid(c.offset, 29), copied);
        fx->hideForm();
    }
}

TEST_F(X3EditTest, PasteEffectIgnoresAShortClipboardAndModesWithoutAnItem) {
    selectProgram(0, 4);
    const QByteArray program = state().X3CurrentProgram;
    const QByteArray effect = state().X3CurrentEffectBlock;
    state().X3EffectClipboard = QByteArray(108, 'a');
    EXPECT_FALSE(halvane::X3PasteEffect());
    window->tbarDrumkit->trigger();
    x3->clearReceived();
    state().X3EffectClipboard = QByteArray(80, ' ') + x3test::patternBytes(29, 3);
    EXPECT_FALSE(halvane::X3PasteEffect());
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().X3CurrentProgram, program);
    EXPECT_EQ(state().X3CurrentEffectBlock, effect);
}

// ---- The lists' pop-up menu ----

TEST_F(X3EditTest, ARightPressOnTheListShowsTheItemCommandsWithoutSelectingAnything) {
    selectProgram(1, 12);
    state().ProgramClipboard = x3->programs[0][77];
    QWidget* viewport = window->ProgList->viewport();
    const QPoint elsewhere = window->ProgList->visualItemRect(window->ProgList->item(30)).center();

    QTest::mousePress(viewport, Qt::RightButton, {}, elsewhere);

    EXPECT_EQ(window->ProgList->currentRow(), 12);
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_TRUE(window->mnuPop->isVisible());
    const QList<std::pair<QAction*, QString>> captions{
        {window->mnuCS, QStringLiteral("&Copy PB 12     ")},
        {window->mnuPS, QStringLiteral("&Paste PA 77     ")},
        {window->mnuPW, QStringLiteral("&Paste + Write PA 77     ")},
        {window->mnuEO, QStringLiteral("&Edit PB 12     ")},
        {window->mnuNS, QStringLiteral("&New Program")},
        {window->mnuss, QStringLiteral("&Save PB 12     ")},
        {window->mnuLS, QStringLiteral("&Load Program")},
        {window->mnuWS, QStringLiteral("&Write PB 12     ")},
    };
    for (const auto& [item, caption] : captions)
        EXPECT_EQ(item->text(), caption);
    EXPECT_TRUE(window->mnuPS->isEnabled());
    EXPECT_TRUE(window->mnuPW->isEnabled());
    window->mnuPop->hide();
    QTest::mouseRelease(viewport, Qt::RightButton, {}, elsewhere);
    EXPECT_EQ(window->ProgList->currentRow(), 12);

    // With an empty clipboard Paste and Paste + Write are disabled and show no name.
    state().ProgramClipboard.clear();
    window->mnuPop_Open(window->ProgList);
    EXPECT_EQ(window->mnuPS->text(), QStringLiteral("&Paste "));
    EXPECT_EQ(window->mnuPW->text(), QStringLiteral("&Paste + Write "));
    EXPECT_FALSE(window->mnuPS->isEnabled());
    EXPECT_FALSE(window->mnuPW->isEnabled());
}

// The menu names the item it acts on ("&Copy PB 12", "&Save PB 12", "&Edit PB 12"): when the X3
// replaces that item while the menu is up (another item sent, the banks sent), the menu closes, so
// no choice in it copies, saves or writes the item that arrived under the name it showed.
TEST_F(X3EditTest, AListMenuWhoseItemTheX3ReplacesClosesRatherThanActOnTheNewOne) {
    const QByteArray incomingProgram = renamed(x3->programs[0][40], "Incoming");
    const QByteArray incomingCombination = renamed(x3->combinations[0][40], "Incoming");
    const struct {
        const char* what;
        bool program;
        std::function<void()> arrive;
        std::function<bool()> arrived;
    } cases[] = {
        {"a program", true, [&] { x3->send(programDump(incomingProgram)); },
         [&] { return state().X3CurrentProgram == incomingProgram; }},
        {"a combination", false, [&] { x3->send(combinationDump(incomingCombination)); },
         [&] { return state().X3CurrentCombination == incomingCombination; }},
        {"the program banks", true,
         [&] {
             x3->programs[1][12] = renamed(x3->programs[1][12], "Renamed");
             x3->send(x3->programBanksDump());
         },
         [&] { return state().programBanks.record(1, 12).startsWith("Renamed"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.program)
            selectProgram(1, 12);
        else
            selectCombination(1, 12);
        QListWidget* list = c.program ? window->ProgList : window->CombList;
        const QByteArray clipboard = x3->programs[0][77];
        state().ProgramClipboard = clipboard;
        state().CombinationClipboard = clipboard;
        const QPoint entry = list->visualItemRect(list->item(12)).center();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, entry);
        ASSERT_TRUE(window->mnuPop->isVisible());
        ASSERT_EQ(window->mnuCS->text(),
                  c.program ? QStringLiteral("&Copy PB 12     ") : QStringLiteral("&Copy CB 12     "));

        c.arrive();
        ASSERT_TRUE(waitUntil(c.arrived));
        EXPECT_FALSE(window->mnuPop->isVisible());
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, entry);
        testsupport::drainEvents();
        EXPECT_EQ(state().ProgramClipboard, clipboard);
        EXPECT_EQ(state().CombinationClipboard, clipboard);
        EXPECT_TRUE(files.requests.empty()); // no save dialog came up
        EXPECT_EQ(sysexSent(), QList<QByteArray>{});
        x3->clearReceived();
    }
}

// The main window's Edit and Midi menus and the combination editor's pop-up name the current item
// ("&Copy PA 3", "&Send ... Program to X3", "&Copy CA 4"): an item the X3 sends while one is up
// closes it, so a click where it showed its item neither copies nor sends the item that arrived.
TEST_F(X3EditTest, AMenuNamingTheCurrentItemClosesWhenTheX3SendsAnother) {
    const auto mainMenu = [this](QMenu* menu) {
        return [this, menu] {
            menu->popup(window->mapToGlobal(QPoint(0, 0))); // as a click on its title opens it
            return menu;
        };
    };
    // The combination editor, opened with "Edit", and its pop-up asked for as a right click asks.
    const auto combinationEditorMenu = [this] {
        QTest::mouseClick(window->EditA, Qt::LeftButton);
        halvane::Combi& editor = *forms().Combi.get();
        EXPECT_TRUE(editor.isVisible());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&editor, &event);
        return editor.mnuMenu;
    };
    const struct {
        const char* what;
        bool program;
        std::function<QMenu*()> open;
        std::function<QAction*()> item;
        QString caption;
    } cases[] = {
        {"the Edit menu, program mode", true, mainMenu(window->mnuEdit), [this] { return window->mnuCopy; },
         "&Copy PA 3      "},
        {"the Edit menu, combination mode", false, mainMenu(window->mnuEdit),
         [this] { return window->mnuCopy; }, "&Copy CA 4      "},
        {"the Midi menu, program mode", true, mainMenu(window->mnuMidi),
         [this] { return window->mnuSendCurrent; }, "&Send PA 3        Program to X3"},
        {"the combination editor's pop-up", false, combinationEditorMenu,
         [] { return forms().Combi->mnuCopy; }, "&Copy CA 4      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.program)
            selectProgram(0, 3);
        else
            selectCombination(0, 4);
        const QByteArray clipboard = x3->programs[0][77];
        state().ProgramClipboard = clipboard;
        state().CombinationClipboard = clipboard;
        QMenu* menu = c.open();
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        ASSERT_EQ(c.item()->text(), c.caption);
        const QPoint itemAt = menu->actionGeometry(c.item()).center();

        const QByteArray incoming = c.program ? renamed(x3->programs[0][40], "Incoming")
                                              : renamed(x3->combinations[0][40], "Incoming");
        x3->send(c.program ? programDump(incoming) : combinationDump(incoming));
        ASSERT_TRUE(waitUntil([&] {
            return (c.program ? state().X3CurrentProgram : state().X3CurrentCombination) == incoming;
        }));
        testsupport::drainEvents();
        x3->clearReceived();
        EXPECT_FALSE(menu->isVisible());
        // The user clicks the item where the menu showed it.
        if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, itemAt);
        testsupport::drainEvents();
        EXPECT_EQ(state().ProgramClipboard, clipboard);
        EXPECT_EQ(state().CombinationClipboard, clipboard);
        EXPECT_EQ(sysexSent(), QList<QByteArray>{});
        menu->hide();
    }
}

TEST_F(X3EditTest, PasteAndWriteStoresTheClipboardAtTheSelectedPlaceOfBankAOrB) {
    selectProgram(1, 7);
    const QByteArray clipboard = x3->programs[3][50];
    state().ProgramClipboard = clipboard;
    window->mnuPop_Open(window->ProgList);
    ASSERT_TRUE(window->mnuPW->isEnabled());

    window->mnuPW->trigger();

    const QByteArray edited = x3test::asEdited(clipboard);
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{programDump(clipboard), modeChange(3), programDump(edited),
                                              hex("F0423035110107F7")}));
    EXPECT_EQ(state().programBanks.record(1, 7), edited);
    EXPECT_EQ(window->ProgList->item(7)->text(), QStringLiteral("07  PD 50     "));
    EXPECT_EQ(window->ProgList->currentRow(), 7);
    ASSERT_TRUE(waitUntil([&] { return x3->programs[1][7] == edited; }));
}

TEST_F(X3EditTest, PasteAndWriteIsRefusedWhereTheWriteRequestCannotReach) {
    // Bank C shown: the X3 can store into RAM A and B only, so nothing is offered or done.
    selectProgram(2, 7);
    state().ProgramClipboard = x3->programs[0][1];
    const QByteArray bankA7 = state().programBanks.record(0, 7);
    window->mnuPop_Open(window->ProgList);
    EXPECT_FALSE(window->mnuPW->isEnabled());
    window->mnuPW_Click();
    EXPECT_FALSE(halvane::X3PasteAndWrite(2, 7));
    EXPECT_FALSE(halvane::X3PasteAndWrite(0, 100));
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().programBanks.record(0, 7), bankA7);
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[2][7]);
}

TEST_F(X3EditTest, EditTakesTheSelectedBankEntryAndSendsIt) {
    selectCombination(2, 33);
    // The X3's edit buffer was changed meanwhile; Edit puts the bank image's entry back.
    state().X3CurrentCombination = x3->combinations[0][0];
    window->mnuPop_Open(window->CombList);
    EXPECT_EQ(window->mnuEO->text(), QStringLiteral("&Edit CC 33     "));
    window->mnuEO->trigger();
    const QByteArray edited = x3test::asEdited(x3->combinations[2][33]);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{combinationDump(edited)});
    EXPECT_EQ(state().X3CurrentCombination, edited);
}

// ---- Single item files from the pop-up menu ----

TEST_F(X3EditTest, SaveWritesTheAssembledItemAsItsDump) {
    selectProgram(0, 9);
    window->scnam->setText(QStringLiteral("Saved"));
    const QString path = homeFile(QStringLiteral("saved.x_p"));
    files.queueChoice(path);

    window->mnuss->trigger();

    EXPECT_EQ(readHomeFile(QStringLiteral("saved.x_p")), programDump(x3test::asEdited(renamed(x3->programs[0][9], "Saved"))));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].fileName, QStringLiteral("Saved     "));
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3EditTest, LoadTakesAWholeItemFileAndRefusesAnyOtherContent) {
    selectProgram(0, 9);
    const QByteArray record = x3->programs[4][130];
    QByteArray combinationInProgramFile = combinationDump(x3->combinations[0][0]).leftJustified(194, '\0');
    combinationInProgramFile[193] = '\xF7';
    QByteArray damaged = programDump(record);
    damaged[60] = char(0x80); // not a data byte
    const struct {
        const char* name;
        QByteArray content;
        bool taken;
    } cases[] = {
        {"a program", programDump(record), true},
        {"another dump of the program's length", combinationInProgramFile, false},
        {"a damaged program dump", damaged, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = state().X3CurrentProgram;
        files.queueChoice(writeHomeBytes(QStringLiteral("item.x_p"), c.content));
        x3->clearReceived();

        window->mnuLS->trigger();

        if (c.taken) {
            EXPECT_EQ(state().X3CurrentProgram, x3test::asEdited(record));
            EXPECT_EQ(sysexSent(), (QList<QByteArray>{modeChange(3), programDump(x3test::asEdited(record))}));
        } else {
            EXPECT_EQ(state().X3CurrentProgram, before);
            EXPECT_TRUE(x3->received().isEmpty());
        }
    }
}

} // namespace
