#pragma once

#include "halvane/main/x3edit_fixture.h"
#include "support/common/HeadlessWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <vector>

namespace x3genetics {

// The main window over the simulated X3 (see X3EditTest), with what the tests of the two genetics
// windows do alike: a control's text dropped on a list, a click that auditions a record, the rows a
// list shows, and the folder the files they keep go to.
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
    // A click on a check box's own box.
    static void tickBox(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // A record a list shows on a row.
    struct ListedRecord {
        const char* name;
        QListWidget* list;
        int row;
        QByteArray record;
    };
    // Two clicks on each row: each click sends the record's dump (`pack`, among what else goes out
    // the messages of its length) and makes `current` (the editor's record) the record.
    void expectEveryClickAuditions(const std::vector<ListedRecord>& listed,
                                   QByteArray (*pack)(const QByteArray& record, int globalChannel),
                                   QByteArray& current) {
        for (const ListedRecord& c : listed) {
            SCOPED_TRACE(c.name);
            const QByteArray dump = pack(c.record, 0);
            for (int click = 0; click < 2; ++click) {
                x3->clearReceived();
                current.clear();
                ASSERT_TRUE(testsupport::clickListRow(c.list, c.row));
                QList<QByteArray> dumps;
                for (const QByteArray& message : sysexSent())
                    if (message.size() == dump.size()) dumps.append(message);
                EXPECT_EQ(dumps, QList<QByteArray>{dump}) << "click " << click;
                EXPECT_EQ(current, c.record) << "click " << click;
            }
        }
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
