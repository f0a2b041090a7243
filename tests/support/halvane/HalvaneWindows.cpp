#include "support/halvane/HalvaneWindows.h"

#include "halvane/Forms.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/Walkthrough.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace halvanetest {

namespace {

using halvane::forms;
using testsupport::processEventsUntil;

#define HALVANE_WINDOW(slot) REGISTERED_WINDOW(halvane::forms(), slot)

using testsupport::clickIfShown;
using testsupport::clickInItsActiveWindow;

bool bringUp(const char* name, const std::function<void()>& open) {
    return testsupport::bringUp(everyWindow(), name, open);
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
    if (bar && button) clickIfShown(bar->widgetForAction(button));
}

void sideButton(const char* key) {
    showMain();
    const auto button = mainWindow().Toolbar1Buttons.find(QString::fromLatin1(key));
    if (button != mainWindow().Toolbar1Buttons.end()) toolButton(mainWindow().Toolbar1, button->second);
}

void showEditor(QAction* mode, QListWidget* list, int row, const char* editor) {
    bringUp(editor, [mode, list, row] {
        toolButton(mainWindow().tbar1, mode);
        testsupport::clickListRow(list, row);
        processEventsUntil([] { return false; }, 100); // the item asked for arrives
        clickIfShown(mainWindow().EditA);
    });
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
    bringUp("DrumS", [] { toolButton(mainWindow().tbar1, mainWindow().tbarDrumkit); });
}

void showSong() {
    bringUp("SeQe", [] { toolButton(mainWindow().tbar1, mainWindow().tbarMulti); });
}

void showProgramLibrary() {
    bringUp("Lib_PR", [] {
        toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
        clickIfShown(mainWindow().SSCommand1[0]);
    });
}

void showFileList() {
    bringUp("FileL", [] {
        showProgramLibrary();
        halvane::Lib_PR* programs = forms().Lib_PR.get();
        testsupport::chooseMenuPath(programs->menuBar(), {programs->mnuF->title(), programs->mnuFileList->text()});
    });
}

// The first value panel of oscillator 1 that shows its value with the slider pop-up.
QWidget* plainValuePanel() {
    for (const auto& entry : forms().Prg->YTY)
        if (entry.first > 1 && entry.first < 57 && entry.second->isVisible()) return entry.second;
    return nullptr;
}

} // namespace

const std::vector<testsupport::RegisteredWindow>& everyWindow() {
    static const std::vector<testsupport::RegisteredWindow> table{
        HALVANE_WINDOW(AMAIN),   HALVANE_WINDOW(MIDI_IOI), HALVANE_WINDOW(MeSBOX),
        HALVANE_WINDOW(jsk),     HALVANE_WINDOW(piano),    HALVANE_WINDOW(DrmCal),
        HALVANE_WINDOW(glbKorg), HALVANE_WINDOW(MidiTran), HALVANE_WINDOW(MidiRec),
        HALVANE_WINDOW(PullB),   HALVANE_WINDOW(FX_K),     HALVANE_WINDOW(Prg),
        HALVANE_WINDOW(Combi),   HALVANE_WINDOW(osl),      HALVANE_WINDOW(Slider),
        HALVANE_WINDOW(MENU),    HALVANE_WINDOW(PEG),      HALVANE_WINDOW(PGM),
        HALVANE_WINDOW(VDF),     HALVANE_WINDOW(VDA),      HALVANE_WINDOW(PrgSel),
        HALVANE_WINDOW(Zones),   HALVANE_WINDOW(DrumS),    HALVANE_WINDOW(DrumSel),
        HALVANE_WINDOW(Lib_PR),  HALVANE_WINDOW(Lib_CB),   HALVANE_WINDOW(Lib_FX),
        HALVANE_WINDOW(DrLib),   HALVANE_WINDOW(SndMut),   HALVANE_WINDOW(CmbMut),
        HALVANE_WINDOW(CombiLoad), HALVANE_WINDOW(SeQe),   HALVANE_WINDOW(Chn16),
        HALVANE_WINDOW(SeqSel),  HALVANE_WINDOW(AOrg),     HALVANE_WINDOW(PatchView),
        HALVANE_WINDOW(FileL),   HALVANE_WINDOW(WinSeek),  HALVANE_WINDOW(MsOK),
        HALVANE_WINDOW(writec)};
    return table;
}

bool shown(const QString& name) {
    return testsupport::shownIn(everyWindow(), name);
}

const testsupport::WindowOpeners& windowOpeners() {
    static const testsupport::WindowOpeners table{
        {"AMAIN", [] { showMain(); }},
        {"MIDI_IOI", [] { fromMenu({"&Midi", "Midi Setup"}); }},
        {"Prg", [] { showProgram(); }},
        {"Slider", [] { showProgram(); clickInItsActiveWindow(plainValuePanel()); }},
        {"osl", [] { showProgram(); clickInItsActiveWindow(forms().Prg->YTY.at(halvane::kX3SoundControl)); }},
        {"PEG", [] { showProgram(); clickInItsActiveWindow(forms().Prg->Picture1); }},
        {"PGM", [] { showProgram(); clickInItsActiveWindow(forms().Prg->PGM1Heading()); }},
        {"VDF", [] { showProgram(); clickInItsActiveWindow(forms().Prg->Picture2[0]); }},
        {"VDA", [] { showProgram(); clickInItsActiveWindow(forms().Prg->Picture3[0]); }},
        {"FX_K", [] { sideButton("effect"); }},
        {"Lib_PR", [] { showProgramLibrary(); }},
        {"FileL", [] { showFileList(); }},
        {"WinSeek", [] { showFileList(); clickIfShown(forms().FileL->cmdSearch); }},
        {"SndMut", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarPrograms);
             fromMenu({"&Options", "&GENETICS"});
         }},
        {"Combi", [] { showCombination(); }},
        {"PrgSel", [] { showCombination(); clickIfShown(forms().Combi->InsNam[0]); }},
        {"Zones", [] { showCombination(); clickIfShown(forms().Combi->SSCommand2); }},
        {"Lib_CB", [] {
             toolButton(mainWindow().tbar1, mainWindow().tbarCombis);
             clickIfShown(mainWindow().SSCommand1[0]);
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
        {"DrumSel", [] { showDrums(); clickIfShown(forms().DrumS->DrumH[0]->Drnm); }},
        {"DrLib", [] {
             showDrums();
             testsupport::chooseMenuPath(forms().DrumS->menuBar(), {"&Instrument Lib"});
         }},
        {"SeQe", [] { showSong(); }},
        {"SeqSel", [] { showSong(); clickIfShown(forms().SeQe->InsNam[0]); }},
        {"Chn16", [] { showSong(); clickIfShown(forms().SeQe->valuePanel(0, 0)); }},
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

void openWindow(const std::string& name) {
    testsupport::openWith(windowOpeners(), name);
}

} // namespace halvanetest
