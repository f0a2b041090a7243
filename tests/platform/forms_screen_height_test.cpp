// A window taller than the screen opens at the screen's height with its content under a scroll bar;
// a long path in a status field gives way in its middle. The tests' screen is the headless
// platform's, 800 by 600 pixels.

#include "platform/forms/Form.h"
#include "platform/forms/PathLabel.h"
#include "platform/forms/ScreenHeight.h"

#include "support/common/HeadlessWindow.h"
#include "support/common/OutputFolders.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

int screenRoom() {
    return QGuiApplication::primaryScreen()->availableGeometry().height();
}

// A window whose content is laid out with a button at its foot, `height` pixels tall at least.
std::unique_ptr<forms::Form> laidOutWindow(int height, QPushButton** foot) {
    auto window = std::make_unique<forms::Form>();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* top = new QLabel(QStringLiteral("top"), content);
    top->setMinimumHeight(height - 60);
    column->addWidget(top);
    *foot = new QPushButton(QStringLiteral("Send 2"), content);
    column->addWidget(*foot);
    window->setCentralWidget(content);
    return window;
}

// A window of the size its controls are placed in (no layout), fixed at `height` pixels.
std::unique_ptr<forms::Form> fixedWindow(int height, QPushButton** foot) {
    auto window = std::make_unique<forms::Form>();
    auto* content = new QWidget;
    *foot = new QPushButton(QStringLiteral("Send 2"), content);
    (*foot)->setGeometry(10, height - 40, 80, 30);
    window->setCentralWidget(content);
    window->setFixedSize(400, height);
    return window;
}

TEST(ScreenHeight, AWindowTallerThanTheScreenOpensAtItsHeightAndScrollsToItsLowerControls) {
    const int room = screenRoom();
    const struct {
        const char* name;
        std::function<std::unique_ptr<forms::Form>(int, QPushButton**)> make;
        int height;
        bool scrolls;
    } cases[] = {
        {"laid out, 851 pixels", laidOutWindow, 851, true},
        {"placed and fixed, 851 pixels", fixedWindow, 851, true},
        {"laid out, lower than the screen", laidOutWindow, room - 100, false},
        {"placed and fixed, lower than the screen", fixedWindow, room - 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* foot = nullptr;
        const std::unique_ptr<forms::Form> window = c.make(c.height, &foot);
        window->resize(400, c.height);
        const int widthBefore = window->width();
        window->showForm();
        testsupport::processPendingEvents();

        QScrollArea* area = forms::heightScrollArea(window.get());
        EXPECT_EQ(area != nullptr, c.scrolls);
        if (!c.scrolls) {
            EXPECT_EQ(window->height(), c.height);
            EXPECT_EQ(window->width(), widthBefore);
            continue;
        }
        ASSERT_TRUE(area);
        EXPECT_EQ(window->height(), room);
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_GE(area->widget()->height(), c.height - 60) << "the content keeps its height";
        EXPECT_GE(area->viewport()->width(), widthBefore) << "the scroll bar takes no width of the content";
        // The foot's button is below the screen's edge until the scroll bar brings it up.
        const auto footInSight = [&] {
            const QRect shown(foot->mapTo(area->viewport(), QPoint()), foot->size());
            return area->viewport()->rect().contains(shown);
        };
        EXPECT_FALSE(footInSight());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        testsupport::processPendingEvents();
        EXPECT_TRUE(footInSight());
        window->grab().save(testsupport::ownFolderIn("forms-screenshots") + "/screen-height-" +
                            QString::number(&c - cases) + ".png");
    }
}

TEST(ScreenHeight, ALongPathGivesWayInItsMiddleAndTheFileNameStaysWhole) {
    QLabel reference;
    const QFontMetrics metrics = reference.fontMetrics();
    const QString path = QStringLiteral(" Loaded - /home/someone/projects/x3/sounds/2024/files/rand_all.dat - All Data");
    const int whole = metrics.horizontalAdvance(path);
    const int tail = metrics.horizontalAdvance(QStringLiteral("/rand_all.dat - All Data"));

    EXPECT_EQ(forms::shortenedInItsPath(path, metrics, whole), path) << "a text that fits stays whole";
    for (const int width : {whole - 1, whole / 2, tail + metrics.horizontalAdvance(QStringLiteral(" Lo…"))}) {
        SCOPED_TRACE(width);
        const QString shown = forms::shortenedInItsPath(path, metrics, width);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/rand_all.dat - All Data"))) << shown.toStdString();
        EXPECT_TRUE(path.startsWith(shown.left(shown.indexOf(QStringLiteral("…"))))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
    }
    // Room for no more than the file name: the file name all the same.
    EXPECT_EQ(forms::shortenedInItsPath(path, metrics, tail), QStringLiteral("…/rand_all.dat - All Data"));
    // No path: the text loses its end.
    const QString plain = QStringLiteral(" Change Mode Request and a great deal more besides");
    EXPECT_EQ(forms::shortenedInItsPath(plain, metrics, whole / 3),
              metrics.elidedText(plain, Qt::ElideRight, whole / 3));

    // The label shows it so and keeps the whole text.
    forms::PathLabel label;
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setFixedWidth(whole / 2);
    label.setText(path);
    EXPECT_EQ(label.text(), path);
    EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("/rand_all.dat - All Data")));
    EXPECT_LT(metrics.horizontalAdvance(label.shownText()), whole / 2);
}

} // namespace
