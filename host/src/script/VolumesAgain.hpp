#pragma once
// The volume calculation's figures measured again on the model as it is now, the way the module measures them on a
// copy of the terrain: its links taken off newest first, a feature's cut and fill objects together (its fill first
// when its cut is the newer), a link that is no earthwork's taken off unmeasured and a feature without a body left
// out. The summary holds the figures a contour-line object keeps against them, so that it can say when they are
// older than the model.
#include "APIDefs.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class ModelStore;

// The GUIDs an object's record names (its feature's elements): the objects of one feature name the same ones.
std::vector<std::string> RecordGuids(const nlohmann::ordered_json& e);

// One feature's figures, as the calculation would record them now: its name (the ID text of its newest object), the
// volume its links take from the terrain and the volume they add.
struct FeatureFigures {
    std::string name;
    double cut = 0.0;
    double fill = 0.0;
};

// The features of the terrain's links in the order the calculation measures them; `objects` the project's objects as
// the dump writes them. False with `why` when the terrain's solid or a volume cannot be had.
bool MeasureFeaturesAgain(ModelStore& models, const nlohmann::ordered_json& objects, const API_Guid& terrain,
                          std::vector<FeatureFigures>* features, std::string* why);
