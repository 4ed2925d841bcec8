/*
 * Builds every view's parameter indexes from one X-macro list per view: LODRAVIX_PARAM_INDEXES
 * expands the list four times, with four different entry macros, inside a namespace of its own.
 * The first expansion numbers the entries from 0 in list order, the second adds the view's
 * starting index, and the last two gather the GDL names and the entry records in the same order,
 * so all three stay aligned. Each namespace starts where its parent's `End` lies, so it must come
 * after its parent. A parameter inserted into a parent list moves every index in the lists that
 * start from it.
 */
#pragma once
// The indexes under which the code addresses the GDL parameters of the add-on's library parts, one namespace per
// name table (ParamNames.cpp, and the coordinate locator's in CoordinateLocatorLP.cpp); the preferences part's
// are in PrefsParamIndexes.hpp. The module hands a view no index but these constants.
//
// Each list gives, per parameter in the view's order, the constant and the GDL name the view's table answers
// there; a list's first index follows its parent's last. The list makes the constants, `Names` (the view's name
// table, ParamNames.cpp) and `Entries`, which the index test holds against the library parts' descriptions. The
// names are the library parts' own (misspellings included) and every placed object keeps them: a parameter is added
// at the end of its list, never between two.
#include <cstddef>
#include <cstdint>

// One parameter of a view's table as the code names it.
struct ParamIndexEntry {
    // The identifier text exactly as written in the list, made by stringizing, without the
    // namespace. For example, BaseIDParam::Outline and BasinParam::Outline both give "Outline", so
    // only `index` tells such entries apart.
    const char* constant;
    // The value of the constant of the same name: the namespace's `First` plus the entry's
    // position in its list. For example, BaseIDParam::Outline is 3 + 24 = 27, while
    // BasinParam::Outline is 39 + 0 = 39.
    int32_t index;
    // It points to a string literal from the list, which has static storage duration, so an entry
    // owns nothing and may be held for the whole run.
    const char* name;  // the GDL parameter the view's table gives at `index`
};

// Turns each list entry into an enumerator of the nested `Place` enum, so each one's value is its
// zero-based position in list order. The enumerators share their names with the constants made
// next; keeping them inside `Place` stops the two from clashing. The same constant twice in one
// list is a compile error, since both the enumerator and the constant would be defined twice.
// Repeated GDL names are not checked here.
#define LODRAVIX_PARAM_PLACE(constant, name) constant,
// Defines one constant per entry as `First` plus its `Place` position; `First` is declared just
// before this expansion in LODRAVIX_PARAM_INDEXES, so it is visible here. For example, in
// DiggingParam, Level is 39 + 2 = 41 and Language is 39 + 7 = 46. SlopedDiggingParam starts from
// DiggingParam::SlopeDirection (42), so its four constants come out as 42 to 45, equal to
// DiggingParam's of the same names, and its `End` is 46.
#define LODRAVIX_PARAM_CONSTANT(constant, name) constexpr int32_t constant = First + int32_t(Place::constant);
// Builds one record per entry from the stringized identifier, the constant just defined, and the
// GDL name. Because the constants expansion runs first, each entry's `index` is the same value the
// code uses.
#define LODRAVIX_PARAM_ENTRY(constant, name) ParamIndexEntry{#constant, constant, name},
// Yields only the string literal of each entry, so Names[k] is the GDL name for index First + k.
// `End` counts this array with sizeof, so each list needs at least one entry for `Names` to be a
// valid array.
#define LODRAVIX_PARAM_NAME(constant, name) name,
// The constants of `LIST` in namespace `space`, from index `first` on, with its names in `space::Names` and its
// entries in `space::Entries`; `space::End` is one past its last index.
#define LODRAVIX_PARAM_INDEXES(space, first, LIST)                                                                     \
    namespace space {                                                                                                  \
    namespace Place {                                                                                                  \
    enum : int32_t { LIST(LODRAVIX_PARAM_PLACE) };                                                                     \
    }                                                                                                                  \
    constexpr int32_t First = (first);                                                                                 \
    LIST(LODRAVIX_PARAM_CONSTANT)                                                                                      \
    constexpr const char* Names[] = {LIST(LODRAVIX_PARAM_NAME)};                                                       \
    constexpr int32_t End = First + int32_t(sizeof Names / sizeof Names[0]);                                           \
    constexpr ParamIndexEntry Entries[] = {LIST(LODRAVIX_PARAM_ENTRY)};                                                \
    }

