/*
 * Drives the patch view window through its buttons and menu commands and compares its text, its
 * print job and the files it writes with exact expected content. SetUp puts the fixture banks into
 * the shared state, then opens the view from the main window; the tests act on the view and read
 * the outcome back from Text1, from state() or from the files. File dialogs, messages, the font
 * dialog and the printer are scripted, so an answer has to be queued or a presenter installed
 * before the command that asks for it. TearDown takes out the printer and the font presenter,
 * which are installed outside the fixture object.
 */
#include "halvane/data/PatchViewText.h"
#include "halvane/library/PatchViewWindow.h"
#include "halvane/main/x3edit_fixture.h"
#include "platform/forms/FontDialogSeam.h"
#include "platform/print/Printer.h"
#include "support/common/FullDisk.h"
#include "support/common/HeadlessWindow.h"
#include "support/halvane/X3PatchViewFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;
namespace Line = halvane::X3SettingsLine;

// An unreadable file gives a marker text instead of empty bytes, so a comparison fails with a
// readable reason and cannot match an output that happens to be empty.
QByteArray golden(const QString& name) {
    QFile file(QStringLiteral(TESTS_SOURCE_DIR "/halvane/golden/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing golden file)");
}

// The marker differs from the one golden() gives, so a missing output never compares equal to a
// missing golden file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The patch view reached from the main window's "Patch View", over the fixture banks in which every
// name differs.
class X3PatchViewTest : public X3EditTest {
protected:
    // The banks are replaced before the trigger, so whatever the view reads while opening already
    // comes from the fixture records.
    void SetUp() override {
        X3EditTest::SetUp();
        state().programBanks = x3test::patchViewProgramBanks();
        state().combinationBanks = x3test::patchViewCombinationBanks();
        window->mnuPatchView->trigger();
        view = forms().PatchView.get();
        testsupport::processPendingEvents();
        output = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
        // mkpath also succeeds when the folder exists from an earlier run. A fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(QDir().mkpath(output));
    }
    void TearDown() override {
        printing::installPrinter(nullptr);
        // The presenters set in the font test capture local variables by reference, so they must
        // not stay installed once that test has returned.
        forms::setFontDialogPresenter({});
        X3EditTest::TearDown();
    }
    // Empty parts are kept: a text that ends with a line break gives one empty string at the end
    // of the list.
    QStringList textLines() const { return view->Text1->toPlainText().split(QLatin1Char('\n')); }

    // Borrowed from forms().PatchView, which owns the window; it must not be used once the view is
    // unloaded.
    halvane::PatchView* view = nullptr;
    QString output;
};

TEST_F(X3PatchViewTest, EachButtonShowsItsListUnderItsCaption) {
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Patch View"));
    const struct {
        QPushButton* button;
        const char* caption;
        const char* third; // the first item line
    } cases[] = {
        {view->SSPrg[4], "Program Bank G", "01  PrG00 nm  "},
        {view->SSCmb[3], "Combination Bank D", "00  CoD00 nm  "},
        {view->SSDrm[1], "Drum Kit A2", "00   --- No Assign"},
        {view->SSPrg[0], "Program Bank A", "00  PrA00 nm  "},
    };
    // The number in front of an item depends on the list: Program Bank G starts at 01, the other
    // three lists here start at 00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Patch View - ") + QLatin1String(c.caption));
        const QStringList lines = textLines();
        ASSERT_GT(lines.size(), 3);
        EXPECT_EQ(lines.mid(0, 3),
                  (QStringList{QLatin1String(c.caption), QString(), QLatin1String(c.third)}));
    }
    EXPECT_EQ(textLines()[9], QStringLiteral("07  Nul A07   "));

    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    ASSERT_TRUE(QDir().mkpath(shots));
    EXPECT_TRUE(view->grab().save(shots + QStringLiteral("/patchview.png")));
}

