#include "settings/ElementSections.hpp"

#include "elements/ParamIndexes.hpp"
#include "settings/ObjectRows.hpp"
#include "settings/ProjectOffset.hpp"

// The plain parameters of every section come from the rows (settings/ObjectRows.hpp); what stands here is what a
// row cannot say: conversions, a parameter read twice, and the two marker parts, which keep one record's fields
// under two name tables.

namespace {

// A track count kept as 1 or 2 tracks: written 2 when `twoTracks` is set; read back, any count other than 1
// and 2 answers false and leaves the count in `count` for the caller to keep.
bool TrackCount(SectionExchange& ex, int32_t index, int16_t twoTracks, int16_t& count) {
    if (ex.Writing()) return ex.PutShort(index, twoTracks != 0 ? 2 : 1);
    return ex.GetShort(index, count);
}

// The rows before and after the track count, which stands at the place of the row `field` (set: two tracks);
// `take(count)` is handed the count read back.
template <typename Record, typename Take>
void ExchangeAroundTracks(SectionExchange& ex, Record& r, int16_t field, const int16_t& twoTracks, Take take) {
    const int16_t place = RankOf<Record>(field);
    ExchangeRows(ex, r, 0, int16_t(place - 1));
    int16_t tracks = 0;
    if (TrackCount(ex, ObjectIndex<Record>(field), twoTracks, tracks) && !ex.Writing()) take(tracks);
    ExchangeRows(ex, r, int16_t(place + 1));
}

// Road and railway, direction 0 only: the extensions read again over those just read, and the new-slope switch
// present.
void ReadSlopeIncrements(SectionExchange& ex, double& cutExtension, double& fillExtension) {
    if (ex.Writing()) return;
    ex.Real(BaseIDParam::SlopeIncCut, cutExtension);
    ex.Real(BaseIDParam::SlopeIncFill, fillExtension);
    ex.RequireNumber(RoadParam::UseNewSlope);
}

}  // namespace