// ---- BaseLP, 0 to 2: every view but the coordinate locator's

#define LODRAVIX_BASE_PARAMS(P)                                                                                        \
    P(A, "A")                                                                                                          \
    P(B, "B")                                                                                                          \
    P(Zzyzx, "ZZYZX")
// The base list numbers A, B and Zzyzx as 0, 1 and 2. Its three names give End = 3, which
// BaseIDParam takes as its `First`, so IDResult becomes 3 and OriginalMeshLevel 3 + 35 = 38. That
// makes BaseIDParam::End = 39, the start of every list in BaseIDLP's branch. The views laid
// directly on BaseLP start at 3 from this same End.
LODRAVIX_PARAM_INDEXES(BaseParam, 0, LODRAVIX_BASE_PARAMS)

// ---- BaseIDLP, 3 to 38: every view of an object with the identity and link parameters

#define LODRAVIX_BASE_ID_PARAMS(P)                                                                                     \
    P(IDResult, "IDresult")                                                                                            \
    P(IDCut, "IDcut")                                                                                                  \
    P(IDFill, "IDfill")                                                                                                \
    P(IDTerrain, "IDterrain")                                                                                          \
    P(Operatore, "operatore")                                                                                          \
    P(Pen3D, "penna3D")                                                                                                \
    P(SkirtMaterial, "mesh_skirt_material")                                                                            \
    P(Skirt, "mesh_skirt")                                                                                             \
    P(MinLevel, "mesh_min_level")                                                                                      \
    P(MaxLevel, "mesh_max_level")                                                                                      \
    P(ObstacleCounts, "nodi_ostacoli")                                                                                 \
    P(Obstacles, "ostacolo")                                                                                           \
    P(CutsEnne, "cuts_enne")                                                                                           \
    P(CutsNode, "cuts_node")                                                                                           \
    P(ChangeLevel, "change_level")                                                                                     \
    P(SlopeIncFill, "slope_inc_fill")                                                                                  \
    P(SlopeIncCut, "slope_inc_cut")                                                                                    \
    P(CancellaObs, "cancella_obs")                                                                                     \
    P(OutlineLeft, "perimetro_base_SX")                                                                                \
    P(OutlineRight, "perimetro_base_DX")                                                                               \
    P(LevelMaterial, "level_material")                                                                                 \
    P(CutMaterial, "cut_material")                                                                                     \
    P(FillMaterial, "fill_material")                                                                                   \
    P(Show2D, "show_2d")                                                                                               \
    P(Outline, "perimetro_base")                                                                                       \
    P(LowestLevel, "quota_minima")                                                                                     \
    P(HighestLevel, "quota_massima")                                                                                   \
    P(MacroName, "macro_name")                                                                                         \
    P(FillPen, "penna_fill")                                                                                           \
    P(FillBackgroundPen, "penna_bkg_fill")                                                                             \
    P(Pen2D, "penna_2D")                                                                                               \
    P(Resolution, "resol_arco")                                                                                        \
    P(ObstacleLineType, "tlinea_obs")                                                                                  \
    P(ObstaclePen, "penna_obs")                                                                                        \
    P(ObstacleShow2D, "show_2D_obs")                                                                                   \
    P(OriginalMeshLevel, "original_mesh_level")
LODRAVIX_PARAM_INDEXES(BaseIDParam, BaseParam::End, LODRAVIX_BASE_ID_PARAMS)

// ---- the views of BaseIDLP's branch, from 39

// BasinBuilderLP, the basin's tracer.
#define LODRAVIX_BASIN_BUILDER_PARAMS(P)                                                                               \
    P(Level, "livello")                                                                                                \
    P(MeshLevel, "mesh_level")
LODRAVIX_PARAM_INDEXES(BasinBuilderParam, BaseIDParam::End, LODRAVIX_BASIN_BUILDER_PARAMS)

