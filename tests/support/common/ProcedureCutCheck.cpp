#include "support/common/ProcedureCutCheck.h"

#include "platform/midi/ProceduresUnderWay.h"

#include <QApplication>

namespace testsupport {

ProcedureCutCheck::ProcedureCutCheck(std::function<MidiioLib::MIDIOutput*()> output, QString procedures)
    : m_output(std::move(output)), m_procedures(std::move(procedures)) {
    qApp->installEventFilter(this);
}

ProcedureCutCheck::~ProcedureCutCheck() {
    qApp->removeEventFilter(this);
}

bool ProcedureCutCheck::eventFilter(QObject*, QEvent*) {
    // A port control acts within one event (a click, a timer's tick, the output's report): the
    // next event sees what it did, before anything else can begin or end a procedure.
    look();
    return false;
}

void ProcedureCutCheck::look() {
    MidiioLib::MIDIOutput* output = m_output();
    if (!output) {
        m_seen = {};
        return;
    }
    const Seen now{output, output->state() != 0, output->deviceId(), MidiioLib::aProcedureIsUnderWay()};
    const bool cut = m_seen.output == output && m_seen.open && m_seen.procedureUnderWay && now.procedureUnderWay &&
                     (!now.open || now.device != m_seen.device);
    if (cut)
        m_differences.push_back(
            {QStringLiteral("the program's output"),
             QStringLiteral("a port control while a procedure under way (%1) still had messages to hand it")
                 .arg(m_procedures),
             now.open ? QStringLiteral("opened on %1 before the procedure's last message").arg(output->deviceName(now.device))
                      : QStringLiteral("closed before the procedure's last message"),
             QStringLiteral("closed or changed once the procedure had handed over its last message")});
    m_seen = now;
}

} // namespace testsupport
