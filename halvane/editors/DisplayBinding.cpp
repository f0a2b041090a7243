/*
 * Wraps labels in display functions, so that code which shows values need not know the window. The
 * functions hold plain pointers, so a display must not be called once its labels are gone.
 */
#include "halvane/editors/DisplayBinding.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "platform/forms/FillingControls.h"

#include <QLabel>
#include <QLineEdit>

namespace halvane {

X3ValueDisplay X3BindLabel(QLabel* label) {
    X3ValueDisplay display;
    display.setText = [label](const QString& text) { label->setText(text); };
    display.setEnabled = [label](bool on) { label->setEnabled(on); };
    return display;
}

X3ValueDisplay X3BindLamp(QLabel* indicator) {
    X3ValueDisplay display;
    display.setLamp = [indicator](X3Lamp which, int index) {
        // The picture is looked up in the main window's own lamps at each call, so binding a lamp
        // reads nothing from that window.
        const AMAIN& main = *forms().AMAIN.get();
        const auto& lamps = which == X3Lamp::Red ? main.IledR : main.IledY;
        indicator->setPixmap(lamps[std::size_t(index)]->pixmap());
    };
    return display;
}

void X3ShowHeldName(QLineEdit* box, const QString& held) {
    const forms::WindowFill quiet(box->window(), {box});
    box->setText(held);
}

X3EffectDisplay X3MainWindowEffectDisplay(AMAIN& window) {
    X3EffectDisplay display;
    for (std::size_t i = 0; i < display.FXLab.size(); ++i)
        display.FXLab[i] = X3BindLabel(window.FXLab[i]);
    for (std::size_t i = 0; i < display.FXLabI.size(); ++i)
        display.FXLabI[i] = X3BindLamp(window.FXLabI[i]);
    return display;
}

} // namespace halvane
