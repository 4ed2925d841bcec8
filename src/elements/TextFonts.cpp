/*
 * Reads the font attribute named by the host's default text element.
 */
#include "elements/TextFonts.hpp"

#include "foundation/ACAPI.hpp"
#include "elements/HostFonts.hpp"

#include <cstring>

namespace {
bool DefaultText(API_Element& text) {
    // The element is reset so that only its type is set before the defaults are read.
    text = API_Element{};
    text.header.typeID = API_TextID;
    return ACAPI_Element_GetDefaults(&text, nullptr) == NoError;
}
}  // namespace

bool GetTextDefaultRecord(API_FontType* out) {
    API_Element text;
    if (!DefaultText(text)) return false;
    API_Attribute attribute = {};
    attribute.header.typeID = API_FontID;
    attribute.header.index = text.text.font;
    if (ACAPI_Attribute_Get(&attribute) != NoError) return false;
    // With a null `out`, this still checks that the font can be read.
    if (out != nullptr) *out = attribute.font;
    return true;
}
