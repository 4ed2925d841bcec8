// Element memos: the host's memo records (handles) to and from the stored form.
#include "project/ElementMemo.hpp"

#include "GSRoot.hpp"
#include "MemoryDriver.hpp"
#include "UniString.hpp"
#include "SameBits.hpp"

#include <array>
#include <cstring>
#include <mutex>
#include <typeinfo>

namespace {
template <typename T>
std::vector<T> ReadHandle(T** handle) {
    // A null handle, or one whose master pointer is null, reads as no records. A byte count that
    // is not a whole number of records drops the trailing bytes.
    if (handle == nullptr || *handle == nullptr) return {};
    const size_t n = size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
    // Copied as it is made: a mesh's million level points are not cleared first to be written over.
    return std::vector<T>(*handle, *handle + n);
}

// The large parts handed out last, by the handle each went into: a memo read and given back unchanged (a terrain
// copied for a calculation) is stored sharing the parts it was read from, not a second copy of a million level
// points. Held weakly (a part deleted since is not kept for this) and checked byte for byte when given back, so a
// handle written over or freed and made again only costs the comparison.
class HandedOutParts {
public:
    // 64 KiB: a part below it is neither noted nor looked up, so Note and Find agree on which
    // parts can be shared.
    static constexpr size_t kFromBytes = size_t(1) << 16;  // smaller parts are copied: a search would cost more

    template <typename T>
    void Note(T** handle, const std::shared_ptr<const std::vector<T>>& part) {
        if (handle == nullptr || part->size() * sizeof(T) < kFromBytes) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        // The handle's address names this part alone from now on (a freed handle's address comes back).
        for (Slot& s : slots_)
            if (s.handle == handle) s = Slot();
        // The sixteen slots are reused in turn: the seventeenth part noted goes into the first
        // part's slot, whatever handle that slot held.
        slots_[next_++ % slots_.size()] = {handle, &typeid(T), part};
    }
    // The part handed out into `handle` when the handle still holds its bytes; null otherwise.
    template <typename T>
    std::shared_ptr<const std::vector<T>> Find(T** handle) {
        // The size is checked before locking, because a handle this small can never have been
        // noted.
        const size_t bytes = size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)));
        if (bytes < kFromBytes) return nullptr;
        std::shared_ptr<const void> found;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (const Slot& s : slots_)
                if (s.handle == handle && s.type == &typeid(T)) {
                    // lock yields null once every owner of the part is gone. The search stops at
                    // the handle's one slot either way.
                    found = s.part.lock();
                    break;
                }
        }
        if (!found) return nullptr;
        auto part = std::static_pointer_cast<const std::vector<T>>(found);
        // Compared outside the lock, since `found` now holds the part. A handle resized or written
        // over since it was noted fails here and is read afresh.
        if (part->size() * sizeof(T) != bytes || std::memcmp(part->data(), *handle, bytes) != 0) return nullptr;
        return part;
    }

private:
    struct Slot {
        const void* handle = nullptr;
        const std::type_info* type = nullptr;
        std::weak_ptr<const void> part;
    };
    std::mutex mutex_;
    std::array<Slot, 16> slots_;
    size_t next_ = 0;
};

// Made on first use and shared by every read and write in the process; its mutex guards the slots.
HandedOutParts& HandedOut() {
    static HandedOutParts parts;
    return parts;
}

// A handle's records as a part: the part they were handed out from when they are still its bytes.
template <typename T>
MemoPart<std::vector<T>> ReadPart(T** handle) {
    // Shares the handed-out part only when the handle still holds exactly its bytes; otherwise the
    // records are copied.
    if (handle != nullptr && *handle != nullptr)
        if (std::shared_ptr<const std::vector<T>> part = HandedOut().Find(handle))
            return MemoPart<std::vector<T>>::Sharing(part);
    return ReadHandle(handle);
}

// A new handle holding the records; null on failure.
template <typename T>
T** NewHandle(const std::vector<T>& items) {
    // Written once as it is made: a mesh's million level points are not filled first.
    return reinterpret_cast<T**>(MemoryDriver::HandleOf(items.data(), GSSize(items.size() * sizeof(T))));
}

