#include "halvane/CallPoints.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/RandomUser.h"
#include "support/common/Walkthrough.h"
#include "support/halvane/SimulatedX3.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/print/Printer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <map>

// A random user in every window Halvane's walk opens: the program started as the walk starts it,
// against the simulated X3, the window opened as the walk opens it, then thousands of random
// actions in it with the program's own message and confirm windows and the toolkit's file dialogs
// answered at random. RANDOM_USER_SEED replays a seed, RANDOM_USER_ACTIONS sets how many actions
// a window gets, RANDOM_USER_TRACE=1 names each action; scripts/random-user runs it long.
namespace {

using halvane::forms;
using halvane::state;
using testsupport::processEventsUntil;

#define RANDOM_USER_WINDOW(slot)                                                                              \
    testsupport::RegisteredWindow {                                                                           \
        #slot, []() -> QWidget* {                                                                             \
            return halvane::forms().slot.isLoaded() ? halvane::forms().slot.get() : nullptr;                     \
        }                                                                                                     \
    }

const std::vector<testsupport::RegisteredWindow>& everyWindow() {
    static const std::vector<testsupport::RegisteredWindow> table{
        RANDOM_USER_WINDOW(AMAIN),   RANDOM_USER_WINDOW(MIDI_IOI), RANDOM_USER_WINDOW(MeSBOX),
        RANDOM_USER_WINDOW(jsk),     RANDOM_USER_WINDOW(piano),    RANDOM_USER_WINDOW(DrmCal),
        RANDOM_USER_WINDOW(glbKorg), RANDOM_USER_WINDOW(MidiTran), RANDOM_USER_WINDOW(MidiRec),
        RANDOM_USER_WINDOW(PullB),   RANDOM_USER_WINDOW(FX_K),     RANDOM_USER_WINDOW(Prg),
        RANDOM_USER_WINDOW(Combi),   RANDOM_USER_WINDOW(osl),      RANDOM_USER_WINDOW(Slider),
        RANDOM_USER_WINDOW(MENU),    RANDOM_USER_WINDOW(PEG),      RANDOM_USER_WINDOW(PGM),
        RANDOM_USER_WINDOW(VDF),     RANDOM_USER_WINDOW(VDA),      RANDOM_USER_WINDOW(PrgSel),
        RANDOM_USER_WINDOW(Zones),   RANDOM_USER_WINDOW(DrumS),    RANDOM_USER_WINDOW(DrumSel),
        RANDOM_USER_WINDOW(Lib_PR),  RANDOM_USER_WINDOW(Lib_CB),   RANDOM_USER_WINDOW(Lib_FX),
        RANDOM_USER_WINDOW(DrLib),   RANDOM_USER_WINDOW(SndMut),   RANDOM_USER_WINDOW(CmbMut),
        RANDOM_USER_WINDOW(CombiLoad), RANDOM_USER_WINDOW(SeQe),   RANDOM_USER_WINDOW(Chn16),
        RANDOM_USER_WINDOW(SeqSel),  RANDOM_USER_WINDOW(AOrg),     RANDOM_USER_WINDOW(PatchView),
        RANDOM_USER_WINDOW(FileL),   RANDOM_USER_WINDOW(WinSeek),  RANDOM_USER_WINDOW(MsOK),
        RANDOM_USER_WINDOW(writec)};
    return table;
}

const testsupport::RegisteredWindow& windowNamed(const std::string& name) {
    for (const testsupport::RegisteredWindow& window : everyWindow())
        if (name == window.name) return window;
    ADD_FAILURE() << "no window " << name;
    return everyWindow().front();
}

bool shown(const char* name) {
    QWidget* window = windowNamed(name).window();
    return window && window->isVisible();
}

