#pragma once
// The contour-line tool's settings (element kind 5). The main-line step (id 11), the four depth colours (ids 18 to
// 21) and the single-altitude values stand beside the table.
#include "settings/ContourAltitudeSettings.hpp"
#include "settings/FieldTable.hpp"

#include "APICoord.hpp"

#include <cstdint>

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. The dialog's items are its own (some stay disabled while several objects are edited).
#define LODRAVIX_CONTOUR_FIELDS(F)                                                                                     \
    F(firstAltitude, 0, double, NoPrefs, 0.0, Item::None, Item::None, Obj::At(BaseIDParam::LowestLevel),               \
      After::Default)                                                                                                  \
    F(lastAltitude, 1, double, NoPrefs, 30.0, Item::None, Item::None, Obj::At(BaseIDParam::HighestLevel),              \
      After::Default)                                                                                                  \
    F(interval, 2, double, NoPrefs, 1.0, Item::None, Item::None, Obj::At(ContourLineParam::Interval),                  \
      After::Default) /* contour equidistance */                                                                       \
    F(layer, 3, uint16_t, NoPrefs, 1, Item::None, Item::None, Obj::None, After::Default)                               \
    F(secondPen, 5, uint16_t, PrefsParam::ContourPen, 8, Item::None, Item::None, Obj::At(ContourLineParam::SecondPen), \
      After::Kept)                                                                                                     \
    F(lineType, 4, uint16_t, PrefsParam::ContourLineType, 1, Item::None, Item::None, Obj::None, After::Kept)           \
    F(show2D, 6, uint16_t, PrefsParam::ContourShow2D, 1, Item::None, Item::None, Obj::At(ContourLineParam::Show2D),    \
      After::Kept)                                                                                                     \
    F(show3D, 7, uint16_t, PrefsParam::ContourShow3D, 1, Item::None, Item::None, Obj::At(ContourLineParam::Show3D),    \
      After::Kept)                                                                                                     \
    F(showSection, 8, uint16_t, PrefsParam::ContourShowSection, 0, Item::None, Item::None,                             \
      Obj::At(ContourLineParam::ShowSection), After::Kept)                                                             \
    F(mainSecondary, 9, uint16_t, PrefsParam::ContourMain, 0, Item::None, Item::None,                                  \
      Obj::At(ContourLineParam::MainSecondary), After::Kept) /* main and secondary lines */                            \
    F(firstPen, 10, uint16_t, PrefsParam::ContourMainPen, 54, Item::None, Item::None,                                  \
      Obj::At(ContourLineParam::FirstPen), After::Kept)                                                                \
    F(useAverage, 12, uint16_t, NoPrefs, 0, Item::None, Item::None, Obj::At(ContourLineParam::UseAverage),             \
      After::Default)                                                                                                  \
    F(useAverage2, 13, uint16_t, NoPrefs, 0, Item::None, Item::None, Obj::At(ContourLineParam::UseAverage2),           \
      After::Default)                                                                                                  \
    F(minDepth, 14, double, NoPrefs, 0.0, Item::None, Item::None, Obj::At(ContourLineParam::MinDepth), After::Default) \
    F(average, 15, double, NoPrefs, 20.0, Item::None, Item::None, Obj::At(ContourLineParam::Average), After::Default)  \
    F(average2, 16, double, NoPrefs, 25.0, Item::None, Item::None, Obj::At(ContourLineParam::Average2),                \
      After::Default)                                                                                                  \
    F(maxDepth, 17, double, NoPrefs, 30.0, Item::None, Item::None, Obj::At(ContourLineParam::MaxDepth),                \
      After::Default)                                                                                                  \
    F(depthPen, 22, uint16_t, PrefsParam::DepthPen, 4, Item::None, Item::None, Obj::At(ContourLineParam::DepthPen),    \
      After::Kept)                                                                                                     \
    F(colour1, 26, uint16_t, PrefsParam::DepthColour1, 104, Item::None, Item::None,                                    \
      Obj::At(ContourLineParam::Colour1), After::Kept)                                                                 \
    F(colour2, 23, uint16_t, PrefsParam::DepthColour2, 19, Item::None, Item::None, Obj::At(ContourLineParam::Colour2), \
      After::Kept)                                                                                                     \
    F(colour3, 25, uint16_t, PrefsParam::DepthColour3, 144, Item::None, Item::None,                                    \
      Obj::At(ContourLineParam::Colour3), After::Kept)                                                                 \
    F(colour4, 24, uint16_t, PrefsParam::DepthColour4, 121, Item::None, Item::None,                                    \
      Obj::At(ContourLineParam::Colour4), After::Kept)

struct ContourLineSettings {
    LODRAVIX_SETTINGS_RECORD_BESIDE(ContourLineSettings, LODRAVIX_CONTOUR_FIELDS)

    static constexpr int16_t MainStepId = 11;
    static constexpr int16_t DepthColourId = 18;  // the first of the four

    int32_t mainStep;                  // every how many lines a main line
    API_Coord3D depthColours[4];       // each component 0 to 1
    ContourAltitudeSettings altitude;  // no ids

    // Beside the table: the step 0, the colours black, the single-altitude values 0; and their defaults.
    void ResetBeside();
    void SetBesideDefaults();
    // After the preferences were read, beside the rows' own rules: the step, the colours and the single-altitude
    // values, which the preferences do not carry.
    void SetBesideAfterLoad() { SetBesideDefaults(); }

    // The depth colour of ids 18 to 21 as red, green, blue in x, y, z; a zero point for any other id.
    API_Coord3D GetPoint(int16_t id) const;
    void SetPoint(int16_t id, const API_Coord3D& value);

    // Copies from `source` into `target` each field whose flag (by id) is set; the layer and the line type travel
    // with the element instead.
    static void MergeChanged(const uint8_t* flags, ContourLineSettings& target, const ContourLineSettings& source);
};