template <typename T>
void KillHandle(T*** handle) {
    GSHandle h = reinterpret_cast<GSHandle>(*handle);
    BMKillHandle(&h);
    *handle = nullptr;
}

// With onlyPresent set, an absent source part leaves the target as it is. Without it, the target
// becomes absent too.
template <typename Part>
void CopyPart(Part& target, const Part& source, bool onlyPresent) {
    if (source.has_value() || !onlyPresent) target = source;
}

// Allocates one part when present; false when the allocation failed.
template <typename T>
bool WritePart(const MemoPart<std::vector<T>>& part, T*** target) {
    // An absent part writes no handle and is not a failure: the field stays null from
    // WriteApiMemo's memset.
    if (!part.has_value()) return true;
    *target = NewHandle(*part);
    if (*target == nullptr) return false;
    // Noting the new handle lets a later ReadPart of the same unchanged handle share this part
    // instead of copying it.
    HandedOut().Note(*target, part.Shared());
    return true;
}
}  // namespace

// True only when none of the parts is present.
bool StoredMemo::IsEmpty() const {
    return !coords && !pends && !parcs && !vertexIDs && !edgeIDs && !contourIDs && !edgeTrims && !sideMaterials &&
        !meshPolyZ && !meshLevelCoords && !meshLevelEnds && !bezierDirs && !params && !elemInfoString && !textContent &&
        !textLineStarts;
}

// Each mask bit selects a group. The polygon bit copies six parts, mesh level two, text content
// two, and every other bit one. For example, a mask of APIMemoMask_MeshPolyZ alone with
// onlyPresent set changes meshPolyZ only when s has it, and nothing else.
void StoredMemo::Apply(const StoredMemo& s, uint64_t mask, bool onlyPresent) {
    if (mask & APIMemoMask_Polygon) {
        CopyPart(coords, s.coords, onlyPresent);
        CopyPart(pends, s.pends, onlyPresent);
        CopyPart(parcs, s.parcs, onlyPresent);
        CopyPart(vertexIDs, s.vertexIDs, onlyPresent);
        CopyPart(edgeIDs, s.edgeIDs, onlyPresent);
        CopyPart(contourIDs, s.contourIDs, onlyPresent);
    }
    if (mask & APIMemoMask_EdgeTrims) CopyPart(edgeTrims, s.edgeTrims, onlyPresent);
    if (mask & APIMemoMask_SideMaterials) CopyPart(sideMaterials, s.sideMaterials, onlyPresent);
    if (mask & APIMemoMask_MeshPolyZ) CopyPart(meshPolyZ, s.meshPolyZ, onlyPresent);
    if (mask & APIMemoMask_MeshLevel) {
        CopyPart(meshLevelCoords, s.meshLevelCoords, onlyPresent);
        CopyPart(meshLevelEnds, s.meshLevelEnds, onlyPresent);
    }
    if (mask & APIMemoMask_BezierDirs) CopyPart(bezierDirs, s.bezierDirs, onlyPresent);
    if (mask & APIMemoMask_AddPars) CopyPart(params, s.params, onlyPresent);
    if (mask & APIMemoMask_ElemInfoString) CopyPart(elemInfoString, s.elemInfoString, onlyPresent);
    if (mask & APIMemoMask_TextContent) {
        CopyPart(textContent, s.textContent, onlyPresent);
        CopyPart(textLineStarts, s.textLineStarts, onlyPresent);
    }
}

// Each array record's cell handle is copied into cells and its pointer nulled, so the stored
// record owns no handle. MakeParamHandle makes a new one on write.
std::vector<StoredParam> ReadParamHandle(API_AddParType** params) {
    std::vector<StoredParam> out;
    for (const API_AddParType& rec : ReadHandle(params)) {
        StoredParam p;
        p.record = rec;
        if (p.IsArray()) {
            // A null cell handle leaves cells empty.
            if (rec.value.array != nullptr) p.cells.assign(*rec.value.array, size_t(BMGetHandleSize(rec.value.array)));
            p.record.value.array = nullptr;
        }
        out.push_back(p);
    }
    return out;
}

