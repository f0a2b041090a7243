/*
 * Builds the main window: two bank lists that share the upper area, a status strip below them and
 * the menus. The lists start hidden and empty, and the status fields and progress bar are public
 * members for other code to write to. The menu actions request or send the current item, open the
 * MIDI setup, or set the option that SysEx echoing reads from the program's state.
 */
#include "halvane/link/MainWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/link/X3Messages.h"
#include "halvane/link/X3Senders.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Twips as the window's design gives them; 15 twips are one pixel.
constexpr int pixels(int twips) {
    // Whole-number division drops any remainder: 345 twips give 23 pixels, 100 would give 6.
    return twips / 15;
}

// Black with cyan text, names in columns.
QListWidget* makeBankList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setStyleSheet(QStringLiteral("QListWidget { background: black; color: cyan; }"));
    list->setFont(QFont(QStringLiteral("Arial"), 8));
    // A hidden widget takes no room in the layout, so a list shown alone gets the whole area.
    list->hide();
    return list;
}

QLabel* makeStatusField(QWidget* parent, int widthTwips) {
    auto* field = new QLabel(parent);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setMinimumWidth(pixels(widthTwips));
    return field;
}

} // namespace

QString X3MainWindowCaption() {
    return QStringLiteral("Halvane  -  Ver.%1.%2 Rev.%3")
        .arg(X3VersionMajor)
        .arg(X3VersionMinor)
        .arg(X3VersionRevision);
}

AMAIN::AMAIN() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    ProgList = makeBankList(central);
    CombList = makeBankList(central);
    layout->addWidget(ProgList, 1);
    layout->addWidget(CombList, 1);
    // While both lists are hidden this takes the spare height and keeps the status strip at the
    // bottom. Once a list is shown, its stretch of 1 wins over the 0 here.
    layout->addStretch(0);

    status = new QWidget(central);
    status->setFixedHeight(pixels(345));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 1, 2, 1);
    Progress = new QProgressBar(status);
    Progress->setTextVisible(false);
    // Callers set values from 0 to 127, not a percentage; 64 is about half.
    Progress->setRange(0, 127);
    Progress->setValue(0);
    statusLayout->addWidget(Progress, 1);
    Stat[0] = makeStatusField(status, 4965);
    statusLayout->addWidget(Stat[0], 3);
    Stat[1] = makeStatusField(status, 2145);
    statusLayout->addWidget(Stat[1], 1);
    layout->addWidget(status);

    setCentralWidget(central);
    // 8820 by 6000 twips, which is 588 by 400 pixels.
    resize(pixels(8820), pixels(6000));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuOL = edit->addAction(QStringLiteral("Edit OFF-LINE"));
    mnuOL->setCheckable(true);
    QMenu* midi = menuBar()->addMenu(QStringLiteral("&Midi"));
    mnuSendCurrent = midi->addAction(QStringLiteral("&Send Current to X3"));
    mnuSendCurrent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuGetCurrent = midi->addAction(QStringLiteral("&Get Current From X3"));
    mnuGetCurrent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuMidiSetup = midi->addAction(QStringLiteral("Midi Setup"));
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuSysexCommands = options->addAction(QStringLiteral("Display Sysex Commands"));
    mnuSysexCommands->setCheckable(true);

    connect(mnuSendCurrent, &QAction::triggered, this, [] { X3SendEditedCurrent(); });
    connect(mnuGetCurrent, &QAction::triggered, this, [] { X3RequestCurrent(); });
    connect(mnuMidiSetup, &QAction::triggered, this, [] { forms().MIDI_IOI->showForm(); });
    connect(mnuSysexCommands, &QAction::triggered, this, &AMAIN::mnuSysexCommands_Click);
}

// EchoSysexToStatus tests this option on each call, so a changed tick takes effect with the next
// message.
void AMAIN::mnuSysexCommands_Click() {
    // The action ticks itself; the option follows its tick.
    state().ShowSysexCommands = mnuSysexCommands->isChecked() ? 1 : 0;
}

// Loading puts the program in no edit mode.
void AMAIN::onLoad() {
    setWindowTitle(X3MainWindowCaption());
    state().X3EditMode = X3EditModes::None;
}

} // namespace halvane
