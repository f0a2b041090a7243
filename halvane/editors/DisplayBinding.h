#pragma once

#include "halvane/models/EditorServices.h"

#include <QString>

class QLabel;
class QLineEdit;

// The windows' controls bound as the display controls the models draw on.
namespace halvane {

class AMAIN;

// A label and an indicator of a window bound as display controls; the lamp pictures are the main
// window's.
X3ValueDisplay X3BindLabel(QLabel* label);
X3ValueDisplay X3BindLamp(QLabel* indicator);

// An editor's name box once the user's typing in it ended: it shows the name the item holds,
// which is what its record kept of the typing.
void X3ShowHeldName(QLineEdit* box, const QString& held);

// The main window's effect summary controls.
X3EffectDisplay X3MainWindowEffectDisplay(AMAIN& window);

} // namespace halvane
