/*
 * Recomputes each feature's cut and fill on the terrain's current model by taking the terrain's
 * solid-operation links off one feature at a time, newest first, and measuring the solid's volume
 * before and after each removal. RecordGuids groups objects into features by the GUID texts in
 * their records. OperatorOf gathers a link's group, ID text, "operatore" role and whether the
 * model store gives it a body. KeptVolumes holds the base mesh solid and every link step with a
 * kept flag each, and rebuilds the chain from the kept steps alone for each volume.
 * MeasureFeaturesAgain chooses the removal order and turns the volume differences into cut or
 * fill.
 */
#include "script/VolumesAgain.hpp"

#include "model3d/EarthworkChain.hpp"
#include "model3d/ModelStore.hpp"
#include "project/Guids.hpp"

#include "APIInteraction.hpp"

#include <cmath>
#include <utility>

// Gives an empty list when the element has no userData object with texts. Otherwise it keeps only
// the entries whose "text" parses as a GUID, in record order and in their text form, so two
// records compare equal only when they hold the same GUIDs in the same order.
std::vector<std::string> RecordGuids(const nlohmann::ordered_json& e) {
    std::vector<std::string> guids;
    if (!e.contains("userData") || !e["userData"].is_object() || !e["userData"].contains("texts")) return guids;
    API_Guid g;
    for (const nlohmann::ordered_json& t : e["userData"]["texts"])
        if (t.is_object() && ParseGuidText(t.value("text", ""), &g)) guids.push_back(t.value("text", ""));
    return guids;
}

namespace {
// What the calculation reads of one link's operator.
struct Operator {
    std::vector<std::string> group;  // its feature's record; empty: no earthwork's cut or fill
    std::string name;                // its ID text
    std::string role;                // its "operatore"
    bool builds = false;             // the host gives its body
};

// The group, name and role come from the element of `objects` whose guid text matches; a later
// match overwrites an earlier one. With no match they stay empty, so the link counts as no
// earthwork's. `builds` is true only when the store returns a model with an empty noBody, and the
// store's reason text is dropped.
Operator OperatorOf(ModelStore& models, const nlohmann::ordered_json& objects, const API_Guid& guid) {
    Operator o;
    for (const nlohmann::ordered_json& e : objects["elements"]) {
        if (e.value("guid", "") != GuidText(guid)) continue;
        o.group = RecordGuids(e);
        if (e.contains("memo") && e["memo"].is_object()) o.name = e["memo"].value("infoString", "");
        if (e.contains("parameters"))
            for (const nlohmann::ordered_json& p : e["parameters"])
                if (p.value("name", "") == "operatore" && p.contains("value") && p["value"].is_string())
                    o.role = p["value"].get<std::string>();
    }
    std::string why;
    const std::shared_ptr<const Model3D> model = models.ModelOf(guid, &why);
    o.builds = model && model->noBody.empty();
    return o;
}

// The volume of the terrain's solid after the links still kept, in link order.
class KeptVolumes {
public:
    // Every step starts out kept. TakeOff only clears a flag, so a step once taken off stays off
    // for the rest of the calculation.
    KeptVolumes(std::shared_ptr<const ModelBody> base, int32_t surfaceVertices, std::vector<LinkStep> steps)
        : base_(std::move(base)), surfaceVertices_(surfaceVertices), steps_(std::move(steps)),
          kept_(steps_.size(), true) {}
    void TakeOff(size_t k) { kept_[k] = false; }
    // Each call rebuilds the chain from the base solid using the kept steps in their original
    // order. The partial flag is ignored, and only NoError counts as success.
    bool Volume(double* volume, std::string* why) {
        std::vector<LinkStep> steps;
        for (size_t k = 0; k < steps_.size(); ++k)
            if (kept_[k]) steps.push_back(steps_[k]);
        bool partial = false;
        return chain_.VolumeOf(base_, surfaceVertices_, std::move(steps), volume, &partial, why) == NoError;
    }

private:
    std::shared_ptr<const ModelBody> base_;
    int32_t surfaceVertices_;
    std::vector<LinkStep> steps_;
    std::vector<bool> kept_;
    EarthworkChain chain_;
};
}  // namespace

