/*
 * Runs the editor of the patch's vector envelope: a main window with the drawing, the segment
 * times, the loop, the modulation and the point resets, and a slider dialog that serves either mix
 * axis. Values flow out of state().Vector in showData, which holds the controls so that filling
 * them sends nothing. A user's change flows the other way, from the control's handler through
 * PatchSender to the synthesizer and the tables. The windows keep in step through stateChanges():
 * an edit is announced with its own window as origin, and the other windows fill themselves again
 * from the tables. Point or segment selects go out before the value they apply to.
 */
#include "velmora/patch/VectorSynthesisWindow.h"

#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/PatchEntryLists.h"
#include "velmora/patch/PatchSender.h"
#include "velmora/patch/PatchWindowPlaces.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/TextColour.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>

namespace velmora {

namespace {

// These numbers are looked up in the patch parameter map; for a number the map does not hold, the
// send functions return false and nothing goes out.
constexpr int PointSelectParameter = 193;
constexpr int TimeParameter = 194;
constexpr int AcMixParameter = 195;
constexpr int BdMixParameter = 196;
constexpr int LoopModeParameter = 201;
constexpr int RepeatParameter = 202;
constexpr int FirstSourceParameter = 203; // sources 203, 205, 207, 209; amounts 204, 206, 208, 210
constexpr int PointResetParameter = 469;
// Moves a mix of -127 to 127 onto the dialog sliders' scale of 0 to 254, where 127 stands for mix
// 0.
constexpr int MixOffset = 127;
// The same number is the top of HScroll5's range, so the bar's right end means endless repetition.
constexpr int RepeatInfinite = 127;

QPen penFor(VectorPen pen) {
    switch (pen) {
    case VectorPen::Bar:
        return QPen(Qt::white);
    case VectorPen::Diagonal:
        return QPen(Qt::white, 1, Qt::DotLine);
    case VectorPen::AcLane:
        return QPen(QColor(0, 0, 255));
    case VectorPen::BdLane:
        return QPen(QColor(255, 128, 0));
    case VectorPen::AcCross:
        return QPen(QColor(0, 255, 0));
    case VectorPen::BdCross:
        return QPen(QColor(255, 0, 0));
    case VectorPen::Base:
        return QPen(QColor(0, 128, 128));
    }
    // Reached only by a value that is none of the enumerators above, which then draws like Bar.
    return QPen(Qt::white);
}

// The place is in pixels, already converted by twipRect. The caption is a child of the panel and
// is deleted with it; an empty caption makes no label at all.
QFrame* raisedPanel(QWidget* parent, const QString& caption, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, panel);
        label->setGeometry(4, 2, place.width() - 8, 14);
    }
    return panel;
}

// The "0" is only a starting text; the windows' showData and the change handlers write the real
// number.
QLabel* valueCell(QWidget* parent, const QRect& place) {
    auto* cell = new QLabel("0", parent);
    cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cell->setAlignment(Qt::AlignCenter);
    cell->setGeometry(place);
    return cell;
}

} // namespace

VectorMixPanel::VectorMixPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// The whole panel is painted anew each time: background, title, then the segments in list order,
// so that a later line covers an earlier one where they cross.
void VectorMixPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::green);
    painter.drawText(QRect(4, 2, width() - 8, 16), Qt::AlignLeft | Qt::AlignTop, " MIX ENVELOPE");
    // Segment ends are held in twips. Converting them with their fractions keeps slanted lines
    // from being bent to whole pixels.
    const auto at = [](int x, int y) {
        return QPointF(twipsToFractionalPixels(x), twipsToFractionalPixels(y));
    };
    for (const VectorSegment& segment : drawing.segments()) {
        if (segment.x1 == 0 && segment.y1 == 0 && segment.x2 == 0 && segment.y2 == 0)
            continue; // not placed yet
        painter.setPen(penFor(segment.pen));
        painter.drawLine(at(segment.x1, segment.y1), at(segment.x2, segment.y2));
    }
}

// Point 3, the sustain point, has an empty text, and a number outside 0 to 4 gives an empty string
// too, so callers can show the result without checking it.
QString vec::pointDescription(int point) {
    static const char* const descriptions[] = {"Mix at the beginning of the note",
                                               "Intermediate Point Value 1", "Intermediate Point Value 2", "",
                                               "Release Mix - Key Up"};
    return point >= 0 && point < 5 ? QString::fromLatin1(descriptions[point]) : QString();
}

