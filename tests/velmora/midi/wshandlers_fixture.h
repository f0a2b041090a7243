#pragma once

#include "support/common/HexBytes.h"
#include "support/velmora/VelmoraFixture.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/patch/WaveSelectWindow.h"

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <memory>

namespace wshandlers {

// A Velmora with its output open on a virtual synthesizer (channel 0) and the main window loaded,
// nothing sent yet.
class HandlerFixture : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        VelmoraFixture::SetUp();
        synth = addSynth();
        velmora::state().MidiOutSelection = 1; // entry 0 is the system's default output
        velmora::forms().md.get();
        ASSERT_EQ(synth->openOutputCount(), 1);
        main = velmora::forms().f1.get();
        testsupport::emptyBankLists();
        synth->clearReceived();
    }

    static void setModel(velmora::WsModel model) { velmora::state().SynthModel = static_cast<int>(model); }

    // Entries "00 <prefix> 00" .. as a name cache gives them: number, blank, name.
    static void fillList(QListWidget* list, int count, const QString& prefix) {
        for (int n = 0; n < count; ++n)
            testsupport::addBankListEntry(list, QStringLiteral("%1 %2 %1").arg(n, 2, 10, QChar('0')).arg(prefix));
    }
    static QStringList entries(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }

    // The wave directory of an SR, read from a wswaves.dtn whose ROM record of wave n is "R n Wave"
    // and sequence s of RAM bank b "S:bb:ss Seq"; the other banks' records are missing, so their
    // entries are placeholders.
    void fillWaveDirectory() {
        QByteArray file;
        for (int i = 0; i < 484; ++i)
            file += waveRecord(QStringLiteral("R %1 Wave").arg(i + 32, 3, 10, QChar('0')));
        for (int bank = 1; bank <= 3; ++bank)
            for (int s = 0; s < 32; ++s)
                file += waveRecord(
                    QStringLiteral("S:%1:%2 Seq").arg(bank, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0')));
        writeHomeFile("wswaves.dtn", file);
        velmora::LoadWaveNameList();
    }
    // A text as a record of wswaves.dtn and an entry read from it: filled with blanks to 18.
    static QByteArray waveRecord(const QString& text) { return text.leftJustified(18).toLatin1(); }

    // A name-cache file of `records` records, each different, so that a write to the wrong
    // record or a lost record shows.
    QByteArray writeCache(const QString& file, int records) {
        QByteArray content;
        for (int r = 1; r <= records; ++r)
            content += QByteArray::number(r).rightJustified(4, '#') + QByteArray(14, '.');
        writeHomeFile(file, content);
        return content;
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
    velmora::f1* main = nullptr;
};

using testsupport::hex;

} // namespace wshandlers
