#include "halvane/editors/ZonesWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "platform/forms/FillingControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace halvane {

namespace {

constexpr int kBlinkMilliseconds = 500;
const QColor kLightGrey(0xC0, 0xC0, 0xC0), kWhite(0xFF, 0xFF, 0xFF);
const QColor kSelectedBar(0, 255, 255), kBar(0x00, 0xC0, 0xC0);

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void zonesSend(X3TimbreField field, int timbre) {
    const int value = X3TimbreSentValue(field, state().X3TimbreBytes[std::size_t(field)][std::size_t(timbre)]);
    X3SendCombiParameterChange(X3TwoByteField::fromValue(X3TimbreParameter(field, timbre)),
                               X3TwoByteField::fromValue(value));
}

// What an edge label shows of a stored edge: a key edge by its note's name, none for a byte that
// names no note (a combination may hold any byte there); a velocity edge by its number.
QString edgeText(bool keys, int value) {
    if (!keys) return QString::number(value);
    const QStringList& notes = state().nameTables.NoteNamesFromCm1;
    return value >= 0 && value < notes.size() ? notes.at(value) : QString();
}

} // namespace

bool Zones::sameZone(const std::pair<int, int>& edges, int lower, int upper) const {
    if (!keys()) return edges == std::pair{lower, upper};
    return std::min(edges.first, edges.second) == std::min(lower, upper) &&
           std::max(edges.first, edges.second) == std::max(lower, upper);
}

void installZonesCallPoints() {
    X3ReceiveHooks& receive = x3ReceiveHooks();
    if (!receive.zonesLearn)
        receive.zonesLearn = [](int note, int velocity) {
            if (forms().Zones.isLoaded()) forms().Zones->Set_Kval(note, velocity);
        };
}

Zones::Zones() {
    setWindowTitle(QStringLiteral("Keyboard Zones"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    KbdPic = new X3ZoneBarPicture(central);
    KbdPic->setMinimumWidth(254);
    for (int t = 0; t < kTimbres; ++t) {
        const std::size_t i = std::size_t(t);
        grid->addWidget(new QLabel(QString::number(t + 1), central), t, 0);
        for (auto* labels : {&InsLK, &InsHK}) {
            auto* label = new X3ClickPanel(QString(), central);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            label->setFixedWidth(40);
            label->setAutoFillBackground(true);
            label->installEventFilter(this);
            (*labels)[i] = label;
        }
        grid->addWidget(InsLK[i], t, 1);
        grid->addWidget(InsHK[i], t, 3);
        // A press on the lower edge selects the bottom velocity edge; a click on the upper one
        // the top edge.
        connect(InsHK[i], &X3ClickPanel::clicked, this, [this, t] { selectRow(t, true); });
    }
    grid->addWidget(KbdPic, 0, 2, kTimbres, 1);
    SSCommand1 = new QPushButton(QStringLiteral("Send To X3"), central);
    grid->addWidget(SSCommand1, kTimbres, 0, 1, 4);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    setCentralWidget(central);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kBlinkMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // A combination the X3 sends while the window is up: the next note moves one edge of the zone
    // the combination now has, never one read before.
    stateChanges().showDataOn(this, *this, X3StateChange::Combination);
}

void Zones::onLoad() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::Zones] = 1;
    showKind(Tag);
    m_row = 0;
    m_velocityEdge = 0;
    m_keyToggle = 0;
    recolour();
    Timer1->start();
}

void Zones::showModalFor(const QString& kind) {
    showKind(kind);
    showModal();
}

void Zones::showKind(const QString& kind) {
    Tag = kind;
    setWindowTitle(keys() ? QStringLiteral("Keyboard Zones") : QStringLiteral("Velocity Zones"));
    showData();
    recolour();
}

