#include "velmora/patch/PatchSender.h"

#include "velmora/State.h"
#include "velmora/data/PatchParameterMap.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/CrossingEdits.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/procedures/PartPatches.h"

namespace velmora {

namespace {

void sendSelect(const QByteArray& valueBytes, int oscillator) {
    SendParameterChange(ParameterChangeMessage::Function, OscillatorSelectParameter, valueBytes);
    link().oscillatorSelectSent(oscillator);
}

bool patchSenderSend(WsSending sending, const PatchParameter& parameter, const QByteArray& valueBytes, int index) {
    VelmoraState& s = state();
    if (sending == WsSending::StoreOnly) return false;
    if (parameter.group == PatchParameterGroup::Selected) {
        if (index < 0 || index > 3) return false;
        if (s.LastOscillatorSelect != index) SendOscillatorSelectWindowForm(index);
    }
    SendParameterChange(parameter.function, parameter.number, valueBytes);
    return true;
}

std::optional<WaveSequenceField> waveSequenceFieldOf(WaveSequenceParameter parameter) {
    switch (parameter) {
    case WaveSequenceParameter::LoopStart: return WaveSequenceField::LoopStart;
    case WaveSequenceParameter::LoopEnd: return WaveSequenceField::LoopEnd;
    case WaveSequenceParameter::LoopRepeat: return WaveSequenceField::LoopRepeat;
    case WaveSequenceParameter::LoopDirection: return WaveSequenceField::BackForward;
    case WaveSequenceParameter::StartStep: return WaveSequenceField::StartStep;
    case WaveSequenceParameter::ModulationSource: return WaveSequenceField::ModulationSource;
    case WaveSequenceParameter::ModulationAmount: return WaveSequenceField::ModulationAmount;
    case WaveSequenceParameter::StepWave: return WaveSequenceField::StepWave;
    case WaveSequenceParameter::StepSemitone: return WaveSequenceField::StepSemitone;
    case WaveSequenceParameter::StepFine: return WaveSequenceField::StepFine;
    case WaveSequenceParameter::StepCrossfade: return WaveSequenceField::StepCrossfade;
    case WaveSequenceParameter::StepDuration: return WaveSequenceField::StepDuration;
    case WaveSequenceParameter::StepLevel: return WaveSequenceField::StepLevel;
    default: return std::nullopt;
    }
}

bool isStepField(WaveSequenceField field) {
    return field >= WaveSequenceField::StepWave;
}


// A value of the open sequence just sent as `valueText`: a bank of it the Wavestation began before
// the value reached it (the editor's own request's answer on its way, one its panel sent) holds it
// when the program takes it, and so do the editor and the bank's file (midi/CrossingEdits.h). A step
// value goes to the step the synthesizer has selected. After a step command or another sequence
// chosen, the steps are numbered otherwise: no later edit is done again to a bank it crosses.
void waveSequenceValueSent(WaveSequenceParameter parameter, const QByteArray& valueText) {
    const VelmoraState& s = state();
    if (s.OpenWaveSequenceBank < 0) return;
    const BufferKey buffer{EditedBuffer::WaveSequenceBank, s.OpenWaveSequenceBank};
    switch (parameter) {
    case WaveSequenceParameter::InsertStep:
    case WaveSequenceParameter::DeleteStep:
    case WaveSequenceParameter::ResetWaveSequence:
    case WaveSequenceParameter::SequenceNumber:
    case WaveSequenceParameter::Bank:
        // The steps after it are numbered otherwise, or belong to another sequence: a bank it
        // crosses takes none of the edits from here on.
        EditWentOut(buffer, nullptr);
        return;
    default:
        break;
    }
    const std::optional<WaveSequenceField> field = waveSequenceFieldOf(parameter);
    bool number = false;
    int value = (valueText.startsWith('+') ? valueText.mid(1) : valueText).toInt(&number);
    // A step value goes to the step the synthesizer has selected; one not known goes nowhere known.
    const int step = s.SynthWaveStep - 1;
    if (!field || !number || s.OpenWaveSequenceBank < 0 || (isStepField(*field) && step < 0)) return;
    // The loop and start steps travel counted from 1, and are stored counted from 0.
    if (*field == WaveSequenceField::LoopStart || *field == WaveSequenceField::LoopEnd ||
        *field == WaveSequenceField::StartStep)
        --value;
    const int bank = s.OpenWaveSequenceBank;
    EditWentOut(buffer,
                [bank, sequence = s.OpenWaveSequenceNumber, step, field = *field, value] {
                    QByteArray& dump = state().WaveSequenceBankData;
                    if (dump.size() > BankCodeOffset && quint8(dump[BankCodeOffset]) == bank)
                        setWaveSequenceField(dump, sequence, step, field, value);
                });
}



} // namespace

void PatchEditWentOut(const std::function<void(VelmoraState&)>& edit) {
    const std::optional<ItemPlace> place = currentPartPatchPlace(WsModel(state().SynthModel));
    if (!place) return;
    EditWentOut(BufferKey{EditedBuffer::Patch, place->bankCode, place->number}, [edit] {
        edit(state());
        stateChanges().changed(StateChange::Patch);
    });
}

bool SendPatchParameter(WsSending sending, const QObject* origin, int number, int value, int index) {
    const auto parameter = patchParameter(number);
    if (!parameter) return false;
    const auto valueBytes = patchValueBytes(*parameter, value);
    if (!valueBytes || !patchSenderSend(sending, *parameter, *valueBytes, index)) return false;
    if (parameter->store) {
        const int element = parameter->group == PatchParameterGroup::Numbered ? parameter->oscillator : index;
        const auto store = [store = parameter->store, element, slot = parameter->slot, value](VelmoraState& s) {
            store(s, element, slot, value);
        };
        store(state());
        PatchEditWentOut(store);
        // The other open patch windows show the value too; the window the edit was made in shows
        // it already, and its handler may still be running.
        stateChanges().changed(StateChange::Patch, origin);
    }
    return true;
}

bool SendPatchParameterBytes(WsSending sending, int number, const QByteArray& valueBytes, int index) {
    const auto parameter = patchParameter(number);
    return parameter && patchSenderSend(sending, *parameter, valueBytes, index);
}

void SendOscillatorSelectWindowForm(int oscillator) {
    sendSelect(oscillatorSelectWindowForm(oscillator), oscillator);
}

void SendOscillatorSelectEnvelopeForm(int oscillator) {
    sendSelect(oscillatorSelectEnvelopeForm(oscillator), oscillator);
}

void SendOscillatorSelectSequenceForm() {
    sendSelect(oscillatorSelectSequenceForm(), 0);
}

void SendWaveSequenceParameter(WaveSequenceParameter parameter, const QByteArray& valueText) {
    const auto function = waveSequenceParameterFunction(int(parameter));
    if (!function) return;
    SendParameterChange(*function, int(parameter), valueText);
    switch (parameter) {
    case WaveSequenceParameter::SelectStep: {
        // "+3" and "3" name the same step.
        bool number = false;
        const int step = (valueText.startsWith('+') ? valueText.mid(1) : valueText).toInt(&number);
        link().waveStepSelectSent(number ? std::optional<int>(step) : std::nullopt);
        break;
    }
    // An inserted step takes the selected step's place, and the synthesizer edits it there: the
    // number stays. After the others the synthesizer's step is not known.
    case WaveSequenceParameter::SequenceNumber:
    case WaveSequenceParameter::Bank:
    case WaveSequenceParameter::DeleteStep:
    case WaveSequenceParameter::ResetWaveSequence:
        link().waveStepUnknown();
        break;
    default:
        break;
    }
    waveSequenceValueSent(parameter, valueText);
}

void SelectSynthWaveStep(int position) {
    if (position < 0 || state().SynthWaveStep == position + 1) return;
    SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(position + 1));
}

} // namespace velmora
