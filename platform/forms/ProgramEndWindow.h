#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QVBoxLayout;

namespace forms {

// The two centred lines of a window that says what an output still sends ("Sending to the X3: 12 s
// left", "37,493 bytes left"), added to `window` in a fixed-size column: the program's end and a
// port control's wait show them alike.
struct SendingLines {
    QVBoxLayout* layout;
    QLabel* sending;
    QLabel* bytesLeft;
};
SendingLines addSendingLines(QWidget* window);

// The small window the program's end shows while an output still sends what it was given (or the
// program still waits for an answer): what goes out and how long it takes yet. It offers nothing
// that would stop a dump half way: no button, no close box, and closing it by the window system
// or by a key does nothing; the end closes it.
class ProgramEndWindow : public QWidget {
    Q_OBJECT
public:
    ProgramEndWindow();

    QLabel* Sending;   // "Sending to the X3: 12 s left", or the answer awaited
    QLabel* BytesLeft; // "37,493 bytes left"; hidden while an answer is awaited

    // Shows `micros` of sending to `synthesizer` still ahead, or (none) that an answer is awaited.
    void showProgress(const QString& synthesizer, std::optional<int64_t> micros);
    // Closes the window for good, as the end is over.
    void finish();

    // The window an end shows now; none when no end shows one.
    static ProgramEndWindow* shown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_finished = false;
};

} // namespace forms