void click(QWidget* control) {
    if (control && control->isVisible()) QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

halvane::AMAIN& mainWindow() {
    return *forms().AMAIN.get();
}

void showMain() {
    if (!shown("AMAIN")) mainWindow().showForm();
}

void fromMenu(const QStringList& captions) {
    showMain();
    testsupport::chooseMenuPath(mainWindow().menuBar(), captions);
}

void toolButton(QToolBar* bar, QAction* button) {
    showMain();
    if (bar && button) click(bar->widgetForAction(button));
}

void sideButton(const char* key) {
    showMain();
    const auto button = mainWindow().Toolbar1Buttons.find(QString::fromLatin1(key));
    if (button != mainWindow().Toolbar1Buttons.end()) toolButton(mainWindow().Toolbar1, button->second);
}

void showEditor(QAction* mode, QListWidget* list, int row, const char* editor) {
    if (shown(editor)) return;
    toolButton(mainWindow().tbar1, mode);
    testsupport::clickListRow(list, row);
    processEventsUntil([] { return false; }, 100); // the item asked for arrives
    click(mainWindow().EditA);
    processEventsUntil([editor] { return shown(editor); });
}

void showProgram() {
    showMain();
    showEditor(mainWindow().tbarPrograms, mainWindow().ProgList, 3, "Prg");
}

void showCombination() {
    showMain();
    showEditor(mainWindow().tbarCombis, mainWindow().CombList, 2, "Combi");
}

void showDrums() {
    if (shown("DrumS")) return;
    toolButton(mainWindow().tbar1, mainWindow().tbarDrumkit);
    processEventsUntil([] { return shown("DrumS"); });
}

void showSong() {
    if (shown("SeQe")) return;
    toolButton(mainWindow().tbar1, mainWindow().tbarMulti);
    processEventsUntil([] { return shown("SeQe"); });
}

void showProgramLibrary() {
    if (shown("Lib_PR")) return;
    toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
    click(mainWindow().SSCommand1[0]);
    processEventsUntil([] { return shown("Lib_PR"); });
}

void showFileList() {
    if (shown("FileL")) return;
    showProgramLibrary();
    halvane::Lib_PR* programs = forms().Lib_PR.get();
    testsupport::chooseMenuPath(programs->menuBar(), {programs->mnuF->title(), programs->mnuFileList->text()});
    processEventsUntil([] { return shown("FileL"); });
}

// The first value panel of oscillator 1 that shows its value with the slider pop-up.
QWidget* plainValuePanel() {
    for (const auto& entry : forms().Prg->YTY)
        if (entry.first > 1 && entry.first < 57 && entry.second->isVisible()) return entry.second;
    return nullptr;
}

const std::map<std::string, std::function<void()>>& openers() {
    static const std::map<std::string, std::function<void()>> table{
        {"AMAIN", [] { showMain(); }},
        {"MIDI_IOI", [] { fromMenu({"&Midi", "Midi Setup"}); }},
        {"Prg", [] { showProgram(); }},
        {"Slider", [] { showProgram(); click(plainValuePanel()); }},
        {"osl", [] { showProgram(); click(forms().Prg->YTY.at(halvane::kX3SoundControl)); }},
        {"PEG", [] { showProgram(); click(forms().Prg->Picture1); }},
        {"PGM", [] { showProgram(); click(forms().Prg->PGM1Heading()); }},
        {"VDF", [] { showProgram(); click(forms().Prg->Picture2[0]); }},
        {"VDA", [] { showProgram(); click(forms().Prg->Picture3[0]); }},
        {"FX_K", [] { sideButton("effect"); }},
        {"Lib_PR", [] { showProgramLibrary(); }},
        {"FileL", [] { showFileList(); }},
        {"WinSeek", [] { showFileList(); click(forms().FileL->cmdSearch); }},
        {"SndMut", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
             fromMenu({"&Options", "&GENETICS"});
         }},
        {"Combi", [] { showCombination(); }},
        {"PrgSel", [] { showCombination(); click(forms().Combi->InsNam[0]); }},
        {"Zones", [] { showCombination(); click(forms().Combi->SSCommand2); }},
        {"Lib_CB", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
             click(mainWindow().SSCommand1[0]);
         }},
        {"CmbMut", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
             fromMenu({"&Options", "&GENETICS"});
         }},
        {"CombiLoad", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
             testsupport::clickListRow(mainWindow().CombList, 2);
             processEventsUntil([] { return false; }, 100); // the combination asked for arrives
             fromMenu({"&File", "Combi + Programs Loader"});
         }},
        {"AOrg", [] { fromMenu({"&File", "&Combi Organizer"}); }},
        {"Lib_FX", [] { fromMenu({"&File", "Effect Librarian"}); }},
        {"DrumS", [] { showDrums(); }},
        {"DrumSel", [] { showDrums(); click(forms().DrumS->DrumH[0]->Drnm); }},
        {"DrLib", [] {
             showDrums();
             testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Instrument Lib"});
         }},
        {"SeQe", [] { showSong(); }},
        {"SeqSel", [] { showSong(); click(forms().SeQe->InsNam[0]); }},
        {"Chn16", [] { showSong(); click(forms().SeQe->valuePanel(0, 0)); }},
        {"PatchView", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
             fromMenu({"&File", "Patch View"});
         }},
        {"glbKorg", [] { sideButton("globals"); }},
        {"MidiRec", [] { fromMenu({"&RECEIVE"}); }},
        {"MidiTran", [] { fromMenu({"&TRANSMIT"}); }},
        {"PullB", [] { fromMenu({"&Card", "Pull Current Bank"}); }},
        {"writec", [] { fromMenu({"&Midi", "&Write To X3"}); }},
        {"jsk", [] {
             showMain();
             testsupport::activateAndWait(&mainWindow());
             QTest::keyClick(&mainWindow(), Qt::Key_F3);
         }},
        {"piano", [] {
             showMain();
             testsupport::activateAndWait(&mainWindow());
             QTest::keyClick(&mainWindow(), Qt::Key_F4);
         }},
        {"DrmCal", [] { fromMenu({"&Options", "Drum Keys Setup"}); }},
    };
    return table;
}

