/*
 * Turns the project database's notices of changes, departures and commands into waiting element
 * events, then hands them to the module's handlers in series. The constructor hooks Note, NoteGone
 * and a command listener into the database. Note merges each change into its element's single
 * waiting entry, which WaitingEvent finds, or else adds a creation run or a new entry. Deliver
 * runs after the outermost module call or after a user's edit: it splits the list by handler, and
 * DeliverSeries sends -1, each event with its head, then -2. GetTranParams and GetParentElement
 * read the entry being sent through current_.
 */
#include "project/ElementEvents.hpp"

#include "GSRoot.hpp"
#include "HostCalls.hpp"
#include "LogNumber.hpp"
#include "project/ElementTransform.hpp"
#include "project/ElementTypes.hpp"

#include <algorithm>
#include <cstring>

// --- events --------------------------------------------------------------------------------------------------

namespace {
std::string EventText(int32_t code, const API_Elem_Head& head) {
    // Negative codes are the series markers -1 and -2, which are sent with an empty head, so only
    // the number is written.
    if (code < 0) return std::to_string(code);
    return std::to_string(code) + " (" + ElementTypeName(head.typeID) + " " + GuidText(head.guid) + ")";
}

// What a counted event tells the module: "elements created", "element events refused" ...
std::string EventCountText(int32_t code, GSErrCode err) {
    // Codes 1 to 5 index this table from zero: code 3 gives kinds[2], "elements changed". Any
    // other code gets the numbered text.
    static const char* const kinds[] = {"created", "copied", "changed", "edited", "deleted"};
    const std::string what = code >= 1 && code <= 5 ? std::string("elements ") + kinds[code - 1]
                                                    : "element events of code " + std::to_string(code);
    return err == NoError ? what : what + " (the module answered " + ErrorText(err) + ")";
}

// Writes a changed element back through the database, so that the change is one like any other.
GSErrCode WriteElement(ProjectDatabase& db, const StoredElement& next) {
    API_ElementMemo memo = {};
    GSErrCode err = WriteApiMemo(next.memo, APIMemoMask_All, &memo);
    if (err != NoError) return err;
    API_Element record = next.record;
    API_Element mask;
    // An all-ones mask marks every field of the record for writing, so the stored element replaces
    // the current one as a whole.
    std::memset(&mask, 0xFF, sizeof mask);
    err = db.ChangeElement(&record, &mask, &memo, APIMemoMask_All);
    // The memo built above is disposed whatever ChangeElement answered.
    DisposeApiMemo(&memo);
    return err;
}
}  // namespace

ElementEvents::ElementEvents(HostCalls& host, ProjectDatabase& database) : host_(host), database_(database) {
    // The listeners capture this, so the database must not call them once this object is gone.
    database_.changeListener = [this](ProjectDatabase::ChangeKind kind, const StoredElement& before,
                                      const StoredElement& after) { Note(kind, before, after); };
    database_.goneListener = [this](const StoredElement& element) { NoteGone(element); };
    database_.commandListener = [this](bool takenBack) {
        // A command is starting: the waiting list and its GUID set are copied, and the list of
        // observers dropped during the command restarts.
        if (!takenBack) {
            pendingAtCommand_ = pending_;
            waitingAtCommand_ = waiting_;
            unobservedInCommand_.clear();
            return;
        }
        // The command was taken back: the copies come back in, so events noted during it vanish.
        // Observers its deletions removed are restored, each counted as an observer change.
        pending_.swap(pendingAtCommand_);
        waiting_.swap(waitingAtCommand_);
        observed_.insert(unobservedInCommand_.begin(), unobservedInCommand_.end());
        observerChanges_ += unobservedInCommand_.size();
        unobservedInCommand_.clear();
    };
}

void ElementEvents::ForgetSession() {
    // The count is raised even when nothing was observed, so any dump taken after the module left
    // is seen as possibly changed. current_ is cleared, so the event readers answer
    // APIERR_GENERAL.
    ++observerChanges_;
    observed_.clear();
    pending_ = PendingList();
    waiting_.clear();
    seriesHeads_.clear();
    goneHeads_.clear();
    current_ = nullptr;
}

