#pragma once

#include <QWidget>

#include <functional>
#include <set>

namespace velmora {

// The keys of the 128 MIDI notes, drawn as a piano: white keys for C, D, E, F, G, A and B, black keys
// for the others. A drag reports each key it passes over; the pointer moving with no button pressed
// reports a hover. Keys that sound are drawn with a border.
class PianoKeys : public QWidget {
    Q_OBJECT
public:
    explicit PianoKeys(QWidget* parent = nullptr);

    static constexpr int KeyCount = 128;
    static constexpr int WhiteKeyWidth = 8;
    static constexpr int KeyHeight = 48;

    std::function<void(int note)> dragOver;
    std::function<void()> hover;

    static bool isWhiteKey(int note);
    // The key under a point; -1 between or outside the keys.
    int keyAt(const QPoint& point) const;
    // Where a key is drawn, in this widget.
    QRect keyRect(int note) const;

    void setBordered(int note, bool bordered);
    bool isBordered(int note) const { return m_bordered.count(note) > 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::set<int> m_bordered;
};

} // namespace velmora
