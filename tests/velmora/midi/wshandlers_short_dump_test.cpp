#include "velmora/midi/wshandlers_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using wshandlers::HandlerFixture;
using wstest::WsDumpBuilder;

// Everything a received item can change that a user or the synthesizer sees: f1's labels, lists,
// oscillator panel and grid, the name caches and the shared tables.
struct Everything {
    QStringList controls;
    QByteArray patchCache;
    QByteArray performanceCache;
    velmora::PartTables parts;
    velmora::PatchTables patch;
    velmora::EffectSettings effects;
    velmora::UnpackedEffectBlock unpacked;
    int performanceShown;
    std::size_t requestsWaiting = 0;
    bool operator==(const Everything&) const = default;
};

class ShortDumpTest : public HandlerFixture {
protected:
    Everything everything() {
        Everything e;
        velmora::f1& w = *main;
        for (const QLabel* label : {w.bnk1, w.pnk1, w.perflab, w.bnkpat, w.pnkpat, w.patlab})
            e.controls << label->text();
        e.controls << w.sper->text() << w.spat->text();
        for (int l = 1; l <= 12; ++l)
            e.controls << entries(w.combopatch[l]) << entries(w.comboperf[l]);
        for (int k = 0; k < 4; ++k)
            e.controls << w.waveosc[k]->text() << w.osclevel[k]->text() << w.oscsemi[k]->text()
                       << w.oscfine[k]->text() << w.oscslope[k]->text();
        for (int row = 0; row < 8; ++row) {
            e.controls << w.partpatch[row]->text() << QString::number(w.sustain[row]->isChecked());
            for (int column = 0; column < w.combp->columnCount(); ++column)
                if (const QTableWidgetItem* item = w.combp->item(row, column)) e.controls << item->text();
        }
        e.patchCache = readHomeFile("wspatch.dtn");
        e.performanceCache = readHomeFile("wsperf.dtn");
        const velmora::VelmoraState& s = velmora::state();
        e.parts = s;
        e.patch = s;
        e.effects = s.Effects;
        e.unpacked = s.UnpackedEffects;
        e.performanceShown = s.PerformanceShown;
        e.requestsWaiting = s.TransferState.pending().size();
        return e;
    }
};

// A dump one byte short of its fixed length, in either the normal or the save path, changes nothing
// anywhere: no label, list, panel, grid cell, cache record or table, and nothing on the wire.
TEST_F(ShortDumpTest, DumpOneByteShortChangesNothingAnywhere) {
    fillWaveDirectory();
    fillList(main->combopatch[1], 35, "Ram");
    fillList(main->comboperf[1], 50, "Ram");
    writeCache("wspatch.dtn", 420);
    writeCache("wsperf.dtn", 600);
    // A patch and a performance shown before.
    velmora::state().PatchDumpData = WsDumpBuilder::patch(0, 4).name("Before").word(194, 40).message();
    velmora::HandlePatchDump();
    velmora::state().PerformanceDumpData =
        WsDumpBuilder::performance(0, 4).name("Before").byte(WsDumpBuilder::part(0, 4), 70).message();
    velmora::HandlePerformanceDump();
    synth->clearReceived();

    const QByteArray patch = WsDumpBuilder::patch(0, 9).name("After").word(194, 50).message();
    const QByteArray performance =
        WsDumpBuilder::performance(0, 9).name("After").byte(WsDumpBuilder::part(0, 4), 20).message();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "shown");
        const Everything before = everything();

        velmora::state().PatchDumpData = patch.left(patch.size() - 1);
        EXPECT_FALSE(save && velmora::ShowPatchDumpToSave(velmora::state().PatchDumpData)); // and so not saved
        if (!save) velmora::HandlePatchDump();
        velmora::state().PerformanceDumpData = performance.left(performance.size() - 1);
        EXPECT_FALSE(save && velmora::ShowPerformanceDumpToSave(velmora::state().PerformanceDumpData));
        if (!save) velmora::HandlePerformanceDump();

        EXPECT_TRUE(everything() == before);
        EXPECT_EQ(everything().controls, before.controls);
        EXPECT_TRUE(synth->received().isEmpty());
    }
}

} // namespace
