#include "velmora/librarian/GlobalSettingsWindow.h"

#include "velmora/librarian/WindowPlacement.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

QLabel* valuePanel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(90);
    return label;
}

// A row of a settings grid: the setting's title and its value panel.
QLabel* addSetting(QGridLayout* grid, QWidget* parent, const QString& title) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(title, parent), row, 0);
    QLabel* panel = valuePanel(parent);
    grid->addWidget(panel, row, 1);
    return panel;
}

} // namespace

gbx::gbx() {
    setWindowTitle("Wavestation Global Settings");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* settings = new QGridLayout;
    pmp = addSetting(settings, central, "Performance Mode");
    wcp = addSetting(settings, central, "Wave Seq Sync");
    mpp = addSetting(settings, central, "Midi Parameters");
    mtp = addSetting(settings, central, "Master Tune");
    tpp = addSetting(settings, central, "Transpose");
    pbp = addSetting(settings, central, "Pitch Bend Range");
    vcp = addSetting(settings, central, "Velocity Curve");
    efp = addSetting(settings, central, "Effects");
    lkp = addSetting(settings, central, "Local Kbd");
    pip = addSetting(settings, central, "Protect Int Mem");
    pcp = addSetting(settings, central, "Protect Card");
    mcp1 = addSetting(settings, central, "Midi Controller 1");
    mcp2 = addSetting(settings, central, "Midi Controller 2");

    P2 = new QGroupBox("MIDI TRANSMIT", central);
    auto* transmit = new QGridLayout(P2);
    prp = addSetting(transmit, P2, "Program Change");
    atp = addSetting(transmit, P2, "AfterTouch");
    pap = addSetting(transmit, P2, "Pitch Bend");
    ctp = addSetting(transmit, P2, "Controllers");

    P3 = new QGroupBox("MIDI RECEIVE", central);
    auto* receive = new QGridLayout(P3);
    prp1 = addSetting(receive, P3, "Program Change");
    atp1 = addSetting(receive, P3, "AfterTouch");
    ctp1 = addSetting(receive, P3, "Controllers");
    pap1 = addSetting(receive, P3, "Pitch Bend");
    anp1 = addSetting(receive, P3, "All Notes Off");
    pnp1 = addSetting(receive, P3, "Play Notes");
    acp1 = addSetting(receive, P3, "Active Sensing");

    auto* frames = new QGridLayout;
    frames->addLayout(settings, 0, 0, 2, 1);
    frames->addWidget(P2, 0, 1);
    frames->addWidget(P3, 1, 1);
    layout->addLayout(frames);

    Label1 =
        new QLabel("Wavestation's Midi Parameters have to be manualy changed to RECEIVE/TRANSMIT in order "
                   "to communicate with Velmora.",
                   central);
    Label1->setWordWrap(true);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, GlobalPanelRed);
    Label1->setPalette(red);
    layout->addWidget(Label1);
    setCentralWidget(central);

    StatusBar1 = statusBar();

    // In the order of GlobalPanel.
    m_panels = {efp, prp1, atp1, pap1, ctp1, pnp1, mtp, tpp,  pbp,  vcp, pmp,
                mpp, anp1, wcp,  prp,  atp,  pap,  ctp, mcp1, mcp2, lkp};
}

void gbx::onLoad() {
    centreOnScreen(this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
}

QLabel* gbx::panel(GlobalPanel which) const {
    return m_panels[static_cast<std::size_t>(which)];
}

} // namespace velmora
