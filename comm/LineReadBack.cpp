/*
 * Compares the settings applied to a driver with what it reports holding, one field at a time.
 */
#include "comm/LineReadBack.h"

namespace comm {

bool WantsHardwareFlow(const LineSettings& settings) {
    return settings.outxCtsFlow || settings.rtsControl == TRtsControl::RtsHandshake;
}

std::vector<LineField> FieldsNotTaken(const LineSettings& wanted, const HeldLineSettings& held) {
    // Each entry stands at the index of its LineField, so the entries must stay in the enum's
    // order; 1.5 and 2 stop bits both compare as extra stop bits.
    const bool taken[] = {
        held.baudRate == wanted.baudRate,
        held.byteSize == wanted.byteSize,
        held.parity == wanted.parity,
        held.extraStopBits == (wanted.stopBits != TStopBits::_1),
        held.hardwareFlow == WantsHardwareFlow(wanted),
        held.outxXonXoffFlow == wanted.outxXonXoffFlow,
        held.inxXonXoffFlow == wanted.inxXonXoffFlow,
        held.parityCheck == wanted.parityCheck,
    };
    std::vector<LineField> notTaken;
    for (int field = 0; field < static_cast<int>(std::size(taken)); ++field)
        if (!taken[field])
            notTaken.push_back(static_cast<LineField>(field));
    return notTaken;
}

} // namespace comm
