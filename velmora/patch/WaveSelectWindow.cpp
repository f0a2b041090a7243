#include "velmora/patch/WaveSelectWindow.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace velmora {

waveselect::waveselect() {
    setWindowTitle("Wave Select");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    wavenames = new QListWidget(central);
    wavenames->setSortingEnabled(true);
    wavenames->setViewMode(QListView::ListMode);
    wavenames->setFlow(QListView::TopToBottom);
    wavenames->setWrapping(true); // columns side by side
    wavenames->setStyleSheet("QListWidget { color: cyan; background: black; }");
    layout->addWidget(wavenames);
    setCentralWidget(central);
}

QString waveselect::waveName(int waveListIndex) const {
    const QListWidgetItem* entry = waveListIndex >= 0 ? wavenames->item(waveListIndex) : nullptr;
    return entry ? entry->text() : QString();
}

QStringList waveselect::waveNameEntries() const {
    QStringList entries;
    entries.reserve(wavenames->count());
    for (int i = 0; i < wavenames->count(); ++i)
        entries.append(wavenames->item(i)->text());
    return entries;
}

} // namespace velmora
