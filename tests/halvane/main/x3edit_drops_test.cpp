/*
 * Sends synthetic Qt drag and drop events to the main window, its two lists and its panel, and
 * checks what each does with dropped files and dragged list entries. A test builds the mime data,
 * runs dragOver to get the feedback in the status line, then runs drop with the same data and
 * target. The outcome is read from the shared state (banks, current program and combination), from
 * the status line and from the messages the simulated X3 received. Those received messages pile
 * up, so a test that counts them has to start from an empty record.
 */
#include "halvane/main/Clipboard.h"
#include "halvane/main/x3edit_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

using halvane::state;
using namespace x3edit;

// Drags `data` over `target` at `at` (in the target's coordinates), then drops it there.
void dragOver(QWidget* target, const QMimeData& data, QPoint at = {4, 4}) {
    // Enter goes before move, the order a real drag has. The events hold only a pointer to `data`,
    // so the caller must keep it alive until both are handled.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Sends the drop alone, with no enter or move of its own; a test that wants the feedback calls
// dragOver first.
void drop(QWidget* target, const QMimeData& data, QPoint at = {4, 4}) {
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The paths become file URLs without a look at the disk, so a path that does not exist can be
// dropped too. The caller owns the result and keeps it through the drag and the drop.
std::unique_ptr<QMimeData> droppedFiles(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

class X3DropTest : public X3EditTest {
public:
    // The drop targets: the window, the lists' item areas, the panel with its pictures and labels.
    QWidget* windowTarget() { return window; }
    // A scroll area gets its mouse and drag events through its viewport, so the events go there
    // and not to the list widget itself.
    QWidget* programList() { return window->ProgList->viewport(); }
    QWidget* combinationList() { return window->CombList->viewport(); }
    QWidget* panel() { return window->TileB[0]->parentWidget(); }
};

TEST_F(X3DropTest, EachTargetTellsWhatADropWouldDoAndTakesOnlyItsKindsOfFile) {
    // The X3's memory changed since the banks were loaded: a bank dump of it is recognisable.
    x3->programs[0][0] = x3test::fixtureRecord("NEW PROG", 0, 164, 91);
    x3->combinations[0][0] = x3test::fixtureRecord("NEW COMBI", 0, 136, 92);
    const QByteArray allData = x3test::patternBytes(61708, 93);
    const QByteArray singleProgram = programDump(x3->programs[2][17]);
    const QByteArray singleCombination = combinationDump(x3->combinations[3][4]);
    enum Mode { Programs, Combinations };
    enum Outcome { Nothing, AllData, ProgramBanks, CombinationBanks, Program, Combination };
    const struct {
        const char* name;
        QWidget* (X3DropTest::*target)();
        Mode mode;
        QByteArray content;
        const char* feedback; // followed by the path where the drop does something
        Outcome outcome;
    } cases[] = {
        {"all data on the window", &X3DropTest::windowTarget, Programs, allData, " ALL DATA: ", AllData},
        {"a program on the window", &X3DropTest::windowTarget, Programs, singleProgram,
         " DROP ALL DATA ONLY...", Nothing},
        {"all data on the program list", &X3DropTest::programList, Programs, allData, " ALL DATA: ", AllData},
        {"program banks on the program list", &X3DropTest::programList, Programs, x3->programBanksDump(),
         " PROGRAM BANK: ", ProgramBanks},
        {"combination banks on the program list", &X3DropTest::programList, Programs,
         x3->combinationBanksDump(), " NO DROP", Nothing},
        {"combination banks on the combination list", &X3DropTest::combinationList, Combinations,
         x3->combinationBanksDump(), " COMBI BANK: ", CombinationBanks},
        {"program banks on the combination list", &X3DropTest::combinationList, Combinations,
         x3->programBanksDump(), " NO DROP", Nothing},
        {"all data on the panel", &X3DropTest::panel, Combinations, allData, " ALL DATA: ", AllData},
        {"a program on the panel in program mode", &X3DropTest::panel, Programs, singleProgram,
         " PROGRAM: ", Program},
        {"a program on the panel in combination mode", &X3DropTest::panel, Combinations, singleProgram,
         " NO DROP", Nothing},
        {"a combination on the panel in combination mode", &X3DropTest::panel, Combinations,
         singleCombination, " COMBI: ", Combination},
        {"a combination on the panel in program mode", &X3DropTest::panel, Programs, singleCombination,
         " NO DROP", Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        halvane::HalvaneState& s = state();
        (c.mode == Programs ? window->tbarPrograms : window->tbarCombis)->trigger();
        // The name is the same for every kind of content, so the outcome cannot come from the
        // extension: the targets have to tell the files apart by what is in them.
        const QString path = writeHomeBytes(QStringLiteral("dropped.syx"), c.content);
        // Taken after the mode switch, so that a change the switch itself makes is not blamed on
        // the drop.
        const auto before = std::tuple{s.programBanks.bankBytes(0), s.combinationBanks.bankBytes(0),
                                       s.X3CurrentProgram, s.X3CurrentCombination};
        x3->clearReceived();
        // The second path is never written here. The expected feedback and results name only the
        // first, so further files in a drop must not matter.
        const std::unique_ptr<QMimeData> data = droppedFiles({path, homeFile(QStringLiteral("second.x_p"))});

        QWidget* target = (this->*c.target)();
        dragOver(target, *data);
        // A refused drag shows the bare text, such as " NO DROP"; an accepted one has the path
        // added, as in " PROGRAM: " and then the path.
        const QString feedback = QString::fromLatin1(c.feedback) + (c.outcome == Nothing ? QString() : path);
        EXPECT_EQ(stat0(), feedback);
        drop(target, *data);

        switch (c.outcome) {
        case Nothing:
            // A refused drop leaves the drag's feedback standing.
            EXPECT_EQ(stat0(), feedback);
            EXPECT_EQ((std::tuple{s.programBanks.bankBytes(0), s.combinationBanks.bankBytes(0),
                                  s.X3CurrentProgram, s.X3CurrentCombination}),
                      before);
            EXPECT_TRUE(x3->received().isEmpty());
            break;
        case AllData:
            EXPECT_EQ(stat0(), QStringLiteral(" Loaded - ") + path + QStringLiteral(" - All Data"));
            // An all-data image begins with program 0 of bank 0, 164 bytes long.
            EXPECT_EQ(s.programBanks.record(0, 0), allData.left(164));
            break;
        case ProgramBanks:
            EXPECT_EQ(stat0(), QStringLiteral(" Loaded - ") + path + QStringLiteral(" - Program Bank"));
            EXPECT_EQ(s.programBanks.record(0, 0), x3->programs[0][0]);
            EXPECT_EQ(window->ProgList->item(0)->text(), QStringLiteral("00  NEW PROG 0"));
            break;
        case CombinationBanks:
            EXPECT_EQ(stat0(), QStringLiteral(" Loaded - ") + path + QStringLiteral(" - Combi Bank"));
            EXPECT_EQ(s.combinationBanks.record(0, 0), x3->combinations[0][0]);
            break;
        case Program:
            EXPECT_EQ(s.X3CurrentProgram, x3test::asEdited(x3->programs[2][17]));
            // The order counts: the mode change comes first, then the dump of the program. The
            // combination case below expects its dump alone.
            EXPECT_EQ(sysexSent(),
                      (QList<QByteArray>{modeChange(3), programDump(x3test::asEdited(x3->programs[2][17]))}));
            break;
        case Combination:
            EXPECT_EQ(s.X3CurrentCombination, x3test::asEdited(x3->combinations[3][4]));
            EXPECT_EQ(sysexSent(), QList<QByteArray>{combinationDump(x3test::asEdited(x3->combinations[3][4]))});
            break;
        }
    }
}

TEST_F(X3DropTest, ASingleItemFileWithOtherContentIsRefusedAndNothingIsSent) {
    selectProgram(0, 2);
    const QByteArray current = state().X3CurrentProgram;
    // The length of a program dump, but a combination dump padded out, and a program dump with a
    // byte that is no data byte.
    QByteArray wrongFunction = combinationDump(x3->combinations[0][1]).leftJustified(193, '\0') + '\xF7';
    QByteArray damaged = programDump(x3->programs[1][1]);
    // MIDI data bytes end at 0x7F, so 0xC4 cannot stand inside a dump. Overwriting one byte in the
    // middle leaves the length as it was.
    damaged[100] = char(0xC4);
    for (const QByteArray& content : {wrongFunction, damaged}) {
        // Padding to 193 bytes and adding F7 gives 194, the length of a program dump. With another
        // length the file would already be turned down during the drag, and the check at the drop
        // would go untested.
        ASSERT_EQ(content.size(), 194);
        const QString path = writeHomeBytes(QStringLiteral("odd.x_p"), content);
        const std::unique_ptr<QMimeData> data = droppedFiles({path});
        dragOver(panel(), *data);
        EXPECT_EQ(stat0(), QStringLiteral(" PROGRAM: ") + path); // judged by its length while dragged
        drop(panel(), *data);
        EXPECT_EQ(state().X3CurrentProgram, current);
        EXPECT_TRUE(x3->received().isEmpty());
    }
}

TEST_F(X3DropTest, DataWithoutAFileOrAFileThatIsGoneDropNothingWithoutAWord) {
    selectProgram(0, 2);
    // A marker text: a message written to the status line by one of the drags or drops would
    // replace it.
    window->Stat[0]->setText(QStringLiteral("before"));
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    const std::unique_ptr<QMimeData> gone = droppedFiles({homeFile(QStringLiteral("missing._x3"))});
    for (const QMimeData* data :
         {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(gone.get())}) {
        for (QWidget* target : {windowTarget(), programList(), panel()}) {
            dragOver(target, *data);
            drop(target, *data);
        }
    }
    EXPECT_EQ(stat0(), QStringLiteral("before"));
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(X3DropTest, ADraggedListEntryDroppedOnAPanelTargetTakesTheBankEntry) {
    selectProgram(1, 12);
    // Makes the current program differ from the selected bank entry, so that the final check can
    // tell a taken entry from one that was there all along.
    state().X3CurrentProgram = x3->programs[0][0]; // the editors moved on
    const QString entry = window->ProgList->currentItem()->text();
    QMimeData data;
    data.setData(QStringLiteral("application/x-halvane-list-entry"), entry.toLatin1());
    // geometry() is in the parent's coordinates, so the centre is a valid position on the panel
    // only for widgets placed directly on it.
    const auto centreOf = [](QWidget* widget) { return widget->geometry().center(); };

    // Labels on the panel that take no entries, and an entry that is not the selected one.
    dragOver(panel(), data, centreOf(window->Label[0]));
    drop(panel(), data, centreOf(window->Label[0]));
    QMimeData other;
    other.setData(QStringLiteral("application/x-halvane-list-entry"), QByteArray("13  PB 13     "));
    // Dropped where the drop below succeeds, so only the text can be the cause of the refusal:
    // entry 13 is dragged while 12 is selected.
    drop(panel(), other, centreOf(window->YTY[100]));
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[0][0]);

    dragOver(panel(), data, centreOf(window->YTY[100]));
    drop(panel(), data, centreOf(window->YTY[100]));
    // The record comes from the bank, programs[1][12], and not from the current program, which was
    // programs[0][0] until this drop.
    EXPECT_EQ(state().X3CurrentProgram, x3test::asEdited(x3->programs[1][12]));
    EXPECT_EQ(sysexSent(), QList<QByteArray>{programDump(x3test::asEdited(x3->programs[1][12]))});
}

} // namespace