// BasinLP. Its outline has three columns here, where the other views use BaseIDParam::Outline with four.
#define LODRAVIX_BASIN_PARAMS(P)                                                                                       \
    P(Outline, "perimetro_base")                                                                                       \
    P(ShowFill, "show_fill")                                                                                           \
    P(Fill, "retino")                                                                                                  \
    P(NegativeLevel, "negative_level")                                                                                 \
    P(Language, "language")
LODRAVIX_PARAM_INDEXES(BasinParam, BaseIDParam::End, LODRAVIX_BASIN_PARAMS)

// BridgeLP.
#define LODRAVIX_BRIDGE_PARAMS(P)                                                                                      \
    P(BridgeMaterial, "BridgeSurface")                                                                                 \
    P(RoadWidth, "roadWidth")                                                                                          \
    P(Side, "posizione")                                                                                               \
    P(Fill, "retino")                                                                                                  \
    P(Thickness, "bridgeThick")                                                                                        \
    P(SidewalkLeft, "bSidewalkOnLeft")                                                                                 \
    P(SidewalkRight, "bSidewalkOnRight")                                                                               \
    P(SidewalkWidthLeft, "sidewalkWidthOnLeft")                                                                        \
    P(SidewalkThicknessLeft, "sideWalkThickOnLeft")                                                                    \
    P(SidewalkWidthRight, "sidewalkWidthOnRight")                                                                      \
    P(SidewalkThicknessRight, "sideWalkThickOnRight")                                                                  \
    P(RoadMaterial, "RoadSurface")                                                                                     \
    P(SidewalkMaterial, "SidewalkSurface")                                                                             \
    P(RailingLeft, "bRailingOnLeft")                                                                                   \
    P(RailingRight, "bRailingOnRight")                                                                                 \
    P(Railway, "bRailroad")                                                                                            \
    P(TrackCount, "num_track")                                                                                         \
    P(TieSpacing, "DistTie")                                                                                           \
    P(Gauge, "GaugeTrack")
LODRAVIX_PARAM_INDEXES(BridgeParam, BaseIDParam::End, LODRAVIX_BRIDGE_PARAMS)

// BuildingLP.
#define LODRAVIX_BUILDING_PARAMS(P)                                                                                    \
    P(Material, "mat_oggetto")                                                                                         \
    P(ShowRoof, "mostra_falda")                                                                                        \
    P(RoofAngle, "angolo_falda")                                                                                       \
    P(RoofMaterial, "mat_falda")                                                                                       \
    P(Fill, "retino")                                                                                                  \
    P(NegativeLevel, "negative_level")                                                                                 \
    P(Height, "acca_palazzo")
LODRAVIX_PARAM_INDEXES(BuildingParam, BaseIDParam::End, LODRAVIX_BUILDING_PARAMS)

// ContourLineLP.
#define LODRAVIX_CONTOUR_LINE_PARAMS(P)                                                                                \
    P(Interval, "passo")                                                                                               \
    P(MinDepth, "quota_min_depth")                                                                                     \
    P(MaxDepth, "quota_max_depth")                                                                                     \
    P(MainSecondary, "main_secondary")                                                                                 \
    P(FirstPen, "penna_1")                                                                                             \
    P(SecondPen, "penna_2")                                                                                            \
    P(MainStep, "passo_main")                                                                                          \
    P(Slopes, "scarpate")                                                                                              \
    P(ContourLine, "contour_line")                                                                                     \
    P(Gradient, "gradiente")                                                                                           \
    P(UseAverage, "usa_quota_media")                                                                                   \
    P(UseAverage2, "usa_quota_media_2")                                                                                \
    P(Rgb, "rgb_colore")                                                                                               \
    P(Average, "quota_media")                                                                                          \
    P(Average2, "quota_media_2")                                                                                       \
    P(DepthPen, "penna_depth")                                                                                         \
    P(Colour1, "colore_1")                                                                                             \
    P(Colour2, "colore_2")                                                                                             \
    P(Colour3, "colore_3")                                                                                             \
    P(Colour4, "colore_4")                                                                                             \
    P(ShowSection, "show_section")                                                                                     \
    P(BoundingBox, "BB_coor")                                                                                          \
    P(Show2D, "flag_2d")                                                                                               \
    P(Show3D, "flag_3d")                                                                                               \
    P(AutoUpdate, "auto_update")                                                                                       \
    P(Quantities, "quantita")                                                                                          \
    P(Identifiers, "identificatori")                                                                                   \
    P(Language, "language")
