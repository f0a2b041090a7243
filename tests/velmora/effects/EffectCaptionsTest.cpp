#include "velmora/effects/EffectsEditorFixture.h"

#include "support/common/CaptionCheck.h"
#include "velmora/data/EffectBlock.h"

#include <QPushButton>
#include <QScrollBar>

namespace {

using effectstest::EffectsEditorFixture;

class EffectCaptions : public EffectsEditorFixture {
protected:
    // What the window cuts now, each finding once, after `when`.
    void note(const QString& when) {
        for (const QString& finding : testsupport::cutOrCoveredTexts(window)) {
            const QString line = when + QStringLiteral(": ") + finding;
            if (!findings.contains(line)) findings.append(line);
        }
    }

    QStringList findings;
};

// Every type on both effects, in both routings: each caption stands whole, and so does each value
// label at its type's default and at both ends of its bar.
TEST_F(EffectCaptions, EveryTypesPanelsShowTheirWholeTexts) {
    open();
    for (int routing = 0; routing < 2; ++routing) {
        if (routing == 1) QTest::mouseClick(window->Command3D2, Qt::LeftButton);
        for (int type = 0; type < velmora::EffectTypeCount; ++type) {
            pick(window->fx1, type);
            pick(window->fx2, type);
            const QString when = QStringLiteral("type %1").arg(type);
            note(when);
            if (routing == 1) continue;
            for (QScrollBar* const* bars : {window->iv, window->jv}) {
                for (int slot = 0; slot < velmora::EffectSlotCount; ++slot) {
                    QScrollBar* bar = bars[slot];
                    if (!bar || !bar->isVisible()) continue;
                    drag(bar, bar->minimum());
                    note(when + QStringLiteral(" at its least"));
                    drag(bar, bar->maximum());
                    note(when + QStringLiteral(" at its most"));
                }
            }
        }
    }
    for (QScrollBar* bar : {window->mx3, window->mx4, window->mix3a, window->mix4a}) {
        drag(bar, bar->minimum());
        note(QStringLiteral("mix at its least"));
        drag(bar, bar->maximum());
        note(QStringLiteral("mix at its most"));
    }
    EXPECT_EQ(findings, QStringList{});
    wire();
}

} // namespace
