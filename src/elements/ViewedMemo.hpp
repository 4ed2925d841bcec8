#pragma once
// A placed object's memo with a parameter view laid over it, for the span of one operation: `ok` when the object had
// parameters to read. On destruction the view is detached and the memo released (the parameter handle dies with the
// memo).
#include "elements/BaseLP.hpp"
#include "foundation/ACAPI.hpp"

#include "APIElements.hpp"

template <typename View>
struct ViewedMemo {
    // `viewArgs` make the view (its element kind first).
    template <typename... ViewArgs>
    explicit ViewedMemo(const API_Guid& guid, ViewArgs... viewArgs) : view(viewArgs...) {
        ok = ACAPI_Element_GetMemo(guid, &memo, AttachMemoMask) == NoError && memo.params != nullptr;
        if (ok) view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    }
    ~ViewedMemo() {
        view.Detach();
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    ViewedMemo(const ViewedMemo&) = delete;
    ViewedMemo& operator=(const ViewedMemo&) = delete;
    // The view's writes may move the records to a new handle.
    void Sync() { memo.params = reinterpret_cast<API_AddParType**>(view.params); }

    API_ElementMemo memo = {};
    View view;
    bool ok = false;
};
