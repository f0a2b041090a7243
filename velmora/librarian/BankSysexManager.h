#pragma once

// "WS Bank Sysex Manager": files of whole bank dumps one after another (appended files). The user
// makes a new one and adds single-bank files to it, or opens one; each bank of the open file is a
// row with its names; any row can be sent to a chosen bank of the synthesizer, after which the
// program takes the bank in as received (lists, name caches, automatic bank files). Banks of the
// synthesizer can be received into single-bank files, and the preload of every RAM bank started.

#include "velmora/files/CommonDialog.h"
#include "velmora/data/AppendedSysexFile.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QComboBox>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolBar;

namespace velmora {

// A row's names list: it is filled when its drop-down first opens.
class BankNamesBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

class unpk : public PlayingForm {
    Q_OBJECT
public:
    unpk();

    static constexpr int Rows = AppendedFileRows;
    static constexpr int DumpAllRows = Rows - 1; // "Dump All..." sends rows 0 .. 10

    // The rows: caption panel (its tool tip and Tag the file the bank was read from), names list,
    // dump and start in the open file.
    std::array<QPushButton*, Rows> perbk{};
    std::array<BankNamesBox*, Rows> Combo1{};
    struct RowData {
        QByteArray dump;
        qsizetype start = 0;
        QString tag;
        bool highlighted = false;
    };
    std::array<RowData, Rows> rows;
    int currentRow = 0;

    QMenu* mnuFile;
    QAction* mnuNew;     // "Make New Appended File" (checked once used)
    QAction* mnuOpen;    // "Open Sysex Appended file"
    QAction* mnuAdd;     // "Add Sysex File"
    QAction* mnuDump;    // "Dump Bank To WS"
    QAction* mnuSave;    // "Save Bank To  Disk"
    QAction* mnuDumpAll; // "Dump All..."
    QAction* mnuExit;
    QAction* mnuPreload; // Options, "Preload All Ram"
    QAction* mnuView;    // Options, "View Contents of Bank" (never visible)
    QToolBar* Toolbar1;
    QLabel* Label2;       // the note shown until a file is opened, made or rescanned
    QLabel* StatusPanel1 = nullptr; // the status bar's first panel

    QFrame* dupa; // "Dump to Bank:"
    QLabel* dup;  // the destination: "1", "2", "3" or "RC"
    QScrollBar* duv;
    QPushButton* dumpButton;
    QPushButton* cancelButton;

    QFrame* SSPanel1 = nullptr; // the receive panel
    QListWidget* List1 = nullptr;

    CommonDialog CMDialog1;

    void onLoad() override;

    // The tool button with `key` ("newf", "bm", "openf", "savef", "addf", "mnm", "transmit", "receive").
    QAction* toolButton(const QString& key) const;
    void toolButtonClick(const QString& key);

    void ScanAppendedFile();
    bool CreateAppendedFile(); // false when no file was made
    void AddSingleBankFile();
    void SaveBankToDisk();
    void OpenDestinationPanel();
    bool DumpBankToSynth(); // false when the output is not open: nothing went out
    void DumpAll();
    void ViewContentsOfBank();
    void ChooseRow(int row);
    void ReceiveEntry(int entry);
    void duvChange(int value);

    // The name of the open appended file; empty when none was made or opened here.
    QString appendedFile() const { return m_appendedFile; }
    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetRows(bool keepDumps);
    void showRow(int row, const AppendedRow& found);
    void highlightRow(int row);
    void showStatus(const QString& text);
    void AppendAndRescan(const QByteArray& dump, const QString& addedFile);
    int lastShownRow() const;
    // The rows (their captions) not sent because the model lacks their bank.
    void showBanksNotSent(const QStringList& rowCaptions);
    QString m_appendedFile;
};

// Opens the window modally, as the main window's menu and tool bar do.
void ShowBankSysexManager();

} // namespace velmora
