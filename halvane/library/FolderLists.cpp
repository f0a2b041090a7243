/*
 * Fills the drive, folder and file lists and keeps their rows in step with the paths behind them.
 * Every opening of a folder goes through X3FolderList::setPath, which reads the folder first and
 * then replaces path, subfolders and rows together. The lists do not know each other: their owner
 * connects driveChosen and pathChanged and moves the others.
 */
#include "halvane/library/FolderLists.h"

#include "halvane/State.h"
#include "halvane/files/FolderListing.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace halvane {

X3DriveList::X3DriveList(QWidget* parent) : QComboBox(parent) {
    addItems(X3DriveRoots());
    forms::onEntryChosen(this, [this](int) { emit driveChosen(drive()); });
}

void X3DriveList::showDriveOf(const QString& path) {
    QStringList roots;
    for (int index = 0; index < count(); ++index)
        roots.append(itemText(index));
    const forms::WindowFill quiet(window(), {this});
    // A root that is not among the entries gives -1, which leaves no drive chosen.
    setCurrentIndex(int(roots.indexOf(X3DriveOf(path, roots))));
}

X3FolderList::X3FolderList(QWidget* parent) : QListWidget(parent) {
    // Only the left button opens a folder; the others leave the list as it is.
    forms::keepHighlightOnOtherButtons(this);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openEntry(row(item)); });
}

void X3FolderList::openEntry(int row) {
    // Row 0 is the open folder itself, so it leads upwards; -1, no current row, does nothing.
    if (row == 0) {
        QDir above(m_path);
        if (above.cdUp()) setPath(above.path());
    } else if (row > 0) {
        setPath(subfolderPath(row));
    }
}

void X3FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool X3FolderList::setPath(const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const std::optional<QStringList> subfolders = X3Subfolders(clean);
    // Nothing has been changed yet, so a failure keeps the old folder and rows.
    if (!subfolders) return false;
    const bool moved = clean != m_path;
    m_path = clean;
    m_subfolders = *subfolders;
    clear();
    // With the path in row 0, a row's index equals the subfolder's number.
    addItem(QDir::toNativeSeparators(m_path));
    addItems(m_subfolders);
    if (moved) emit pathChanged(m_path);
    return true;
}

QString X3FolderList::subfolderPath(int number) const {
    if (number < 1 || number > subfolderCount()) return QString();
    return X3PathInFolder(m_path, m_subfolders[number - 1]);
}

QString X3FolderList::highlightedPath() const {
    const int row = currentRow();
    return row >= 1 ? subfolderPath(row) : m_path;
}

// Leaving the list opens the folder that was only highlighted.
void X3FolderList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    const QString highlighted = highlightedPath();
    if (highlighted != m_path) setPath(highlighted);
}

X3FileList::X3FileList(QWidget* parent) : QListWidget(parent) {}

void X3FileList::setPath(const QString& folder) {
    m_path = folder;
    refill();
}

void X3FileList::setPattern(const QString& pattern) {
    m_pattern = pattern;
    refill();
}

void X3FileList::refill() {
    // A folder that cannot be read shows as an empty list.
    m_files = X3MatchingFiles(m_path, m_pattern).value_or(QStringList());
    clear();
    addItems(m_files);
    emit listChanged();
}

} // namespace halvane
