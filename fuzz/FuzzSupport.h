#pragma once

// What the fuzz targets share: the input as bytes, a reader that takes choices and pieces from it,
// a temporary program folder, and the headless application for targets that reach windows.

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/MessageSeam.h"
#include "platform/midi/VirtualMidi.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace fuzz {

// A deep copy, so the bytes end with Qt's terminator as every QByteArray the programs see does.
inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Takes small choices from the front of the input and hands out the rest in pieces, so one input
// can describe both a message and the way it is cut or the context it arrives in.
class InputReader {
public:
    explicit InputReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool empty() const { return position_ >= bytes_.size(); }
    // The next byte; 0 once the input is used up.
    quint8 byte() { return empty() ? 0 : static_cast<quint8>(bytes_[position_++]); }
    int choice(int count) { return count <= 0 ? 0 : byte() % count; }
    bool flag() { return byte() & 1; }
    // Up to `length` of the next bytes.
    QByteArray take(qsizetype length) {
        const QByteArray piece = bytes_.mid(position_, length);
        position_ += piece.size();
        return piece;
    }
    QByteArray rest() { return take(bytes_.size() - position_); }

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
};

// The user's pick of entry `index` of a drop-down list, also of the entry shown: the list selects it
// and reports the pick as its drop-down does. The program's lists act on that report only. There is
// no entry to pick outside the list.
inline void pickEntry(QComboBox* list, int index) {
    if (index < 0 || index >= list->count()) return;
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// A failed property: says what and stops the run, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

// Every byte is a data byte (0 .. 7F), as between F0 and F7 of a System Exclusive message.
inline bool sevenBit(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<quint8>(c) > 0x7F) return false;
    return true;
}

// A folder for the whole run; the programs' home variables point here so nothing of the user's is
// touched. In memory where the system offers it: the programs write their files safely, syncing
// each one to disk, which would otherwise make file targets a hundred times slower.
inline QString scratchFolder() {
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
    if (!folder.isValid()) fail("no temporary folder");
    return folder.path();
}

// Writes `bytes` as the whole file `name` in the scratch folder and gives its path.
inline QString scratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(scratchFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the scratch file");
    return path;
}

// The headless application of targets that reach windows; made once per run, with the program
// folder variable `homeVariable` pointing at the scratch folder.
inline void startHeadlessApplication(const char* homeVariable) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv(homeVariable, scratchFolder().toLocal8Bit());
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

// Virtual MIDI devices only; what the program sends goes to the default output, which records it.
inline MidiioLib::VirtualMidiBackend*& virtualMidi() {
    static MidiioLib::VirtualMidiBackend* backend = nullptr;
    return backend;
}

inline void startVirtualMidi() {
    virtualMidi() = &MidiioLib::installVirtualMidiBackend();
}

// Runs what an input left for the event loop, windows closed meanwhile deleted included, and
// forgets what was sent, so that nothing piles up from one input to the next.
inline void settleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (virtualMidi()) virtualMidi()->defaultOutput()->clearReceived();
}

// The paths the next file dialogs choose, in turn; a dialog with none left is cancelled.
inline std::deque<QString>& fileChoices() {
    static std::deque<QString> choices;
    return choices;
}

// No window waits for a user: every message is answered with its default button at once, every
// file dialog with the next of fileChoices().
inline void answerDialogsAtOnce() {
    forms::setMessagePresenter([](const forms::MessageRequest& request) { return request.defaultAnswer; });
    forms::setFileDialogPresenter([](const forms::FileDialogRequest&) -> std::optional<QString> {
        if (fileChoices().empty()) return std::nullopt;
        const QString path = fileChoices().front();
        fileChoices().pop_front();
        return path;
    });
}

} // namespace fuzz

// The toolkit keeps caches for the whole run that leak checking would report after every input of a
// target with windows; such targets define FUZZ_WITHOUT_LEAK_CHECK before including this header.
// Their inputs also make and free many small objects, which a full quarantine of freed memory
// would let grow past the run's memory limit within minutes; a smaller one still catches a use
// after free within the same input.
#ifdef FUZZ_WITHOUT_LEAK_CHECK
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:quarantine_size_mb=32";
}
#endif
