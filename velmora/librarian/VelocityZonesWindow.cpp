/*
 * Shows and edits the velocity range of the 8 parts, each with two bars, two numbers and a red
 * line. showData copies the part tables of the program state into the controls, while vzhChange
 * and vzlChange go the other way: they store the new limit, redraw the line, send the value to the
 * synthesizer and report the change of the performance. The line ends live in m_y1 and m_y2, which
 * the zone panels read by reference.
 */
#include "velmora/librarian/VelocityZonesWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/midi/PartParameters.h"
#include "velmora/midi/SysexMessages.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace velmora {

namespace {

constexpr int MaxVelocity = 127;

// The panel that holds one part's zone line, drawn red from y1 to y2 (twips).
class ZoneLinePanel : public QWidget {
public:
    // Keeps references to the window's line ends instead of copies, so after a change of either
    // end update() is enough to redraw the line.
    ZoneLinePanel(QWidget* parent, const int& y1, const int& y2) : QWidget(parent), m_y1(y1), m_y2(y2) {
        setFixedSize(16, forms::twipsToPixels(v1::LineBaseTwips) + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(230, 230, 230));
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const double top = forms::twipsToFractionalPixels(m_y1);
        const double bottom = forms::twipsToFractionalPixels(m_y2);
        // With equal limits the line has no length; at least one pixel is drawn so that the zone
        // stays visible.
        painter.fillRect(QRectF(width() / 2.0 - 2, top, 4, std::max(1.0, bottom - top)), Qt::red);
    }

private:
    const int& m_y1;
    const int& m_y2;
};

QLabel* velocityZonesValuePanel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(34);
    return label;
}

} // namespace

v1::v1() {
    setWindowTitle("Volume Zones");
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    for (int part = 0; part < 8; ++part) {
        layout->addWidget(new QLabel(QString::number(part + 1), central), 0, part, Qt::AlignHCenter);
        lvh[part] = velocityZonesValuePanel(central);
        vzh[part] = new QScrollBar(Qt::Vertical, central);
        P[part] = new ZoneLinePanel(central, m_y1[part], m_y2[part]);
        vzl[part] = new QScrollBar(Qt::Vertical, central);
        lvl[part] = velocityZonesValuePanel(central);
        for (QScrollBar* bar : {vzh[part], vzl[part]}) {
            bar->setRange(0, MaxVelocity);
            bar->setFixedHeight(90);
        }
        // A new top bar already stands at 0, velocity 127, so this gives the full range 0 to 127.
        // It is set before the signals are connected, and so runs no handler.
        vzl[part]->setValue(MaxVelocity);
        layout->addWidget(lvh[part], 1, part);
        layout->addWidget(vzh[part], 2, part, Qt::AlignHCenter);
        layout->addWidget(P[part], 3, part, Qt::AlignHCenter);
        layout->addWidget(vzl[part], 4, part, Qt::AlignHCenter);
        layout->addWidget(lvl[part], 5, part);
        connect(vzh[part], &QScrollBar::valueChanged, this, [this, part] { vzhChange(part); });
        connect(vzl[part], &QScrollBar::valueChanged, this, [this, part] { vzlChange(part); });
    }
    cex = new QPushButton("Exit", central);
    layout->addWidget(cex, 6, 6, 1, 2);
    connect(cex, &QPushButton::clicked, this, [this] { cexClick(); });
    setCentralWidget(central);
}

int v1::lineTop(int part) const {
    return m_y1[part];
}

int v1::lineBottom(int part) const {
    return m_y2[part];
}

void v1::onLoad() {
    stateChanges().showDataOn(this, *this, StateChange::Performance);
}

void v1::onActivate() {
    // Without a primary screen the window stays where it is. The controls are refreshed in both
    // cases.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    showData();
}

void v1::showData() {
    const VelmoraState& s = state();
    // Must exist before the first setValue below, because a bar's change is connected to the
    // handlers that store and send.
    const forms::WindowFill filling(this);
    for (int part = 0; part < 8; ++part) {
        // For example, limits 100 and 20 put the bars at 27 and 107 and the line ends at 640 and
        // 2240 twips.
        const int high = s.PartVelocityHigh[part];
        const int low = s.PartVelocityLow[part];
        lvl[part]->setText(QString::number(low));
        lvh[part]->setText(QString::number(high));
        vzh[part]->setValue(MaxVelocity - high);
        vzl[part]->setValue(MaxVelocity - low);
        m_y1[part] = LineBaseTwips - high * TwipsPerVelocity;
        m_y2[part] = LineBaseTwips - low * TwipsPerVelocity;
        P[part]->update();
    }
}

// The value sent is the text of the number panel, so callers must set that text first.
void v1::sendZone(int part, int parameter, const QLabel* panel) {
    sendPartSelectAndValueAsOne(link().channelByte(), part, PartParameter(parameter),
                                panel->text().toLatin1());
}

// With the bottom at 40 (bar 87), a top bar dragged to 97 would mean 30. It is set back to 87,
// which raises valueChanged again; that inner call sees 40, not below the bottom, and stores and
// sends it. The outer call then returns without doing anything more.
void v1::vzhChange(int part) {
    VelmoraState& s = state();
    const int high = MaxVelocity - vzh[part]->value();
    if (high < s.PartVelocityLow[part]) {
        // Level with the bottom; the bar's own change sends that.
        vzh[part]->setValue(vzl[part]->value());
        return;
    }
    s.PartVelocityHigh[part] = high;
    lvh[part]->setText(QString::number(high));
    m_y1[part] = LineBaseTwips - high * TwipsPerVelocity;
    P[part]->update();
    sendZone(part, PartVelocityHighParameter, lvh[part]);
    // The other windows that show the performance show the zone.
    stateChanges().changed(StateChange::Performance, this);
}

// The mirror case of vzhChange: with the top at 60 (bar 67), a bottom bar at 57 would mean 70, so
// it is set to 67 and the inner call stores and sends 60. Equal limits are allowed, which is what
// ends the repetition.
void v1::vzlChange(int part) {
    VelmoraState& s = state();
    const int low = MaxVelocity - vzl[part]->value();
    if (low > s.PartVelocityHigh[part]) {
        vzl[part]->setValue(vzh[part]->value());
        return;
    }
    s.PartVelocityLow[part] = low;
    lvl[part]->setText(QString::number(low));
    m_y2[part] = LineBaseTwips - low * TwipsPerVelocity;
    P[part]->update();
    sendZone(part, PartVelocityLowParameter, lvl[part]);
    // The other windows that show the performance show the zone.
    stateChanges().changed(StateChange::Performance, this);
}

void v1::cexClick() {
    forms().v1.unload();
}

} // namespace velmora
