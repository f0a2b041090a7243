#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the drive, folder and file lists of the library windows and the file search show, read
// from the file system without any window: the roots to start from, a folder's subfolders and the
// files in it that match a pattern.
namespace halvane {

// The root folder first, then the roots of the other mounted volumes in alphabetical order.
QStringList X3DriveRoots();

// The root among `roots` that holds `path` (the longest one that does); the first root when none.
QString X3DriveOf(const QString& path, const QStringList& roots);

// The names of the subfolders of `folder` in alphabetical order (letter case aside). Links to
// folders are left out, so walking the tree never runs in a circle; so are hidden folders. Nothing
// when the folder cannot be opened.
std::optional<QStringList> X3Subfolders(const QString& folder);

// The names of the plain files of `folder` that match `pattern` ("*.npl"; letter case aside), in
// alphabetical order. Nothing when the folder cannot be opened.
std::optional<QStringList> X3MatchingFiles(const QString& folder, const QString& pattern);

// `folder` and `name` joined by one "/" ("/x.npl" at the root, not "//x.npl").
QString X3PathInFolder(const QString& folder, const QString& name);

} // namespace halvane
