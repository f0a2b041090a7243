#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace halvane {

class X3DriveList;
class X3FileList;
class X3FolderList;

// The remembered file list of a kind of file ("PRG", "CMB", "FX", "ALL"); none for another tag.
QStringList* X3RememberedFileList(const QString& tag);
// Puts `path` first in a remembered file list unless it is there already (AddRecentPath), and
// tells the change, so that an open file list shows it.
void X3RememberFile(const QString& path, QStringList& list, const QObject* origin = nullptr);
// The search specs offered for a kind ("*.npl Program Library ", ...), the first chosen at first;
// "FXB" (an all-data file for the effect library) has the all-data pattern alone.
QStringList X3SearchSpecs(const QString& tag);

// The file list window "File List": the remembered files of the kind in `Tag`. "Load" hands the
// chosen file to the window of its kind; a file that is gone, or too short to be one of ours, loses
// its entry with "Can't Find" and its path. Delete drops the chosen entry, "&Search" looks for more
// files of the kind.
class FileL : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    FileL();

    // Shows the list of the remembered files of kind `tag` ("ALL", "PRG", "CMB", "FX").
    void showFor(const QString& tag);

    // The kind of files listed, given by the call that shows the list.
    QString Tag;
    QListWidget* List1;
    QPushButton* cmdLoad;   // "Load"
    QPushButton* cmdSearch; // "&Search"
    QPushButton* cmdExit;   // "&Exit"

    void onLoad() override;
    void onActivate() override;
    // Lists the chosen kind's files again and disables "Load".
    void FileL_Activate();
    // The list shows the remembered files of the kind in `Tag`, also after another window or the
    // search added some; a list that shows them already keeps the entry chosen.
    void showData() override;

    void List1_Click();
    void cmdLoad_Click();
    void cmdSearch_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteSelectedEntry();
    void forgetMissingFile(int row, const QString& path);
};

// The file search "Seek": looks through a folder and every folder below it for files of one kind
// and adds those the user picks to the kind's remembered list (for "FXB", hands one to the effect
// library). Three states: choosing (criteria, "&Search", "E&xit"), searching (results, "Cancel"),
// showing results (results, "&Reset", "E&xit").
class WinSeek : public forms::Form {
    Q_OBJECT
public:
    WinSeek();

    // The most files one search lists; past that it is abandoned with a message.
    static constexpr int MostFoundFiles = 100000;

    // Shows the search, modal, for the files of kind `tag` with its patterns offered.
    void showFor(const QString& tag);

    QString Tag; // the kind searched for, given by the call that shows the search
    QComboBox* txtSearchSpec;
    X3DriveList* drvList;
    X3FolderList* dirList;
    X3FileList* filList; // hidden: the files of dirList's folder that match the search pattern
    QWidget* picCriteria;
    QWidget* picResults;
    QListWidget* lstFoundFiles;
    QLabel* lblCount;
    QPushButton* cmdAdd;    // "&Add"
    QPushButton* cmdSearch; // "&Search" / "&Reset"
    QPushButton* cmdExit;   // "E&xit" / "Cancel"
    QLabel* SSPan;          // the status text

    void txtSearchSpec_Click();
    void drvList_Change();
    void cmdSearch_Click();
    void cmdExit_Click();
    void lstFoundFiles_Click();
    void cmdAdd_Click();

    // Searches `folder` and everything below it, then goes back to `returnTo` (none: stays).
    // True when the search was abandoned.
    bool SearchFolderTree(const QString& folder, const QString& returnTo);

private:
    void search();
    void reset();
    bool addFound(const QString& path);

    bool m_running = false;
};

// Shows the file search modally for `tag` with its specs, the first one chosen.
void X3ShowFileSearch(const QString& tag);

} // namespace halvane
