#include "platform/forms/CommonDialog.h"

#include "platform/forms/FileDialogSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace forms {

namespace {

// The filter's patterns that name one kind of file ("*.nsq"); "*.*" and "*" name every file.
QStringList kindPatterns(const QString& filter) {
    QStringList patterns;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty() && trimmed != QLatin1String("*.*") && trimmed != QLatin1String("*"))
                patterns << trimmed;
        }
    return patterns;
}

} // namespace

bool CommonDialog::isOfOwnKind(const QString& path) const {
    QStringList patterns = kindPatterns(Filter);
    const QString extension = withDefaultExtension(QStringLiteral("x"), DefaultExt).mid(1);
    if (patterns.isEmpty() && !extension.isEmpty()) patterns << QStringLiteral("*") + extension;
    if (patterns.isEmpty()) return true;
    // A name without extension gets the default extension when it is chosen.
    const QString name = withDefaultExtension(QFileInfo(path).fileName(), DefaultExt);
    for (const QString& pattern : patterns)
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).match(name).hasMatch()) return true;
    return false;
}

bool CommonDialog::show(bool save) {
    FileDialogRequest request;
    request.kind = save ? FileDialogRequest::Save : FileDialogRequest::Open;
    request.title = DialogTitle;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.fileName = FileName;
    request.initialDir = InitDir.isEmpty() ? QDir::currentPath() : InitDir;
    request.flags = save ? Flags | OverwritePrompt : Flags;
    if (save) {
        // A dialog that several saves share still holds the name chosen in the last of them, and a
        // start folder may be given as the file chosen last: a save offers only a name of its own
        // kind, so Enter never replaces a file of another kind under this filter.
        if (!request.fileName.isEmpty() && !isOfOwnKind(request.fileName)) request.fileName.clear();
        const QFileInfo start(request.initialDir);
        if (!start.isDir() && start.fileName().contains(QLatin1Char('.')) && !isOfOwnKind(request.initialDir))
            request.initialDir = start.path();
    }
    std::shared_ptr<void> held = holdWhileShown();
    const std::optional<QString> chosen = runFileDialog(request);
    held.reset();
    if (!chosen) return false;
    FileName = *chosen;
    afterChoice();
    return true;
}

} // namespace forms