GSErrCode ElementEvents::AttachObserver(const API_Guid& guid) {
    if (database_.Find(guid) == nullptr) return APIERR_BADID;
    // Attaching an element already observed succeeds but counts no change, because insert answers
    // false.
    observerChanges_ += observed_.insert(guid) ? 1 : 0;
    return NoError;
}

GSErrCode ElementEvents::DetachObserver(const API_Guid& guid) {
    if (database_.Find(guid) == nullptr) return APIERR_BADID;
    // erase answers how many it removed, so detaching an element that is not observed succeeds
    // without counting.
    observerChanges_ += observed_.erase(guid);
    return NoError;
}

bool ElementEvents::Receives(int32_t code, const API_Elem_Head& head) const {
    const ModuleSession& s = host_.Session();
    // Creations and copies need a new-element handler that takes all types or this element's type.
    // Codes 3 to 5 need an observer and this element to be observed.
    if (code == 1 || code == 2)
        return s.newElementHandler != nullptr && (s.newElementAllTypes || s.newElementType == head.typeID);
    return s.elementObserver != nullptr && IsObserved(head.guid);
}

void ElementEvents::Note(ProjectDatabase::ChangeKind kind, const StoredElement& before, const StoredElement& after) {
    // The code comes from the kind and the user's action. A creation during UserCopy is 2,
    // otherwise 1. A change during UserEdit is 4, otherwise 3. Any other kind stays 5.
    int32_t code = 5;
    if (kind == ProjectDatabase::ChangeKind::Created) code = userAction_ == UserAction::Copy ? 2 : 1;
    if (kind == ProjectDatabase::ChangeKind::Changed) code = userAction_ == UserAction::Edit ? 4 : 3;
    const API_Elem_Head head = after.record.Head();
    // emplace leaves an existing entry, so only an element's first change in the series keeps its
    // head. A created element had no earlier head.
    if (seriesOpen_ && kind != ProjectDatabase::ChangeKind::Created)
        seriesHeads_.emplace(head.guid, before.record.Head());
    // A new element's GUID was never given before (the serials only go up), so no event waits for it: an import of
    // millions of points looks for none of them.
    auto waiting = pending_.end();
    if (kind != ProjectDatabase::ChangeKind::Created) waiting = WaitingEvent(head.guid, after.serial);
    const bool creation = waiting != pending_.end() && waiting->IsCreation();
    // The element is deleted while its creation still waits: the creation is taken out of its run,
    // and neither event is sent.
    if (creation && code == 5) {
        DropCreation(waiting, uint32_t(after.serial));  // came and went before anyone was told
    } else if (waiting == pending_.end() && code <= 2 && Receives(code, head)) {
        AddCreation(code, head.guid, uint32_t(after.serial));
    } else if (waiting != pending_.end() && !creation) {
        // A change is made anew, not changed in place: the copies of the list share it.
        auto change = std::make_shared<Change>(waiting->change ? *waiting->change : Change());
        change->head = head;
        // A deletion replaces the waiting change. Parent and transformation are dropped because
        // code 5 carries neither.
        if (code == 5) {
            waiting->code = 5;
            change->parent.reset();
            change->tranPars = API_ActTranPars();
        } else if (code == 4 && waiting->code == 3) {
            change->tranPars = userTranPars_;
            waiting->code = 4;
        }
        waiting->change = std::move(change);
    } else if (waiting == pending_.end() && Receives(code, head)) {
        Pending p;
        p.code = code;
        p.guid = head.guid;
        // The entry takes the list's last order, so the list stays sorted for the search in
        // WaitingEvent. After a run with order 10 and count 3, the new entry gets order 12.
        p.order = pending_.empty() ? 0 : pending_.back().LastOrder();
        auto change = std::make_shared<Change>();
        change->head = head;
        // The parent is a copy of the element before this first change, and it is held until the
        // event has been sent.
        if (code == 3 || code == 4) change->parent = std::make_shared<const StoredElement>(before);
        if (code == 4) change->tranPars = userTranPars_;
        p.change = std::move(change);
        pending_.push_back(std::move(p));
        waiting_.insert(head.guid);
    }
    // A deleted element stops being observed even when no event was kept. Inside a command its
    // GUID is remembered, so taking the command back observes it again.
    if (code == 5 && observed_.erase(head.guid) != 0) {
        ++observerChanges_;
        if (database_.InCommand()) unobservedInCommand_.push_back(head.guid);
    }
}

