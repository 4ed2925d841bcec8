#pragma once
// A settings dialog an element class runs over a state (`record`, `changed`): the state starts from the element's
// settings with no field changed; on OK the state's record and its changed flags become the element's settings and
// flags, a cancel takes nothing.
#include "foundation/DialogAnswer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename State, typename Record>
void StartDialogState(State& state, const Record& settings) {
    state.record = settings;
    std::memset(state.changed, 0, sizeof state.changed);
}

template <typename State, typename Record, size_t N>
DialogAnswer TakeConfirmedEdits(DialogAnswer answer, const State& state, Record& settings, uint8_t (&changed)[N]) {
    if (answer == DialogAnswer::Cancelled) return answer;
    settings = state.record;
    std::memcpy(changed, state.changed, sizeof changed);
    return answer;
}

// The same for a dialog run over a copy of the settings (`edited`) and flags of its own.
template <typename Record, size_t M, size_t N>
DialogAnswer TakeConfirmedEdits(DialogAnswer answer, const Record& edited, const uint8_t (&flags)[M], Record& settings,
                                uint8_t (&changed)[N]) {
    static_assert(M >= N, "the dialog's flags cover the element's");
    if (answer == DialogAnswer::Cancelled) return answer;
    settings = edited;
    std::memcpy(changed, flags, sizeof changed);
    return answer;
}
