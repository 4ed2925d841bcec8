#pragma once
// Element events: what the host tells the module about changed elements.
//
// Every creation, change and deletion in the project database is noted as it happens. An event is kept for the
// module when it would receive it:
// - new (1) and copied (2) elements: when the module catches new elements of that element type;
// - changed (3), edited (4) and deleted (5) elements: when the module has an element observer and observes that
//   element (ACAPI_Element_AttachObserver). A copy is not observed; a deleted element is no longer observed.
// One element has at most one waiting event: later changes merge into it (a change after a creation stays a
// creation, an edit keeps the record as it was before its first change, a deletion replaces a change, and an
// element created and deleted before its events went out is not reported).
//
// Events wait while a module call runs (a menu command, a notification, an entry point) and are delivered after
// it returns, or when Deliver() is called: one series per handler, -1, then one event per element in the order
// of their first change, then -2. While an event of code 3 or 4 is being delivered the module can read the
// element as it was (ACAPI_Notify_GetParentElement), for code 4 also the transformation of the edit
// (ACAPI_Notify_GetTranParams). Changes the module makes while it handles a series cause a further series; after
// MaxSeries series in one delivery the rest is dropped and a host error is recorded.
//
// The user's edits (move, rotate, mirror, elevate, resize, copy, delete, change) change the element first, as one
// undo step, and then deliver their events (unless a module call is running).
#include "APIInteraction.hpp"
#include "project/DeliveredEvents.hpp"
#include "project/ElementGuidSet.hpp"
#include "project/ProjectDatabase.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HostCalls;

class ElementEvents {
public:
    static constexpr int MaxSeries = 8;

    // The events of `database`; `host` tells who receives them and takes the log.
    ElementEvents(HostCalls& host, ProjectDatabase& database);
    ElementEvents(const ElementEvents&) = delete;
    ElementEvents& operator=(const ElementEvents&) = delete;

    // --- observers
    GSErrCode AttachObserver(const API_Guid& guid);
    GSErrCode DetachObserver(const API_Guid& guid);
    bool IsObserved(const API_Guid& guid) const { return observed_.count(guid) != 0; }
    // Grows with every element that starts or stops being observed: with the project's change count it tells
    // whether anything a project dump shows may have changed.
    uint64_t ObserverChanges() const { return observerChanges_; }
    // The module went away: observers, waiting events and the event being delivered are forgotten.
    void ForgetSession();

    // --- module calls: events wait while one runs; the end of the outermost call delivers them.
    void BeginModuleCall() { ++callDepth_; }
    void EndModuleCall();
    bool ModuleCallRunning() const { return callDepth_ > 0; }
    class ModuleCall {
    public:
        explicit ModuleCall(ElementEvents& events) : events_(events) { events_.BeginModuleCall(); }
        ~ModuleCall() { events_.EndModuleCall(); }
        ModuleCall(const ModuleCall&) = delete;
        ModuleCall& operator=(const ModuleCall&) = delete;

    private:
        ElementEvents& events_;
    };

    // Delivers the waiting events now; answers the number of series delivered. Nothing happens while a delivery
    // runs (the events wait for its next series).
    int Deliver();
    // The events waiting (a run of creations counts each).
    size_t PendingCount() const;
    // While muted, waiting events are dropped instead of delivered: the project as the user's edits leave it,
    // without the module's answer to them.
    void Mute(bool muted) { muted_ = muted; }

    // --- the user's edits (each one undo step); APIERR_ codes of the database on refusal.
    // Moves, turns, mirrors, lifts or scales the element as the transformation says; its event is an edit (4).
    GSErrCode UserEdit(const API_Guid& guid, const API_ActTranPars& tranPars);
    // A copy displaced by `offset`, with the element's memo and user data; its event is a copy (2).
    GSErrCode UserCopy(const API_Guid& guid, const API_Coord3D& offset, const std::string& name, API_Guid* copy);
    GSErrCode UserDelete(const API_Guid& guid);
    // A change of settings (pen, level, parameters ...) made by `change`; its event is a change (3).
    GSErrCode UserChange(const API_Guid& guid, const std::function<bool(API_Element&, StoredMemo&)>& change);

    // --- while an event is being delivered
    GSErrCode GetTranParams(API_ActTranPars* tranPars) const;
    GSErrCode GetParentElement(API_Element* element, API_ElementMemo* memo, uint64_t mask,
                               API_ElementUserData* userData) const;