void ElementEvents::NoteGone(const StoredElement& element) {
    const API_Elem_Head head = element.record.Head();
    // emplace keeps a head already noted earlier in this series.
    if (seriesOpen_) seriesHeads_.emplace(head.guid, head);
    // The head is kept only for an element with a waiting event, so HeadOf can still tell of it
    // after it has left the database.
    if (WaitingEvent(head.guid, element.serial) != pending_.end()) goneHeads_[head.guid] = head;
}

ElementEvents::PendingList::iterator ElementEvents::WaitingEvent(const API_Guid& guid, uint64_t serial) {
    // Any other event is looked for from the end: it is mostly the last one.
    if (waiting_.count(guid) != 0) {
        const auto last =
            std::find_if(pending_.rbegin(), pending_.rend(), [&](const Pending& p) { return p.guid == guid; });
        // last.base() points one past the entry found, so std::prev gives the forward iterator to
        // it.
        return last != pending_.rend() ? std::prev(last.base()) : pending_.end();
    }
    // A creation is the first event of its serial's order: the entry whose last order first reaches the serial
    // holds it, if any does.
    const uint32_t order = uint32_t(serial);
    const auto holds = [&](const Pending& p) {
        return p.IsCreation() && p.order <= order && order <= p.LastOrder() && p.GuidAt(order - p.order) == guid;
    };
    if (!pending_.empty() && holds(pending_.back())) return std::prev(pending_.end());
    // This finds the first entry whose last order reaches the serial. Non-creation entries repeat
    // the order before them, so a creation comes first when there is one. With entries of order 5
    // (count 3) and 9 (count 1) and serial 7, the first entry's last order 7 matches, and its
    // GuidAt(2) must equal the GUID.
    const auto at = std::lower_bound(pending_.begin(), pending_.end(), order,
                                     [](const Pending& p, uint32_t o) { return p.LastOrder() < o; });
    return at != pending_.end() && holds(*at) ? at : pending_.end();
}

void ElementEvents::AddCreation(int32_t code, const API_Guid& guid, uint32_t serial) {
    if (!pending_.empty()) {
        Pending& last = pending_.back();
        // Only creations carry codes 1 and 2, so a matching code means the last entry is a run.
        // The count limit stops count from wrapping.
        const bool next = last.code == code && last.count < UINT32_MAX && serial == last.LastOrder() + 1;
        // The GUID must be the run's first GUID plus its count. A run with time_low 40 and count 2
        // takes only the GUID with time_low 42, at serial order + 2.
        if (next && last.GuidAt(last.count) == guid) {
            ++last.count;
            return;
        }
    }
    Pending p;
    p.code = code;
    p.guid = guid;
    p.order = serial;
    pending_.push_back(std::move(p));
}

void ElementEvents::DropCreation(PendingList::iterator at, uint32_t serial) {
    // n is the creation's place in its run. With order 10, count 5 and serial 12, n is 2.
    const uint32_t n = serial - at->order;
    if (at->count == 1) {
        pending_.erase(at);
    } else if (n == 0) {
        // The first event is dropped: the run starts one later, at the next GUID and serial.
        at->guid = at->GuidAt(1);
        ++at->order;
        --at->count;
    } else if (n == at->count - 1) {
        // The last event is dropped, so the run only shortens.
        --at->count;
    } else {
        // The events after it become a run of their own.
        Pending after = *at;
        // With order 10, count 5 and serial 12: this run keeps 10 and 11, and the new entry starts
        // at order 13 with GUID GuidAt(3) and count 2.
        after.guid = at->GuidAt(n + 1);
        after.order = serial + 1;
        after.count = at->count - n - 1;
        at->count = n;
        pending_.insert(std::next(at), std::move(after));
    }
}

size_t ElementEvents::PendingCount() const {
    size_t count = 0;
    for (const Pending& p : pending_) count += p.count;
    return count;
}

