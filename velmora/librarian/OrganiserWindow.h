#pragma once

// "Wavestation Organizing Utility": copies single performances or patches into a chosen slot of a
// RAM or card bank. The source is a bank of the synthesizer, an item of a bank file, or a single item
// file; the copy puts the item into the synthesizer's edit buffer and then asks the synthesizer to
// write it into the destination slot. Only when the synthesizer reports the write completed do the
// destination's entry here, the main window's labels, list entry and name-cache record take the new
// name. The window also sends a whole bank file to a bank, receives a bank into a file, saves a single
// item taken from a bank file and switches to the main window to edit the chosen item.

#include "platform/forms/StateChanges.h"
#include "velmora/data/StoredBankCode.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace velmora {

class PacedSendTimer;

class util : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    util();

    // Indexed by BankCode: 0 "1", 1 "2", 4 "3", 3 "C"; index 2 (the ROM) has no button.
    static constexpr int BankButtons = 5;

    QPushButton* Prpc; // "Performance" / "Patch"
    std::array<QPushButton*, BankButtons> sor{};
    std::array<QPushButton*, BankButtons> des{};
    QPushButton* savb; // "File"
    QGroupBox* sourceFrame;
    QGroupBox* destinationFrame;
    QListWidget* srs;
    QListWidget* dst;
    QPushButton* Re;   // "<< Replace >>"
    QPushButton* utld; // "^ Load from Disk ^"
    QPushButton* sav;  // "^ Save to Disk ^"
    QPushButton* duod; // "Save Bank to HD"
    QPushButton* duo;  // "Dump Bank to WS"
    QPushButton* edp;  // "Edit Performance" / "Edit Patch"
    QPushButton* sta;  // "WS Statistics"
    QPushButton* exok; // "Exit"
    QLabel* SSPanel;   // the hint line
    QTimer* Timer1;    // 500 ms: "<< Replace >>" back
    QTimer* Timer2;    // 1000 ms: the source list back after an item was sent from a file
    QTimer* Timer3;    // 300 ms (400 for a single-item file) after the source has left: the write request

    bool patchMode() const;
    bool sourceIsFile() const { return m_sourceIsFile; }
    bool busy() const { return m_busy; }

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // The lists of the synthesizer's banks as the main window lists them now (a bank received since
    // they were filled), each keeping its selected entry; a bank file's entries stay as the file has
    // them.
    void showData() override;

    void PrpcClick();
    void sorClick(int bankCode);
    void desClick(int bankCode);
    void srsClick(int row);
    void ReClick();
    void LoadSourceBankFile();
    void SendBankFileToSynth();
    void duodClick();
    void CopyItemFileToSlot();
    void savClick();
    void edpClick();
    void exokClick();

    void Timer1Tick();
    void Timer2Tick();
    void Timer3Tick();

    // The synthesizer reported the organiser's write of `written` completed (performance / patch):
    // the lists here name the slot after what was written.
    void WriteCompleted(bool patch, int writtenBank, int writtenRow, const QString& name);

private:
    // The destination slot as checked when a copy starts: it stays the copy's, whatever a message or
    // file dialog lets happen to the list before the write is prepared.
    struct Destination {
        int row = -1;
        int bank = -1;
        QString entry;
    };
    std::optional<Destination> selectedDestination() const;
    void prepareWrite(const Destination& destination, const QString& name, int interval);
    // The single dump of entry `row` of the bank file held as the source.
    std::optional<QByteArray> singleFromSourceFile(int row) const;
    // The source item `name` went into the synthesizer's edit buffer.
    void itemInEditBuffer(const QString& name) const;
    void fillFromMainWindow(QListWidget* list, int bankCode);
    void fillList(QListWidget* list, const QStringList& entries);
    void refillKeepingSelection(QListWidget* list, int bankCode);
    void colourButtons(const std::array<QPushButton*, BankButtons>& buttons, int chosen);
    void blackenSource();
    int selectedRow(const QListWidget* list) const;
    // Asks for a performance, shown in the main window as any that arrives; the request ends with
    // this window.
    void askEditOfPerformance(const QByteArray& functionBytes, const QByteArray& dataBytes);
    ItemKind kind() const { return patchMode() ? ItemKind::Patch : ItemKind::Performance; }

    bool m_sourceIsFile = false;
    bool m_busy = false;
    int m_sourceBank = -1;
    int m_destinationBank = -1;
    int m_listedDestinationBank = -1;
    QByteArray m_bank; // the bank file loaded as the source
    std::vector<int> m_editRequests; // its Edit of a performance, each request until it ends
    PacedSendTimer* m_writeRequestPacing = nullptr; // Timer3's gap, counted from the source's departure
};

} // namespace velmora
