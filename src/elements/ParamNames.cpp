/*
 * Maps a parameter index to its name for each library-part view. Each view looks the index up in
 * its own run of consecutive indices and, on a miss, asks its parent view. Most chains go through
 * BaseIDLP to BaseLP, Railway goes through Road first, and BaseLP ends every chain with
 * UnknownParamName.
 */
#include "elements/ParamNames.hpp"

#include "elements/ParamIndexes.hpp"
#include "elements/PrefsParamIndexes.hpp"

#include <cstddef>

// Returned for an index that no run in the whole chain covers.
const char* const UnknownParamName = "???";

namespace {

// One run of consecutive indices and its names.
struct NameRun {
    int32_t first;
    int32_t count;
    const char* const* names;

    // The name of `index`, or null when the index lies outside the run.
    const char* Find(int32_t index) const {
        // The lower bound is tested first, so `index - first` is never negative. For example, with
        // first 39 and count 3, index 41 gives slot 2 and index 42 misses.
        if (index < first || index - first >= count) return nullptr;
        return names[index - first];
    }
};

template <size_t N>
constexpr NameRun Run(int32_t first, const char* const (&names)[N]) {
    // N is deduced from the array, so the count always matches the number of names.
    return NameRun{first, int32_t(N), names};
}

// Both arguments are evaluated before the call, so the parent's lookup runs even when `own`
// already has the name.
const char* Pick(const char* own, const char* parent) { return own != nullptr ? own : parent; }

// A view's own run over its parent's answer: a view of BaseIDLP names from 39, a view of BaseLP from 3.
template <size_t N>
const char* FromBaseID(const char* const (&names)[N], int32_t index) {
    return Pick(Run(BaseIDParam::End, names).Find(index), BaseIDLP_ParamName(index));
}

template <size_t N>
const char* FromBase(const char* const (&names)[N], int32_t index) {
    return Pick(Run(BaseParam::End, names).Find(index), BaseLP_ParamName(index));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

const char* BaseLP_ParamName(int32_t index) {
    // This is the root of every chain, so a miss here ends the lookup.
    return Pick(Run(BaseParam::First, BaseParam::Names).Find(index), UnknownParamName);
}

const char* BaseIDLP_ParamName(int32_t index) {
    return Pick(Run(BaseIDParam::First, BaseIDParam::Names).Find(index), BaseLP_ParamName(index));
}

const char* BasinBuilderLP_ParamName(int32_t index) { return FromBaseID(BasinBuilderParam::Names, index); }

const char* BasinLP_ParamName(int32_t index) { return FromBaseID(BasinParam::Names, index); }

const char* BridgeLP_ParamName(int32_t index) { return FromBaseID(BridgeParam::Names, index); }

const char* BuildingLP_ParamName(int32_t index) { return FromBaseID(BuildingParam::Names, index); }

const char* ContourLineLP_ParamName(int32_t index) { return FromBaseID(ContourLineParam::Names, index); }

const char* DiggingLP_ParamName(int32_t index, bool sloped) {
    // Without slopes, indices in the sloped-digging range skip the digging names and get the
    // BaseIDLP chain's answer.
    if (!sloped && index >= SlopedDiggingParam::First && index < SlopedDiggingParam::End)
        return BaseIDLP_ParamName(index);
    return FromBaseID(DiggingParam::Names, index);
}

const char* ObstacleLP_ParamName(int32_t index) { return FromBaseID(ObstacleParam::Names, index); }

const char* PaintLP_ParamName(int32_t index) { return FromBaseID(PaintParam::Names, index); }

const char* RailwayLP_ParamName(int32_t index) {
    // The railway run begins at RailwayParam::First, not BaseIDParam::End. Indices outside it
    // resolve through the road chain, including road names.
    return Pick(Run(RailwayParam::First, RailwayParam::Names).Find(index), RoadLP_ParamName(index));
}

const char* RoadLP_ParamName(int32_t index) { return FromBaseID(RoadParam::Names, index); }

const char* SideWalkLP_ParamName(int32_t index) { return FromBaseID(SideWalkParam::Names, index); }

const char* WallLP_ParamName(int32_t index) { return FromBaseID(WallParam::Names, index); }

const char* LocalizatorLP_ParamName(int32_t index) { return FromBase(LocalizatorParam::Names, index); }

const char* MarkerLP_ParamName(int32_t index) { return FromBase(MarkerParam::Names, index); }

const char* MarkerPtLP_ParamName(int32_t index) { return FromBase(MarkerPtParam::Names, index); }

const char* PrefsLP_ParamName(int32_t index) {
    // The prefs run begins at PrefsParam::First and falls straight back to BaseLP.
    return Pick(Run(PrefsParam::First, PrefsParam::Names).Find(index), BaseLP_ParamName(index));
}

const char* SlopeRangeLP_ParamName(int32_t index) { return FromBase(SlopeRangeParam::Names, index); }
