#pragma once

#include "platform/forms/FillingControls.h"
#include "platform/forms/StateChanges.h"
#include "velmora/State.h"
#include "velmora/play/ComputerKeyboard.h"

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace velmora {

class ClickablePanel;

// "Multiset Editor": the 16 parts of the multiset decoded last, one row per MIDI channel (bank,
// performance, play switch, level and, on the SR, effect routing), and the multiset's FX channel.
// Every change goes to the synthesizer at once as a parameter change, after the part-select
// parameter 30 of the clicked row. One pop-up editor of each kind is moved to the clicked row. The
// window follows the decoded multiset and the bank lists whose names its rows show: a change of
// either redraws it and puts the pop-up editors away.
class multi : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    static constexpr int PartCount = 16;
    multi();

    std::array<QLabel*, PartCount> p;            // the rows: "Ch.1" .. "Ch 16" and the column headings
    std::array<ClickablePanel*, PartCount> bm;   // "Bank n"
    std::array<ClickablePanel*, PartCount> mj;   // the performance's entry of its bank's name list
    std::array<QPushButton*, PartCount> pyp;     // "ON" / "OFF"
    std::array<ClickablePanel*, PartCount> lyp;  // the level
    std::array<ClickablePanel*, PartCount> fxrp; // SR: the effect routing as text
    QComboBox* bnc;  // bank chooser, hidden until used
    QComboBox* pq;   // performance chooser, hidden until used
    QScrollBar* lpv; // level 0 .. 127, hidden until used
    QScrollBar* fqv; // routing 0 .. 105, hidden until used
    QScrollBar* HSf; // FX channel 1 .. 17
    QLabel* fcp;     // "FX Ch.n", "FX Ch.KB"
    QPushButton* efff; // "Edit Effects"
    QPushButton* ok;   // "Select"
    QPushButton* okc;  // "EXIT"
    QLabel* mch;       // hidden: the value last sent as part number or bank code

    int SelectedMultisetPart = 0;

    // The caption and the decoded tables, the performances named from the bank lists; sends
    // nothing. Before a set was decoded the rows stay empty.
    void showData() override;

    void bmClick(int k);
    void mjClick(int k);
    void pypClick(int k);
    void lypClick(int k);
    void fxrpClick(int k);
    void pqClick(int index);
    void bncClick(int position);
    void lpvChange(int value);
    void fqvChange(int value);
    void HSfChange(int value);

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload() override;

private:
    // While the window is active the main window's name lists are held, so they send nothing; its
    // deactivation and its unload let them go. No other window is silenced.
    std::optional<forms::WindowFill> m_mainListsQuiet;

    // Every row click: parameter 30 with the part, the part selected, the pop-ups it does not use
    // hidden.
    void beginRowClick(int k, QWidget* used);
    // A row's level or routing: the bar moved to the row and set to the part's value, which sends
    // nothing.
    void openBar(int k, QScrollBar* bar, int left, int value);
    // Fills pq with the 50 entries of the name list of bank position `position`, selects
    // `performance` (nothing when it has no entry) and copies the selection into mj(k).
    void fillPerformanceChooser(int k, int position, int performance);
    QString performanceEntry(int position, int performance) const;
    void hidePopups();

    QWidget* m_rows;
};

} // namespace velmora