API_Elem_Head ElementEvents::HeadOf(const API_Guid& guid, const Change* change) const {
    // The head is looked up in this order: the head kept at the series' first change, the element
    // now in the database, the head kept when it left, then the head noted with the change. If
    // none of these exists, only the GUID is filled.
    const auto atStart = seriesHeads_.find(guid);
    if (atStart != seriesHeads_.end()) return atStart->second;
    if (const StoredElement* e = database_.Find(guid)) return e->record.Head();
    const auto gone = goneHeads_.find(guid);
    if (gone != goneHeads_.end()) return gone->second;
    if (change != nullptr) return change->head;
    API_Elem_Head head = {};
    head.guid = guid;
    return head;
}

void ElementEvents::EndModuleCall() {
    // The depth never goes below zero. A delivery already running is not entered again; its loop
    // sends the new events as a further series.
    if (callDepth_ > 0) --callDepth_;
    if (callDepth_ == 0 && !delivering_) Deliver();
}

int ElementEvents::Deliver() {
    if (delivering_ || pending_.empty()) return 0;
    if (muted_) {
        // While muted, everything waiting is discarded without a series, and delivered_ and the
        // series count stay as they were.
        pending_ = PendingList();
        waiting_.clear();
        goneHeads_.clear();
        return 0;
    }
    delivering_ = true;
    int seriesNow = 0;
    int rounds = 0;
    while (!pending_.empty()) {
        // The rounds bound a cascade of handlers that keep changing elements. With MaxSeries 8,
        // events still waiting after the eighth round are all dropped and counted in the report.
        if (rounds == MaxSeries) {
            ++cascadeCuts_;
            host_.ReportHostError("element events: the module's own changes kept causing events; " +
                                  Counted(int64_t(PendingCount()), "event") + " dropped after " +
                                  Counted(MaxSeries, "series", "series"));
            pending_ = PendingList();
            waiting_.clear();
            break;
        }
        ++rounds;
        PendingList batch;
        // The list is swapped out, so changes the handlers make during this round collect in
        // pending_ for the next round. waiting_ is emptied because its entries now lie in batch.
        batch.swap(pending_);
        waiting_.clear();
        // The heads are the project's as the series starts: those changed while it is delivered are kept as
        // they were (seriesHeads_), the others read as each event goes out.
        seriesHeads_.clear();
        const ModuleSession& s = host_.Session();
        API_ElementEventHandlerProc* const newHandler = s.newElementHandler;
        API_ElementEventHandlerProc* const observer = s.elementObserver;
        // When one handler takes both kinds, it gets a single series in the list's order.
        // Otherwise creations go first and the rest after them, and events whose handler is now
        // null are dropped.
        if (newHandler != nullptr && newHandler == observer) {
            DeliverSeries(newHandler, std::move(batch));
            ++seriesNow;
            continue;
        }
        const auto isCreation = [](const Pending& p) { return p.IsCreation(); };
        PendingList created, others;
        if (std::all_of(batch.begin(), batch.end(), isCreation))
            created.swap(batch);  // an import's million creations are not copied
        else
            for (Pending& p : batch) (isCreation(p) ? created : others).push_back(std::move(p));
        batch.clear();
        if (newHandler != nullptr && !created.empty()) {
            DeliverSeries(newHandler, std::move(created));
            ++seriesNow;
        }
        if (observer != nullptr && !others.empty()) {
            DeliverSeries(observer, std::move(others));
            ++seriesNow;
        }
    }
    // delivering_ is cleared only after the loop, so a Deliver called from a handler answers 0 at
    // once.
    delivering_ = false;
    seriesHeads_.clear();
    goneHeads_.clear();
    return seriesNow;
}

