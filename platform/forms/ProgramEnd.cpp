#include "platform/forms/ProgramEnd.h"

#include "platform/forms/OutputWaitWindow.h"
#include "platform/forms/ProgramEndWindow.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/ProceduresUnderWay.h"
#include "platform/midi/WirePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoopLocker>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace forms {

namespace {

// How often the end looks again whether everything is out, and counts down its window.
constexpr int EndLooksAgainMilliseconds = 100;
constexpr int64_t MicrosPerSecond = 1'000'000;

class EndUnderWay;

// The end under way, none once it is over.
QPointer<EndUnderWay>& endUnderWay() {
    static QPointer<EndUnderWay> end;
    return end;
}

// One end of the program from its windows' unloading until the event loop is left: it waits while
// an output closed after sending still sends (the event loop paces it) or the program awaits an
// answer, and shows meanwhile what it waits for.
class EndUnderWay : public QObject {
public:
    explicit EndUnderWay(ProgramEnding ending) : QObject(QCoreApplication::instance()), m_ending(std::move(ending)) {
        m_look.setInterval(EndLooksAgainMilliseconds);
        connect(&m_look, &QTimer::timeout, this, [this] { lookAgain(); });
    }
    ~EndUnderWay() override {
        if (m_window) m_window->finish();
    }

    // The window whose closing ends the program may be on its way out still (its own query got
    // here, and it hides once that returns). The toolkit refuses to quit while a window is up, and
    // the program would then run on with no window at all: the first look waits until that close
    // is through.
    void start() { QMetaObject::invokeMethod(this, [this] { lookAgain(); }, Qt::QueuedConnection); }
    // Another end asked for meanwhile: it is this one, with what that one waits for.
    void takeOver(ProgramEnding ending) { m_ending = std::move(ending); }
    // Over before its time: the next run of this process begins.
    void finishWithoutQuitting() { finish(false); }

private:
    void lookAgain() {
        if (m_over) return;
        std::optional<int64_t> sending;
        if (MidiioLib::outputsStillSending()) sending = MidiioLib::microsUntilOutputsHaveSent();
        const bool awaiting = !sending && m_ending.stillAwaiting && m_ending.stillAwaiting();
        if (!sending && !awaiting) {
            finish();
            return;
        }
        if (!m_window) m_window = new ProgramEndWindow;
        m_window->showProgress(m_ending.synthesizer, sending);
        if (!m_look.isActive()) m_look.start();
    }

    void finish(bool quit = true) {
        m_over = true;
        m_look.stop();
        if (m_window) m_window->finish();
        const std::function<void()> ended = m_ending.ended;
        // Gone before `ended` runs, so that what it does may end another run's program anew.
        endUnderWay() = nullptr;
        deleteLater();
        m_ending = {};
        if (ended) ended();
        if (!quit) {
            m_keptRunning.reset();
            return;
        }
        QCoreApplication::quit();
        // Letting go of the lock posts the toolkit's own quit as well: left waiting, it would end
        // whatever event loop runs next (a modal window's), which quits at once ever after.
        m_keptRunning.reset();
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    }

    ProgramEnding m_ending;
    bool m_over = false;
    QTimer m_look;
    QPointer<ProgramEndWindow> m_window;
    // The toolkit quits by itself once its last window has closed: not while this end still waits.
    std::unique_ptr<QEventLoopLocker> m_keptRunning = std::make_unique<QEventLoopLocker>();
};

class ProceduresBeforeTheEnd;

QPointer<ProceduresBeforeTheEnd>& proceduresBeforeTheEnd() {
    static QPointer<ProceduresBeforeTheEnd> waiting;
    return waiting;
}

// An end asked for while a procedure is under way, waiting for it to hand over its last message.
class ProceduresBeforeTheEnd : public QObject {
public:
    ProceduresBeforeTheEnd(const QString& synthesizer, std::function<void()> thenEnd)
        : QObject(QCoreApplication::instance()), m_synthesizer(synthesizer), m_thenEnd(std::move(thenEnd)) {
        m_look.setInterval(EndLooksAgainMilliseconds);
        connect(&m_look, &QTimer::timeout, this, [this] { lookAgain(); });
        m_look.start();
        m_window = new ProgramEndWindow;
        showProgress();
    }
    ~ProceduresBeforeTheEnd() override {
        if (m_window) m_window->finish();
    }

private:
    void showProgress() { m_window->showProgress(m_synthesizer, MidiioLib::microsUntilOutputsHaveSent()); }
    void lookAgain() {
        if (MidiioLib::aProcedureIsUnderWay()) {
            if (m_window) showProgress();
            return;
        }
        m_look.stop();
        if (m_window) m_window->finish();
        const std::function<void()> thenEnd = std::move(m_thenEnd);
        proceduresBeforeTheEnd() = nullptr;
        deleteLater();
        thenEnd();
    }

    QString m_synthesizer;
    std::function<void()> m_thenEnd;
    QTimer m_look;
    QPointer<ProgramEndWindow> m_window;
};

} // namespace

void endProgram(const ProgramEnding& ending) {
    static bool unloading = false;
    if (unloading) return;
    QCoreApplication* application = QCoreApplication::instance();
    // Held from before the windows go: the toolkit would quit by itself as the last one closes.
    std::unique_ptr<QEventLoopLocker> keptRunning = application ? std::make_unique<QEventLoopLocker>() : nullptr;
    unloading = true;
    // A port control still waiting for the output gives up: the ports stay as the end finds them.
    giveUpThePortControlWait();
    ending.unloadAll();
    unloading = false;
    if (!application) return;
    if (QPointer<EndUnderWay>& end = endUnderWay()) {
        end->takeOver(ending);
        return;
    }
    EndUnderWay* end = new EndUnderWay(ending);
    endUnderWay() = end;
    end->start();
}

bool endWaitsForProcedures(const QString& synthesizer, std::function<void()> thenEnd) {
    if (proceduresBeforeTheEnd()) return true;
    if (!QCoreApplication::instance() || !MidiioLib::aProcedureIsUnderWay()) return false;
    proceduresBeforeTheEnd() = new ProceduresBeforeTheEnd(synthesizer, std::move(thenEnd));
    return true;
}

void endEarlierRunNow() {
    // An end that waited for a procedure of that run asks for nothing in the next one.
    delete proceduresBeforeTheEnd().data();
    if (QPointer<EndUnderWay>& end = endUnderWay()) end->finishWithoutQuitting();
}

QString sendingText(const QString& synthesizer, int64_t micros) {
    const int64_t seconds = (micros + MicrosPerSecond - 1) / MicrosPerSecond;
    return QStringLiteral("Sending to %1: %2 s left").arg(synthesizer).arg(seconds);
}

QString bytesLeftText(int64_t micros) {
    const int64_t bytes = (micros + MidiioLib::kWireMicrosPerByte - 1) / MidiioLib::kWireMicrosPerByte;
    if (bytes == 1) return QStringLiteral("1 byte left");
    return QStringLiteral("%1 bytes left").arg(QLocale(QLocale::English).toString(qlonglong(bytes)));
}

QString awaitingText(const QString& synthesizer) {
    return QStringLiteral("Waiting for %1's answer").arg(synthesizer);
}

} // namespace forms