bool SerializeSettings(BasinLP& view, BasinSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(BridgeLP& view, BridgeSettings& record, int32_t direction) {
    return RunSection(view, record, direction, [](SectionExchange& ex, BridgeSettings& r) {
        ExchangeAroundTracks(ex, r, BridgeSettings::Id::twoTracks, r.twoTracks, [&](int16_t tracks) {
            r.twoTracks = tracks == 1 ? 0 : tracks == 2 ? 1 : tracks;
        });
    });
}

bool SerializeSettings(BuildingLP& view, BuildingSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(ContourLineLP& view, ContourLineSettings& record, int32_t direction) {
    return RunSection(view, record, direction, [&](SectionExchange& ex, ContourLineSettings& r) {
        // The step and the depth colours stand beside the table: the step after the first pen, the colours after
        // the deepest level.
        using Id = ContourLineSettings::Id;
        ExchangeRows(ex, r, 0, RankOf<ContourLineSettings>(Id::firstPen));
        ex.Long(ContourLineParam::MainStep, r.mainStep);
        ExchangeRows(ex, r, RankOf<ContourLineSettings>(Id::useAverage), RankOf<ContourLineSettings>(Id::maxDepth));
        ex.Custom([&] { return ContourLineLP::ExchangeRgbColours(view, r.depthColours, direction); });
        ExchangeRows(ex, r, RankOf<ContourLineSettings>(Id::depthPen));
    });
}

bool SerializeSettings(DiggingLP& view, PlateauSettings& record, bool sloped, int32_t direction) {
    return RunSection(view, record, direction, [sloped](SectionExchange& ex, PlateauSettings& r) {
        // The slope takes part only for a sloped plateau: written first, read last.
        constexpr int32_t slope = ObjectIndex<PlateauSettings>(PlateauSettings::Id::slope);
        if (sloped && ex.Writing()) ex.Real(slope, r.slope);
        ExchangeRows(ex, r);
        if (!ex.Writing()) {
            if (sloped)
                ex.Real(slope, r.slope);
            else
                r.slope = 0.0;
        }
    });
}

namespace {
// Where a marker part keeps what level and point markers share.
struct MarkerIndexes {
    int32_t symbol, size, markerPen, textAngle, textPen, font, textSize, italic;
};
constexpr MarkerIndexes kLevelMarker{MarkerParam::Symbol,    MarkerParam::Size,    MarkerParam::MarkerPen,
                                     MarkerParam::TextAngle, MarkerParam::TextPen, MarkerParam::Font,
                                     MarkerParam::TextSize,  MarkerParam::Italic};
constexpr MarkerIndexes kPointMarker{MarkerPtParam::Symbol,    MarkerPtParam::Size,    MarkerPtParam::MarkerPen,
                                     MarkerPtParam::TextAngle, MarkerPtParam::TextPen, MarkerPtParam::Font,
                                     MarkerPtParam::TextSize,  MarkerPtParam::Italic};

// What level and point markers share: symbol, size, pens, text angle, font, text size, italics.
void MarkerCommon(SectionExchange& ex, SpotHeightSettings& r, const MarkerIndexes& at) {
    ex.Short(at.symbol, r.symbol);
    ex.Real(at.size, r.size);
    ex.Short(at.markerPen, r.markerPen);
    ex.Real(at.textAngle, r.textAngle);
    ex.Short(at.textPen, r.textPen);
    ex.Text(at.font, r.font);
    ex.Real(at.textSize, r.textSize);
    ex.Short(at.italic, r.italic);
}
}  // namespace

bool SerializeSettings(MarkerLP& view, SpotHeightSettings& record, int32_t direction) {
    return RunSection(view, record, direction, [](SectionExchange& ex, SpotHeightSettings& r) {
        MarkerCommon(ex, r, kLevelMarker);
        ex.Short(MarkerParam::Active, r.active);
    });
}

bool SerializeSettings(MarkerPtLP& view, SpotHeightSettings& record, int32_t direction) {
    return RunSection(view, record, direction, [](SectionExchange& ex, SpotHeightSettings& r) {
        MarkerCommon(ex, r, kPointMarker);
        ex.Short(MarkerPtParam::ShowLevel, r.showLevel);
        ex.Short(MarkerPtParam::ShowComment, r.showComment);
        ex.Short(MarkerPtParam::ShowCode, r.showCode);
        ex.Short(MarkerPtParam::Active, r.active);
        if (ex.Writing()) {
            ex.PutReal(MarkerPtParam::OffsetX, -ProjectOffset.x);
            ex.PutReal(MarkerPtParam::OffsetY, -ProjectOffset.y);
        }
    });
}

bool SerializeSettings(ObstacleLP& view, RetainerWallSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(PaintLP& view, PaintSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(RailwayLP& view, RailwaySettings& record, int32_t direction) {
    return RunSection(view, record, direction, [](SectionExchange& ex, RailwaySettings& r) {
        ExchangeAroundTracks(ex, r, RailwaySettings::Id::secondTrack, r.secondTrack, [&](int16_t tracks) {
            if (tracks == 1 || tracks == 2) {
                r.firstTrack = 1;
                r.secondTrack = tracks == 2 ? 1 : 0;
            } else {
                r.secondTrack = tracks;  // the first track keeps its value: the count says nothing of it
            }
        });
        ReadSlopeIncrements(ex, r.cutExtension, r.fillExtension);
    });
}

bool SerializeSettings(RoadLP& view, RoadSettings& record, int32_t direction) {
    return RunSection(view, record, direction, [](SectionExchange& ex, RoadSettings& r) {
        ExchangeRows(ex, r);
        ReadSlopeIncrements(ex, r.cutExtension, r.fillExtension);
    });
}

bool SerializeSettings2(RoadLP& view, SectionSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(SideWalkLP& view, SidewalkSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(SlopeRangeLP& view, SlopeRangeSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}

bool SerializeSettings(WallLP& view, WallSettings& record, int32_t direction) {
    return RowSection(view, record, direction);
}