void ElementEvents::DeliverSeries(API_ElementEventHandlerProc* handler, PendingList&& events) {
    // The series counts as a module call, so the handler's own changes wait. When it ends,
    // EndModuleCall sees delivering_ set and does not deliver.
    ModuleCall call(*this);
    ++series_;
    // The count's text of the event before: a series' events are mostly of one code and answer, and an import's
    // million would each make the same text again.
    int32_t countedCode = 0;
    GSErrCode countedErr = NoError;
    std::string countedText;
    const auto send = [&](int32_t code, const API_Elem_Head& head) {
        API_NotifyElementType record = {};
        record.notifID = code;
        record.elemHead = head;
        DeliveredEvent d;
        d.code = code;
        d.guid = head.guid;
        // Every event is recorded before its handler runs, the markers too.
        delivered_.push_back(d);
        const GSErrCode err = handler(&record);
        // At verbose level each event is logged. Otherwise only real events, those with positive
        // codes, are counted, and their text is rebuilt only when the code or the answer differs
        // from the event before.
        if (host_.GetLogLevel() == LogLevel::Verbose)
            host_.LogDetail("  host: element event " + EventText(code, head) + " -> " + ErrorText(err));
        else if (code > 0) {
            if (countedText.empty() || code != countedCode || err != countedErr) {
                countedCode = code;
                countedErr = err;
                countedText = EventCountText(code, err);
            }
            host_.CountEvent(countedText);
        }
    };
    const API_Elem_Head none = {};
    // The series opens before -1, so changes the handler makes from the start marker on keep the
    // heads the series began with.
    seriesOpen_ = true;
    send(-1, none);
    for (size_t i = 0; i < events.size(); ++i) {
        // current_ points into events, which lives until this call returns. It is cleared after
        // each entry, so during the markers the event readers answer APIERR_GENERAL.
        current_ = &events[i];
        for (uint32_t n = 0; n < events[i].count; ++n)
            send(events[i].code, HeadOf(events[i].GuidAt(n), events[i].change.get()));
        current_ = nullptr;
        events[i].change.reset();  // a change's element as it was is not held once told
    }
    // The series closes before -2, so changes made while handling the end marker keep no heads
    // here and wait for the next round.
    seriesOpen_ = false;
    seriesHeads_.clear();
    send(-2, none);
}

GSErrCode ElementEvents::GetTranParams(API_ActTranPars* tranPars) const {
    if (tranPars == nullptr) return APIERR_BADPARS;
    // This works only during an event of code 4. An entry without change data answers an empty
    // transformation.
    if (current_ == nullptr || current_->code != 4) return APIERR_GENERAL;
    *tranPars = current_->change ? current_->change->tranPars : API_ActTranPars();
    return NoError;
}

GSErrCode ElementEvents::GetParentElement(API_Element* element, API_ElementMemo* memo, uint64_t mask,
                                          API_ElementUserData* userData) const {
    if (element == nullptr) return APIERR_BADPARS;
    // The outputs are cleared before any check, so on the early refusals they hold nothing to
    // free.
    if (memo != nullptr) std::memset(static_cast<void*>(memo), 0, sizeof *memo);
    if (userData != nullptr) std::memset(static_cast<void*>(userData), 0, sizeof *userData);
    // A parent exists only for codes 3 and 4: creations carry no change, and a deletion drops the
    // parent.
    if (current_ == nullptr || !current_->change || !current_->change->parent) return APIERR_GENERAL;
    const StoredElement& parent = *current_->change->parent;
    if (memo != nullptr && mask != 0) {
        const GSErrCode err = WriteApiMemo(parent.memo, mask, memo);
        if (err != NoError) return err;
    }
    if (userData != nullptr && parent.userData) {
        // The user data bytes go into a new handle that the caller receives. If the allocation
        // fails, the memo already written is disposed first.
        GSHandle h = BMAllocateHandle(GSSize(parent.userData->bytes.size()), 0, 0);
        if (h == nullptr) {
            if (memo != nullptr) DisposeApiMemo(memo);
            return APIERR_MEMFULL;
        }
        parent.userData->bytes.CopyTo(*h);
        userData->dataVersion = parent.userData->dataVersion;
        userData->platformSign = parent.userData->platformSign;
        userData->flags = parent.userData->flags;
        userData->dataHdl = h;
    }
    *element = parent.record;
    return NoError;
}

// --- the user's edits ----------------------------------------------------------------------------------------

GSErrCode ElementEvents::AfterUserAction(GSErrCode err) {
    // The action is reset before delivering, so changes the handlers make are noted as plain
    // changes (3) and creations (1). While a module call runs, its end delivers instead.
    userAction_ = UserAction::None;
    userTranPars_ = API_ActTranPars();
    if (!ModuleCallRunning()) Deliver();
    return err;
}

