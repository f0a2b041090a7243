#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace velmora {

class f1;

// The main window's 8-part grid as the user edits it: a press puts the in-place combos away; a
// click marks the part, selects it on the synthesizer (parameter 56) and acts by the cell's column:
// a patch cell shows the part's patch in the patch lists, a value cell opens the part controls, a
// Mode, Scale, Key or Play cell puts its column's combo over the row. The tick boxes switch the
// sustain pedal and mute the part; "Remove Current Part" takes the patch away. The controls stay
// the main window's (combp, partpatch, sustain, partmute, comd ..); this object handles them.
class PartGrid : public QObject {
    Q_OBJECT
public:
    explicit PartGrid(f1& main);

    void cellPressed(int part, int column);
    void cellClicked(int part, int column);
    void patchCellClick(int part);
    void comboChosen(QComboBox* combo, int position);
    void muteReleased(int part, bool ticked);
    void sustainReleased(int part, bool ticked);
    void RemoveCurrentPartClick();
    void hideCombos();

    // The status text while the pointer is over a cell of part k: "Part k" and the column's text.
    static QString hintOf(int part, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectPart(int part);
    void openCombo(int part, int column);

    f1& m_main;
    // What the event filter reaches, safe while the main window's children are being destroyed.
    QPointer<QWidget> m_viewport;
    QPointer<QLabel> m_status;
    const QWidget* m_cells[8][3] = {}; // patch cell, sustain box, mute box of each part
    int m_comboPart = 0;               // the part whose cell opened the drop-down shown
};

} // namespace velmora
