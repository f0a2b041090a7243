// The global setup dump of any length and content: every panel is set at most once, with a text,
// and a dump cut short shows a first part of what the whole dump shows.

#include "FuzzSupport.h"
#include "velmora/midi/SystemSetupDump.h"

#include <set>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const int cut = input.byte();
    const QByteArray message = input.rest();

    const QList<GlobalPanelText> texts = decodeSystemSetupDump(message);
    fuzz::check(texts.size() <= GlobalPanelCount, "more texts than panels");
    std::set<GlobalPanel> panels;
    for (const GlobalPanelText& text : texts) {
        fuzz::check(panels.insert(text.panel).second, "a panel set twice");
        fuzz::check(!text.text.isEmpty(), "an empty panel text");
    }

    const QList<GlobalPanelText> cutTexts = decodeSystemSetupDump(message.left(message.size() - cut));
    fuzz::check(cutTexts == texts.mid(0, cutTexts.size()), "a cut dump shows other texts");
    return 0;
}
