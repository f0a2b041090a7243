#include "support/velmora/VelmoraWindows.h"
#include "platform/forms/OutputWaitWindow.h"

#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/Walkthrough.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/patch/OscillatorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

namespace velmoratest {

namespace {

using testsupport::processEventsUntil;

#define VELMORA_WINDOW(slot) REGISTERED_WINDOW(velmora::forms(), slot)

using testsupport::clickIfShown;
using testsupport::clickInItsActiveWindow;

bool bringUp(const char* name, const std::function<void()>& open) {
    return testsupport::bringUp(everyWindow(), name, open);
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
    bringUp("f1", [] { clickIfShown(showController().Cows); });
}

void fromMainMenu(const QStringList& captions) {
    showMainWindow();
    menu(&mainWindow(), captions);
}

// The main window in the performance edit mode, where its performance menu, its keys and the part
// grid are: a user in the patch edit mode (the main window's "Exit" and its key switch between the
// two) chooses the performances from the mode menu first.
void showPerformances() {
    showMainWindow();
    if (mainWindow().patchEditMode()) menu(&mainWindow(), {"Mode", "Edit Performances"});
}

void fromPerformancesMenu(const QString& item) {
    showPerformances();
    menu(&mainWindow(), {"Performances", item});
}

// The first patch of RAM bank 1 in the edit mode, its oscillators shown.
void showOscillators() {
    showMainWindow();
    bringUp("oscil1", [] {
        menu(&mainWindow(), {"Mode", "Edit Patches"});
        testsupport::clickListRow(mainWindow().combopatch[1], 0);
        processEventsUntil([] { return !mainWindow().spat->text().isEmpty(); });
        menu(&mainWindow(), {"Patches", "Show Oscillators"});
    });
}

void showEffects() {
    bringUp("exf1", [] { fromPerformancesMenu("Performance Effects"); });
}

void showEffectLibrary() {
    showEffects();
    bringUp("libr", [] { menu(velmora::forms().exf1.get(), {"Effect Library"}); });
}

void showVector() {
    bringUp("vec", [] { fromMainMenu({"Patches", "Vector Synthesis"}); });
}

// The first sequence of RAM bank 1 (after the ROM waves in the wave list) in the wave-sequence
// editor.
void showWaveSequence() {
    bringUp("waveseq", [] {
        if (!bringUp("waveselect", [] { fromMainMenu({"Mode", "Edit Wave Sequence"}); })) return;
        velmora::waveselect& waves = *velmora::forms().waveselect.get();
        testsupport::clickListRow(waves.wavenames, velmora::RomWaveCount);
        clickIfShown(waves.SSCommand3);
    });
}

void showMultisets() {
    bringUp("multi", [] { fromMainMenu({"Mode", "Edit Multisets"}); });
}

} // namespace

const std::vector<testsupport::RegisteredWindow>& everyWindow() {
    static const std::vector<testsupport::RegisteredWindow> table{
        VELMORA_WINDOW(intr),     VELMORA_WINDOW(f1),         VELMORA_WINDOW(joys),    VELMORA_WINDOW(md),
        VELMORA_WINDOW(jsk),      VELMORA_WINDOW(jsk2),       VELMORA_WINDOW(micc),
        VELMORA_WINDOW(rini),     VELMORA_WINDOW(Mesx),       VELMORA_WINDOW(srmess),  VELMORA_WINDOW(adex),
        VELMORA_WINDOW(LastCom),  VELMORA_WINDOW(waveselect), VELMORA_WINDOW(state),   VELMORA_WINDOW(gbx),
        VELMORA_WINDOW(writec),   VELMORA_WINDOW(zon),        VELMORA_WINDOW(v1),      VELMORA_WINDOW(pcnt),
        VELMORA_WINDOW(multi),    VELMORA_WINDOW(mulsel),     VELMORA_WINDOW(tune),    VELMORA_WINDOW(adfeat),
        VELMORA_WINDOW(unpk),     VELMORA_WINDOW(util),       VELMORA_WINDOW(wsstat),  VELMORA_WINDOW(printers),
        VELMORA_WINDOW(about),    VELMORA_WINDOW(exf1),       VELMORA_WINDOW(oscil1),  VELMORA_WINDOW(oscil2),
        VELMORA_WINDOW(oscil3),   VELMORA_WINDOW(oscil4),     VELMORA_WINDOW(cxosc),   VELMORA_WINDOW(cxfilter),
        VELMORA_WINDOW(cxampmd),  VELMORA_WINDOW(cxenvm),     VELMORA_WINDOW(cxpitch), VELMORA_WINDOW(cxlfo1),
        VELMORA_WINDOW(cxlfo2),   VELMORA_WINDOW(cxabpan),    VELMORA_WINDOW(env),     VELMORA_WINDOW(enva),
        VELMORA_WINDOW(vec),      VELMORA_WINDOW(waveseq),    VELMORA_WINDOW(wse),     VELMORA_WINDOW(cws),
        VELMORA_WINDOW(printwav), VELMORA_WINDOW(libr),       VELMORA_WINDOW(librnm),  VELMORA_WINDOW(cxvac),
        VELMORA_WINDOW(cxvbd)};
    return table;
}

const testsupport::DisplayRules& displayRules() {
    using testsupport::statePart;
    velmora::VelmoraState& state = velmora::state();
    static const testsupport::DisplayRules rules{
        .showingNoData =
            {
                {"intr", "the splash: a picture and the start's progress"},
                {"joys", "the controller window: the pads' controller sets, play settings of its own"},
                {"jsk", "a joystick pad: a play tool"},
                {"jsk2", "a joystick pad: a play tool"},
                {"micc", "the control-change mixer: a play tool with its own slider positions"},
                {"rini", "the settings editor: the lines of the file it opened"},
                {"Mesx", "the message window"},
                {"srmess", "the hint while a write waits for the panel"},
                {"adex", "the panel instruction of the A/D and EX"},
                {"state", "the dump-wait window"},
                {"about", "\"Thanks...\": a fixed text and a picture"},
                {"printers", "the bank printout's choices"},
                {"unpk", "the bank SysEx manager: the bank file open in it, its own document"},
                {"librnm", "the effect library's description box: the text being typed"},
            },
        // Every window that shows data has its display routine.
        .displayRoutineNotYetWritten = {},
        .stateParts =
            {
                statePart("SynthModel", state.SynthModel),
                statePart("GlobalChannel", state.GlobalChannel),
                statePart("PerformanceDumpData", state.PerformanceDumpData),
                statePart("the part tables", static_cast<const velmora::PartTables&>(state)),
                statePart("CurrentPart", state.CurrentPart),
                statePart("PatchDumpData", state.PatchDumpData),
                statePart("the patch tables", static_cast<const velmora::PatchTables&>(state)),
                statePart("SelectedOscillator", state.SelectedOscillator),
                statePart("EditOscillator", state.EditOscillator),
                statePart("UnpackedEffects", state.UnpackedEffects),
                statePart("Effects", state.Effects),
                statePart("Effect1Values", state.Effect1Values),
                statePart("Effect2Values", state.Effect2Values),
                statePart("Effect1Addresses", state.Effect1Addresses),
                statePart("Effect2Addresses", state.Effect2Addresses),
                statePart("EffectLibraryEntries", state.EffectLibraryEntries),
                statePart("EffectLibrarySelection", state.EffectLibrarySelection),
                statePart("LastSysexSent", state.LastSysexSent),
                statePart("PatchBankData", state.PatchBankData),
                statePart("PerformanceBankData", state.PerformanceBankData),
                statePart("WaveSequenceBankData", state.WaveSequenceBankData),
                statePart("SystemDumpData", state.SystemDumpData),
                statePart("MultisetBankData", state.MultisetBankData),
                statePart("the multiset tables", static_cast<const velmora::MultisetTables&>(state)),
                statePart("CurrentMultisetNumber", state.CurrentMultisetNumber),
                statePart("AnalogInputSettings", state.AnalogInputSettings),
                statePart("WritePatchMode", state.WritePatchMode),
                statePart("WriteDialog", state.WriteDialog),
                statePart("OpenWaveSequenceNumber", state.OpenWaveSequenceNumber),
                statePart("OpenWaveSequenceBank", state.OpenWaveSequenceBank),
                testsupport::statePartAsRead("WaveSequenceSteps",
                                             [&state] {
                                                 QList<velmora::StepValues> steps;
                                                 for (int step = 0; step < state.WaveSequenceSteps.size(); ++step)
                                                     steps.append(state.WaveSequenceSteps.step(step));
                                                 return steps;
                                             }),
                testsupport::statePartAsRead("WaveNames", [&state] { return state.WaveNames.entries(); }),
                statePart("FreeStepBase", state.FreeStepBase),
                statePart("SynthWaveStep", state.SynthWaveStep),
            },
        .changes = &velmora::stateChanges(),
    };
    return rules;
}

QWidget* windowOf(const QString& name) {
    return testsupport::windowIn(everyWindow(), name);
}

bool shown(const QString& name) {
    return testsupport::shownIn(everyWindow(), name);
}

const testsupport::WindowOpeners& windowOpeners() {
    using velmora::forms;
    static const testsupport::WindowOpeners table{
        {"joys", [] { showController(); }},
        {"md", [] { clickIfShown(showController().cex0); }},
        {"rini", [] { menu(&showController(), {"File", "Edit wavestat.ini File"}); }},
        {"jsk", [] { menu(&showController(), {"Controllers", "Joystick Midi 1"}); }},
        {"jsk2", [] { clickIfShown(showController().cexb); }},
        {"micc", [] { clickIfShown(showController().mctr); }},
        {"f1", [] { showMainWindow(); }},
        {"exf1", [] { showEffects(); }},
        {"libr", [] { showEffectLibrary(); }},
        // Renames the entry chosen in the library: the first, added from the performance when the
        // library is empty.
        {"librnm", [] {
             showEffectLibrary();
             velmora::libr& library = *forms().libr.get();
             if (library.lbr->count() == 0) clickIfShown(library.Command3D4);
             testsupport::clickListRow(library.lbr, 0);
             menu(&library, {"Edit", "Rename"});
         }},
        {"LastCom", [] { fromMainMenu({"Midi", "Last Sysex Command...."}); }},
        // The part controls, from the volume cell of the first part in the grid.
        {"pcnt", [] {
             showPerformances();
             QTableWidget* grid = mainWindow().combp;
             const QRect volume = grid->visualItemRect(grid->item(0, velmora::f1::VolColumn));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, volume.center());
         }},
        // "Velocity Zones"'s key.
        {"v1", [] {
             showPerformances();
             testsupport::activateAndWait(&mainWindow());
             QTest::keyClick(&mainWindow(), Qt::Key_F7);
         }},
        {"zon", [] { fromPerformancesMenu("Keyboard Zones"); }},
        {"writec", [] { fromMainMenu({"Write", "Write Performance to WS"}); }},
        // The tool bar's "global".
        {"gbx", [] {
             showMainWindow();
             clickIfShown(mainWindow().Toolbar1->widgetForAction(mainWindow().toolButton("global")));
         }},
        {"unpk", [] { fromMainMenu({"File", "WS Bank Sysex Manager"}); }},
        {"multi", [] { showMultisets(); }},
        {"mulsel", [] {
             showMultisets();
             clickIfShown(forms().multi->ok);
         }},
        {"tune", [] { fromMainMenu({"Mode", "Micro Tune Scale"}); }},
        {"wsstat", [] { fromMainMenu({"Options", "Wavestation Statistics"}); }},
        {"util", [] { fromMainMenu({"Options", "Wavestation Utility"}); }},
        {"printers", [] { fromMainMenu({"File", "Print"}); }},
        {"about", [] { fromMainMenu({"Help", "About..."}); }},
        {"oscil1", [] { showOscillators(); }},
        // The tabs of oscillators 2 to 4 show only for a patch that has them; the random user
        // reaches them from oscillator 1 whenever the patch it chose has.
        {"env", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[0]); }},
        {"cxampmd", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[1]); }},
        {"cxfilter", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[2]); }},
        {"enva", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[3]); }},
        {"cxenvm", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[4]); }},
        {"cxpitch", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[5]); }},
        {"cxlfo1", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[6]); }},
        {"cxlfo2", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[7]); }},
        {"cxabpan", [] { showOscillators(); clickIfShown(forms().oscil1->Image1[8]); }},
        {"cxosc", [] {
             showOscillators();
             clickIfShown(mainWindow().oscillators->osclevel[0]);
         }},
        {"vec", [] { showVector(); }},
        {"cxvac", [] { showVector(); clickIfShown(forms().vec->Image1); }},
        {"cxvbd", [] { showVector(); clickIfShown(forms().vec->Image2); }},
        {"waveselect", [] { fromMainMenu({"Mode", "Edit Wave Sequence"}); }},
        {"waveseq", [] { showWaveSequence(); }},
        // The step editor closes itself when another window of the program becomes active.
        {"wse", [] { showWaveSequence(); clickInItsActiveWindow(forms().waveseq->cmdws); }},
        // The copy closes itself when another window of the program becomes active.
        {"cws", [] { showWaveSequence(); clickInItsActiveWindow(forms().waveseq->ccm); }},
        {"printwav", [] { showWaveSequence(); clickIfShown(forms().waveseq->SSCommand1); }},
        {"adfeat", [] { fromMainMenu({"Mode", "AD Inputs"}); }},
        // What the A/D asks the user to repeat on its own panel: the first step chosen, then
        // "<< Insert Step", or " >>Delete Step " while the other rests after its command (the
        // window goes at the first click in it, and the button that ran a command hides a moment).
        {"adex", [] {
             showWaveSequence();
             velmora::waveseq& sequence = *forms().waveseq.get();
             // Its bank comes in some seconds at the pace of a MIDI cable.
             processEventsUntil(
                 [&] {
                     return sequence.sq->count() > 0 &&
                            (sequence.ins->isVisible() || sequence.ds->isVisible());
                 },
                 20000);
             testsupport::clickListRow(sequence.sq, 0);
             clickIfShown(sequence.ins->isVisible() ? sequence.ins : sequence.ds);
         }},
    };
    return table;
}

void openWindow(const std::string& name) {
    testsupport::openWith(windowOpeners(), name);
}

bool onlyOnTheAD(const std::string& name) {
    return name == "adfeat" || name == "adex";
}

void chooseTheWavestation(velmora::md& setup) {
    chooseDevices(setup, QStringLiteral("Wavestation"), QStringLiteral("Wavestation"));
}

void chooseDevices(velmora::md& setup, const QString& output, const QString& input) {
    setup.cbo[0]->setCurrentIndex(setup.cbo[0]->findText(output));
    setup.cbi[1]->setCurrentIndex(setup.cbi[1]->findText(input));
    if (!setup.chea[0]->isChecked()) clickIfShown(setup.chea[0]);
    if (!setup.che[1]->isChecked()) clickIfShown(setup.che[1]);
    if (!setup.okwc->isEnabled()) {
        clickIfShown(setup.cex2);
        // Stop waits for what the output still holds, with Start disabled meanwhile: the user
        // presses Start once that wait is over. One given up leaves the ports open, and Start
        // disabled.
        processEventsUntil([] { return !forms::aPortControlWaits(); }, 60000);
    }
    clickIfShown(setup.okwc);
}

} // namespace velmoratest
