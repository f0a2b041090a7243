/*
 * Shows the splash picture and brings the program up behind it. Loading the window sets the
 * program-wide starting values and starts a one-second timer; its first tick queues StartUp(),
 * which reads the settings, creates the other windows and unloads this one. Later ticks matter
 * only if StartUp() is held up.
 */
#include "velmora/librarian/SplashWindow.h"

#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/NoteNames.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int TickMilliseconds = 1000;
constexpr int StartUpTick = 1;
// With ticks one second apart, the window is gone about five seconds after loading at the latest.
constexpr int LastTick = 5;

QPixmap splashPicture() {
    QPixmap picture(360, 140);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(20, 30, 70));
    sky.setColorAt(1, QColor(90, 40, 110));
    // A new pixmap has undefined contents, so the gradient must cover all of it before anything
    // else is drawn.
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 255, 120), 2));
    for (int wave = 0; wave < 3; ++wave) {
        QPainterPath path;
        path.moveTo(0, 100 - wave * 12);
        // Each zigzag swings 10 pixels around its own height, and neighbouring waves swing in
        // opposite directions. At x = 20, wave 0 is at 100 - 10 = 90 and wave 1 at 88 + 10 = 98.
        for (int x = 0; x <= picture.width(); x += 20)
            path.lineTo(x, 100 - wave * 12 + ((x / 20 + wave) % 2 ? -10 : 10));
        painter.drawPath(path);
    }
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, "Velmora");
    painter.end();
    return picture;
}

} // namespace

intr::intr() {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Image1 = new QLabel(central);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    SSPver = new QLabel(central);
    SSPver->setAlignment(Qt::AlignCenter);
    SSPver->setFrameShape(QFrame::Panel);
    SSPver->setFrameShadow(QFrame::Sunken);
    layout->addWidget(SSPver);
    setCentralWidget(central);

    mdnnd = new QTimer(this);
    mdnnd->setInterval(TickMilliseconds);
    connect(mdnnd, &QTimer::timeout, this, &intr::mdnnd_Timer);
}

void intr::onLoad() {
    SSPver->setText(QString("Version: %1.%2").arg(VersionMajor).arg(VersionMinor));
    Image1->setPixmap(splashPicture());
    VelmoraState& s = state();
    s.PlayVelocity = 100;
    // The folder the program was started from must be taken before the next line changes the
    // current folder.
    s.FileDialogFolder = QDir::currentPath();
    QDir::setCurrent(programFolder());
    s.NoteNames = makeNoteNames();
    centreOnScreen(this);
    mdnnd->start();
}

void intr::onUnload() {
    mdnnd->stop();
    Image1->clear();
}

void intr::mdnnd_Timer() {
    ++m_ticks;
    if (m_ticks == StartUpTick) {
        // Run from the event loop rather than inside this window's tick: the start-up closes this
        // window, and it may wait in the MIDI setup window's modal showing meanwhile.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { StartUp(); });
    }
    if (m_ticks >= LastTick) {
        mdnnd->stop();
        forms().intr.unload();
    }
}

void StartUp() {
    VelmoraState& s = state();
    s.PadLeftController.fill(0);
    s.PadRightController.fill(0);
    // The settings are read before the windows below are created, so those load with the settings
    // in place.
    LoadSettingsFile();
    forms().md.get();
    forms().joys->showForm();
    forms().intr.unload();
    // Cleared last, once the windows are up. The settings editor, for one, leaves its caption
    // alone while this is 1.
    s.SettingsLoading = 0;
}

} // namespace velmora
