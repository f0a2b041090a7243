#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

class QLabel;
class QLineEdit;

namespace velmora {

// The hint shown while a write waits for the user to confirm it on the SR model's panel. A click
// on it closes it; so does the synthesizer's write-completed reply.
class srmess : public forms::Form {
    Q_OBJECT
public:
    srmess();
    QLabel* savp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Instructions for a step the A/D and EX models only allow on their own panel. Callers set the
// text of `Padex` and show it; a click on it, or leaving it, closes it.
class adex : public forms::Form {
    Q_OBJECT
public:
    adex();
    QWidget* pex;
    QLabel* Padex;

    // Shows `instruction` (what to do on the synthesizer's own panel), the window brought up in its
    // normal size.
    void showInstruction(const QString& instruction);

    void onLoad() override;
    void onDeactivate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Edit Sysex Command": the last System Exclusive message sent, as hexadecimal text. It follows
// every message sent while it is open; what the user types in it is never taken.
class LastCom : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    LastCom();
    QLineEdit* Text1;

    void showData() override;
    void onLoad() override;
    void onActivate() override;
};

} // namespace velmora