// Builds the controls and connects them, but reads nothing from the patch; the list entries come
// in onLoad and the values in showData. The panel and control arrays are indexed by the same
// point, segment or source number that the handlers use, so the order of the rows here decides
// which parameter a control edits.
vec::vec() {
    setWindowTitle("VECTOR SYNTHESIS");
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);

    const char* const pointLabels[] = {" Begin", " Inter 1", " Inter 2", " Sustain", " Release"};
    const int labelY[] = {300, 675, 1020, 1395, 1740};
    const int cellY[] = {285, 645, 1005, 1365, 1725};
    Image1 = raisedPanel(central, "A - C MIX", twipRect(75, 90, 1500, 2145));
    Image2 = raisedPanel(central, "B - D MIX", twipRect(1650, 90, 1500, 2145));
    for (int panel = 0; panel < 2; ++panel) {
        QFrame* image = panel == 0 ? Image1 : Image2;
        image->setToolTip("Click to Change Values");
        image->installEventFilter(this);
        // An empty text is stored on purpose of effect: entering the panel then clears the status
        // line, whereas a control without an entry leaves the line as it was.
        m_hoverTexts[image] = QString();
        for (int i = 0; i < 5; ++i) {
            La[i][panel] = new QLabel(pointLabels[i], image);
            La[i][panel]->setFrameStyle(QFrame::Box | QFrame::Plain);
            La[i][panel]->setGeometry(twipRect(75, labelY[i], 825, 225));
            // The point labels need the filter because a press on one of them opens the panel's
            // dialog; they have no hover text of their own.
            La[i][panel]->installEventFilter(this);
            QLabel* cell = valueCell(image, twipRect(915, cellY[i], 465, 255));
            (panel == 0 ? acmixp : bdmixp)[i] = cell;
            cell->installEventFilter(this);
            m_hoverTexts[cell] = pointDescription(i);
        }
    }

    my = new VectorMixPanel(central);
    my->setGeometry(twipRect(3240, 60, 5565, 2715));

    const int timeX[] = {3240, 4650, 6060, 7470};
    const int timeWidth[] = {1395, 1395, 1395, 1335};
    const struct {
        const char* number;
        const char* caption;
        int x;
        const char* hover;
    } timePanels[] = {{"10", " Attack", 3240, "Attack Time (the time between point 0 and 1"},
                      {"12", " Decay", 4620, "Decay Time (the time between point 1 and 2"},
                      {"11", " Slope", 6030, "Slope Time (the time between point 2 and 3"},
                      {"13", " Release", 7440, "Release Time (the time between point 4 and Key Off"}};
    // Here k is the segment, and bar, caption, cell and hover text must agree on it. The keys in
    // panels do not follow that order: Decay is segment 1 under "12", Slope is segment 2 under
    // "11".
    for (int k = 0; k < 4; ++k) {
        tv[k] = new QScrollBar(Qt::Horizontal, central);
        tv[k]->setRange(0, 99);
        tv[k]->setPageStep(10);
        tv[k]->setGeometry(twipRect(timeX[k], 2790, timeWidth[k], 240));
        connect(tv[k], &QScrollBar::valueChanged, this, [this, k] { tvChange(k); });
        QFrame* panel =
            raisedPanel(central, timePanels[k].caption, twipRect(timePanels[k].x, 3030, 1380, 375));
        panels[timePanels[k].number] = panel;
        t[k] = valueCell(panel, twipRect(840, 60, 480, 255));
        // The casts give both pointers one type, which the braced list needs for the loop to
        // compile.
        for (QObject* control : {static_cast<QObject*>(panel), static_cast<QObject*>(t[k])}) {
            control->installEventFilter(this);
            m_hoverTexts[control] = timePanels[k].hover;
        }
    }

    QFrame* repeat = raisedPanel(central, " Repeat", twipRect(6060, 3420, 2715, 375));
    panels["14"] = repeat;
    repeat->installEventFilter(this);
    m_hoverTexts[repeat] = "Number of Loop Repetitions";
    rpt = valueCell(repeat, twipRect(840, 60, 480, 255));
    HScroll5 = new QScrollBar(Qt::Horizontal, repeat);
    HScroll5->setRange(0, 127);
    HScroll5->setGeometry(twipRect(1380, 75, 1260, 225));
    connect(HScroll5, &QScrollBar::valueChanged, this, [this] { HScroll5Change(); });

    lp = new QPushButton("Loop", central);
    lp->setGeometry(twipRect(6060, 3780, 1215, 285));
    connect(lp, &QPushButton::clicked, this, [this] { lpClick(); });
    lpl = new QLabel(central);
    lpl->setGeometry(twipRect(7320, 3810, 1245, 225));
    forms::setTextColour(lpl, Qt::blue);
    // These two get the filter but no fixed hover text, since eventFilter composes theirs from the
    // loop label of the moment.
    for (QObject* control : {static_cast<QObject*>(lp), static_cast<QObject*>(lpl)})
        control->installEventFilter(this);

    const struct {
        const char* number;
        const char* caption;
        const char* hover;
    } sourcePanels[] = {{"34", " A-C Src1", "A-C axis Mix Source 1"},
                        {"43", " A-C Src2", "A-C axis Mix Source 2"},
                        {"4", " B-D Src1", "B-D axis Mix Source 1"},
                        {"5", " B-D Src2", "B-D axis Mix Source 2"}};
    // Row i holds source parameter 203 + 2i and amount parameter 204 + 2i, so reordering the rows
    // would send the values to other parameters.
    for (int i = 0; i < 4; ++i) {
        QFrame* panel = raisedPanel(central, sourcePanels[i].caption, twipRect(0, 2340 + 420 * i, 3225, 435));
        panels[sourcePanels[i].number] = panel;
        panel->installEventFilter(this);
        m_hoverTexts[panel] = sourcePanels[i].hover;
        msr[i] = new QComboBox(panel);
        msr[i]->setGeometry(twipRect(1050, 60, 1005, 315));
        forms::onEntryChosen(msr[i], [this, i](int) { msrClick(i); });
        msrr[i] = valueCell(panel, twipRect(2070, 75, 405, 255));
        msrr[i]->installEventFilter(this);
        m_hoverTexts[msrr[i]] = "Modulation Amount";
        HScroll1[i] = new QScrollBar(Qt::Horizontal, panel);
        HScroll1[i]->setRange(-127, 127);
        HScroll1[i]->setGeometry(twipRect(2490, 90, 675, 225));
        connect(HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { HScroll1Change(i); });
    }

    QFrame* resets = raisedPanel(central, QString(), twipRect(3240, 3480, 2805, 555));
    panels["15"] = resets;
    resets->installEventFilter(this);
    m_hoverTexts[resets] = QString();
    // The captions are also data: ComClick sends the button's text as the point to select, so
    // changing a caption changes the message.
    const char* const resetCaptions[] = {"0", "1", "2", "3", "5"};
    for (int i = 0; i < 5; ++i) {
        Com[i] = new QPushButton(resetCaptions[i], resets);
        Com[i]->setGeometry(twipRect(120 + 540 * i, 240, 435, 255));
        Com[i]->installEventFilter(this);
        m_hoverTexts[Com[i]] = QString("Reset Point %1 to Value 0").arg(i + 1);
        connect(Com[i], &QPushButton::clicked, this, [this, i] { ComClick(i); });
    }

    // Created without a parent; addWidget hands it to the status bar, which then owns it, and the
    // stretch of 1 lets it take the free width.
    StatusBar1 = new QLabel;
    statusBar()->addWidget(StatusBar1, 1);
    resize(twipsToPixels(8910), twipsToPixels(4425));
    setKeyPreview(true);
}