bool MeasureFeaturesAgain(ModelStore& models, const nlohmann::ordered_json& objects, const API_Guid& terrain,
                          std::vector<FeatureFigures>* features, std::string* why) {
    // Cleared first, so after a failure it holds only the features measured before it.
    features->clear();
    std::vector<LinkStep> steps;
    int32_t surfaceVertices = 0;
    if (!models.MeshStepsOf(terrain, &steps, &surfaceVertices, why)) return false;
    std::shared_ptr<const ModelBody> base = models.MeshSolidOf(terrain, why);
    if (!base) return false;
    std::vector<Operator> operators;
    // operators[k] belongs to steps[k]; the same index k is used by the kept flags and by `left`.
    for (const LinkStep& step : steps) {
        operators.push_back(OperatorOf(models, objects, step.operatorGuid));
        // The earthworks cut upwards and add; what subtracts downwards (a retaining wall) is no feature.
        if (step.operation != APISolid_SubtractUpwards && step.operation != APISolid_Add)
            operators.back().group.clear();
    }
    // Newest first.
    std::vector<size_t> left;
    // With three steps, `left` becomes 2, 1, 0, so the last step (the newest link) comes first.
    for (size_t k = steps.size(); k-- > 0;) left.push_back(k);
    KeptVolumes volumes(std::move(base), surfaceVertices, std::move(steps));
    while (!left.empty()) {
        const size_t first = left.front();
        left.erase(left.begin());
        const Operator& a = operators[first];
        // A link that is no feature's is taken off without being measured, so later volumes no
        // longer include it.
        if (a.group.empty()) {
            volumes.TakeOff(first);
            continue;
        }
        size_t partner = first;
        // Looks for the first link still left with an identical record GUID list, which is the
        // other object of the same feature. It is taken out of `left` so it is not measured again
        // on its own, and the loop stops at that first match. A third object with the same group
        // would later be measured as a feature of its own.
        for (size_t i = 0; i < left.size() && partner == first; ++i)
            if (operators[left[i]].group == a.group) {
                partner = left[i];
                left.erase(left.begin() + std::ptrdiff_t(i));
            }
        const bool paired = partner != first;
        // If either object of the feature has no body, both are taken off and no figures are
        // recorded.
        if (!a.builds || (paired && !operators[partner].builds)) {
            volumes.TakeOff(first);
            if (paired) volumes.TakeOff(partner);
            continue;
        }
        // fillFirst: the newer object is the cut and the older one the fill, so the fill is taken
        // off first. fillNewest: the newer object is the fill, and it goes first as usual.
        const bool fillFirst = paired && a.role == "cut" && operators[partner].role == "fill";
        const bool fillNewest = paired && a.role == "fill" && operators[partner].role == "cut";
        // v0 is measured with both objects kept, v1 after the first removal and v2 after the
        // second. For an unpaired link v2 equals v1, so the second difference is zero.
        double v0 = 0.0, v1 = 0.0, v2 = 0.0;
        if (!volumes.Volume(&v0, why)) return false;
        volumes.TakeOff(fillFirst ? partner : first);
        if (!volumes.Volume(&v1, why)) return false;
        v2 = v1;
        if (paired) {
            volumes.TakeOff(fillFirst ? first : partner);
            if (!volumes.Volume(&v2, why)) return false;
        }
        FeatureFigures f;
        f.name = a.name;
        const bool cutSecond = fillFirst || fillNewest;
        // Each difference is the volume one removed link accounted for: a shrinking solid counts
        // as fill and a growing one as cut. For example, v0=100, v1=90 and v2=95 give 10 as fill
        // and 5 as cut. The swap only changes which difference is added first.
        for (const double d : {cutSecond ? v1 - v2 : v0 - v1, cutSecond ? v0 - v1 : v1 - v2})
            (d < 0.0 ? f.cut : f.fill) += std::fabs(d);
        features->push_back(f);
    }
    return true;
}