// The records are written first, with their null cell pointers, and then each array parameter gets
// a cell handle of its own.
API_AddParType** MakeParamHandle(const std::vector<StoredParam>& params) {
    std::vector<API_AddParType> records;
    records.reserve(params.size());
    for (const StoredParam& p : params) records.push_back(p.record);
    API_AddParType** h = NewHandle(records);
    if (h == nullptr) return nullptr;
    for (size_t i = 0; i < params.size(); ++i) {
        if (!params[i].IsArray()) continue;
        GSHandle cells = BMAllocateHandle(GSSize(params[i].cells.size()), 0, 0);
        if (cells == nullptr) {
            // On failure, the cell handles already attached to entries before i are killed, then
            // the record handle, and null is returned.
            for (size_t k = 0; k < i; ++k)
                if (params[k].IsArray()) BMKillHandle(&(*h)[k].value.array);
            KillHandle(&h);
            return nullptr;
        }
        // memcpy is skipped for an empty vector, whose data pointer may be null.
        if (!params[i].cells.empty()) std::memcpy(*cells, params[i].cells.data(), params[i].cells.size());
        (*h)[i].value.array = cells;
    }
    return h;
}

// A part is read only when its mask bit is set and its pointer is not null. Every other part stays
// absent, so an unselected part and a null handle read the same.
StoredMemo ReadApiMemo(const API_ElementMemo& memo, uint64_t mask) {
    StoredMemo s;
    if (mask & APIMemoMask_Polygon) {
        if (memo.coords != nullptr) s.coords = ReadPart(memo.coords);
        if (memo.pends != nullptr) s.pends = ReadPart(memo.pends);
        if (memo.parcs != nullptr) s.parcs = ReadPart(memo.parcs);
        if (memo.vertexIDs != nullptr) s.vertexIDs = ReadPart(memo.vertexIDs);
        if (memo.edgeIDs != nullptr) s.edgeIDs = ReadPart(memo.edgeIDs);
        if (memo.contourIDs != nullptr) s.contourIDs = ReadPart(memo.contourIDs);
    }
    if ((mask & APIMemoMask_EdgeTrims) && memo.edgeTrims != nullptr) s.edgeTrims = ReadPart(memo.edgeTrims);
    if ((mask & APIMemoMask_SideMaterials) && memo.sideMaterials != nullptr) {
        // The side materials come as a pointer block, not a handle, so their count is taken with
        // BMGetPtrSize.
        const GSPtr block = reinterpret_cast<GSPtr>(memo.sideMaterials);
        const size_t n = size_t(BMGetPtrSize(block)) / sizeof(API_OverriddenAttribute);
        s.sideMaterials = std::vector<API_OverriddenAttribute>(memo.sideMaterials, memo.sideMaterials + n);
    }
    if ((mask & APIMemoMask_MeshPolyZ) && memo.meshPolyZ != nullptr) s.meshPolyZ = ReadPart(memo.meshPolyZ);
    if (mask & APIMemoMask_MeshLevel) {
        if (memo.meshLevelCoords != nullptr) s.meshLevelCoords = ReadPart(memo.meshLevelCoords);
        if (memo.meshLevelEnds != nullptr) s.meshLevelEnds = ReadPart(memo.meshLevelEnds);
    }
    if ((mask & APIMemoMask_BezierDirs) && memo.bezierDirs != nullptr) s.bezierDirs = ReadPart(memo.bezierDirs);
    if ((mask & APIMemoMask_AddPars) && memo.params != nullptr) s.params = ReadParamHandle(memo.params);
    if ((mask & APIMemoMask_ElemInfoString) && memo.elemInfoString != nullptr)
        s.elemInfoString = memo.elemInfoString->ToU16String();
    if ((mask & APIMemoMask_TextContent) && memo.textContent != nullptr) {
        const size_t size = size_t(BMGetHandleSize(memo.textContent));
        // strnlen stops at the first zero or at the handle's size, so a text with no terminator
        // ends at the handle's end.
        s.textContent = std::string(*memo.textContent, strnlen(*memo.textContent, size));
    }
    if ((mask & APIMemoMask_TextContent) && memo.textLineStarts != nullptr)
        s.textLineStarts = ReadPart(memo.textLineStarts);
    return s;
}