void vec::onLoad() {
    for (QComboBox* list : msr) {
        // A combo box selects its first entry when an empty list receives items. Holding the list
        // keeps that from reaching msrClick and going out as a choice of source 0.
        const forms::WindowFill filling(this, {list});
        list->addItems(ModulationSourceNames());
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Half the space left over goes on each side: a window 594 pixels wide on a screen of 1920
        // starts at 663. Without a primary screen the window keeps its place.
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    // A starting picture, which stays until redraw gets a drawing for the patch's own values.
    my->drawing = vectorDrawingAtLoad();
    // From here on a patch change announced elsewhere, such as a slider moved in a mix dialog,
    // fills this window again.
    stateChanges().showDataOn(this, *this, StateChange::Patch);
}

void vec::onActivate() {
    showData();
}

void vec::showData() {
    const VectorEnvelope& v = state().Vector;
    for (int p = 0; p < 5; ++p) {
        acmixp[p]->setText(QString::number(v.VectorAcMix[p]));
        bdmixp[p]->setText(QString::number(v.VectorBdMix[p]));
    }
    {
        // The bars show the patch's values without their handlers: a value beyond a bar's end stays
        // the patch's own, and nothing is sent back.
        const forms::WindowFill filling(this);
        for (int k = 0; k < 4; ++k) {
            tv[k]->setValue(v.VectorTimes[k]);
            // The cell reads the bar, not the table, so both show the same limited number: a
            // stored time of 120 appears as 99 and remains 120 in the patch.
            t[k]->setText(QString::number(tv[k]->value()));
        }
        for (int i = 0; i < 4; ++i) {
            const int source = v.VectorModSources[i];
            // A source outside 0 to 15 shows as the first entry, while the table keeps its value.
            msr[i]->setCurrentIndex(source >= 0 && source <= 15 ? source : 0);
        }
        HScroll5->setValue(v.VectorLoopRepeat);
        // Called directly because HScroll5's handler, which would otherwise update the cell, is
        // held during the fill.
        showRepeat();
        for (int i = 0; i < 4; ++i) {
            HScroll1[i]->setValue(v.VectorModAmounts[i]);
            msrr[i]->setText(QString::number(HScroll1[i]->value()));
        }
    }
    // A mode without a label leaves the previous text standing.
    if (const QString label = vectorLoopLabel(v.VectorLoopMode); !label.isEmpty()) lpl->setText(label);
    // Must follow the fill, since redraw takes the segment times from the bars.
    redraw();
}

// The two mix dialogs are opened from this window and are unloaded with it; their Done button only
// hides them.
void vec::onUnload() {
    forms().cxvac.unload();
    forms().cxvbd.unload();
}

bool vec::onKeyPress(int) {
    return true;
}

// The times come from the bars and are thus limited to 0 to 99, while the mixes come from the
// tables. A handler must therefore have stored a new mix before it calls this.
void vec::redraw() {
    std::array<int, 4> times{};
    for (int k = 0; k < 4; ++k)
        times[k] = tv[k]->value();
    // When no drawing can be made, the last picture stays and no repaint is asked for.
    if (const auto drawing = vectorDrawing(state().Vector, times, state().OscillatorCountMode)) {
        my->drawing = *drawing;
        my->update();
    }
}

void vec::tvChange(int segment) {
    const int value = tv[segment]->value();
    t[segment]->setText(QString::number(value));
    // The time message carries only the value, not its segment, so the select has to go first.
    // Moving the Decay bar, segment 1, sends "+2" and then the time, which belongs to element 1 of
    // the table. The select counts from 1, the table from 0.
    SendPatchParameterBytes(WsSending::Send, PointSelectParameter, "+" + QByteArray::number(segment + 1));
    SendPatchParameter(WsSending::Send, this, TimeParameter, value, segment);
    redraw();
}

void vec::lpClick() {
    VectorEnvelope& v = state().Vector;
    const auto next = nextVectorLoopMode(v.VectorLoopMode);
    // A stored mode that has no successor makes the button do nothing: table, label and
    // synthesizer stay as they are.
    if (!next) return;
    v.VectorLoopMode = *next;
    lpl->setText(vectorLoopLabel(*next));
    SendPatchParameter(WsSending::Send, this, LoopModeParameter, *next);
}

void vec::showRepeat() {
    const int value = HScroll5->value();
    // A value of 126 shows as "126", and 127 shows as "INF".
    rpt->setText(value == RepeatInfinite ? QString("INF") : QString::number(value));
}

void vec::HScroll5Change() {
    const int value = HScroll5->value();
    state().Vector.VectorLoopRepeat = value;
    showRepeat();
    SendPatchParameter(WsSending::Send, this, RepeatParameter, value);
}

void vec::msrClick(int list) {
    // The index in the list is itself the source number. For list 2, the first B-D source, the
    // parameter is 203 + 4 = 207.
    SendPatchParameter(WsSending::Send, this, FirstSourceParameter + 2 * list, msr[list]->currentIndex());
}

void vec::HScroll1Change(int index) {
    const int value = HScroll1[index]->value();
    msrr[index]->setText(QString::number(value));
    // The amount follows its source by one, so index 2 gives 208. The table is written here only
    // when the message went out; a refused value does not enter the patch by this line.
    if (SendPatchParameter(WsSending::Send, this, FirstSourceParameter + 1 + 2 * index, value))
        state().Vector.VectorModAmounts[index] = value;
}

void vec::ComClick(int point) {
    // The reset message names no point, so the select before it decides which point is cleared.
    SendPatchParameterBytes(WsSending::Send, PointSelectParameter, "+" + Com[point]->text().toLatin1());
    SendPatchParameter(WsSending::Send, this, PointResetParameter, 1);
    acmixp[point]->setText("0");
    bdmixp[point]->setText("0");
    // The tables must be zeroed before the change is announced and before redraw, because the
    // dialogs and the drawing both read the mixes from them.
    state().Vector.VectorAcMix[point] = 0;
    state().Vector.VectorBdMix[point] = 0;
    // The mix dialogs show the point's mixes too.
    stateChanges().changed(StateChange::Patch, this);
    redraw();
}

// Serves two purposes for the watched controls: the hover texts of the status line, and the
// presses that open a mix dialog. Hover events still go on to the base class; handled presses do
// not.
bool vec::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        // Composed on entry, so it names the loop mode shown at that moment. A click that changes
        // the mode leaves the line unchanged until the pointer enters again.
        if (watched == lp || watched == lpl)
            StatusBar1->setText("While Key Down Mix will move between the points:" + lpl->text());
        else if (m_hoverTexts.contains(watched))
            StatusBar1->setText(m_hoverTexts.value(watched));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // The panel and its point labels open the panel's dialog; Image2 itself has no press effect.
        QFrame* panel = nullptr;
        // Column 0 of La belongs to Image1 and column 1 to Image2, so a label stands in for its
        // whole panel.
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 2; ++k)
                if (watched == La[i][k]) panel = k == 0 ? Image1 : Image2;
        const bool onPanel = watched == Image1 || watched == Image2;
        if (!panel && onPanel) panel = static_cast<QFrame*>(watched);
        if (!panel) break;
        const bool pressed = event->type() == QEvent::MouseButtonPress;
        // The test is on the watched object, not on the panel found: a press on one of Image2's
        // point labels does sink Image2.
        if (!(watched == Image2)) panel->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
        // The dialog opens on release, after the panel has been raised again. The casts bring the
        // two dialog pointers to the common type that the conditional needs.
        if (!pressed) {
            bringUpNormal(panel == Image1 ? static_cast<forms::Form*>(forms().cxvac.get())
                                          : static_cast<forms::Form*>(forms().cxvbd.get()));
        }
        // Stops the press or release here, so neither the control nor the base class filter sees
        // it.
        return true;
    }
    default:
        break;
    }
    return PlayingForm::eventFilter(watched, event);
}

