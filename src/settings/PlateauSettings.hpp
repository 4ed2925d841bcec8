/*
 * Defines the plateau record as a field table: each row gives a member, its id, its type, its
 * preference, its default, its item in each of the dialog's two layouts, the placed object's
 * parameter and what a load does. The three angle defaults are in radians: pi/36 is 5 degrees,
 * pi/3 is 60 and pi/4 is 45. The rows marked After::Default are the kind, the layer and the three
 * retaining-structure rows, and none of them has a preference. CopyChangedFields applies the flags
 * set in a Changed value to one record from another, leaving out the fields that the objects' own
 * records carry.
 */
#pragma once
// The plateau tool's settings (element kind 7), plain and sloped plateaus alike.
#include "settings/FieldTable.hpp"

#include <cmath>

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. The display of retaining structures is read with the section but kept by the general
// record's (settings/PrefsSections.cpp).
#define LODRAVIX_PLATEAU_FIELDS(F)                                                                                     \
    F(level, 1, double, PrefsParam::PlateauLevel, 10.0, Item::Real(8), Item::Real(8), Obj::At(DiggingParam::Level),    \
      After::Kept)                                                                                                     \
    F(slope, 9, double, PrefsParam::PlateauSlope, M_PI / 36.0, Item::Angle(11), Item::Angle(11),                       \
      Obj::Outside(SlopedDiggingParam::Slope), After::Kept) /* sloped, rad */                                          \
    F(cutAngle, 3, double, PrefsParam::PlateauCutAngle, M_PI / 3.0, Item::Angle(18), Item::Angle(16),                  \
      Obj::At(DiggingParam::CutAngle), After::Kept)                                                                    \
    F(fillAngle, 4, double, PrefsParam::PlateauFillAngle, M_PI / 4.0, Item::Angle(20), Item::Angle(18),                \
      Obj::At(DiggingParam::FillAngle), After::Kept)                                                                   \
    F(levelMaterial, 6, uint16_t, PrefsParam::PlateauTopMaterial, 69, Item::Chooser(30, APIUserControl_Material),      \
      Item::Chooser(28, APIUserControl_Material), Obj::At(BaseIDParam::LevelMaterial), After::Kept)                    \
    F(fillMaterial, 7, uint16_t, PrefsParam::PlateauFillMaterial, 78, Item::Chooser(32, APIUserControl_Material),      \
      Item::Chooser(30, APIUserControl_Material), Obj::At(BaseIDParam::FillMaterial), After::Kept)                     \
    F(cutMaterial, 8, uint16_t, PrefsParam::PlateauCutMaterial, 77, Item::Chooser(31, APIUserControl_Material),        \
      Item::Chooser(29, APIUserControl_Material), Obj::At(BaseIDParam::CutMaterial), After::Kept)                      \
    F(resolution, 10, uint16_t, PrefsParam::PlateauResolution, 6, Item::Long(14), Item::Long(26),                      \
      Obj::At(BaseIDParam::Resolution), After::Kept) /* per arc */                                                     \
    F(show2D, 11, uint16_t, PrefsParam::PlateauShow2D, 1, Item::Check(35), Item::Check(34),                            \
      Obj::At(BaseIDParam::Show2D), After::Kept)                                                                       \
    F(pen2D, 12, uint16_t, PrefsParam::PlateauPen2D, 4, Item::Pen(37, 38), Item::Pen(36, 37),                          \
      Obj::At(BaseIDParam::Pen2D), After::Kept)                                                                        \
    F(pen3D, 13, uint16_t, PrefsParam::PlateauPen3D, 4, Item::None, Item::Pen(39, 40), Obj::None,                      \
      After::Kept) /* the objects' */                                                                                  \
    F(name, 5, QV_String, PrefsParam::PlateauName, "PLATEAU", Item::Text(43), Item::Text(50), Obj::None, After::Kept)  \
    F(sloped, 0, uint16_t, NoPrefs, 0, Item::Check(9), Item::Check(9), Obj::None,                                      \
      After::Default) /* 1 a sloped plateau */                                                                         \
    F(obstacleShow2D, 14, uint16_t, NoPrefs, 0, Item::None, Item::Check(43), Obj::At(BaseIDParam::ObstacleShow2D),     \
      After::Default) /* retaining structures in 2D */                                                                 \
    F(obstaclePen, 15, uint16_t, NoPrefs, 3, Item::None, Item::Pen(45, 46), Obj::At(BaseIDParam::ObstaclePen),         \
      After::Default)                                                                                                  \
    F(obstacleLineType, 16, uint16_t, NoPrefs, 5, Item::None, Item::Chooser(47, APIUserControl_LineType),              \
      Obj::At(BaseIDParam::ObstacleLineType), After::Default)                                                          \
    F(layer, 2, uint16_t, NoPrefs, 1, Item::Chooser(41, APIUserControl_Layer),                                         \
      Item::Chooser(53, APIUserControl_Layer), Obj::None, After::Default)                                              \
    F(cutExtension, 17, double, PrefsParam::PlateauCutExtension, 2.0, Item::Real(24), Item::Real(21),                  \
      Obj::At(BaseIDParam::SlopeIncCut), After::Kept)                                                                  \
    F(fillExtension, 18, double, PrefsParam::PlateauFillExtension, 2.0, Item::Real(26), Item::Real(23),                \
      Obj::At(BaseIDParam::SlopeIncFill), After::Kept)

// Two layouts share the angle, level and material rows, with different item numbers. The 3D pen
// and the retaining-structure rows have an item only in the second layout.
struct PlateauSettings {
    // Expands the table into the record. FieldCount, the Id names, Changed and CopyField, all used
    // below, come from this expansion.
    LODRAVIX_SETTINGS_RECORD(PlateauSettings, LODRAVIX_PLATEAU_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32553, 32505};

    // Each field whose flag is set but the kind, the layer, the name and the 3D pen, which the objects' records
    // carry.
    static void CopyChangedFields(const Changed& changed, PlateauSettings& target, const PlateauSettings& source) {
        // Walks ids, not table order, and indexes `changed` by id. For example, a flag at id 9
        // copies `slope`, while a flag at id 0 copies nothing, because id 0 is `sloped`, one of
        // the four excluded fields.
        for (int16_t id = 0; id < FieldCount; ++id)
            if (changed[id] != 0 && id != Id::sloped && id != Id::layer && id != Id::name && id != Id::pen3D)
                target.CopyField(source, id);
    }
};

// The bound of the copy loop above, as a constant outside the struct: the ids it tests run from 0
// up to one less than this.
constexpr int32_t PlateauFieldCount = PlateauSettings::FieldCount;