GSErrCode WriteApiMemo(const StoredMemo& s, uint64_t mask, API_ElementMemo* memo) {
    // Zeroed first so that on failure DisposeApiMemo frees only what this call made, and every
    // part not written stays null.
    std::memset(static_cast<void*>(memo), 0, sizeof *memo);
    bool ok = true;
    if (mask & APIMemoMask_Polygon) {
        // The && chain stops at the first failed allocation, and `ok` then skips every later part
        // of the memo.
        ok = ok && WritePart(s.coords, &memo->coords) && WritePart(s.pends, &memo->pends) &&
            WritePart(s.parcs, &memo->parcs) && WritePart(s.vertexIDs, &memo->vertexIDs) &&
            WritePart(s.edgeIDs, &memo->edgeIDs) && WritePart(s.contourIDs, &memo->contourIDs);
    }
    if (mask & APIMemoMask_EdgeTrims) ok = ok && WritePart(s.edgeTrims, &memo->edgeTrims);
    if (ok && (mask & APIMemoMask_SideMaterials) && s.sideMaterials) {
        const size_t bytes = s.sideMaterials->size() * sizeof(API_OverriddenAttribute);
        GSPtr block = BMAllocatePtr(GSSize(bytes), ALLOCATE_CLEAR, 0);
        if (block == nullptr) {
            ok = false;
        } else {
            if (bytes > 0) std::memcpy(block, s.sideMaterials->data(), bytes);
            memo->sideMaterials = reinterpret_cast<API_OverriddenAttribute*>(block);
        }
    }
    if (mask & APIMemoMask_MeshPolyZ) ok = ok && WritePart(s.meshPolyZ, &memo->meshPolyZ);
    if (mask & APIMemoMask_MeshLevel)
        ok = ok && WritePart(s.meshLevelCoords, &memo->meshLevelCoords) &&
            WritePart(s.meshLevelEnds, &memo->meshLevelEnds);
    if (mask & APIMemoMask_BezierDirs) ok = ok && WritePart(s.bezierDirs, &memo->bezierDirs);
    if (ok && (mask & APIMemoMask_AddPars) && s.params) {
        memo->params = MakeParamHandle(*s.params);
        ok = memo->params != nullptr;
    }
    if (ok && (mask & APIMemoMask_TextContent) && s.textContent) {
        // One byte more than the text, for its terminator, which the copy below takes from c_str.
        GSHandle h = BMAllocateHandle(GSSize(s.textContent->size() + 1), ALLOCATE_CLEAR, 0);
        if (h == nullptr) {
            ok = false;
        } else {
            std::memcpy(*h, s.textContent->c_str(), s.textContent->size() + 1);
            memo->textContent = h;
        }
    }
    if (mask & APIMemoMask_TextContent) ok = ok && WritePart(s.textLineStarts, &memo->textLineStarts);
    // Made with new, and freed with delete in DisposeApiMemo.
    if (ok && (mask & APIMemoMask_ElemInfoString) && s.elemInfoString)
        memo->elemInfoString = new GS::UniString(*s.elemInfoString);
    if (!ok) {
        // Frees the parts already made and zeroes the memo, so the caller gets APIERR_MEMFULL with
        // nothing left to free.
        DisposeApiMemo(memo);
        return APIERR_MEMFULL;
    }
    return NoError;
}

// KillHandle nulls each field and the memo ends zeroed, so a second call on the same memo frees
// nothing.
void DisposeApiMemo(API_ElementMemo* memo) {
    if (memo == nullptr) return;
    KillHandle(&memo->coords);
    KillHandle(&memo->pends);
    KillHandle(&memo->parcs);
    KillHandle(&memo->vertexIDs);
    KillHandle(&memo->edgeIDs);
    KillHandle(&memo->contourIDs);
    KillHandle(&memo->edgeTrims);
    if (memo->sideMaterials != nullptr) {
        GSPtr block = reinterpret_cast<GSPtr>(memo->sideMaterials);
        BMKillPtr(&block);
    }
    KillHandle(&memo->meshPolyZ);
    KillHandle(&memo->meshLevelCoords);
    KillHandle(&memo->meshLevelEnds);
    KillHandle(&memo->bezierDirs);
    // The cell handles live inside the records, so they are freed before the record handle. Only
    // records with both dimensions non-zero are taken to hold one.
    if (memo->params != nullptr && *memo->params != nullptr) {
        const GSSize n =
            BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo->params)) / GSSize(sizeof(API_AddParType));
        for (GSSize i = 0; i < n; ++i) {
            API_AddParType& rec = (*memo->params)[i];
            if (rec.dim1 != 0 && rec.dim2 != 0) BMKillHandle(&rec.value.array);
        }
    }
    KillHandle(&memo->params);
    delete memo->elemInfoString;
    BMKillHandle(&memo->textContent);
    KillHandle(&memo->textLineStarts);
    for (GSHandle& h : memo->reserved) BMKillHandle(&h);
    std::memset(static_cast<void*>(memo), 0, sizeof *memo);
}