// One class serves both axes. The flag kept in m_ac picks the table, the parameter and the
// direction of the sliders; here it also picks the title and the place on the screen.
VectorMixDialog::VectorMixDialog(bool acAxis) : m_ac(acAxis) {
    setWindowTitle(acAxis ? "A-C Mix" : "B-D Mix");
    // Customising the hints with only the title set leaves out the usual title bar buttons, so the
    // Done button is the dialog's own way to close.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    central->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held. Going from a slider back to
    // the background gives the parent no new Enter event, so these moves are what lets eventFilter
    // clear the description.
    central->setMouseTracking(true);
    Label1 = new QLabel("Bgn      Int1      Int2      Sus      Rel", central);
    Label1->setGeometry(twipRect(150, 60, 2600, 225));
    const int sliderX[] = {150, 690, 1230, 1770, 2310};
    // The heading spells its five captions with blanks between them. Its font is scaled so that the
    // last caption starts over the last slider, which brings the others over theirs on the way and
    // keeps the whole heading inside the window.
    const QString beforeLast = Label1->text().left(Label1->text().lastIndexOf(u' ') + 1);
    QFont headingFont = Label1->font();
    // Glyph widths do not scale exactly with the size: a few rounds bring the caption into place.
    for (int round = 0; round < 4; ++round) {
        // The wanted distance of the last caption divided by its present one: with 144 pixels
        // between the first and last slider and 120 pixels of text before the caption, the font
        // grows by 1.2.
        const qreal scale =
            twipsToPixels(sliderX[4] - sliderX[0]) / QFontMetricsF(headingFont).horizontalAdvance(beforeLast);
        // A font whose size was set in pixels reports a point size of -1. Its pixel size is scaled
        // instead and kept at 1 or more, since Qt rejects a size of 0.
        if (headingFont.pointSizeF() > 0)
            headingFont.setPointSizeF(headingFont.pointSizeF() * scale);
        else
            headingFont.setPixelSize(std::max(1, int(headingFont.pixelSize() * scale)));
    }
    Label1->setFont(headingFont);
    for (int p = 0; p < 5; ++p) {
        vsa[p] = new QSlider(Qt::Vertical, central);
        vsa[p]->setRange(0, 254);
        vsa[p]->setGeometry(twipRect(sliderX[p], 300, 435, 2145));
        vsa[p]->installEventFilter(this);
        connect(vsa[p], &QSlider::valueChanged, this, [this, p] { vsaChange(p); });
        sv[p] = valueCell(central, twipRect(sliderX[p] - 30, 2460, 495, 255));
    }
    Label2 = new QLabel(central);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setGeometry(twipRect(90, 2730, 2595, 525));
    forms::setTextColour(Label2, Qt::blue);
    SSCommand1 = new QPushButton("Restore", central);
    SSCommand1->setGeometry(twipRect(150, 3120, 1200, 330));
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1Click(); });
    SSCommand2 = new QPushButton("Done", central);
    SSCommand2->setGeometry(twipRect(1500, 3120, 1200, 330));
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2Click(); });
    setFixedSize(twipsToPixels(2850), twipsToPixels(3525));
    move(twipsToPixels(acAxis ? 3840 : 1710), twipsToPixels(acAxis ? 2025 : 1890));
    setKeyPreview(true);
}

