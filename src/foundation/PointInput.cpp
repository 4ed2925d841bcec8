/*
 * Fills the host's point, line and polygon input records and runs point and line input, keeping
 * one global feedback record that DrawRubberLineFeedback reads. GetPointFromUser and
 * GetLineFromUser first set up that record (an optional reset, then the chained feedback), then
 * fill an input record and call the host. A line is a point input followed by a line input from
 * the first point, and GetLineFromUser stores that point as the rubber line's start in between.
 */
#include "foundation/PointInput.hpp"

#include "foundation/ACAPI.hpp"

#include "CH.hpp"

#include <cstring>

// Starts in the same state ResetInputFeedback sets: the origin, line value 1, no chained feedback.
InputFeedbackRecord InputFeedback = {{0.0, 0.0, 0.0}, 1, nullptr};

void ResetInputFeedback() {
    InputFeedback.lastPoint = {0.0, 0.0, 0.0};
    InputFeedback.lineValue = 1;
    InputFeedback.chainedFeedback = nullptr;
}

namespace {
// The prompt in the system code page, cut to the field by the host.
void WritePrompt(char (&field)[256], const QV_String& prompt) {
    // The field is emptied first, so an empty prompt or a failed conversion leaves it empty.
    field[0] = '\0';
    if (prompt.IsEmpty()) return;
    MultiByteBuffer bytes = prompt.ToMultiByte(Encoding_System);
    if (bytes.bytes == nullptr) return;
    CHTruncate(bytes.bytes, field, GSSize(sizeof field));
    // The converted bytes are freed once copied; the record keeps only its own copy.
    GS::MemoryManager::Free(bytes.bytes);
}

// The element filter of a point or line record; the first host error of the filter calls.
GSErrCode FillFilter(uint8_t& flag, API_NeigFilter& filter, const QV_List<int32_t>* filterIds, int16_t filterMode) {
    // Neither ids nor a mode: the flag stays at the 0 the fill functions zeroed it to, and the
    // filter is left untouched.
    if (filterIds == nullptr && filterMode == -1) return NoError;
    flag = 1;
    int32_t mode = filterMode;
    // Ids {3, 7} with mode -1, for example, initialise the filter with mode 1 and then add 3 and
    // 7.
    if (filterIds != nullptr && mode == -1) mode = 1;
    GSErrCode err = ACAPI_Interface(APIIo_InitNeigFilterID, &filter, &mode);
    if (filterIds == nullptr) return err;
    for (int32_t i = 0; i < filterIds->GetCount(); ++i) {
        API_NeigID id = (*filterIds)[i];
        // Every id is still sent after an error; only the first error, the initialisation's
        // included, is kept and returned.
        const GSErrCode e = ACAPI_Interface(APIIo_SetNeigFilterID, &filter, &id);
        if (err == NoError) err = e;
    }
    return err;
}

// Step 1 of both inputs: reset, then the chained feedback.
void TakeFeedback(bool reset, API_RubberLineInputProc* chainedFeedback) {
    // The reset comes first so that it cannot wipe a chained feedback passed in.
    if (reset) ResetInputFeedback();
    // A null chained feedback keeps the one stored before.
    if (chainedFeedback != nullptr) InputFeedback.chainedFeedback = chainedFeedback;
}
}  // namespace

GSErrCode FillPointInputRecord(API_GetPointType& record, const QV_String& prompt, const API_InputPlane* plane,
                               const API_Coord3D* guideA, const API_Coord3D* guideB, const QV_List<int32_t>* filterIds,
                               int16_t filterMode) {
    // Zeroing leaves every optional flag off unless set below.
    std::memset(&record, 0, sizeof record);
    WritePrompt(record.prompt, prompt);
    if (plane != nullptr) {
        record.changePlane = 1;
        record.plane = *plane;
    }
    // One guide point alone is ignored.
    if (guideA != nullptr && guideB != nullptr) {
        record.enableGuides = 1;
        record.guideA = *guideA;
        record.guideB = *guideB;
    }
    // The filter comes last, and its error does not undo the fields already filled.
    return FillFilter(record.changeFilter, record.filter, filterIds, filterMode);
}

namespace {
// Line and polygon input share the optional input plane and guide.
template <typename InputRecord>
void SetPlaneAndGuide(InputRecord& record, const API_InputPlane* plane, const API_Coord3D* guide) {
    // Serves both line and polygon records, which share these field names.
    if (plane != nullptr) {
        record.changePlane = 1;
        record.plane = *plane;
    }
    if (guide != nullptr) {
        record.enableGuide = 1;
        record.guide = *guide;
    }
}
}  // namespace

GSErrCode FillLineInputRecord(API_GetLineType& record, const QV_String& prompt, const API_InputPlane* plane,
                              uint8_t passFlag, const API_Coord3D* guide, const API_Coord3D& start,
                              const QV_List<int32_t>* filterIds, int16_t filterMode) {
    std::memset(&record, 0, sizeof record);
    WritePrompt(record.prompt, prompt);
    SetPlaneAndGuide(record, plane, guide);
    record.passFlag = passFlag;
    record.startCoord = start;
    return FillFilter(record.changeFilter, record.filter, filterIds, filterMode);
}

