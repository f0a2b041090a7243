#pragma once

#include <QStringList>
#include <QTimer>

// A user in front of the program's real modal windows: while it lives, every message window,
// confirm window or message box that comes up is answered with a click on its "OK" button, and
// every file dialog is cancelled. Nothing goes through the seams' scripted answerers: this is
// the way to see what the windows themselves do to the program (activation, focus, unloading).
namespace testsupport {

class ModalAnswerer {
public:
    ModalAnswerer();
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // What was answered, in order: "<window caption>|OK" or "<dialog caption>|Cancel".
    QStringList answered;

private:
    void answerWhatIsUp();

    QTimer m_poll;
};

} // namespace testsupport
