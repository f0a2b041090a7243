#include "velmora/librarian/MainWindow.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/link/ComputerKeyboard.h"
#include "velmora/link/SysexMessages.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace velmora {

f1::f1() {
    setWindowTitle("Velmora");
    auto* central = new QWidget(this);
    glb = new QLabel(QString::number(HeaderChannelCaptionBase), central);
    glb->hide();
    setCentralWidget(central);
    resize(800, 560);

    QMenu* midi = menuBar()->addMenu("&Midi");
    GlobalChannelMenu = midi->addMenu("Global Channel");
    for (int item = 1; item <= 16; ++item) {
        QAction* action = GlobalChannelMenu->addAction(QString::number(item));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, item] { GlobalChannelMenuClick(item); });
        GlobalChannelItems[item - 1] = action;
    }
    midi->addAction("Midi Setup", this, [] {
        forms().md->comtst->show();
        forms().md->showModal();
    });
    midi->addAction("Last Sysex Command....", this, [] { forms().LastCom->showForm(); });

    stat[0] = new QLabel(this);
    statusBar()->addWidget(stat[0], 1);
    Progress = new QProgressBar(this);
    Progress->setTextVisible(false);
    Progress->hide();
    statusBar()->addPermanentWidget(Progress);

    setKeyPreview(true);
}

void f1::GlobalChannelMenuClick(int item) {
    if (item < 1 || item > 16) return;
    for (QAction* action : GlobalChannelItems)
        action->setChecked(false);
    GlobalChannelItems[item - 1]->setChecked(true);
    state().GlobalChannel = item - 1;
    glb->setText(QString::number(item + HeaderChannelCaptionBase - 1));
}

void f1::ChangeGlb(int index) {
    GlobalChannelMenuClick(index + 1);
}

void f1::onLoad() {
    state().EditorWindowOpen = 1;
    ChangeGlb(state().GlobalChannel);
}

void f1::onUnload() {
    // Closing the main window ends the program.
    state().ExitMode = 1;
    EndProgram();
}

bool f1::onKeyDown(int virtualKey, int) {
    return previewKeyDown(virtualKey);
}

bool f1::onKeyUp(int virtualKey, int) {
    previewKeyUp(virtualKey);
    return false;
}

} // namespace velmora
