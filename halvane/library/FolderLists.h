#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

// The drive, folder and file lists that the file search and the library windows' file panel are
// built from. The drive list chooses a root, the folder list holds an open folder, and the file
// list shows the files of a folder that match a pattern.
namespace halvane {

// The root folder and the mounted volumes.
class X3DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit X3DriveList(QWidget* parent = nullptr);

    QString drive() const { return currentText(); }
    // Chooses the drive that holds `path`, without telling anyone.
    void showDriveOf(const QString& path);

signals:
    // The user (or code) chose another drive.
    void driveChosen(const QString& root);
};

// The open folder's path as its first entry, then its subfolders in alphabetical order. A
// double-click or Enter opens the subfolder, or on the first entry the folder above.
class X3FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit X3FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Opens `folder` (made absolute and clean); false, and nothing changed, when it cannot be opened.
    bool setPath(const QString& folder);

    // The subfolders as listed, counted from 1.
    int subfolderCount() const { return int(m_subfolders.size()); }
    QString subfolderPath(int number) const;
    // The folder of the highlighted entry: the open folder for the first entry or none.
    QString highlightedPath() const;

signals:
    void pathChanged(const QString& folder);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openEntry(int row);

    QString m_path;
    QStringList m_subfolders;
};

// The files of a folder that match a pattern, in alphabetical order.
class X3FileList : public QListWidget {
    Q_OBJECT
public:
    explicit X3FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    QString pattern() const { return m_pattern; }
    void setPath(const QString& folder);
    void setPattern(const QString& pattern);
    QStringList fileNames() const { return m_files; }

signals:
    void listChanged();

private:
    void refill();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    QStringList m_files;
};

} // namespace halvane
