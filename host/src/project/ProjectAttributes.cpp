/*
 * Looks up, counts, creates, modifies and deletes the project's attributes on top of the core's
 * per-type lists, where the attribute of index i sits at position i - 1. A delete only marks its
 * entry, so indexes stay fixed, are never given out again, and a type's count includes deleted
 * entries. Name lookups go through a per-type table keyed by the UTF-16 text of each name, built
 * at the first search; a creation adds to a built table, while a rename or delete drops it. Each
 * change calls TouchAttributes before it writes, so the running undo step can keep the earlier
 * attributes, and Changed after it.
 */
#include "project/ProjectAttributes.hpp"

#include "TextFields.hpp"
#include "Win32.hpp"

#include <cstring>

namespace {
// Type IDs run from 1 to API_LastAttrTypeID; anything else is refused with APIERR_BADPARS before
// any lookup.
bool ValidAttrType(API_AttrTypeID typeID) { return typeID >= 1 && typeID <= API_LastAttrTypeID; }

// Names come as UTF-8 or in the system code page; they are compared as the texts they stand for.
std::u16string NameText(const std::string& bytes) {
    // An empty input gives an empty text without a call to the converter, which would report zero
    // units for it.
    if (bytes.empty()) return std::u16string();
    UINT page = CP_UTF8;
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail with 0 instead of being replaced, which is
    // what sends such bytes to the code page below.
    DWORD flags = MB_ERR_INVALID_CHARS;
    int32_t n = MultiByteToWideChar(page, flags, bytes.data(), int32_t(bytes.size()), nullptr, 0);
    if (n <= 0) {
        page = CP_ACP;
        flags = 0;
        n = MultiByteToWideChar(page, flags, bytes.data(), int32_t(bytes.size()), nullptr, 0);
    }
    // When neither reading succeeds, the name counts as empty text.
    if (n <= 0) return std::u16string();
    // The first call only measured; this one writes exactly n units, and no terminator is counted
    // because an explicit length was passed.
    std::u16string out(size_t(n), u'\0');
    MultiByteToWideChar(page, flags, bytes.data(), int32_t(bytes.size()), out.data(), n);
    return out;
}

std::u16string StoredName(const StoredAttribute& a) {
    return NameText(FieldText(a.record.header.name, sizeof a.record.header.name));
}
}  // namespace

// Returns 0 for no match, since valid indexes start at 1. Deleted entries stay out of the table,
// and when two live names give the same text, emplace keeps the lower index.
int32_t ProjectAttributes::FindAttribute(API_AttrTypeID typeID, const std::string& name) const {
    const auto it = model_.attributes.find(typeID);
    if (it == model_.attributes.end()) return 0;
    auto table = attributeNames_.find(typeID);
    if (table == attributeNames_.end()) {
        // The table is mutable, so a const lookup can build it.
        table = attributeNames_.emplace(typeID, std::unordered_map<std::u16string, int32_t>()).first;
        for (const StoredAttribute& a : it->second)
            if (!a.deleted) table->second.emplace(StoredName(a), a.record.header.index);
    }
    const auto found = table->second.find(NameText(name));
    return found == table->second.end() ? 0 : found->second;
}

GSErrCode ProjectAttributes::GetAttribute(API_Attribute* attribute) const {
    if (attribute == nullptr || !ValidAttrType(attribute->header.typeID)) return APIERR_BADPARS;
    int32_t index = attribute->header.index;
    // Index 0 asks for the attribute by name, e.g. "Default layer" among layers resolves to 1
    // after a Reset.
    if (index == 0) {
        const std::string name = FieldText(attribute->header.name, sizeof attribute->header.name);
        index = FindAttribute(attribute->header.typeID, name);
        if (index == 0) return Refuse(APIERR_BADINDEX, "no attribute named \"" + name + "\"");
    }
    const API_Attribute* a = Attribute(attribute->header.typeID, index);
    if (a == nullptr) return Refuse(APIERR_BADINDEX, "no attribute of index " + std::to_string(index));
    *attribute = *a;
    return NoError;
}

GSErrCode ProjectAttributes::GetAttributeNum(API_AttrTypeID typeID, int32_t* count) const {
    if (count == nullptr || !ValidAttrType(typeID)) return APIERR_BADPARS;
    const auto it = model_.attributes.find(typeID);
    *count = it == model_.attributes.end() ? 0 : int32_t(it->second.size());
    return NoError;
}

