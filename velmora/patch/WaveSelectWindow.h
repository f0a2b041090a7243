#pragma once

#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>

class QListWidget;

namespace velmora {

// "Wave Select": the wave directory of the chosen model, every wave an oscillator can play. It stays
// hidden until an oscillator's wave panel shows it; the list itself serves the whole program: an
// entry's position in it is the wave's WaveListIndex (the 484 ROM waves, then 32 wave sequences per
// wave-sequence bank). The list sorts by text, and the entries are written so that the sort puts them
// in that order.
class waveselect : public forms::Form {
    Q_OBJECT
public:
    waveselect();

    QListWidget* wavenames;

    // Entry `waveListIndex`; empty past either end of the list.
    QString waveName(int waveListIndex) const;
    // Every entry in list order, for code that maps many indexes at once.
    QStringList waveNameEntries() const;
};

} // namespace velmora