LODRAVIX_PARAM_INDEXES(ContourLineParam, BaseIDParam::End, LODRAVIX_CONTOUR_LINE_PARAMS)

// DiggingLP, both plateaus; the sloped run (42 to 45) exists on the sloped plateau only (VY_SLOPED_PLATEAU), and the
// plain plateau's table leaves it empty. `DiggingParam` names the whole table.
#define LODRAVIX_DIGGING_HEAD_PARAMS(P)                                                                                \
    P(CutAngle, "slope_angle_cut")                                                                                     \
    P(FillAngle, "slope_angle_fill")                                                                                   \
    P(Level, "livello")
#define LODRAVIX_SLOPED_DIGGING_PARAMS(P)                                                                              \
    P(SlopeDirection, "slope_direction")                                                                               \
    P(Slope, "slope")                                                                                                  \
    P(OriginX, "X_origo")                                                                                              \
    P(OriginY, "Y_origo")
#define LODRAVIX_DIGGING_PARAMS(P)                                                                                     \
    LODRAVIX_DIGGING_HEAD_PARAMS(P)                                                                                    \
    LODRAVIX_SLOPED_DIGGING_PARAMS(P)                                                                                  \
    P(Language, "language")
LODRAVIX_PARAM_INDEXES(DiggingParam, BaseIDParam::End, LODRAVIX_DIGGING_PARAMS)
LODRAVIX_PARAM_INDEXES(SlopedDiggingParam, DiggingParam::SlopeDirection, LODRAVIX_SLOPED_DIGGING_PARAMS)

// ObstacleLP, the retaining wall.
#define LODRAVIX_OBSTACLE_PARAMS(P)                                                                                    \
    P(SlopeLeftFill, "slope_SX_fill")                                                                                  \
    P(SlopeRightFill, "slope_DX_fill")                                                                                 \
    P(Fill, "retino")                                                                                                  \
    P(Material, "mat_oggetto")                                                                                         \
    P(Original, "originale")                                                                                           \
    P(OnLeft, "a_sinistra")
LODRAVIX_PARAM_INDEXES(ObstacleParam, BaseIDParam::End, LODRAVIX_OBSTACLE_PARAMS)

// PaintLP, the coloured area.
#define LODRAVIX_PAINT_PARAMS(P)                                                                                       \
    P(Nodes, "nodes")                                                                                                  \
    P(Coordinates, "coordinates")                                                                                      \
    P(Mat, "mat")                                                                                                      \
    P(Retino, "retino")                                                                                                \
    P(PennaRetino, "penna_retino")                                                                                     \
    P(SfondoRetino, "sfondo_retino")                                                                                   \
    P(Penna, "penna")                                                                                                  \
    P(OffsetZ, "offset_Z")                                                                                             \
    P(Origine, "origine")                                                                                              \
    P(ShowID, "show_ID")                                                                                               \
    P(Dislivello, "dislivello")
LODRAVIX_PARAM_INDEXES(PaintParam, BaseIDParam::End, LODRAVIX_PAINT_PARAMS)

// RoadLP, 39 to 67; RailwayLP names these too and goes on with RailwayParam.
#define LODRAVIX_ROAD_PARAMS(P)                                                                                        \
    P(SlopeLeftCut, "slope_SX_cut")                                                                                    \
    P(SlopeRightCut, "slope_DX_cut")                                                                                   \
    P(SlopeLeftFill, "slope_SX_fill")                                                                                  \
    P(SlopeRightFill, "slope_DX_fill")                                                                                 \
    P(Left, "road_SX")                                                                                                 \
    P(Right, "road_DX")                                                                                                \
    P(Original, "IDoriginal")                                                                                          \
    P(Section, "sezione")                                                                                              \
    P(DividerPen, "penna_divisori")                                                                                    \
    P(StraightPen, "penna_rette")                                                                                      \
    P(CurvePen, "penna_curve")                                                                                         \
    P(LinePen, "penna_linee")                                                                                          \
    P(TerrainPen, "penna_terreno")                                                                                     \
    P(Font, "font")                                                                                                    \
    P(TextSize, "size")                                                                                                \
    P(TextPen, "font_pen")                                                                                             \
    P(BottomLevel, "livello_minimo")                                                                                   \
    P(DividerLineType, "tlinea_divisore")                                                                              \
    P(StraightLineType, "tlinea_rette")                                                                                \
    P(ShowPlan, "mostra_strada")                                                                                       \
    P(ShowLeft, "left_section")                                                                                        \
    P(ShowRight, "right_section")                                                                                      \
    P(FlipLeft, "flip_left")                                                                                           \
    P(FlipRight, "flip_right")                                                                                         \
    P(FlagModificato, "flag_modificato")                                                                               \
    P(Language, "language")                                                                                            \
    P(UseNewSlope, "use_new_slope")                                                                                    \
    P(SlopeDepthFill, "slope_depth_fill")                                                                              \
    P(SlopeDepthCut, "slope_depth_cut")