std::vector<std::string> windowsWalked() {
    std::vector<std::string> names;
    for (const auto& [name, open] : openers())
        names.push_back(name);
    return names;
}

const int ActionsPerWindow = testsupport::actionsForThisBuild(250, 100);

class HalvaneRandomUser : public x3test::HalvaneTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        ASSERT_TRUE(fileFolder.isValid());
        // The program's own message and confirm windows, questions in the toolkit's box, the
        // toolkit's file dialogs; printing goes to a file.
        scriptedMessages = forms::setMessagePresenter(halvane::confirmWindowPresenter(halvane::messageWindowPresenter({})));
        scriptedFiles = forms::setFileDialogPresenter({});
        printing::installPrinter(printing::pdfPrinter(fileFolder.filePath("printed.pdf")));
        halvane::installCallPoints();
    }

    void TearDown() override {
        // The scripted user answers what closing the program still asks.
        forms::setMessagePresenter(scriptedMessages);
        forms::setFileDialogPresenter(scriptedFiles);
        printing::installPrinter(nullptr);
        QDir::setCurrent(startFolder);
        x3test::HalvaneTest::TearDown();
    }

    // The start as main() makes it, on an empty program folder with the X3 on the ports the
    // settings name; the X3 asked who it is.
    void startProgram() {
        showMain();
        QTest::mouseRelease(&mainWindow(), Qt::RightButton);
        QDir::setCurrent(home.path());
        bool started = false;
        QTimer::singleShot(10, [&started] {
            halvane::X3StartUp({});
            started = true;
        });
        ASSERT_TRUE(processEventsUntil([&] { return started; }, 20000));
        ASSERT_TRUE(shown("AMAIN"));
        // A program of bank A received, as the walk chooses one before its editors.
        toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
        ASSERT_TRUE(testsupport::clickListRow(mainWindow().ProgList, 3));
        processEventsUntil([this] { return state().X3CurrentProgram.left(10) == x3->programs[0][3].left(10); }, 3000);
    }

    // The files the dialogs offer: whatever the program keeps in its folder, and an empty file
    // of each kind it reads.
    void fillFileFolder() {
        const QDir folder(fileFolder.path());
        for (const QString& kept : QDir(home.path()).entryList(QDir::Files))
            QFile::copy(homeFile(kept), folder.filePath(kept));
        for (const char* kind : {"npl", "ncl", "kfx", "drl", "ncp", "nsq", "_x3", "nal", "01g", "drk", "x_a", "x_p"}) {
            QFile file(folder.filePath(QStringLiteral("empty.%1").arg(kind)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    void runIn(const std::string& name, uint64_t seed, int actions) {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(fillFileFolder());
        testsupport::runRandomUser(windowNamed(name), everyWindow(), openers().at(name), seed, actions,
                                   fileFolder.path());
    }

    QTemporaryDir fileFolder;
    forms::MessagePresenter scriptedMessages;
    forms::FileDialogPresenter scriptedFiles;
    const QString startFolder = QDir::currentPath();
};

TEST_P(HalvaneRandomUser, RandomActionsLeaveTheProgramWhole) {
    const std::string name = GetParam();
    runIn(name, testsupport::randomUserSeed(testsupport::seedForWindow(QString::fromStdString(name))),
          testsupport::randomUserActions(ActionsPerWindow));
}

INSTANTIATE_TEST_SUITE_P(Walked, HalvaneRandomUser, ::testing::ValuesIn(windowsWalked()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