TEST_F(X3PatchViewTest, AFontChosenInTheDialogBecomesTheTextsFontAndPrintingUsesIt) {
    QTest::mouseClick(view->SSCmb[0], Qt::LeftButton);
    const QFont before = view->Text1->font();
    EXPECT_EQ(before.family(), QStringLiteral("Arial"));
    // Filled through a reference held by the presenter, so it has to outlive that presenter.
    // Giving back no font plays the user cancelling, which must leave the text's font alone.
    std::vector<forms::FontDialogRequest> asked;
    forms::setFontDialogPresenter([&](const forms::FontDialogRequest& request) -> std::optional<QFont> {
        asked.push_back(request);
        return std::nullopt;
    });
    view->mnuFont->trigger();
    EXPECT_EQ(view->Text1->font(), before);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initial, before);

    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(13);
    chosen.setBold(true);
    chosen.setItalic(true);
    forms::setFontDialogPresenter(
        [&](const forms::FontDialogRequest&) -> std::optional<QFont> { return chosen; });
    view->mnuFont->trigger();
    EXPECT_EQ(view->Text1->font(), chosen);

    auto recording = std::make_unique<printing::RecordingPrinter>();
    // The plain pointer is taken before ownership moves to the print layer. It stays usable until
    // TearDown installs another printer.
    printing::RecordingPrinter* printer = recording.get();
    printing::installPrinter(std::move(recording));
    view->mnuPrintSetup->trigger();
    EXPECT_EQ(printer->setups, 1);
    view->mnuPrint->trigger();
    ASSERT_EQ(printer->fonts.size(), 1u);
    EXPECT_EQ(printer->fonts[0].family(), chosen.family());
    EXPECT_EQ(printer->fonts[0].pointSize(), 13);
    EXPECT_TRUE(printer->fonts[0].bold());
    ASSERT_EQ(printer->pages.size(), 1u);
    // The list goes out as a single page whose lines equal the window's lines, caption and blank
    // line included.
    EXPECT_EQ(printer->pages[0].lines, textLines());
    EXPECT_EQ(printer->pages[0].lines.mid(0, 3), (QStringList{"Combination Bank A", "", "00  CoA00 nm  "}));
    EXPECT_TRUE(printer->ended);
}