GSErrCode ProjectAttributes::CreateAttribute(API_Attribute* attribute) {
    if (attribute == nullptr || !ValidAttrType(attribute->header.typeID)) return APIERR_BADPARS;
    const std::string name = FieldText(attribute->header.name, sizeof attribute->header.name);
    if (name.empty()) return Refuse(APIERR_BADPARS, "an attribute needs a name");
    const int32_t existing = FindAttribute(attribute->header.typeID, name);
    if (existing != 0) {
        // The caller gets back the index of the clashing attribute.
        attribute->header.index = existing;  // so that the caller can modify it instead
        return Refuse(APIERR_ATTREXIST, "an attribute named \"" + name + "\" exists");
    }
    // Touched before the push, so the undo copy holds the list without the new entry.
    TouchAttributes();
    std::vector<StoredAttribute>& list = model_.attributes[attribute->header.typeID];
    StoredAttribute a;
    a.record = *attribute;
    // Deleted entries keep their slots, so with 255 pens a new pen gets 256 even if one was
    // deleted.
    a.record.header.index = int32_t(list.size() + 1);
    a.record.header.guid = NewGuid();
    // The stored name always ends inside its field.
    a.record.header.name[sizeof a.record.header.name - 1] = '\0';
    list.push_back(a);
    const auto table = attributeNames_.find(attribute->header.typeID);
    // An unbuilt table is left alone; its first build will include this entry.
    if (table != attributeNames_.end()) table->second.emplace(StoredName(a), a.record.header.index);
    *attribute = a.record;
    Changed();
    return NoError;
}

GSErrCode ProjectAttributes::ModifyAttribute(API_Attribute* attribute) {
    if (attribute == nullptr || !ValidAttrType(attribute->header.typeID)) return APIERR_BADPARS;
    const API_AttrTypeID t = attribute->header.typeID;
    int32_t index = attribute->header.index;
    const std::string name = FieldText(attribute->header.name, sizeof attribute->header.name);
    // With index 0 the record is found by the name it carries.
    if (index == 0) index = FindAttribute(t, name);
    if (Attribute(t, index) == nullptr)
        return Refuse(APIERR_BADINDEX, "no attribute of index " + std::to_string(index));
    if (name.empty()) return Refuse(APIERR_BADPARS, "an attribute needs a name");
    const int32_t other = FindAttribute(t, name);
    // Keeping its own name is allowed; taking another live attribute's name is not.
    if (other != 0 && other != index) return Refuse(APIERR_ATTREXIST, "an attribute named \"" + name + "\" exists");
    TouchAttributes();
    // Attribute above checked that the index is in range and not deleted.
    StoredAttribute& a = model_.attributes[t][size_t(index) - 1];
    const API_Attribute before = a.record;
    const API_Guid guid = a.record.header.guid;
    a.record = *attribute;
    a.record.header.index = index;
    // Index and GUID stay as stored, whatever the caller passed.
    a.record.header.guid = guid;
    a.record.header.name[sizeof a.record.header.name - 1] = '\0';
    // The name table is dropped only when the name's text really changed.
    if (StoredName(a) != NameText(FieldText(before.header.name, sizeof before.header.name))) attributeNames_.erase(t);
    *attribute = a.record;
    // Writing an attribute back as it was changes nothing (no undo step of its own).
    // Compared whole, as the record is kept: padding bytes copied with it compare alike.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (std::memcmp(&before, &a.record, sizeof before) != 0) Changed();
    return NoError;
}

GSErrCode ProjectAttributes::DeleteAttribute(const API_Attr_Head& head) {
    if (!ValidAttrType(head.typeID)) return APIERR_BADPARS;
    int32_t index = head.index;
    if (index == 0) index = FindAttribute(head.typeID, FieldText(head.name, sizeof head.name));
    if (Attribute(head.typeID, index) == nullptr)
        return Refuse(APIERR_BADINDEX, "no attribute of index " + std::to_string(index));
    // Index 1 is protected for every type, such as the default layer or the first pen.
    if (index == 1) return Refuse(APIERR_BADPARS, "attribute 1 cannot be deleted");
    // Deleting a layer removes its elements too; a model change check is needed only if any lie on
    // it, so an empty layer can be deleted outside a command.
    if (head.typeID == API_LayerID) {
        std::vector<API_Guid> onLayer;
        for (const auto& kv : model_.elements)
            if (kv.second.record.Layer() == index) onLayer.push_back(kv.first);
        if (!onLayer.empty()) {
            const GSErrCode err = CheckModelChange();
            if (err != NoError) return err;
            for (const API_Guid& g : onLayer) {
                // Touch keeps each element for undo and NoteGone reports it while it can still be
                // found; both must come before Erase.
                Touch(g);
                NoteGone(g);
                model_.elements.Erase(g);
            }
            // Drops the removed elements from the selection and repairs the current story,
            // database and window.
            AfterModelRestored();
        }
    }
    TouchAttributes();
    model_.attributes[head.typeID][size_t(index) - 1].deleted = true;
    attributeNames_.erase(head.typeID);
    Changed();
    return NoError;
}
