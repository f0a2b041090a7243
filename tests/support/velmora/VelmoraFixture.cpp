#include "support/velmora/VelmoraFixture.h"

#include "support/common/HeadlessWindow.h"
#include "platform/forms/ProgramEnd.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/librarian/SplashWindow.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

namespace testsupport {

void VelmoraFixture::SetUp() {
    ASSERT_TRUE(home.isValid());
    m_previousFolder = QDir::currentPath();
    qputenv(velmora::HomeVariable, home.path().toLocal8Bit());
    midi = &MidiioLib::installVirtualMidiBackend();
    velmora::state() = velmora::VelmoraState{};
}

void VelmoraFixture::TearDown() {
    // A test that ended the program leaves nothing of that end to the next: what it waited for and
    // its window go now.
    forms::endEarlierRunNow();
    velmora::unloadAllForms();
    // Unloading the main window ends the program anew; that end, which lets the ports go once it is
    // over, must not outlive the test either.
    forms::endEarlierRunNow();
    // The ports go with the MIDI setup window; a test that sent without loading it leaves them open
    // on its own devices otherwise.
    velmora::releasePorts();
    processPendingEvents();
    velmora::state() = velmora::VelmoraState{};
    QDir::setCurrent(m_previousFolder);
    qunsetenv(velmora::HomeVariable);
}

void VelmoraFixture::showSplash() {
    velmora::intr* splash = velmora::forms().intr.get();
    splashClock.hold(splash->mdnnd);
    splash->showForm();
}

QString VelmoraFixture::homeFile(const QString& name) const {
    return QDir(home.path()).filePath(name);
}

QByteArray VelmoraFixture::readHomeFile(const QString& name) const {
    QFile file(homeFile(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void VelmoraFixture::writeHomeFile(const QString& name, const QByteArray& content) const {
    QFile file(homeFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

std::shared_ptr<MidiioLib::VirtualMidiDevice> VelmoraFixture::addSynth(const QString& name) {
    return midi->addDevice(name, MidiioLib::VirtualMidiDevice::OutputAndInput);
}

QStringList shownMessages(const ScopedMessageResponder& messages) {
    QStringList shown;
    for (const forms::MessageRequest& request : messages.requests)
        shown.append(request.title + "|" + request.text);
    return shown;
}

void emptyBankLists() {
    velmora::forms().f1.get();
    velmora::VelmoraState& s = velmora::state();
    for (int list = 1; list <= velmora::f1::BankListCount; ++list) {
        s.comboperf[list].clear();
        s.combopatch[list].clear();
    }
    velmora::stateChanges().changed(velmora::StateChange::Banks);
}

void addBankListEntry(QListWidget* shownIn, const QString& entry) {
    velmora::f1& main = *velmora::forms().f1.get();
    velmora::VelmoraState& s = velmora::state();
    bool shownByMain = false;
    for (int list = 1; list <= velmora::f1::BankListCount; ++list) {
        if (main.comboperf[list] == shownIn) s.comboperf[list].append(entry);
        if (main.combopatch[list] == shownIn) s.combopatch[list].append(entry);
        shownByMain = shownByMain || main.comboperf[list] == shownIn || main.combopatch[list] == shownIn;
    }
    // A list of the test's own, to compare with, takes the entry itself.
    if (!shownByMain) {
        shownIn->addItem(entry);
        return;
    }
    velmora::stateChanges().changed(velmora::StateChange::Banks);
}

} // namespace testsupport
