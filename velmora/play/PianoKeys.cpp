/*
 * Lays out, paints and hit-tests a 128-key piano. The count of white keys before a note gives both
 * the widget's width and each key's rectangle, and painting and hit testing share that rectangle,
 * so a click lands on the key that is seen. Mouse events end in the dragOver and hover callbacks,
 * either of which may be unset.
 */
#include "velmora/play/PianoKeys.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

namespace {

constexpr int NotesPerOctave = 12;
constexpr int WhiteKeysPerOctave = 7;
constexpr bool WhiteInOctave[NotesPerOctave] = {true,  false, true,  false, true,  true,
                                                false, true,  false, true,  false, true};
constexpr int BlackKeyWidth = 6;

// The white keys before a note's place in its octave (C 0, D 1, E 2, F 3, ..).
int whiteKeysBefore(int note) {
    // Whole octaves first, then the remainder: note 61 gives 5 * 7 + 1 = 36. KeyCount itself, one
    // past the last key, gives 75, the number of white keys in the widget.
    int count = note / NotesPerOctave * WhiteKeysPerOctave;
    for (int place = 0; place < note % NotesPerOctave; ++place)
        count += WhiteInOctave[place] ? 1 : 0;
    return count;
}

} // namespace

PianoKeys::PianoKeys(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is down, and hover would never be
    // reported.
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

bool PianoKeys::isWhiteKey(int note) {
    return note >= 0 && WhiteInOctave[note % NotesPerOctave];
}

QSize PianoKeys::sizeHint() const {
    return QSize(whiteKeysBefore(KeyCount) * WhiteKeyWidth, KeyHeight);
}

QRect PianoKeys::keyRect(int note) const {
    const int x = whiteKeysBefore(note) * WhiteKeyWidth;
    if (isWhiteKey(note)) return QRect(x, 0, WhiteKeyWidth, KeyHeight);
    // Centred on the boundary between two white keys: note 61 has x = 288 and covers 285 to 290.
    return QRect(x - BlackKeyWidth / 2, 0, BlackKeyWidth, KeyHeight * 3 / 5);
}

int PianoKeys::keyAt(const QPoint& point) const {
    // The black keys lie over the white ones.
    for (int note = 0; note < KeyCount; ++note)
        if (!isWhiteKey(note) && keyRect(note).contains(point)) return note;
    for (int note = 0; note < KeyCount; ++note)
        if (isWhiteKey(note) && keyRect(note).contains(point)) return note;
    return -1;
}

void PianoKeys::setBordered(int note, bool bordered) {
    if (bordered)
        m_bordered.insert(note);
    else
        m_bordered.erase(note);
    update(keyRect(note).adjusted(-1, -1, 1, 1));
}

void PianoKeys::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // White keys go first because the black rectangles overlap them and would otherwise be painted
    // over.
    for (bool white : {true, false}) {
        for (int note = 0; note < KeyCount; ++note) {
            if (isWhiteKey(note) != white) continue;
            const QRect key = keyRect(note);
            painter.fillRect(key, white ? Qt::white : Qt::black);
            painter.setPen(QPen(Qt::darkGray, 1));
            // A one-pixel pen draws one pixel beyond the rectangle's size, hence the shrinking.
            painter.drawRect(key.adjusted(0, 0, -1, -1));
            if (isBordered(note)) {
                painter.setPen(QPen(QColor(220, 40, 40), 2));
                painter.drawRect(key.adjusted(1, 1, -2, -2));
            }
        }
    }
}

void PianoKeys::mousePressEvent(QMouseEvent* event) {
    const int note = keyAt(event->position().toPoint());
    if (note >= 0 && dragOver) dragOver(note);
}

void PianoKeys::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        if (hover) hover();
        return;
    }
    // Runs for each move event, so dragOver can get the same note repeatedly while the pointer
    // stays on one key.
    const int note = keyAt(event->position().toPoint());
    if (note >= 0 && dragOver) dragOver(note);
}

} // namespace velmora
