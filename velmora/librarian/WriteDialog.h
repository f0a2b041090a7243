#pragma once

// The write dialog: stores the patch or performance being edited into a location of the
// synthesizer's RAM banks or card, under a name the user may change. The name goes to the
// synthesizer's edit buffer while it is typed; "OK" sends the write request. The main window shows
// the destination once the synthesizer reports the write completed, and the destination's list
// entry and name-cache record then get the new name as it was sent; a write error leaves the main
// window as it was.
//
// The write request stores whatever the synthesizer holds as its current item, so the dialog always
// shows that item: when the synthesizer makes another one current while the dialog is up, the
// dialog takes it (caption, name, preselected location), and OK writes and names what it shows.

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"
#include "velmora/data/StoredBankCode.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// A writable location as its list entry names it: "2-07 name" is number 7 of RAM bank 2.
struct WriteDestination {
    int bankCode = 0;  // on the wire: 00 RAM 1, 01 RAM 2, 04 RAM 3, 03 card
    QString bankLabel; // what the main window's bank label shows for it: "1", "2", "3", the card by model
    int number = 0;
    QString numberText; // characters 3 and 4 of the entry
    friend bool operator==(const WriteDestination&, const WriteDestination&) = default;
};

// The destination of an entry; none for a text that is no entry of the dialog.
std::optional<WriteDestination> writeDestinationOfEntry(const QString& entry, ItemKind kind, WsModel model);

// Every location the item can be written to, bank after bank ("1-", "2-", "3-" on the SR and A/D
// only, "C-"), number after number: the prefix and the entry of that number in the bank's list of
// the main window (`listEntries` gives the entries of bank list 1, 2, 3 or 12). A number its list
// lacks still has its location, with the number and a blank.
QStringList writeLocationEntries(ItemKind kind, WsModel model,
                                 const std::function<QStringList(int bankList)>& listEntries);

// The entry the dialog preselects: the current item's own location when it lies in a RAM bank or
// on the card; none (-1) for an item of a ROM bank or an unreadable location.
int writePreselection(const QStringList& entries, const QString& bankLabel, const QString& numberText,
                      ItemKind kind, WsModel model);

// The current patch or performance as the main window names it: bank label, number and name.
struct WriteItem {
    QString bankLabel;
    QString numberText;
    QString name;
    // Which item the synthesizer sent last: the same item chosen again on its panel reloads its
    // edit buffer (the name typed meanwhile is gone there), so it is a new item here too.
    quint64 arrival = 0;
    friend bool operator==(const WriteItem&, const WriteItem&) = default;
};

class writec : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    writec();

    QComboBox* Combo1; // the locations
    QLineEdit* sper;   // the name, at most 15 characters
    QPushButton* oks;
    QPushButton* scl;
    QLabel* Label1;
    QLabel* Label2; // hidden: the destination's bank label
    QLabel* Image1;

    void onLoad() override;
    // The item the dialog writes, its name as typed, the locations with their names and the one
    // chosen.
    void showData() override;

    void sperChange();
    void Combo1Change();
    void oksClick();
    void sclClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool patchMode() const;
    void putBackTheOpeningName();
    // The name box's name into the synthesizer's edit buffer, padded to its 15 characters.
    void sendName();
    // Another item made current meanwhile becomes the one the dialog writes.
    void takeCurrentItem();

    WriteItem m_item;              // the item the dialog writes
    QString m_name;                // the name box: what the synthesizer got last and the location is named
    QString m_openingName;         // what Cancel puts back while m_item is still the current item
    int m_location = -1;           // the entry of the location list chosen or preselected
    bool m_locationChosen = false; // chosen by the user: it stays when another item becomes current
};

// Shows the write dialog modally for the current patch (WritePatchMode 1) or performance (0).
void ShowWriteDialog(bool patch);
// "Write Patch to WS" and "Write Performance to WS": a word when nothing is selected, then the dialog.
void WritePatchToWs();
void WritePerformanceToWs();

} // namespace velmora
