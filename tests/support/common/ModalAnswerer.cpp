/*
 * A repeating timer looks for the active modal widget and answers at most one per tick, so a
 * window opened by an answer gets its own turn on a later one.
 */
#include "support/common/ModalAnswerer.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

namespace testsupport {

namespace {

constexpr int PollMilliseconds = 10;

QPushButton* okButtonOf(QWidget* window) {
    // The mnemonic mark is dropped from a copy of the text, so "&OK" matches too; hidden buttons
    // are passed over.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->text().remove(u'&') == QLatin1String("OK")) return button;
    return nullptr;
}

} // namespace

ModalAnswerer::ModalAnswerer() {
    // The timer fires inside the modal windows' own event loops as well.
    m_poll.setInterval(PollMilliseconds);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { answerWhatIsUp(); });
    m_poll.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::answerWhatIsUp() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        answered << dialog->windowTitle() + QStringLiteral("|Cancel");
        dialog->reject();
        return;
    }
    if (QPushButton* ok = okButtonOf(modal)) {
        // Noted before the click, because the click may open further windows or destroy this one.
        answered << modal->windowTitle() + QStringLiteral("|OK");
        QTest::mouseClick(ok, Qt::LeftButton);
    }
}

} // namespace testsupport