TEST_F(X3PatchViewTest, TheDopFileIsWrittenWhereTheUserChoseAndRemembered) {
    const QString path = output + QStringLiteral("/x3_dop.ini");
    QFile::remove(path);
    // A remembered path that differs from the one chosen later makes two things visible: a
    // cancelled dialog keeps it, and the dialog starts from it.
    state().settings.setTextLine(Line::PatchNameDefinitionPath, QStringLiteral("/earlier/x3.ini"));

    files.queueCancel();
    view->mnuDop->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(state().settings.textLine(Line::PatchNameDefinitionPath), QStringLiteral("/earlier/x3.ini"));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Create DOP Instrument Definition File"));
    EXPECT_EQ(files.requests[0].initialDir, QStringLiteral("/earlier/x3.ini"));
    EXPECT_EQ(files.requests[0].filter, QStringLiteral("DOP Patchname File (*.ini)|*.ini|"));
    EXPECT_EQ(files.requests[0].kind, forms::FileDialogRequest::Save);

    files.queueChoice(output + QStringLiteral("/x3_dop")); // the extension comes from the dialog
    view->mnuDop->trigger();
    EXPECT_EQ(fileBytes(path), golden(QStringLiteral("x3_dop.ini")));
    EXPECT_EQ(state().settings.textLine(Line::PatchNameDefinitionPath), path);
    EXPECT_TRUE(messages.requests.empty());

    // A write that cannot be done (a full disk) keeps the old file and says so.
    const QString keptFile = output + QStringLiteral("/x3_dop_kept.ini");
    {
        // The inner block closes the file, so its content is on disk before the command tries to
        // replace it.
        QFile old(keptFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous content");
    }
    files.queueChoice(keptFile);
    {
        // Writing fails only while this object lives; the block ends before the file is read back.
        const testsupport::FullDisk full(0);
        view->mnuDop->trigger();
    }
    EXPECT_EQ(fileBytes(keptFile), QByteArray("previous content"));
    EXPECT_EQ(messages.texts(), QStringList{keptFile + QStringLiteral("\r\nFile could not be written!")});
    QFile::remove(keptFile);
}

TEST_F(X3PatchViewTest, TheCubaseScriptGoesToItsChosenPathAndIntoTheText) {
    const QString path = output + QStringLiteral("/x3_cubase_script.txt");
    QFile::remove(path);

    // No path chosen yet: the main window's command writes nothing and says nothing.
    ASSERT_TRUE(state().settings.textLine(Line::CubaseScriptPath).isEmpty());
    window->mnuCubase->trigger();
    EXPECT_TRUE(messages.requests.empty());

    files.queueCancel();
    view->mnuCubase->trigger();
    EXPECT_TRUE(state().settings.textLine(Line::CubaseScriptPath).isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    files.queueChoice(path);
    view->mnuCubase->trigger();
    // The cancelled dialog counts as the first request, so the second one is at index 1. A total
    // of two also shows that the main window's command opened no dialog while no path was set.
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Create Cubase Patchname File"));
    EXPECT_EQ(files.requests[1].filter, QStringLiteral("Cubase Patchname File (*.txt)|*.txt|"));
    EXPECT_EQ(fileBytes(path), golden(QStringLiteral("x3_cubase_script.txt")));
    EXPECT_EQ(state().settings.textLine(Line::CubaseScriptPath), path);
    EXPECT_EQ(textLines().first(), QStringLiteral("[cubase parse file]"));
    EXPECT_EQ(view->Text1->toPlainText().count(QLatin1Char('\n')), 989);

    // From now on the main window's command rewrites the same file.
    state().programBanks.setRecord(3, 99, x3test::namedRecord("Renamed", 164));
    // Record 99 of bank index 3 is listed as D99, with the bank index as the last number in the
    // brackets. The name is padded to ten characters, so "Renamed" is followed by three blanks.
    window->mnuCubase->trigger();
    EXPECT_TRUE(fileBytes(path).contains("[p2, 99, 0, 3] D99  Renamed   \r\n"));
    EXPECT_TRUE(messages.requests.empty());
}

// The X3 sends its program banks by itself while the view shows bank A: the text follows at once.
// Text the user typed stays while what the view shows is unchanged, and a bank that changes it
// draws it anew. Nothing goes out.
TEST_F(X3PatchViewTest, BanksTheX3SendsRedrawTheBankShown) {
    // Brings the shared state in line with the simulated X3 first, so a later dump differs from it
    // just by the names changed below.
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(0, 5) == x3->programs[0][5]; }));
    QTest::mouseClick(view->SSPrg[0], Qt::LeftButton);
    ASSERT_EQ(textLines().value(7), QStringLiteral("05  ") + QString::fromLatin1(x3->programs[0][5].left(10)));
    view->Text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(view->Text1, "my note");
    x3->clearReceived();

    // Bank index 1 is not the one on show. Waiting for its new record proves that the dump was
    // taken in before the typed note is looked for.
    x3->programs[1][0].replace(0, 10, "Fresh PB00");
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(1, 0).startsWith("Fresh PB00"); }));
    EXPECT_TRUE(view->Text1->toPlainText().endsWith("my note")) << "bank A is as it was in the text";

    x3->programs[0][5].replace(0, 10, "Fresh PA05");
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(0, 5).startsWith("Fresh PA05"); }));
    // No events are processed between the wait and these checks, so the text has to be redrawn by
    // the time the new record can be seen in the state.
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Patch View - Program Bank A"));
    EXPECT_EQ(textLines().value(7), "05  Fresh PA05");
    EXPECT_FALSE(view->Text1->toPlainText().contains("my note"));
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3PatchViewTest, ALibraryListShowsUnderItsTitle) {
    // Minimised beforehand, so that the checks at the end show the call bringing the window back
    // up.
    view->showMinimized();
    // The length 3 is given because a plain C string would end at the zero byte. That byte is
    // shown as a blank: "T\0o" becomes "T o", padded to ten characters.
    halvane::ShowInPatchView(
        QStringLiteral("P"), QStringLiteral("Program Library - /x.npl"),
        {x3test::namedRecord("One", 164), x3test::namedRecord(QByteArray("T\0o", 3), 164)});
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Patch View - Program Library - /x.npl"));
    EXPECT_EQ(state().PatchViewTitle, QStringLiteral("Program Library - /x.npl"));
    EXPECT_EQ(textLines(),
              (QStringList{"Program Library - /x.npl", "", "00  One       ", "01  T o       ", ""}));
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isMinimized());

    // From here on `view` may point to a destroyed window, so the last check asks the form holder
    // instead.
    view->mnuExit->trigger();
    testsupport::processPendingEvents();
    EXPECT_FALSE(forms().PatchView.isLoaded());
}

} // namespace
