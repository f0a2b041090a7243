#include "velmora/effects/EffectsEditorWindow.h"

namespace velmora {

exf1::exf1() {
    setWindowTitle("Effects Editor");
}

} // namespace velmora
