/*
 * Builds the pictures and actions of the tool bars from short text keys. addToolButtons walks a
 * list of buttons and asks toolButtonIcon for each picture, which comes either from standard, the
 * desktop theme with a Qt icon behind it, or from drawn, which runs a small painting function on
 * an empty pixmap. The key also becomes the object name of the action, and that is how
 * toolButtonOf finds it again. Painting functions that are combined work on one painter and leave
 * their pen and brush behind, so each shape sets its own before it draws.
 */
#include "velmora/librarian/ToolButtons.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>

#include <array>

namespace velmora {

namespace {

// Drawn at twice the tool bar's picture size, so the pictures stay sharp on dense screens.
constexpr int Side = 48;
const QColor Ink(40, 40, 48);
const QColor SendColour(30, 120, 200);
const QColor ReceiveColour(30, 150, 70);

using Drawing = void (*)(QPainter&);

QIcon drawn(Drawing draw) {
    QPixmap picture(Side, Side);
    // A new pixmap holds undefined pixels, so it is cleared to transparent before anything is
    // drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting has to end before the pixmap is copied into the icon, since a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(picture);
}

// A two-octave stretch of keyboard in the lower part of the picture (the synthesizer).
void keyboard(QPainter& p, const QRectF& place) {
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::white);
    p.drawRect(place);
    const int whites = 7;
    const qreal width = place.width() / whites;
    for (int k = 1; k < whites; ++k)
        p.drawLine(QPointF(place.left() + k * width, place.top()), QPointF(place.left() + k * width, place.bottom()));
    p.setBrush(Ink);
    for (int k : {1, 2, 4, 5, 6})
        p.drawRect(QRectF(place.left() + k * width - width / 3, place.top(), width * 2 / 3, place.height() * 0.6));
}

// The arrow stands on x = 24 between y = 4 and y = 30, so it ends at the top edge of the keyboard
// that toSynth and fromSynth draw first.
void arrow(QPainter& p, const QColor& colour, bool down) {
    const qreal tip = down ? 30 : 4;
    const qreal tail = down ? 4 : 30;
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    // The shaft stops 6 short of the tip, at y = 24 pointing down and y = 10 pointing up. Its
    // round end is thus covered by the head, whose base lies 12 from the tip.
    p.drawLine(QPointF(24, tail), QPointF(24, tip - (down ? 6 : -6)));
    QPainterPath head;
    head.moveTo(24, tip);
    head.lineTo(14, tip + (down ? -12 : 12));
    head.lineTo(34, tip + (down ? -12 : 12));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

// A bank, an item or a name going to (down) or coming from (up) the synthesizer.
void toSynth(QPainter& p) {
    keyboard(p, QRectF(4, 30, 40, 15));
    arrow(p, SendColour, true);
}

void fromSynth(QPainter& p) {
    keyboard(p, QRectF(4, 30, 40, 15));
    arrow(p, ReceiveColour, false);
}

// A small marker in the top left corner: eight parts (a performance) or one wave (a patch).
void performanceMark(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Two rows of four: k = 5 gives column 1 and row 1, so its rectangle starts at x = 6, y = 8.
    for (int k = 0; k < 8; ++k)
        p.drawRect(QRectF(2 + (k % 4) * 4, 2 + (k / 4) * 6, 3, 4));
}

void patchMark(QPainter& p) {
    QPainterPath wave;
    wave.moveTo(2, 8);
    wave.cubicTo(6, -2, 10, -2, 12, 8);
    wave.cubicTo(14, 18, 18, 18, 20, 8);
    p.setPen(QPen(Ink, 2));
    // The arrow drawn before this leaves its colour in the brush, which would fill the curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void writePerformance(QPainter& p) {
    toSynth(p);
    performanceMark(p);
}

void writePatch(QPainter& p) {
    toSynth(p);
    patchMark(p);
}

void piano(QPainter& p) {
    keyboard(p, QRectF(3, 10, 42, 28));
}

// Several bank dumps kept one after another in one file.
void bankFile(QPainter& p) {
    p.setPen(QPen(Ink, 2));
    // Painted from back to front, so that the card with k = 0 at the top left covers the others
    // and carries the text lines drawn after the loop.
    for (int k = 2; k >= 0; --k) {
        const QRectF card(6 + 6 * k, 4 + 6 * k, 26, 30);
        p.setBrush(k == 0 ? QColor(250, 230, 150) : QColor(255, 245, 200));
        p.drawRect(card);
    }
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(11, 12 + 7 * line), QPointF(27, 12 + 7 * line));
}

// A single-bank file added to the end of the open one.
void addFile(QPainter& p) {
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 4, 26, 34));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(11, 12 + 7 * line), QPointF(27, 12 + 7 * line));
    p.setPen(QPen(ReceiveColour, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 26), QPointF(36, 44));
    p.drawLine(QPointF(27, 35), QPointF(45, 35));
}

