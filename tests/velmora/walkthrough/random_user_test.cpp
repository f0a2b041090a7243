#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/common/Walkthrough.h"
#include "support/velmora/MultisetBankBuilder.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/VelmoraFixture.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/patch/OscillatorPanel.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/print/Printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <functional>
#include <map>

// A random user in every window the walk opens: the program started as the walk starts it, against
// the simulated Wavestation, the window opened as the walk opens it, then thousands of random
// actions in it with the program's own message window and the toolkit's file dialogs answered at
// random. RANDOM_USER_SEED replays a seed, RANDOM_USER_ACTIONS sets how many actions a window
// gets, RANDOM_USER_TRACE=1 names each action as it is taken; scripts/random-user runs it long.
namespace {

using testsupport::processEventsUntil;

#define RANDOM_USER_WINDOW(slot)                                                                              \
    testsupport::RegisteredWindow {                                                                           \
        #slot, []() -> QWidget* {                                                                             \
            return velmora::forms().slot.isLoaded() ? velmora::forms().slot.get() : nullptr;                     \
        }                                                                                                     \
    }

// Every window of the program, for the windows left on the screen after a run.
const std::vector<testsupport::RegisteredWindow>& everyWindow() {
    static const std::vector<testsupport::RegisteredWindow> table{
        RANDOM_USER_WINDOW(intr),     RANDOM_USER_WINDOW(f1),         RANDOM_USER_WINDOW(joys),
        RANDOM_USER_WINDOW(md),       RANDOM_USER_WINDOW(jsk),        RANDOM_USER_WINDOW(jsk2),
        RANDOM_USER_WINDOW(micc),     RANDOM_USER_WINDOW(mj),         RANDOM_USER_WINDOW(rini),
        RANDOM_USER_WINDOW(Mesx),     RANDOM_USER_WINDOW(srmess),     RANDOM_USER_WINDOW(adex),
        RANDOM_USER_WINDOW(LastCom),  RANDOM_USER_WINDOW(waveselect), RANDOM_USER_WINDOW(state),
        RANDOM_USER_WINDOW(gbx),      RANDOM_USER_WINDOW(writec),     RANDOM_USER_WINDOW(zon),
        RANDOM_USER_WINDOW(v1),       RANDOM_USER_WINDOW(pcnt),       RANDOM_USER_WINDOW(multi),
        RANDOM_USER_WINDOW(mulsel),   RANDOM_USER_WINDOW(tune),       RANDOM_USER_WINDOW(adfeat),
        RANDOM_USER_WINDOW(unpk),     RANDOM_USER_WINDOW(util),       RANDOM_USER_WINDOW(wsstat),
        RANDOM_USER_WINDOW(printers), RANDOM_USER_WINDOW(about),      RANDOM_USER_WINDOW(exf1),
        RANDOM_USER_WINDOW(oscil1),   RANDOM_USER_WINDOW(oscil2),     RANDOM_USER_WINDOW(oscil3),
        RANDOM_USER_WINDOW(oscil4),   RANDOM_USER_WINDOW(cxosc),      RANDOM_USER_WINDOW(cxfilter),
        RANDOM_USER_WINDOW(cxampmd),  RANDOM_USER_WINDOW(cxenvm),     RANDOM_USER_WINDOW(cxpitch),
        RANDOM_USER_WINDOW(cxlfo1),   RANDOM_USER_WINDOW(cxlfo2),     RANDOM_USER_WINDOW(cxabpan),
        RANDOM_USER_WINDOW(env),      RANDOM_USER_WINDOW(enva),       RANDOM_USER_WINDOW(vec),
        RANDOM_USER_WINDOW(waveseq),  RANDOM_USER_WINDOW(wse),        RANDOM_USER_WINDOW(cws),
        RANDOM_USER_WINDOW(printwav), RANDOM_USER_WINDOW(libr),       RANDOM_USER_WINDOW(librnm),
        RANDOM_USER_WINDOW(cxvac),    RANDOM_USER_WINDOW(cxvbd)};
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

bool menu(QWidget* window, const QStringList& captions) {
    auto* main = qobject_cast<QMainWindow*>(window);
    return main && testsupport::chooseMenuPath(main->menuBar(), captions);
}

velmora::f1& mainWindow() {
    return *velmora::forms().f1.get();
}

// The controller window, shown again when the main window has hidden it.
velmora::joys& showController() {
    velmora::joys& controller = *velmora::forms().joys.get();
    if (!controller.isVisible()) controller.showForm();
    return controller;
}

// The main window shown, from the controller window's "Velmora" button as the user opens it.
void showMainWindow() {
    if (shown("f1")) return;
    click(showController().Cows);
    processEventsUntil([] { return shown("f1"); });
}

void fromMainMenu(const QStringList& captions) {
    showMainWindow();
    menu(&mainWindow(), captions);
}

void showOscillators() {
    showMainWindow();
    if (shown("oscil1")) return;
    menu(&mainWindow(), {"Mode", "Edit Patches"});
    testsupport::clickListRow(mainWindow().combopatch[1], 0);
    processEventsUntil([] { return !mainWindow().spat->text().isEmpty(); });
    menu(&mainWindow(), {"Patches", "Show Oscillators"});
    processEventsUntil([] { return shown("oscil1"); });
}

void showEffects() {
    if (shown("exf1")) return;
    fromMainMenu({"Performances", "Performance Effects"});
    processEventsUntil([] { return shown("exf1"); });
}

void showVector() {
    if (shown("vec")) return;
    fromMainMenu({"Patches", "Vector Synthesis"});
    processEventsUntil([] { return shown("vec"); });
}

void showWaveSequence() {
    if (shown("waveseq")) return;
    fromMainMenu({"Mode", "Edit Wave Sequence"});
    if (!processEventsUntil([] { return shown("waveselect"); })) return;
    velmora::waveselect& waves = *velmora::forms().waveselect.get();
    testsupport::clickListRow(waves.wavenames, velmora::RomWaveCount);
    click(waves.SSCommand3);
    processEventsUntil([] { return shown("waveseq"); });
}

void showMultisets() {
    if (shown("multi")) return;
    fromMainMenu({"Mode", "Edit Multisets"});
    processEventsUntil([] { return shown("multi"); });
}

// How each window is opened, as the walk opens it.
const std::map<std::string, std::function<void()>>& openers() {
    using velmora::forms;
    static const std::map<std::string, std::function<void()>> table{
        {"joys", [] { showController(); }},
        {"md", [] { click(showController().cex0); }},
        {"rini", [] { menu(&showController(), {"File", "Edit wavestat.ini File"}); }},
        {"jsk", [] { menu(&showController(), {"Controllers", "Joystick Midi 1"}); }},
        {"jsk2", [] { click(showController().cexb); }},
        {"micc", [] { click(showController().mctr); }},
        {"f1", [] { showMainWindow(); }},
        {"exf1", [] { showEffects(); }},
        {"libr", [] {
             showEffects();
             menu(forms().exf1.get(), {"Effect Library"});
         }},
        {"LastCom", [] { fromMainMenu({"Midi", "Last Sysex Command...."}); }},
        {"pcnt", [] {
             showMainWindow();
             QTableWidget* grid = mainWindow().combp;
             const QRect volume = grid->visualItemRect(grid->item(0, velmora::f1::VolColumn));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, volume.center());
         }},
        {"v1", [] {
             showMainWindow();
             testsupport::activateAndWait(&mainWindow());
             QTest::keyClick(&mainWindow(), Qt::Key_F7);
         }},
        {"zon", [] { fromMainMenu({"Performances", "Keyboard Zones"}); }},
        {"writec", [] { fromMainMenu({"Write", "Write Performance to WS"}); }},
        {"gbx", [] {
             showMainWindow();
             click(mainWindow().Toolbar1->widgetForAction(mainWindow().toolButton("global")));
         }},
        {"unpk", [] { fromMainMenu({"File", "WS Bank Sysex Manager"}); }},
        {"multi", [] { showMultisets(); }},
        {"mulsel", [] {
             showMultisets();
             click(forms().multi->ok);
         }},
        {"tune", [] { fromMainMenu({"Mode", "Micro Tune Scale"}); }},
        {"wsstat", [] { fromMainMenu({"Options", "Wavestation Statistics"}); }},
        {"util", [] { fromMainMenu({"Options", "Wavestation Utility"}); }},
        {"printers", [] { fromMainMenu({"File", "Print"}); }},
        {"about", [] { fromMainMenu({"Help", "About..."}); }},
        {"oscil1", [] { showOscillators(); }},
        // The tabs of oscillators 2 to 4 show only for a patch that has them; the random user
        // reaches them from oscillator 1 whenever the patch it chose has.
        {"env", [] { showOscillators(); click(forms().oscil1->Image1[0]); }},
        {"cxampmd", [] { showOscillators(); click(forms().oscil1->Image1[1]); }},
        {"cxfilter", [] { showOscillators(); click(forms().oscil1->Image1[2]); }},
        {"enva", [] { showOscillators(); click(forms().oscil1->Image1[3]); }},
        {"cxenvm", [] { showOscillators(); click(forms().oscil1->Image1[4]); }},
        {"cxpitch", [] { showOscillators(); click(forms().oscil1->Image1[5]); }},
        {"cxlfo1", [] { showOscillators(); click(forms().oscil1->Image1[6]); }},
        {"cxlfo2", [] { showOscillators(); click(forms().oscil1->Image1[7]); }},
        {"cxabpan", [] { showOscillators(); click(forms().oscil1->Image1[8]); }},
        {"cxosc", [] {
             showOscillators();
             click(mainWindow().oscillators->osclevel[0]);
         }},
        {"vec", [] { showVector(); }},
        {"cxvac", [] { showVector(); click(forms().vec->Image1); }},
        {"cxvbd", [] { showVector(); click(forms().vec->Image2); }},
        {"waveselect", [] { fromMainMenu({"Mode", "Edit Wave Sequence"}); }},
        {"waveseq", [] { showWaveSequence(); }},
        {"wse", [] { showWaveSequence(); click(forms().waveseq->cmdws); }},
        {"cws", [] { showWaveSequence(); click(forms().waveseq->ccm); }},
        {"printwav", [] { showWaveSequence(); click(forms().waveseq->SSCommand1); }},
    };
    return table;
}