LODRAVIX_PARAM_INDEXES(RoadParam, BaseIDParam::End, LODRAVIX_ROAD_PARAMS)

// RailwayLP after the road's names, 68 to 73.
#define LODRAVIX_RAILWAY_PARAMS(P)                                                                                     \
    P(NumTrack, "et_num_track")                                                                                        \
    P(GaugeTrack, "et_GaugeTrack")                                                                                     \
    P(RailMaterial, "et_rail_material")                                                                                \
    P(TieMaterial, "et_tie_material")                                                                                  \
    P(DistTie, "et_DistTie")                                                                                           \
    P(LevelCrossing, "et_bLevelCrossing")
LODRAVIX_PARAM_INDEXES(RailwayParam, RoadParam::End, LODRAVIX_RAILWAY_PARAMS)

// SideWalkLP.
#define LODRAVIX_SIDEWALK_PARAMS(P)                                                                                    \
    P(Thickness, "thck")                                                                                               \
    P(LeftSide, "latosinistro")
LODRAVIX_PARAM_INDEXES(SideWalkParam, BaseIDParam::End, LODRAVIX_SIDEWALK_PARAMS)

// WallLP.
#define LODRAVIX_WALL_PARAMS(P)                                                                                        \
    P(Material, "mat")                                                                                                 \
    P(Thickness, "spessore")                                                                                           \
    P(Side, "posizione")                                                                                               \
    P(Fill, "retino")
LODRAVIX_PARAM_INDEXES(WallParam, BaseIDParam::End, LODRAVIX_WALL_PARAMS)

// ---- views laid directly on BaseLP, from 3

// LocalizatorLP, "VY3_Localizator".
#define LODRAVIX_LOCALIZATOR_PARAMS(P) P(Language, "language")
LODRAVIX_PARAM_INDEXES(LocalizatorParam, BaseParam::End, LODRAVIX_LOCALIZATOR_PARAMS)

// MarkerLP, the level marker (a single one or a grid).
#define LODRAVIX_MARKER_PARAMS(P)                                                                                      \
    P(Symbol, "tipo")                                                                                                  \
    P(Size, "marker_size")                                                                                             \
    P(Font, "font")                                                                                                    \
    P(TextSize, "size")                                                                                                \
    P(Italic, "corsivo")                                                                                               \
    P(Levels, "livello")                                                                                               \
    P(StepX, "passo_X")                                                                                                \
    P(StepY, "passo_Y")                                                                                                \
    P(Grid, "matrice")                                                                                                 \
    P(SingleLevel, "livello_singolo")                                                                                  \
    P(Code, "codice")                                                                                                  \
    P(Comment, "commenti")                                                                                             \
    P(ShowLevel, "show_level")                                                                                         \
    P(ShowCode, "show_code")                                                                                           \
    P(ShowComment, "show_comment")                                                                                     \
    P(MarkerPen, "penna_marker")                                                                                       \
    P(TextPen, "penna_testo")                                                                                          \
    P(TextAngle, "angolo_testo")                                                                                       \
    P(PointRef, "point_ref")                                                                                           \
    P(OffsetX, "icsy_offset")                                                                                          \
    P(OffsetY, "ipsy_offset")                                                                                          \
    P(OffsetZ, "zeta_offset")                                                                                          \
    P(Active, "Marker_Active")
