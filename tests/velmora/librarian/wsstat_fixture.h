#pragma once

#include "velmora/midi/wschains_fixture.h"

#include <QListWidget>

namespace wsstat_test {

// The main window on a model, its name lists filled with entries that tell their list and place:
// "07 Perf 3-07" is performance 7 of list 3, "12 Patch 12-12" patch 12 of the card's list.
class BankListsFixture : public wschains::ChainFixture {
protected:
    velmora::f1& openMain(velmora::WsModel model) {
        setModel(model);
        velmora::f1& main = openEditor();
        for (int list = 1; list <= 12; ++list) {
            for (int n = 0; n < 50; ++n)
                testsupport::addBankListEntry(main.comboperf[list], QStringLiteral("%1 Perf %2-%1").arg(n, 2, 10, QChar('0')).arg(list));
            for (int n = 0; n < 35; ++n)
                testsupport::addBankListEntry(main.combopatch[list], QStringLiteral("%1 Patch %2-%1").arg(n, 2, 10, QChar('0')).arg(list));
        }
        return main;
    }
};

} // namespace wsstat_test
