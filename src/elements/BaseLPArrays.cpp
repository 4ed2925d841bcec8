// The views' whole-array slots, kept apart from BaseLP.cpp: they hand over to the array exchange of GdlParams,
// which itself works on views, so the two files do not need each other.
#include "elements/BaseLP.hpp"
#include "elements/GdlParams.hpp"

// Turns the index into the name that the view's own GetParamName gives, through slot 0 as the
// derived view overrides it, then exchanges by that name. When NameOf fails, the && stops there:
// the exchange never runs, list, dim1 and dim2 stay as they were, and status tells why.
template <typename T, typename Exchange>
bool BaseLP::ArrayAt(int32_t index, QV_List<T>& list, int32_t& dim1, int32_t& dim2, int32_t mode, Exchange exchange) {
    QV_String name;
    return NameOf(index, name) && exchange(*this, list, dim1, dim2, name, mode);
}

// The Int and Long slots take the same int32_t list but hand it to two distinct exchange
// functions.
bool BaseLP::GetSetIntArray(int32_t index, QV_List<int32_t>& list, int32_t& dim1, int32_t& dim2, int32_t mode) {
    return ArrayAt(index, list, dim1, dim2, mode, ExchangeIntArrayParam);
}

bool BaseLP::GetSetShortArray(int32_t index, QV_List<int16_t>& list, int32_t& dim1, int32_t& dim2, int32_t mode) {
    return ArrayAt(index, list, dim1, dim2, mode, ExchangeShortArrayParam);
}

bool BaseLP::GetSetLongArray(int32_t index, QV_List<int32_t>& list, int32_t& dim1, int32_t& dim2, int32_t mode) {
    return ArrayAt(index, list, dim1, dim2, mode, ExchangeLongArrayParam);
}

bool BaseLP::GetSetDoubleArray(int32_t index, QV_List<double>& list, int32_t& dim1, int32_t& dim2, int32_t mode) {
    return ArrayAt(index, list, dim1, dim2, mode, ExchangeDoubleArrayParam);
}

bool BaseLP::GetSetDoubleArrayByName(const QV_String& name, QV_List<double>& list, int32_t& dim1, int32_t& dim2,
                                     int32_t mode) {
    // The by-name slots skip NameOf, so the given name goes to the exchange as it stands.
    return ExchangeDoubleArrayParam(*this, list, dim1, dim2, name, mode);
}

bool BaseLP::GetSetStringArray(int32_t index, QV_List<QV_String>& list, int32_t& dim1, int32_t& dim2, int32_t mode) {
    return ArrayAt(index, list, dim1, dim2, mode, ExchangeStringArrayParam);
}

bool BaseLP::GetSetStringArrayByName(const QV_String& name, QV_List<QV_String>& list, int32_t& dim1, int32_t& dim2,
                                     int32_t mode) {
    return ExchangeStringArrayParam(*this, list, dim1, dim2, name, mode);
}