void VectorMixDialog::onLoad() {
    stateChanges().showDataOn(this, *this, StateChange::Patch);
}

void VectorMixDialog::onActivate() {
    showData();
}

void VectorMixDialog::showData() {
    // Only shown: a slider's handler would write the tables and the vector window.
    const forms::WindowFill filling(this);
    const VectorEnvelope& v = state().Vector;
    for (int p = 0; p < 5; ++p) {
        const int mix = (m_ac ? v.VectorAcMix : v.VectorBdMix)[p];
        // The B-D axis runs upside down: a mix of 100 puts an A-C slider at 227 but a B-D slider
        // at 27. vsaChange undoes the same sum, so the two must be changed together.
        vsa[p]->setValue(m_ac ? mix + MixOffset : MixOffset - mix);
        sv[p]->setText(QString::number(m_ac ? vsa[p]->value() - MixOffset : MixOffset - vsa[p]->value()));
        // Holds slider positions, not mixes. Each fill overwrites them, so Restore returns to the
        // latest fill, activation included, and not to the state when the dialog was first opened.
        Remembered[p] = vsa[p]->value();
    }
}

bool VectorMixDialog::onKeyPress(int) {
    return true;
}

// Runs for a user's move and for Restore, but not during a fill.
void VectorMixDialog::vsaChange(int point) {
    const int slider = vsa[point]->value();
    const int mix = m_ac ? slider - MixOffset : MixOffset - slider;
    // The mix message does not say which point it is for, so the point is selected first. The
    // point counts from 0 here and goes without a plus sign.
    SendPatchParameterBytes(WsSending::Send, PointSelectParameter, QByteArray::number(point));
    SendPatchParameter(WsSending::Send, this, m_ac ? AcMixParameter : BdMixParameter, mix, point);
    (m_ac ? state().Vector.VectorAcMix : state().Vector.VectorBdMix)[point] = mix;
    sv[point]->setText(QString::number(mix));
    // The vector window shows the mix from the patch, and draws the envelope anew.
    stateChanges().changed(StateChange::Patch, this);
}

void VectorMixDialog::SSCommand1Click() {
    // Setting a slider to another position runs vsaChange, which sends and stores the old mix
    // again. A slider already at its remembered position emits nothing, so unmoved points cause no
    // messages.
    for (int p = 0; p < 5; ++p)
        vsa[p]->setValue(Remembered[p]);
}

void VectorMixDialog::SSCommand2Click() {
    // Only hides the dialog: it stays loaded with its remembered positions until the vector window
    // unloads it.
    hideForm();
}

// Shows the description of the point whose slider is under the pointer and clears it over the bare
// background. Events are only observed here and go on to the base class.
bool VectorMixDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool pointerCame = event->type() == QEvent::Enter || event->type() == QEvent::MouseMove;
    if (pointerCame) {
        for (int p = 0; p < 5; ++p)
            if (watched == vsa[p]) Label2->setText(vec::pointDescription(p));
        if (watched == forms::windowContent(this)) Label2->clear();
    }
    return PlayingForm::eventFilter(watched, event);
}

} // namespace velmora
