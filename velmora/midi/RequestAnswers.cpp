#include "velmora/midi/RequestAnswers.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/midi/SysexMessages.h"

#include <array>

namespace velmora {

namespace {

constexpr int DumpBankOffset = FunctionByteOffset + 1;   // single dumps and bank dumps alike
constexpr int DumpNumberOffset = FunctionByteOffset + 2; // single dumps only

// A request code, the function of its answer and what of the request the answer repeats.
struct RequestKind {
    quint8 request;
    quint8 answer;
    bool namesBank;
    bool namesNumber;
};

constexpr std::array<RequestKind, 10> RequestKinds{{
    {DumpRequest::Patch, PatchDump::Function, true, true},
    {DumpRequest::Performance, PerformanceDump::Function, true, true},
    {DumpRequest::PatchBank, PatchBankDump::Function, true, false},
    {DumpRequest::PerformanceBank, PerformanceBankDump::Function, true, false},
    {DumpRequest::WaveSequenceBank, WaveSequenceBankDump::Function, true, false},
    {DumpRequest::SystemSetup, SystemSetupDump::Function, false, false},
    {DumpRequest::MicroTuneScales, MicroTuneDump::Function, false, false},
    // The multisets: the SR answers with a function of its own (below).
    {DumpRequest::Multisets, MultisetBankDump::Function, false, false},
    // A write is answered by its status, never by a dump; "write error" ends it as well (below).
    {WriteRequest::Patch, StatusReply::WriteCompleted, false, false},
    {WriteRequest::Performance, StatusReply::WriteCompleted, false, false},
}};

constexpr std::array<quint8, 9> DumpFunctions{
    PatchDump::Function,           PerformanceDump::Function,    PatchBankDump::Function,
    PerformanceBankDump::Function, SystemSetupDump::Function,    WaveSequenceBankDump::Function,
    MultisetBankDump::Function,    MultisetBankDump::FunctionSR, MicroTuneDump::Function};

std::optional<int> requestAnswersByteOf(const QByteArray& bytes, qsizetype offset) {
    if (offset >= bytes.size()) return std::nullopt;
    return quint8(bytes[offset]);
}

// The other function that answers a request of the same kind: the write error ends a write as its
// confirmation does, and the SR sends its multisets with a function of its own.
std::optional<int> alsoAnswers(quint8 function) {
    if (function == StatusReply::WriteCompleted) return StatusReply::WriteError;
    if (function == MultisetBankDump::Function) return MultisetBankDump::FunctionSR;
    return std::nullopt;
}

} // namespace

std::optional<AwaitedAnswer> answerToRequest(const QByteArray& request) {
    if (request.isEmpty()) return std::nullopt;
    for (const RequestKind& kind : RequestKinds) {
        if (quint8(request[0]) != kind.request) continue;
        AwaitedAnswer answer{kind.answer, std::nullopt, std::nullopt};
        if (kind.namesBank) {
            answer.bank = requestAnswersByteOf(request, 1);
            if (!answer.bank) return std::nullopt;
        }
        if (kind.namesNumber) {
            answer.number = requestAnswersByteOf(request, 2);
            if (!answer.number) return std::nullopt;
        }
        return answer;
    }
    return std::nullopt;
}

namespace {
bool answersAsFunction(int function, const AwaitedAnswer& awaited) {
    return function == awaited.function || alsoAnswers(awaited.function) == function;
}
} // namespace

bool mayBeAnswer(const QByteArray& head, const AwaitedAnswer& awaited) {
    const std::optional<int> model = requestAnswersByteOf(head, ModelByteOffset);
    if (model && *model != WavestationModel) return false;
    const std::optional<int> function = requestAnswersByteOf(head, FunctionByteOffset);
    return !function || answersAsFunction(*function, awaited);
}

bool isAnswer(const QByteArray& message, const AwaitedAnswer& awaited) {
    const std::optional<int> function = requestAnswersByteOf(message, FunctionByteOffset);
    if (!function) return false;
    if (!answersAsFunction(*function, awaited)) return false;
    if (awaited.bank && requestAnswersByteOf(message, DumpBankOffset) != awaited.bank) return false;
    if (awaited.number && requestAnswersByteOf(message, DumpNumberOffset) != awaited.number) return false;
    return true;
}

bool isDumpFunction(quint8 function) {
    for (const quint8 dump : DumpFunctions)
        if (dump == function) return true;
    return false;
}

} // namespace velmora
