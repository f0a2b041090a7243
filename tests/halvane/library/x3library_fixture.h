#pragma once

#include "halvane/Forms.h"
#include "halvane/files/ListFiles.h"
#include "halvane/library/FileListWindows.h"
#include "halvane/library/LibraryGrid.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/main/x3edit_fixture.h"
#include "platform/forms/DragSeam.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>

namespace x3library {

// The main window over the simulated X3 (see X3EditTest), with a temporary folder for the library
// windows' files, and the clicks and drops a user makes on their grids.
class X3LibraryWindowTest : public x3edit::X3EditTest {
public:
    // A control or files dropped on `target` as the desktop or another control delivers them.
    static void drop(QWidget* target, QMimeData* data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropped);
        delete data;
    }
    static QMimeData* textData(const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    }

protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray readFile(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static QPoint cellCentre(halvane::X3LibraryGrid* grid, int row, int column) {
        grid->scrollToItem(grid->item(row, column));
        return grid->visualItemRect(grid->item(row, column)).center();
    }
    static void clickCell(halvane::X3LibraryGrid* grid, int row, int column,
                          Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row, column));
    }
    static void doubleClickCell(halvane::X3LibraryGrid* grid, int row, int column) {
        // A double-click is a press, a release and a second press that is a double-click.
        const QPoint at = cellCentre(grid, row, column);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        testsupport::doubleClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // `file`, remembered in `remembered`, loaded with the "Load" button of the file list window of
    // kind `tag`.
    static void loadFromFileList(const QString& tag, QStringList& remembered, const QString& file) {
        halvane::AddRecentPath(file, remembered);
        halvane::FileL* list = halvane::forms().FileL.get();
        list->hideForm();
        list->Tag = tag;
        list->showForm();
        const QList<QListWidgetItem*> found = list->List1->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->List1->viewport(), Qt::LeftButton, {},
                          list->List1->visualItemRect(found.first()).center());
        QTest::mouseClick(list->cmdLoad, Qt::LeftButton);
    }
    // The item of the mode written to place `place` (00 unless given) of bank A under `name`, with
    // the main window's Midi > Write and its dialog.
    void writeToBankAWithTheDialog(const QString& name, int place = 0) {
        testsupport::runLater([&] {
            ASSERT_TRUE(halvane::forms().writec.isLoaded());
            halvane::writec& dialog = *halvane::forms().writec.get();
            dialog.SSBnk[0]->click();
            EXPECT_TRUE(testsupport::clickListRow(dialog.Combo1, place));
            dialog.scnam->setText(name);
            dialog.Command2->click();
        });
        ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuMidi, window->mnuWrite));
    }
    static QMimeData* fileData(const QString& file) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        return data;
    }

    QTemporaryDir folder;
};

// While it lives, a drag the program starts runs `during` as the window system turns its event
// loop, then drops the dragged text on the widget `target` gives (none: the drag is let go over
// nothing).
class ScriptedDrag {
public:
    explicit ScriptedDrag(std::function<QWidget*()> target, std::function<void()> during = {})
        : m_previous(
              forms::setDragRunner([target = std::move(target), during = std::move(during)](QDrag& drag) {
                  if (during) during();
                  QWidget* on = target();
                  if (!on || !drag.mimeData()) return Qt::IgnoreAction;
                  X3LibraryWindowTest::drop(on, X3LibraryWindowTest::textData(drag.mimeData()->text()));
                  return Qt::CopyAction;
              })) {}
    ~ScriptedDrag() { forms::setDragRunner(std::move(m_previous)); }
    ScriptedDrag(const ScriptedDrag&) = delete;
    ScriptedDrag& operator=(const ScriptedDrag&) = delete;

private:
    forms::DragRunner m_previous;
};

} // namespace x3library