LODRAVIX_PARAM_INDEXES(MarkerParam, BaseParam::End, LODRAVIX_MARKER_PARAMS)

// MarkerPtLP, the point marker.
#define LODRAVIX_MARKER_PT_PARAMS(P)                                                                                   \
    P(Symbol, "tipo")                                                                                                  \
    P(Size, "marker_size")                                                                                             \
    P(Font, "font")                                                                                                    \
    P(TextSize, "size")                                                                                                \
    P(Coordinates, "coordinates")                                                                                      \
    P(Codes, "codice")                                                                                                 \
    P(Comments, "commenti")                                                                                            \
    P(ShowLevel, "show_level")                                                                                         \
    P(ShowCode, "show_code")                                                                                           \
    P(ShowComment, "show_comment")                                                                                     \
    P(MarkerPen, "penna_marker")                                                                                       \
    P(TextPen, "penna_testo")                                                                                          \
    P(TextAngle, "angolo_testo")                                                                                       \
    P(Italic, "corsivo")                                                                                               \
    P(OffsetX, "icsy_offset")                                                                                          \
    P(OffsetY, "ipsy_offset")                                                                                          \
    P(Active, "Marker_Active")
LODRAVIX_PARAM_INDEXES(MarkerPtParam, BaseParam::End, LODRAVIX_MARKER_PT_PARAMS)

// SlopeRangeLP, the slope analysis.
#define LODRAVIX_SLOPE_RANGE_PARAMS(P)                                                                                 \
    P(Mask, "XYZ_mask")                                                                                                \
    P(Indices, "indici")                                                                                               \
    P(Slopes, "slopes")                                                                                                \
    P(Limit1, "P_range_1")                                                                                             \
    P(Limit2, "P_range_2")                                                                                             \
    P(Limit3, "P_range_3")                                                                                             \
    P(Limit4, "P_range_4")                                                                                             \
    P(Limit5, "P_range_5")                                                                                             \
    P(Limit6, "P_range_6")                                                                                             \
    P(Colour1, "color_1")                                                                                              \
    P(Colour2, "color_2")                                                                                              \
    P(Colour3, "color_3")                                                                                              \
    P(Colour4, "color_4")                                                                                              \
    P(Colour5, "color_5")                                                                                              \
    P(Colour6, "color_6")                                                                                              \
    P(Colour7, "color_7")                                                                                              \
    P(Show3D, "mostra_3D")                                                                                             \
    P(Lift, "alzatore")                                                                                                \
    P(TextA, "text_A")                                                                                                 \
    P(TextB, "text_B")                                                                                                 \
    P(TextC, "text_C")                                                                                                 \
    P(Font, "font_family")                                                                                             \
    P(Size, "size")                                                                                                    \
    P(FramePen, "penna_frame")                                                                                         \
    P(TextPen, "penna_testo")                                                                                          \
    P(LegendOffset, "legenda_offset")                                                                                  \
    P(LegendAngle, "legenda_angle")                                                                                    \
    P(ShowZeros, "mostra_zeri")                                                                                        \
    P(Show2D, "mostra_2D")
LODRAVIX_PARAM_INDEXES(SlopeRangeParam, BaseParam::End, LODRAVIX_SLOPE_RANGE_PARAMS)

// ---- CoordinateLocatorLP, "SOSI_COORDINATE_LOCATOR": its own table from 0

#define LODRAVIX_COORDINATE_LOCATOR_PARAMS(P)                                                                          \
    P(X, "X_origo_mondo")                                                                                              \
    P(Y, "Y_origo_mondo")                                                                                              \
    P(Z, "Z_origo_mondo")                                                                                              \
    P(UsedBy, "used_by_Lodrava")                                                                                       \
    P(MarkerSize, "dim_marker")                                                                                        \
    P(Font, "font")                                                                                                    \
    P(MarkerPen, "gs_cont_pen")                                                                                        \
    P(TextSize, "fontsize")                                                                                            \
    P(TextPen, "text_pen")                                                                                             \
    P(Style, "stile")
LODRAVIX_PARAM_INDEXES(CoordinateLocatorParam, 0, LODRAVIX_COORDINATE_LOCATOR_PARAMS)