    // What was delivered, -1 and -2 too (with the null GUID): each event's code and element, in runs (an import's
    // million creations are one).
    using DeliveredEvent = ::DeliveredEvent;
    const DeliveredEvents& Delivered() const { return delivered_; }
    void ClearDelivered() { delivered_.clear(); }
    int32_t SeriesCount() const { return series_; }
    int32_t CascadeCuts() const { return cascadeCuts_; }

private:
    // What codes 3, 4 and 5 carry beside the element: the head last noted, for an element gone by delivery.
    struct Change {
        API_Elem_Head head = {};
        std::shared_ptr<const StoredElement> parent;  // codes 3 and 4
        API_ActTranPars tranPars = {};                // code 4
    };
    // A waiting event names its element: the head delivered is the project's own as the series starts. A waiting
    // creation is its code, GUID and the element's serial alone (an import's million of them would cost 112 bytes
    // more each). `order` is a creation's serial, and for any other event the order of the event before it: the
    // serials only go up, so the list runs in order of it and a creation is found by its element's serial. It is
    // kept in four bytes, as the GUIDs keep the serial.
    // Creations of one code made one after another are one entry, a run of `count`: the n-th has the serial
    // `order` + n and the GUID `guid` with its first field n up (this host's GUIDs carry the serial there). An
    // import's million creations were forty bytes each, a list of 40 MB copied as it grew.
    struct Pending {
        int32_t code = 0;
        uint32_t order = 0;
        API_Guid guid = {};
        uint32_t count = 1;  // events in the entry: above one only for a run of creations
        // Codes 3, 4 and 5, shared by the copies a delivery makes; null for creations and copies.
        std::shared_ptr<const Change> change;
        bool IsCreation() const { return code == 1 || code == 2; }
        // The order of the entry's last event.
        uint32_t LastOrder() const { return order + count - 1; }
        // The GUID of the entry's n-th event.
        API_Guid GuidAt(uint32_t n) const {
            API_Guid g = guid;
            g.time_low += n;
            return g;
        }
    };
    // A vector: the list is freed as one block once delivered, which a later command fills. A deque's small blocks,
    // taken between an import's million elements, left as many holes of half a kilobyte, that only small blocks fill
    // again (40 MB at a million points, and the project's peak 54 MB higher). Emptied, it is replaced, so that its
    // block goes back too.
    using PendingList = std::vector<Pending>;
    using HeadMap = std::map<API_Guid, API_Elem_Head, GuidLess>;
    enum class UserAction { None, Copy, Edit };

    void Note(ProjectDatabase::ChangeKind kind, const StoredElement& before, const StoredElement& after);
    // An element leaves the project without a deletion of its own: its head is kept for its waiting event.
    void NoteGone(const StoredElement& element);
    // The head the event of the element tells of: as the series started, or as last noted for an element gone.
    API_Elem_Head HeadOf(const API_Guid& guid, const Change* change) const;
    // The entry with the waiting event of the element (its GUID and serial), or pending_.end().
    PendingList::iterator WaitingEvent(const API_Guid& guid, uint64_t serial);
    // Adds a creation (code 1 or 2) of the element with the serial: to the run it continues, or as an entry.
    void AddCreation(int32_t code, const API_Guid& guid, uint32_t serial);
    // Takes the creation of the serial out of the run `at` holds (splitting it where it is inside).
    void DropCreation(PendingList::iterator at, uint32_t serial);
    bool Receives(int32_t code, const API_Elem_Head& head) const;
    // Each event is dropped once delivered: when the series' end reaches the module, the host no longer holds it.
    void DeliverSeries(API_ElementEventHandlerProc* handler, PendingList&& events);
    GSErrCode AfterUserAction(GSErrCode err);

    HostCalls& host_;
    ProjectDatabase& database_;
    ElementGuidSet observed_;
    uint64_t observerChanges_ = 0;
    PendingList pending_;
    // The elements of pending_ whose event is no creation: a waiting creation is found by its serial (an import's
    // million creations fill no set).
    ElementGuidSet waiting_;
    // As they were when the running undoable command started, for when it is taken back; and the elements whose
    // observer its deletions dropped.
    PendingList pendingAtCommand_;
    ElementGuidSet waitingAtCommand_;
    std::vector<API_Guid> unobservedInCommand_;
    // Heads as they were when the series being delivered started, of the elements changed since (the first
    // change keeps its head); heads of waiting elements that left without a deletion of their own.
    HeadMap seriesHeads_;
    bool seriesOpen_ = false;  // from the series' start to its last element's event
    HeadMap goneHeads_;
    const Pending* current_ = nullptr;
    int callDepth_ = 0;
    bool delivering_ = false;
    bool muted_ = false;
    UserAction userAction_ = UserAction::None;
    API_ActTranPars userTranPars_ = {};
    DeliveredEvents delivered_;
    int32_t series_ = 0;
    int32_t cascadeCuts_ = 0;
};