void FillPolyInputRecord(API_GetPolyType& record, const QV_String& prompt, const API_InputPlane* plane,
                         const API_Coord3D* guide, uint8_t passFlag, uint32_t method, const API_Coord3D& start) {
    std::memset(&record, 0, sizeof record);
    WritePrompt(record.prompt, prompt);
    SetPlaneAndGuide(record, plane, guide);
    record.passFlag = passFlag;
    record.method = method;
    record.startCoord = start;
}

GSErrCode GetPointFromUser(API_Coord3D& point, API_Neig& neig, const QV_String& prompt, const API_InputPlane* plane,
                           const API_Coord3D* guideA, const API_Coord3D* guideB, const QV_List<int32_t>* filterIds,
                           int16_t filterMode, API_RubberLineInputProc* rubberCallback,
                           API_RubberLineInputProc* chainedFeedback, bool reset) {
    // The feedback record is set even when the filter or the input then fails.
    TakeFeedback(reset, chainedFeedback);
    // Zeroed first, so any failure below leaves the outputs zero.
    std::memset(&point, 0, sizeof point);
    std::memset(&neig, 0, sizeof neig);
    API_GetPointType record;
    GSErrCode err = FillPointInputRecord(record, prompt, plane, guideA, guideB, filterIds, filterMode);
    if (err != NoError) return err;
    // The host gets the address of the callback pointer, or null when there is no callback.
    err = ACAPI_Interface(APIIo_GetPointID, &record, rubberCallback != nullptr ? &rubberCallback : nullptr);
    if (err != NoError) return err;
    point = record.pos;
    neig = record.neig;
    return NoError;
}

GSErrCode GetLineFromUser(API_Coord3D& start, API_Coord3D& end, API_Neig& startNeig, API_Neig& endNeig,
                          const QV_String& prompt1, const API_InputPlane* plane1, const API_Coord3D* guideA1,
                          const API_Coord3D* guideB1, const QV_List<int32_t>* filterIds1, int16_t filterMode1,
                          API_RubberLineInputProc* rubberCallback1, API_RubberLineInputProc* chainedFeedback1,
                          const QV_String& prompt2, const API_InputPlane* plane2, uint8_t passFlag2,
                          const API_Coord3D* guide2, const QV_List<int32_t>* filterIds2, int16_t filterMode2,
                          API_RubberLineInputProc* rubberCallback2, API_RubberLineInputProc* chainedFeedback2,
                          bool reset) {
    TakeFeedback(reset, chainedFeedback1);
    std::memset(&start, 0, sizeof start);
    std::memset(&end, 0, sizeof end);
    std::memset(&startNeig, 0, sizeof startNeig);
    std::memset(&endNeig, 0, sizeof endNeig);

    // The first click: a point input of its own (the feedback record was taken care of above).
    API_GetPointType first;
    GSErrCode err = FillPointInputRecord(first, prompt1, plane1, guideA1, guideB1, filterIds1, filterMode1);
    if (err != NoError) return err;
    // A failure here returns with every output still zero.
    err = ACAPI_Interface(APIIo_GetPointID, &first, rubberCallback1 != nullptr ? &rubberCallback1 : nullptr);
    if (err != NoError) return err;
    start = first.pos;
    startNeig = first.neig;

    // Without a second rubber callback lastPoint keeps its earlier value, the origin after a
    // reset.
    if (rubberCallback2 != nullptr) InputFeedback.lastPoint = start;
    if (chainedFeedback2 != nullptr) InputFeedback.chainedFeedback = chainedFeedback2;

    API_GetLineType second;
    // The line input starts from the first point, so the host draws and measures the line from it.
    err = FillLineInputRecord(second, prompt2, plane2, passFlag2, guide2, start, filterIds2, filterMode2);
    // A failure from here on keeps `start` and `startNeig`, with `end` and `endNeig` zero.
    if (err != NoError) return err;
    err = ACAPI_Interface(APIIo_GetLineID, &second, rubberCallback2 != nullptr ? &rubberCallback2 : nullptr);
    if (err != NoError) return err;
    end = second.pos;
    endNeig = second.neig;
    return NoError;
}

void DrawRubberLineFeedback(const API_Coord3D* cursor) {
    // A null cursor draws nothing and does not call the chained feedback either.
    if (cursor == nullptr) return;
    API_RubberLineType line;
    std::memset(&line, 0, sizeof line);
    line.begC = InputFeedback.lastPoint;
    line.endC = *cursor;
    // The stored line value is narrowed to the host's signed field.
    line.lineValue = int32_t(InputFeedback.lineValue);
    // The host's answer is not checked; the chained feedback runs after the line in any case, with
    // the same cursor.
    ACAPI_Interface(APIIo_DrawRubberLineID, &line);
    if (InputFeedback.chainedFeedback != nullptr) InputFeedback.chainedFeedback(cursor);
}
