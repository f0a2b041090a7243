#include "platform/forms/InputHandling.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Set before QApplication exists: test discovery runs this binary at build time, headless.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Every test that feeds a MIDI input shows too that its handler opens no window.
    forms::setInnerLoopInInputHandlingReport(
        [] { ADD_FAILURE() << "a modal window or dialog was opened inside a MIDI input's handler"; });
    return RUN_ALL_TESTS();
}