namespace {
// The count of units before the terminator, or max when none lies in range.
size_t Units(const char16_t* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n] != 0) ++n;
    return n;
}

// Two parameters hold the same: a text's bytes after its terminator and a number's unused bytes do not count.
bool SameParam(const StoredParam& a, const StoredParam& b) {
    const API_AddParType& x = a.record;
    const API_AddParType& y = b.record;
    // The name is compared up to its terminator or the field's size, whichever comes first.
    if (x.typeID != y.typeID || x.index != y.index || x.flags != y.flags || x.dim1 != y.dim1 || x.dim2 != y.dim2 ||
        std::strncmp(x.name, y.name, sizeof x.name) != 0 || a.cells != b.cells)
        return false;
    // Descriptions compare by the units before their terminator: "ab" followed by stale bytes
    // equals "ab" followed by zeros.
    const size_t dx = Units(x.uDescname, 256), dy = Units(y.uDescname, 256);
    if (dx != dy || std::memcmp(x.uDescname, y.uDescname, dx * sizeof(char16_t)) != 0) return false;
    // An array's values are in cells, which were already compared; its value field is not looked
    // at.
    if (a.IsArray()) return true;
    if (x.typeID != APIParT_Text) return SameBits(x.value.real, y.value.real);
    const size_t vx = Units(x.value.uStr, 256), vy = Units(y.value.uStr, 256);
    return vx == vy && std::memcmp(x.value.uStr, y.value.uStr, vx * sizeof(char16_t)) == 0;
}

template <typename T>
bool SameBytes(const MemoPart<std::vector<T>>& a, const MemoPart<std::vector<T>>& b) {
    // An absent part and a present one differ; two absent parts are equal.
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    // memcmp is skipped for empty vectors, whose data pointers may be null.
    return a->size() == b->size() && (a->empty() || std::memcmp(a->data(), b->data(), a->size() * sizeof(T)) == 0);
}
}  // namespace

bool StoredMemo::SameAs(const StoredMemo& other) const {
    // Parameters are compared one by one in order through SameParam, not as raw records, so stale
    // bytes after a terminator do not count.
    if (params.has_value() != other.params.has_value()) return false;
    if (params) {
        if (params->size() != other.params->size()) return false;
        for (size_t i = 0; i < params->size(); ++i) {
            if (!SameParam((*params)[i], (*other.params)[i])) return false;
        }
    }
    // Every byte part must match both in presence and in bytes. elemInfoString alone treats an
    // absent string as equal to an empty one.
    return SameBytes(coords, other.coords) && SameBytes(pends, other.pends) && SameBytes(parcs, other.parcs) &&
        SameBytes(vertexIDs, other.vertexIDs) && SameBytes(edgeIDs, other.edgeIDs) &&
        SameBytes(contourIDs, other.contourIDs) && SameBytes(edgeTrims, other.edgeTrims) &&
        SameBytes(sideMaterials, other.sideMaterials) && SameBytes(meshPolyZ, other.meshPolyZ) &&
        SameBytes(meshLevelCoords, other.meshLevelCoords) && SameBytes(meshLevelEnds, other.meshLevelEnds) &&
        SameBytes(bezierDirs, other.bezierDirs) &&
        elemInfoString.value_or(std::u16string()) == other.elemInfoString.value_or(std::u16string()) &&
        textContent == other.textContent && textLineStarts == other.textLineStarts;
}
