#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace velmora {

// "Print Wave Sequence Settings": the sequence open in the wave-sequence editor as a plain-text
// report; the user may edit it, then print it. Shown modally. The report follows the sequence and
// the directory's names: when what they give changes (the synthesizer sends meanwhile), the text
// is built afresh and the edits go; otherwise what the user typed stays, also through the print
// dialog.
class printwav : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    printwav();

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* SSCommand2 = nullptr; // "Print"
    QPushButton* SSCommand1 = nullptr; // "Exit"

    // The report as last built and shown, with its CR LF line ends.
    QString ReportText;

    void SSCommand2Click();
    void showData() override;
    void onLoad() override;
    void onActivate() override;
};

// The 9.75-point printer font of the report, fixed-pitch so that its columns line up.
inline constexpr double ReportPointSize = 9.75;

// The report of what the wave-sequence editor shows now.
QString BuildWaveSequenceReport();

// The editor's "Print": the report, modally.
void ShowWaveSequenceReport();

} // namespace velmora