void Zones::showData() {
    const forms::WindowFill filling(this);
    const HalvaneState& s = state();
    if (s.X3TimbreBytes[TimbreProgram][0] == kX3TimbreUnset) return;
    for (int t = 0; t < kTimbres; ++t) {
        const std::size_t i = std::size_t(t);
        const int lower = s.X3TimbreBytes[keys() ? TimbreKeyBottom : TimbreVelocityBottom][i];
        const int upper = s.X3TimbreBytes[keys() ? TimbreKeyTop : TimbreVelocityTop][i];
        InsLK[i]->setText(edgeText(keys(), lower));
        InsHK[i]->setText(edgeText(keys(), upper));
        KbdPic->setBarEnds(t, lower, upper);
        // The edges learnt keep their order while they still make the zone stored: the next note
        // replaces the edge the toggle names. Another zone (one the X3 sent) is learnt from anew.
        if (!sameZone(m_edges[i], lower, upper)) m_edges[i] = {lower, upper};
    }
}

void Zones::onUnload() {
    Timer1->stop();
    state().WindowLoadedFlags[X3WindowEntry::Zones] = 0;
}

void Zones::Set_Kval(int note, int velocity) {
    // Only MIDI data bytes make a zone edge.
    if (note < 0 || note > 127 || velocity < 0 || velocity > 127) return;
    auto& [first, second] = m_edges[std::size_t(m_row)];
    if (keys()) {
        if (note == first || note == second) return;
        m_keyToggle = 1 - m_keyToggle;
        (m_keyToggle == 1 ? second : first) = note;
        SetTimbreKeyBottom(m_row, std::min(first, second), X3Sending::StoreOnly, this);
        SetTimbreKeyTop(m_row, std::max(first, second), X3Sending::StoreOnly, this);
    } else if (Tag == QLatin1String("VEL")) {
        (m_velocityEdge == 1 ? second : first) = velocity;
        if (second < first) second = first;
        first = std::max(first, 1);
        second = std::max(second, 1);
        SetTimbreVelocityBottom(m_row, first, X3Sending::StoreOnly, this);
        SetTimbreVelocityTop(m_row, second, X3Sending::StoreOnly, this);
    } else {
        return;
    }
    X3KeepTimbreInCurrentCombination(m_row);
    // This window draws the zone now stored as it draws any combination; the combination window
    // follows the change.
    showData();
    stateChanges().changed(X3StateChange::Combination, this);
}

void Zones::selectRow(int row, bool topEdge) {
    m_velocityEdge = topEdge ? 1 : 0;
    m_row = qBound(0, row, kTimbres - 1);
    recolour();
}

void Zones::recolour() {
    for (int t = 0; t < kTimbres; ++t) {
        setBackground(InsLK[std::size_t(t)], kLightGrey);
        setBackground(InsHK[std::size_t(t)], kLightGrey);
        KbdPic->setBarColour(t, t == m_row ? kSelectedBar : kBar);
    }
    m_blinkLit = true;
    showRow(m_row);
}

// The labels of the selected row that the next note sets: both in key mode, the selected edge's in
// velocity mode.
void Zones::showRow(int row) {
    const std::size_t i = std::size_t(row);
    const QColor colour = m_blinkLit ? kWhite : kLightGrey;
    if (keys() || m_velocityEdge == 0) setBackground(InsLK[i], colour);
    if (keys() || m_velocityEdge == 1) setBackground(InsHK[i], colour);
}

void Zones::Timer1_Timer() {
    m_blinkLit = !m_blinkLit;
    showRow(m_row);
}

void Zones::SSCommand1_Click() {
    for (int t = 0; t < kTimbres; ++t) {
        zonesSend(keys() ? TimbreKeyBottom : TimbreVelocityBottom, t);
        zonesSend(keys() ? TimbreKeyTop : TimbreVelocityTop, t);
    }
}

bool Zones::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int t = 0; t < kTimbres; ++t)
            if (watched == InsLK[std::size_t(t)]) selectRow(t, false);
    return X3KeyPlayingForm::eventFilter(watched, event);
}

} // namespace halvane
