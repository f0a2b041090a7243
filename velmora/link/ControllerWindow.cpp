/*
 * Builds the first window and decides where the program goes from here. The decision travels in
 * the shared ExitMode: 0 means nothing is chosen yet and closing asks the user, 2 hands over to
 * the main window, and 1 ends the program. The button and the menu entry set the mode before they
 * unload, while a plain close leaves the choice to onQueryUnload. Key events go through the
 * keyboard player's preview functions.
 */
#include "velmora/link/ControllerWindow.h"

#include "platform/forms/MessageSeam.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/link/ComputerKeyboard.h"
#include "velmora/link/PointerHints.h"
#include "velmora/link/WindowPlacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

joys::joys() {
    setWindowTitle("Velmora  ");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    cex0 = new QPushButton("Midi Setup", central);
    Cows = new QPushButton("Velmora", central);
    Cows->setMinimumSize(160, 60);
    layout->addWidget(cex0);
    layout->addWidget(Cows);
    setCentralWidget(central);
    StatusBar1 = statusBar();

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Midi Setup", this, [] { forms().md->showForm(); });
    file->addAction("E&dit wavestat.ini File", this, [] { forms().rini->showForm(); });
    file->addAction("Open Velmora", QKeySequence("Ctrl+W"), this, &joys::SwitchToEditor);
    file->addSeparator();
    file->addAction("&Exit", this, [this] { unloadForm(); });

    connect(cex0, &QPushButton::clicked, this, [] { forms().md->showForm(); });
    connect(Cows, &QPushButton::clicked, this, &joys::SwitchToEditor);

    auto* hints = new PointerHints([this](const QString& text) { StatusBar1->showMessage(text); }, this);
    hints->add(Cows, "Open Velmora");
    hints->add(cex0, "Velmora Midi Interfeace Test and Setup");

    setKeyPreview(true);
    // Comes last because centring first sizes the window to its content, which must be complete by
    // then.
    centreOnScreen(this);
}

void joys::onActivate() {
    if (m_setupOffered || forms().md->cbi[1]->count() > 0) return;
    // Set before the timer is started, so another activation in between cannot queue a second
    // setup window.
    m_setupOffered = true;
    // Put up once this window's own showing is through, so that the window system's late
    // activation of this window does not land while the setup window is already up.
    QTimer::singleShot(0, this, [] { forms().md->showModal(); });
}

void joys::SwitchToEditor() {
    // Must precede the unload: with 0 still here, onQueryUnload would ask the very question the
    // user has just answered.
    state().ExitMode = 2;
    forms().f1->showForm();
    unloadForm();
    state().ActivityMetersOn = 0;
}

bool joys::onQueryUnload() {
    VelmoraState& s = state();
    s.ActivityMetersOn = 0;
    // Only an undecided close asks. Yes shows the main window and leaves 2, so the EndProgram test
    // below fails; No, the default, leaves 1 and passes it.
    if (s.ExitMode == 0) {
        forms::MessageRequest question;
        question.text = "Do you want to switch to \r\nVelmora?";
        question.title = "Velmora";
        question.buttons = forms::Buttons::YesNo;
        question.icon = forms::Icon::Warning;
        question.defaultAnswer = forms::Answer::No;
        if (forms::showMessageBox(question) == forms::Answer::Yes) {
            s.ExitMode = 2;
            forms().f1->showForm();
        } else {
            s.ExitMode = 1;
        }
    }
    // Ending the program unloads this window too; the registry lets this close finish it.
    if (s.ExitMode == 1) EndProgram();
    // The answer picks what follows the close, not whether it happens: there is no way to keep the
    // window open.
    return true;
}

bool joys::onKeyDown(int virtualKey, int) {
    return previewKeyDown(virtualKey);
}

bool joys::onKeyUp(int virtualKey, int) {
    previewKeyUp(virtualKey);
    // Releases are never swallowed, even when the press of the same key was.
    return false;
}

} // namespace velmora
