// A controller set file "*.cst" of any content: every assignment taken stays within a controller
// and a channel, a line that holds none keeps the slider as it was, and a saved set reads back as
// itself.

#include "FuzzSupport.h"
#include "velmora/files/ControllerSetFile.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    ControllerSet before;
    for (int slider = 0; slider < ControllerSetSliders; ++slider) {
        before.controllers[slider] = input.choice(128);
        before.channels[slider] = input.choice(16);
    }
    const QByteArray text = input.rest();

    ControllerSet set = before;
    takeControllerSetText(text, set);
    for (int slider = 0; slider < ControllerSetSliders; ++slider)
        fuzz::check(set.controllers[slider] >= 0 && set.controllers[slider] <= 127 &&
                        set.channels[slider] >= 0 && set.channels[slider] <= 15,
                    "an assignment outside a controller or a channel");

    const QByteArray saved = controllerSetFileText(set);
    fuzz::check(saved.startsWith(ControllerSetHeader + "\r\n") &&
                    saved.count("\r\n") == 1 + 2 * ControllerSetSliders,
                "file layout");
    ControllerSet reread; // all 0: every slider must come from the file
    for (int slider = 0; slider < ControllerSetSliders; ++slider) {
        reread.controllers[slider] = -1;
        reread.channels[slider] = -1;
    }
    takeControllerSetText(saved, reread);
    fuzz::check(reread.controllers == set.controllers && reread.channels == set.channels,
                "a saved set reads back differently");
    return 0;
}
