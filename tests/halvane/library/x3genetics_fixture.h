#pragma once

#include "halvane/main/x3edit_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QStringList>

namespace x3genetics {

// The main window over the simulated X3 (see X3EditTest), with what the tests of the two genetics
// windows do alike: a control's text dropped on a list, the rows a list shows, and the folder the
// files they keep go to.
class X3GeneticsTest : public x3edit::X3EditTest {
protected:
    // A control's text dropped on `target` as another control's drag delivers it.
    static void dropText(QWidget* target, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropped);
    }
    static QStringList rows(const QListWidget* list) {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown.append(list->item(row)->text());
        return shown;
    }
    static QString outputFolder() {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
        QDir().mkpath(folder);
        return folder;
    }
};

} // namespace x3genetics