std::vector<std::string> windowsWalked() {
    std::vector<std::string> names;
    for (const auto& [name, open] : openers())
        names.push_back(name);
    return names;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

class RandomUserTest : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        ASSERT_TRUE(fileFolder.isValid());
        device = addSynth();
        synth = std::make_unique<wstest::SimulatedWavestation>(device);
        synth->setReply(bytes({0x0E, 0x00}), wstest::systemSetupDump({}));
        synth->setReply(bytes({0x08}), wstest::microTuneDump({{0, 0, 10}}));
        synth->setReply(bytes({0x06}), wstest::MultisetBankBuilder::sr().message());
        synth->setReply(bytes({0x0C, 0x00}), wstest::WaveSequenceBankBuilder(0)
                                                 .chain(0, 1, {{0, 40, 0, 0, 24, 24, 99}, {0, 41, 0, 0, 24, 24, 99}})
                                                 .message());
        velmora::installCallPoints();
        // The program's own message window, questions in the toolkit's box, the toolkit's file
        // dialogs; printing goes to a file.
        scriptedMessages = forms::setMessagePresenter(velmora::messageWindowPresenter({}));
        scriptedFiles = forms::setFileDialogPresenter({});
        printing::installPrinter(printing::pdfPrinter(fileFolder.filePath("printed.pdf")));
    }

    void TearDown() override {
        // The scripted user answers what closing the program still asks.
        forms::setMessagePresenter(scriptedMessages);
        forms::setFileDialogPresenter(scriptedFiles);
        printing::installPrinter(nullptr);
        testsupport::VelmoraFixture::TearDown();
    }

    // The start as the walk makes it: the splash and its tick, the Wavestation chosen in the MIDI
    // window, the main window, every RAM bank preloaded and the first performance chosen.
    void startProgram() {
        velmora::forms().intr->showForm();
        ASSERT_TRUE(processEventsUntil([] { return shown("intr"); }));
        velmora::forms().intr->mdnnd_Timer();
        ASSERT_TRUE(processEventsUntil([] { return shown("joys"); }));
        velmora::joys& controller = *velmora::forms().joys.get();
        click(controller.cex0);
        ASSERT_TRUE(processEventsUntil([] { return shown("md"); }));
        velmora::md& setup = *velmora::forms().md.get();
        setup.cbo[0]->setCurrentIndex(setup.cbo[0]->findText("Wavestation"));
        setup.cbi[1]->setCurrentIndex(setup.cbi[1]->findText("Wavestation"));
        if (!setup.chea[0]->isChecked()) click(setup.chea[0]);
        if (!setup.che[1]->isChecked()) click(setup.che[1]);
        if (!setup.okwc->isEnabled()) click(setup.cex2);
        click(setup.okwc);
        click(setup.welcl);
        showMainWindow();
        ASSERT_TRUE(shown("f1"));
        ASSERT_TRUE(menu(&mainWindow(), {"Midi", "Preload All Ram"}));
        ASSERT_TRUE(processEventsUntil(
            [] { return velmora::state().PreloadStep == velmora::PreloadChainOver && !shown("state"); }, 20000));
        ASSERT_TRUE(testsupport::clickListRow(mainWindow().comboperf[1], 0));
        processEventsUntil([] { return !mainWindow().sper->text().isEmpty(); });
    }

    // The files the dialogs offer: the banks the preload wrote, a micro-tune scale, a wave
    // sequence, and a file of each kind cut short.
    void fillFileFolder() {
        const QDir folder(fileFolder.path());
        for (const QString& bank : QDir(home.path()).entryList({"*.syx", "*.fx_"}, QDir::Files))
            QFile::copy(homeFile(bank), folder.filePath(bank));
        const auto write = [&](const QString& name, const QByteArray& content) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write("scale.tsl", wstest::microTuneDump({{0, 3, 20}}));
        write("one step.wss", "1    Forwa1    1    1    0    032  99   24   24   0    0    ");
        QFile bank(homeFile("Patch Bank 1.syx"));
        if (bank.open(QIODevice::ReadOnly)) write("cut short.syx", bank.read(300));
        for (const char* kind : {"wph", "wpr", "wss", "tsl", "mlt", "wad", "fx_", "ini"})
            write(QStringLiteral("empty.%1").arg(kind), {});
    }

    // Opens `name` and gives it `actions` random actions, opening it again whenever one closed it.
    void runIn(const std::string& name, uint64_t seed, int actions) {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(fillFileFolder());
        testsupport::runRandomUser(windowNamed(name), everyWindow(), openers().at(name), seed, actions,
                                   fileFolder.path());
    }

    QTemporaryDir fileFolder;
    forms::MessagePresenter scriptedMessages;
    forms::FileDialogPresenter scriptedFiles;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> device;
    std::unique_ptr<wstest::SimulatedWavestation> synth;
};

// A few hundred actions a window under the sanitizers keep CI to a few seconds a window; the long
// runs of scripts/random-user give each window thousands.
const int ActionsPerWindow = testsupport::actionsForThisBuild(250, 100);

class VelmoraRandomUser : public RandomUserTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(VelmoraRandomUser, RandomActionsLeaveTheProgramWhole) {
    const std::string name = GetParam();
    runIn(name, testsupport::randomUserSeed(testsupport::seedForWindow(QString::fromStdString(name))),
          testsupport::randomUserActions(ActionsPerWindow));
}

INSTANTIATE_TEST_SUITE_P(Walked, VelmoraRandomUser, ::testing::ValuesIn(windowsWalked()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
