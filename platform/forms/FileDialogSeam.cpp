#include "platform/forms/FileDialogSeam.h"

#include "platform/forms/ActivationTracker.h"
#include "platform/forms/Form.h"
#include "platform/forms/InnerEventLoop.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

namespace forms {

namespace {

// A description's own patterns, "(*.wpr)" or "(*.npl;*._x3)": a parenthesised group that holds a
// wildcard, at its end or elsewhere ("(*.wss) WaveSequence").
const QRegularExpression WrittenPatterns(QStringLiteral("^(.*)\\([^()]*[*?][^()]*\\)$"));
const QRegularExpression PatternsInside(QStringLiteral("\\([^()]*[*?][^()]*\\)"));

// The old dialogs' patterns are separated by ';' and "*.*" meant every file; the toolkit's
// are separated by blanks and "*.*" would leave out names without a dot.
QString toolkitPatterns(const QString& patterns) {
    QStringList result;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed.isEmpty()) continue;
        result << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    return result.isEmpty() ? QStringLiteral("*") : result.join(QLatin1Char(' '));
}

// The patterns of one of the toolkit's filters, "WaveSequence (*.wss)" -> {"*.wss"}.
const QRegularExpression ToolkitEntryPatterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));

QStringList patternsOfToolkitEntry(const QString& entry) {
    const QRegularExpressionMatch found = ToolkitEntryPatterns.match(entry);
    return found.hasMatch() ? found.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// The filter that takes `pattern` is chosen; a pattern none of them holds becomes a filter of its own,
// the first one.
void showPatternAsFilter(QFileDialog& dialog, const QString& pattern) {
    QStringList entries = dialog.nameFilters();
    for (const QString& entry : entries)
        if (patternsOfToolkitEntry(entry).contains(pattern, Qt::CaseInsensitive)) {
            dialog.selectNameFilter(entry);
            return;
        }
    const QString own = pattern + QStringLiteral(" (") + pattern + QLatin1Char(')');
    entries.prepend(own);
    dialog.setNameFilters(entries);
    dialog.selectNameFilter(own);
}

// The name part of a chosen path: empty for a folder ("/data/").
QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The toolkit's dialog, refusing a pattern as the name chosen: Save or Open then shows it as the
// filter and empties the name box, and the dialog stays up. (Should the platform's own dialog be
// shown instead and return a pattern, runFileDialog shows it again.)
class PatternAsFilterDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        // The name as typed: the toolkit adds the default extension to what it chooses.
        auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QStringList chosen = selectedFiles();
        const QString typed = nameBox ? nameBox->text().trimmed() : chosen.value(0);
        const QString name = fileNameOf(typed);
        if (!isNamePattern(name) || (!chosen.isEmpty() && QFileInfo(chosen.first()).isDir())) {
            QFileDialog::accept();
            return;
        }
        showPatternAsFilter(*this, name);
        if (nameBox) nameBox->clear();
    }
};

std::optional<QString> toolkitFileDialog(const FileDialogRequest& request) {
    // Owned by the window it is shown over. That window waits for the dialog if it is unloaded
    // meanwhile (MIDI input keeps arriving); should it go all the same (the program ending), the
    // dialog goes with it and its answer is Cancel.
    QPointer<QFileDialog> dialog =
        new PatternAsFilterDialog(dialogOwner(), request.title, request.initialDir, toolkitFilter(request.filter));
    if (request.kind == FileDialogRequest::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // A save names a new file as often as an old one.
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.flags & FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    // Replacing a file loses what it held: a save always asks first, with or without the flag.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, request.kind != FileDialogRequest::Save);
    if (!request.defaultExt.isEmpty()) dialog->setDefaultSuffix(request.defaultExt);
    if (!request.filterPattern.isEmpty()) showPatternAsFilter(*dialog, request.filterPattern);
    if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
    const int result = dialog->exec();
    if (!dialog) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    delete dialog.data();
    if (result != QDialog::Accepted || chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

FileDialogPresenter& fileDialogPresenter() {
    static FileDialogPresenter current;
    return current;
}

} // namespace

std::optional<QString> runFileDialog(const FileDialogRequest& request) {
    FileDialogRequest shown = request;
    if (const QString proposed = fileNameOf(request.fileName); isNamePattern(proposed)) {
        // Saved as it stands, the untouched dialog would write a file the user never named.
        shown.filterPattern = proposed;
        shown.fileName.clear();
    }
    const FileDialogPresenter current = fileDialogPresenter();
    const InnerEventLoop inner;
    for (;;) {
        const std::optional<QString> chosen = current ? current(shown) : toolkitFileDialog(shown);
        if (!chosen) return std::nullopt;
        const QString name = fileNameOf(*chosen);
        if (!name.isEmpty() && !isNamePattern(name)) return withDefaultExtension(*chosen, request.defaultExt);
        // No file named: the dialog stays up, a typed pattern as its filter and the name box empty.
        if (!name.isEmpty()) shown.filterPattern = name;
        shown.fileName.clear();
    }
}

bool isNamePattern(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

FileDialogPresenter setFileDialogPresenter(FileDialogPresenter replacement) {
    FileDialogPresenter previous = std::move(fileDialogPresenter());
    fileDialogPresenter() = std::move(replacement);
    return previous;
}

QString toolkitFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
        if (description.isEmpty() && patterns.trimmed().isEmpty()) continue;
        const QString shownPatterns = toolkitPatterns(patterns);
        if (description.isEmpty()) {
            entries << shownPatterns + QStringLiteral(" (") + shownPatterns + QLatin1Char(')');
            continue;
        }
        // Most descriptions already end with their patterns ("Performance (*.wpr)"): the toolkit's
        // patterns take that place, so the filter shows its patterns once. The toolkit reads them
        // only at the end: patterns written elsewhere in a description move there.
        const QRegularExpressionMatch written = WrittenPatterns.match(description);
        const QString stem = written.hasMatch()
                                 ? written.captured(1)
                                 : QString(description).remove(PatternsInside).simplified() + QLatin1Char(' ');
        entries << stem + QLatin1Char('(') + shownPatterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString withDefaultExtension(const QString& path, const QString& defaultExt) {
    QString extension = defaultExt.trimmed();
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (path.isEmpty() || extension.isEmpty() || path.endsWith(QLatin1Char('/'))) return path;
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (fileName.contains(QLatin1Char('.'))) return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace forms