GSErrCode ElementEvents::UserEdit(const API_Guid& guid, const API_ActTranPars& tranPars) {
    ProjectDatabase& db = database_;
    const StoredElement* e = db.Find(guid);
    if (e == nullptr) return APIERR_BADID;
    StoredElement next = *e;
    // The transformation is tried on a copy, so an invalid one is refused before any command runs.
    if (!TransformElement(next, tranPars)) return APIERR_BADPARS;
    // The action is set only after the checks, so a refused edit leaves none behind. Note reads it
    // while the command writes the element.
    userAction_ = UserAction::Edit;
    userTranPars_ = tranPars;
    const GSErrCode err = db.RunUndoableCommand("Edit", [&]() { return WriteElement(db, next); });
    return AfterUserAction(err);
}

GSErrCode ElementEvents::UserCopy(const API_Guid& guid, const API_Coord3D& offset, const std::string& name,
                                  API_Guid* copy) {
    ProjectDatabase& db = database_;
    const StoredElement* e = db.Find(guid);
    if (e == nullptr) return APIERR_BADID;
    API_Guid existing;
    // A name already in use refuses the copy before anything is changed.
    if (db.FindByName(name, &existing)) return APIERR_BADPARS;
    StoredElement next = *e;
    API_ActTranPars drag = {};
    drag.typeID = APIEdit_Drag;
    drag.disp = {offset.x, offset.y};
    drag.dispZ = offset.z;
    TransformElement(next, drag);
    userAction_ = UserAction::Copy;
    API_Guid made = APINULLGuid;
    const GSErrCode err = db.RunUndoableCommand("Copy", [&]() {
        API_ElementMemo memo = {};
        GSErrCode r = WriteApiMemo(next.memo, APIMemoMask_All, &memo);
        if (r != NoError) return r;
        API_Element record = next.record;
        // A null GUID lets CreateElement give the copy a new one, which is then read back into
        // made.
        record.header.guid = APINULLGuid;
        // An empty memo is passed as null.
        r = db.CreateElement(&record, next.memo->IsEmpty() ? nullptr : &memo);
        DisposeApiMemo(&memo);
        if (r != NoError) return r;
        made = record.header.guid;
        if (next.userData) {
            API_ElementUserData u = {};
            u.dataVersion = next.userData->dataVersion;
            u.platformSign = next.userData->platformSign;
            u.flags = next.userData->flags;
            u.dataHdl = BMAllocateHandle(GSSize(next.userData->bytes.size()), 0, 0);
            if (u.dataHdl == nullptr) return APIERR_MEMFULL;
            next.userData->bytes.CopyTo(*u.dataHdl);
            r = db.SetUserData(record.header, u);
            BMKillHandle(&u.dataHdl);
            if (r != NoError) return r;
        }
        if (!name.empty()) db.SetElementName(made, name);
        return NoError;
    });
    // made is handed out only when the whole command succeeded.
    if (err == NoError && copy != nullptr) *copy = made;
    return AfterUserAction(err);
}

GSErrCode ElementEvents::UserDelete(const API_Guid& guid) {
    ProjectDatabase& db = database_;
    // The GUID is not looked up first: DeleteElements answers for an unknown element inside the
    // command.
    const GSErrCode err = db.RunUndoableCommand("Delete", [&]() { return db.DeleteElements(&guid, 1); });
    return AfterUserAction(err);
}

GSErrCode ElementEvents::UserChange(const API_Guid& guid,
                                    const std::function<bool(API_Element&, StoredMemo&)>& change) {
    ProjectDatabase& db = database_;
    const StoredElement* e = db.Find(guid);
    if (e == nullptr) return APIERR_BADID;
    StoredElement next = *e;
    API_Element record = next.record.Get();
    // A null callback counts as no change. An unchanged element is refused before any command
    // runs.
    const bool changed = change && change(record, next.memo.Mutable());
    next.memo.DropIfEmpty();
    if (!changed) return APIERR_BADPARS;
    next.record = record;
    // userAction_ stays None, so the write is noted as a change (3).
    const GSErrCode err = db.RunUndoableCommand("Change", [&]() { return WriteElement(db, next); });
    return AfterUserAction(err);
}
