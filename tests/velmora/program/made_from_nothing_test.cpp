// What the user makes from nothing and saves with no synthesizer connected, on a fresh start: each
// from the main window's menus, as the README's "Without a synthesizer" tells the way.

#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/effects/EffectLibraryWindow.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/files/ControllerSetFile.h"
#include "velmora/librarian/AnalogInputsWindow.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"
#include "velmora/play/ControllerMixerWindow.h"

#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using velmora::forms;

class MadeFromNothing : public testsupport::VelmoraFixture {
protected:
    // A fresh start wires the windows to each other as the program's own start does.
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        velmora::installCallPoints();
    }

    velmora::f1& mainWindow() {
        velmora::f1& main = *forms().f1.get();
        main.showForm();
        testsupport::processPendingEvents();
        return main;
    }

    // The user opens `menu` and chooses the entry `text`.
    static void choose(QMenu* menu, const QString& text) {
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text) item = action;
        ASSERT_NE(item, nullptr) << text.toStdString();
        ASSERT_TRUE(testsupport::chooseMenuItem(menu, item)) << text.toStdString();
    }

    // The file the save dialog is answered with.
    QString savedAs(const QString& name) {
        files.queueChoice(homeFile(name));
        return homeFile(name);
    }
};

// Mode, "Edit Wave Sequence": Wave Select; an "S:" entry chosen enables its "Edit Wave Sequence"; the
// editor's Reset makes the first step, and the File menu saves it.
TEST_F(MadeFromNothing, AWaveSequence) {
    velmora::f1& main = mainWindow();
    choose(main.mnuMode, "Edit Wave Sequence");
    velmora::waveselect& select = *forms().waveselect.get();
    ASSERT_TRUE(select.isVisible());
    EXPECT_FALSE(select.SSCommand3->isEnabled());
    ASSERT_TRUE(testsupport::clickListRow(select.wavenames, velmora::RomWaveCount));
    EXPECT_EQ(select.wavenames->currentItem()->text().left(8), "S:01:00 ");
    ASSERT_TRUE(select.SSCommand3->isEnabled());
    QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
    velmora::waveseq& editor = *forms().waveseq.get();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.sq->count(), 0);
    QTest::mouseClick(editor.rcom, Qt::LeftButton);
    EXPECT_EQ(editor.sq->count(), 1);
    const QString path = savedAs("made.wss");
    ASSERT_TRUE(testsupport::chooseMenuItem(editor.mnuFile, editor.mnuSave));
    EXPECT_EQ(readHomeFile("made.wss"), "1         1    1    1    0    032  99   24   24   0    0    ")
        << path.toStdString();
}

// Performances, "Performance Effects" (told first that no performance is selected), its "Effect
// Library": "Add" takes what the editor shows, "Save as Default" writes the library.
TEST_F(MadeFromNothing, AnEffectLibraryEntry) {
    velmora::f1& main = mainWindow();
    choose(main.mnuPerformances, "Performance Effects");
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Performance Editor|No Performance selected!"});
    velmora::exf1& effects = *forms().exf1.get();
    ASSERT_TRUE(effects.isVisible());
    effects.mnuel->trigger();
    velmora::libr& library = *forms().libr.get();
    ASSERT_TRUE(library.isVisible());
    QTest::mouseClick(library.Command3D4, Qt::LeftButton);
    ASSERT_EQ(library.lbr->count(), 1);
    library.mnuSaveDefault->trigger();
    const QByteArray saved = readHomeFile("default.fx_");
    EXPECT_EQ(saved.size(), 80 + velmora::EffectLibraryEntry::DataLength);
}

// On the A/D (chosen in the Wavestation menu, which restarts the program): Mode, "AD Inputs", whose
// Save writes the settings it shows, the defaults.
TEST_F(MadeFromNothing, AnalogInputSettings) {
    velmora::state().SynthModel = int(velmora::WsModel::AD);
    velmora::f1& main = mainWindow();
    choose(main.mnuMode, "AD Inputs");
    velmora::adfeat& inputs = *forms().adfeat.get();
    ASSERT_TRUE(inputs.isVisible());
    savedAs("inputs.wad");
    QTest::mouseClick(inputs.exs, Qt::LeftButton);
    EXPECT_EQ(readHomeFile("inputs.wad"), QByteArray(40, '0'));
}

// Controls, "C. C. Mixer", its File menu's "Save C.C. Set as": the sixteen sliders' controllers and
// channels as the mixer shows them.
TEST_F(MadeFromNothing, AControllerSet) {
    velmora::f1& main = mainWindow();
    choose(main.mnuControls, "C. C. Mixer");
    velmora::micc& mixer = *forms().micc.get();
    ASSERT_TRUE(mixer.isVisible());
    QMenu* file = mixer.menuBar()->findChild<QMenu*>();
    ASSERT_NE(file, nullptr);
    savedAs("made.cst");
    choose(file, "Save C.C. Set as");
    velmora::ControllerSet shown;
    shown.controllers = velmora::state().MixerControllerNumbers;
    shown.channels = velmora::state().MixerChannels;
    EXPECT_EQ(readHomeFile("made.cst"), velmora::controllerSetFileText(shown));
}

} // namespace