void effects(QPainter& p) {
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(220, 235, 255));
    p.drawRoundedRect(QRectF(3, 7, 42, 34), 6, 6);
    QFont font = p.font();
    // A size in pixels keeps the letters in proportion to the fixed 48-pixel picture, whatever the
    // screen's resolution.
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(3, 7, 42, 34), Qt::AlignCenter, QStringLiteral("FX"));
}

// Three sliders of a settings panel.
void toolButtonsSettings(QPainter& p) {
    const std::array<qreal, 3> knobs{14, 30, 20};
    for (int k = 0; k < 3; ++k) {
        const qreal x = 10 + 14 * k;
        p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, 5), QPointF(x, 43));
        p.setPen(QPen(Ink, 2));
        p.setBrush(QColor(250, 200, 80));
        p.drawRect(QRectF(x - 5, knobs[k] - 3, 10, 7));
    }
}

// The five-pin DIN socket of a MIDI port.
void midiPort(QPainter& p) {
    p.setPen(QPen(Ink, 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 24), 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // The pins lie on a circle of radius 12 around the centre (24, 24); the diagonal ones are 8.5
    // away on both axes, which is about 12 again.
    const std::array<QPointF, 5> pins{QPointF(12, 24), QPointF(36, 24), QPointF(15.5, 15.5), QPointF(32.5, 15.5),
                                      QPointF(24, 12)};
    for (const QPointF& pin : pins)
        p.drawEllipse(pin, 3, 3);
    p.drawRect(QRectF(21, 38, 6, 4));
}

void joystick(QPainter& p) {
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(6, 34, 36, 10), 3, 3);
    p.setPen(QPen(Ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 36), QPointF(30, 14));
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(220, 50, 50));
    p.drawEllipse(QPointF(31, 11), 7, 7);
}

// The Qt icon is fetched in either case, but is used only when the theme has no icon of that name.
QIcon standard(const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(themeName), QApplication::style()->standardIcon(fallback));
}

} // namespace

// Keys are compared exactly, including case. The keys of both tool bars share this one list, so a
// new key must not repeat one that is already taken.
QIcon toolButtonIcon(const QString& key) {
    // Main window.
    if (key == u"exit") return standard("view-refresh", QStyle::SP_BrowserReload); // the other edit mode
    if (key == u"bankfile") return drawn(bankFile);
    if (key == u"load") return standard("document-open", QStyle::SP_DialogOpenButton);
    if (key == u"save") return standard("document-save", QStyle::SP_DialogSaveButton);
    if (key == u"write") return drawn(writePerformance);
    if (key == u"writepat") return drawn(writePatch);
    if (key == u"effects") return drawn(effects);
    if (key == u"global") return drawn(toolButtonsSettings);
    if (key == u"midi") return drawn(midiPort);
    if (key == u"joystick") return drawn(joystick);
    if (key == u"piano") return drawn(piano);
    // Bank SysEx file manager.
    if (key == u"newf") return standard("document-new", QStyle::SP_FileIcon);
    if (key == u"openf") return standard("document-open", QStyle::SP_DialogOpenButton);
    if (key == u"savef") return standard("document-save", QStyle::SP_DialogSaveButton);
    if (key == u"addf") return drawn(addFile);
    if (key == u"transmit") return drawn(toSynth);
    if (key == u"receive") return drawn(fromSynth);
    // An unknown key ends here too, and addToolButtons then shows its button disabled.
    return {};
}

void addToolButtons(QToolBar* bar, std::initializer_list<ToolButton> buttons,
                    const std::function<void(const QString&)>& click) {
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolButton& button : buttons) {
        // The test for a separator comes first because a null key has no text to convert.
        if (!button.key) {
            bar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(button.key);
        const QString tip = button.tip ? QString::fromLatin1(button.tip) : QString();
        // The text is what the button says to a screen reader; a button without a tip says nothing.
        QAction* action = bar->addAction(toolButtonIcon(key), tip);
        action->setObjectName(key);
        action->setToolTip(tip);
        // A disabled action does not trigger on a click, so `click` is never called from the bar
        // with a key that has no picture.
        if (action->icon().isNull()) action->setEnabled(false);
        // `click` and `key` are captured by copy because they are used long after this call has
        // returned. With `bar` as the context object the connection ends when the bar is
        // destroyed.
        QObject::connect(action, &QAction::triggered, bar, [click, key] { click(key); });
    }
}

// Returns the first match, so a key used twice on one bar would hide the later button. Separators
// are given no object name and do not match a real key.
QAction* toolButtonOf(const QToolBar* bar, const QString& key) {
    for (QAction* action : bar->actions())
        if (action->objectName() == key) return action;
    return nullptr;
}

} // namespace velmora
