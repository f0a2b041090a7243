#pragma once

#include "velmora/play/ComputerKeyboard.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace velmora {

// "Print Wave Sequence Settings": the sequence open in the wave-sequence editor as a plain-text
// report, built when the window is shown; the user may edit it, then print it. Shown modally.
class printwav : public PlayingForm {
    Q_OBJECT
public:
    printwav();

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* SSCommand2 = nullptr; // "Print"
    QPushButton* SSCommand1 = nullptr; // "Exit"

    // The report as built, with its CR LF line ends.
    QString ReportText;

    void SSCommand2Click();
    void onLoad() override;
};

// The 9.75-point printer font of the report, fixed-pitch so that its columns line up.
inline constexpr double ReportPointSize = 9.75;

// The report of what the wave-sequence editor shows now.
QString BuildWaveSequenceReport();

// The editor's "Print": the report, modally.
void ShowWaveSequenceReport();

} // namespace velmora
