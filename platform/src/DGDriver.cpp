// Headless dialog manager, driver side: the queue of the user's actions, the modeless windows' share of it,
// user-control bindings, and the log of what every dialog showed.
#include "DGInternal.hpp"

#include <sstream>

using namespace dgimpl;

namespace DGDriver {

namespace {

// Each action gets the current stamp and the counter moves on, so stamps rise strictly in queue
// order. DeliverModelessActions depends on this to stop scanning at the first action stamped at or
// after its limit.
void Push(Action action) {
    State& state = GetState();
    action.stamp = state.nextStamp++;
    state.queue.push_back(std::move(action));
}

// Copies the tab control and page from the reference along with the dialog id, so an action aimed
// at a tab page still says which page it is for.
Action ForDialog(ActionKind kind, const DialogRef& dialog, int16_t item) {
    Action a;
    a.target = Target::Dialog;
    a.kind = kind;
    a.dialogId = dialog.dialogId;
    a.tabItem = dialog.tabItem;
    a.page = dialog.page;
    a.item = item;
    return a;
}

// Only the target and kind are set. The dialog fields keep their defaults, since alerts and the
// folder, file and colour pickers are told apart by target alone.
Action ForSystem(Target target, ActionKind kind) {
    Action a;
    a.target = target;
    a.kind = kind;
    return a;
}

// Uses default stream formatting, with six significant digits: 2.5 gives "2.5" and 1234567.0 gives
// "1.23457e+06".
std::string FormatNumber(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// True only for a top-level (parentId 0), non-modal dialog that is not already closing.
bool IsOpenModeless(int16_t dialogId) {
    const Dialog* dialog = FindDialog(dialogId);
    return dialog != nullptr && !dialog->modal && dialog->parentId == 0 && !dialog->closing;
}

// An action for an open modeless window, delivered; when it raises faults the observer hears why.
void DeliverToModeless(const Action& action) {
    // The bare record is filled before the action runs. The action may close the window, and then
    // this kind, id and title are all that can be reported.
    LogRecord refused;
    refused.kind = "modeless";
    refused.id = action.dialogId;
    // This is dereferenced without a check because the caller has just seen the dialog open
    // through IsOpenModeless.
    refused.title = FindDialog(action.dialogId)->title.ToUtf8();
    // The scope collects the faults raised while the answer is applied to this dialog.
    const WaitScope wait(action.dialogId);
    ApplyAnswer(action, wait);
    if (wait.Faults().empty()) return;
    // If the dialog survived the action, a full snapshot replaces the bare record; otherwise the
    // pre-filled fields are kept.
    if (const Dialog* dialog = FindDialog(action.dialogId)) refused = Snapshot(*dialog, "modeless");
    refused.used = {DescribeAnswer(action)};
    refused.faults = wait.Faults();
    Publish(DialogEvent::Refused, refused);
}

}  // namespace

void QueueSetLong(DialogRef dialog, int16_t item, int32_t value) {
    Action a = ForDialog(ActionKind::SetLong, dialog, item);
    a.number = value;
    Push(a);
}

void QueueSetDouble(DialogRef dialog, int16_t item, double value) {
    Action a = ForDialog(ActionKind::SetDouble, dialog, item);
    a.real = value;
    Push(a);
}

void QueueSetText(DialogRef dialog, int16_t item, const std::string& text) {
    Action a = ForDialog(ActionKind::SetText, dialog, item);
    a.text = text;
    Push(a);
}

void QueuePickListRow(DialogRef dialog, int16_t item, int32_t row) {
    Action a = ForDialog(ActionKind::PickRow, dialog, item);
    a.number = row;
    Push(a);
}

void QueuePickPopUpItem(DialogRef dialog, int16_t item, int32_t pos) {
    Action a = ForDialog(ActionKind::PickPopUp, dialog, item);
    a.number = pos;
    Push(a);
}

void QueueClick(DialogRef dialog, int16_t item) { Push(ForDialog(ActionKind::Click, dialog, item)); }

void QueueClickAt(DialogRef dialog, int16_t item, ClickPoint point) {
    Action a = ForDialog(ActionKind::ClickAt, dialog, item);
    a.point = point;
    Push(a);
}

// This reuses the ClickAt kind. The row goes in number, second = 1 marks a row click, and only x
// is given.
void QueueClickListRow(DialogRef dialog, int16_t item, int32_t row, int32_t x) {
    Action a = ForDialog(ActionKind::ClickAt, dialog, item);
    a.number = row;
    a.second = 1;  // a click on a row: its y comes from the row
    a.point.x = x;
    Push(a);
}

void QueueSwitchTab(DialogRef dialog, int16_t tabItem, int16_t page) {
    // The item is the tab control itself, and number carries the page to switch to.
    Action a = ForDialog(ActionKind::SwitchTab, dialog, tabItem);
    a.number = page;
    Push(a);
}

void QueueResize(int16_t dialogId, int32_t width, int32_t height) {
    // The width goes in number and the height in second. Item 0 means the window itself.
    Action a = ForDialog(ActionKind::Resize, dialogId, 0);
    a.number = width;
    a.second = height;
    Push(a);
}

void QueueCloseWindow(int16_t dialogId) { Push(ForDialog(ActionKind::CloseWindow, dialogId, 0)); }

// The close box is addressed as item DG_CLOSEBOX of the dialog.
void QueueCloseBox(int16_t dialogId) { Push(ForDialog(ActionKind::CloseBox, dialogId, DG_CLOSEBOX)); }

void QueueAlertAnswer(int16_t button) {
    Action a = ForSystem(Target::Alert, ActionKind::AlertAnswer);
    a.number = button;
    Push(a);
}

void QueueFolderAnswer(const std::string& path) {
    Action a = ForSystem(Target::Folder, ActionKind::FolderAnswer);
    a.text = path;
    Push(a);
}

void QueueFolderCancel() { Push(ForSystem(Target::Folder, ActionKind::Cancel)); }

void QueueFileAnswer(const std::vector<std::string>& paths, int32_t filter) {
    Action a = ForSystem(Target::File, ActionKind::FileAnswer);
    a.paths = paths;
    // The chosen filter's index travels in number, beside the picked paths.
    a.number = filter;
    Push(a);
}

void QueueFileCancel() { Push(ForSystem(Target::File, ActionKind::Cancel)); }

void QueueColourAnswer(uint16_t red, uint16_t green, uint16_t blue) {
    Action a = ForSystem(Target::Colour, ActionKind::ColourAnswer);
    a.rgb[0] = red;
    a.rgb[1] = green;
    a.rgb[2] = blue;
    Push(a);
}

void QueueColourCancel() { Push(ForSystem(Target::Colour, ActionKind::Cancel)); }

std::size_t PendingActionCount() { return GetState().queue.size(); }

// Describes what is still queued, in queue order, without removing anything.
std::vector<std::string> UnusedActions() {
    std::vector<std::string> out;
    for (const Action& a : GetState().queue) out.push_back(Describe(a));
    return out;
}

// Removes only actions aimed at this dialog; answers for alerts and pickers stay queued. erase
// returns the next iterator, so no element is skipped.
std::vector<std::string> DropActionsFor(int16_t dialogId) {
    std::vector<std::string> dropped;
    auto& queue = GetState().queue;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->target == Target::Dialog && it->dialogId == dialogId) {
            dropped.push_back(Describe(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

// The stamp the next queued action will get. Passing it to DeliverModelessActions limits delivery
// to actions queued before this moment.
uint64_t NextStamp() { return GetState().nextStamp; }

// Each pass rescans from the front for the earliest action before `before` that targets an open
// modeless window. Rescanning is needed because a delivery can open or close dialogs or start a
// modal one. Actions for other targets stay queued. Example: with stamps 5 (alert), 6 (modeless 3)
// and 7 (modeless 3) and before = 7, only stamp 6 is delivered and 1 is returned.
int32_t DeliverModelessActions(uint64_t before) {
    State& state = GetState();
    int32_t delivered = 0;
    // While a modal dialog runs the user cannot reach a modeless window.
    while (state.modalDepth == 0) {
        auto& queue = state.queue;
        auto next = queue.end();
        for (auto it = queue.begin(); it != queue.end() && it->stamp < before; ++it)
            if (it->target == Target::Dialog && IsOpenModeless(it->dialogId)) {
                next = it;
                break;
            }
        if (next == queue.end()) break;
        // The action is copied before the erase, because erasing invalidates `next`.
        const Action action = *next;
        queue.erase(next);
        DeliverToModeless(action);
        ++delivered;
    }
    return delivered;
}

// Fails with a reason in *why (when why is non-null) if the dialog is missing or closing, or if
// the item is missing or not a user control. On success the type and the accept check are stored
// on the item.
bool BindUserControl(int16_t dialogId, int16_t item, int32_t controlType, UserControlCheck accepts, std::string* why) {
    const std::string name = "item " + std::to_string(item) + " of dialog " + std::to_string(dialogId);
    Dialog* dialog = FindDialog(dialogId);
    if (dialog == nullptr || dialog->closing) {
        if (why != nullptr) *why = "dialog " + std::to_string(dialogId) + " is not open";
        return false;
    }
    Item* it = ItemIn(*dialog, item);
    if (it == nullptr || it->kind != RSDialogItemKind::UserControl) {
        if (why != nullptr)
            *why = it == nullptr ? name + " does not exist"
                                 : name + " is a " + RSDialogItemKindName(it->kind) + ", not a user control";
        return false;
    }
    it->controlType = controlType;
    it->accepts = std::move(accepts);
    return true;
}

// These return references into the shared state; ClearQueueAndLog empties them while they stay
// valid.
const std::vector<std::string>& Errors() { return GetState().errors; }
const std::vector<std::string>& Warnings() { return GetState().warnings; }
const std::vector<LogRecord>& Log() { return GetState().log; }

namespace {

// Writes one line per item, then its rows and drawings indented further, so a tab page's items
// nest under the page line.
void FormatItems(std::ostringstream& s, const LogRecord& r, const std::string& indent) {
    auto q = [](const std::string& text) { return Quote(GS::UniString(text)); };
    for (const ItemState& it : r.items) {
        s << indent << "item " << it.id << ' ' << it.kind;
        if (!it.text.empty()) s << ' ' << q(it.text);
        const bool edit = it.kind == "intedit" || it.kind == "realedit" || it.kind == "lengthedit" ||
            it.kind == "angleedit" || it.kind == "slider";
        // An edit or slider with empty text prints "empty" instead of a value. Example: an empty
        // intedit prints "item 3 intedit empty", while a checked check prints "value 1".
        if (edit && it.text.empty())
            s << " empty";
        else if (edit || it.kind == "check" || it.kind == "radio" || it.kind == "usercontrol")
            s << " value " << FormatNumber(it.value);
        if (it.kind == "radio") s << " group " << it.radioGroup;
        if (it.hasMin) s << " min " << FormatNumber(it.minValue);
        if (it.hasMax) s << " max " << FormatNumber(it.maxValue);
        if (it.textLimit != 0) s << " limit " << it.textLimit;
        if (!it.enabled) s << " disabled";
        if (!it.visible) s << " hidden";
        if (r.focus == it.id) s << " focused";
        if (it.image != 0) s << " image " << it.image;
        if (it.fontCode != 0) s << " font " << it.fontCode;
        if (!it.font.empty()) s << " font " << q(it.font);
        if (it.helpIndex != 0) s << " help " << it.helpIndex;
        if (it.kind == "usercontrol") {
            s << " control " << it.controlType;
            if (it.style != 0) s << " style " << it.style;
            for (const std::string& c : it.colours) s << " colour " << c;
        }
        if (it.kind == "tab") s << " page " << it.selected;
        if (it.kind == "list") {
            s << " rows " << it.rows.size() << " selected " << it.selected << " row height " << it.rowHeight << " tabs";
            for (const TabFieldState& tab : it.tabFieldData) {
                s << " [" << tab.begin << ".." << tab.end;
                if (tab.ownerDrawn) s << " drawn";
                if (tab.editor != 0) s << " item " << tab.editor;
                s << ']';
            }
        }
        if (it.kind == "popup") {
            s << " selected " << it.selected << " items";
            for (size_t k = 0; k < it.popUpItems.size(); ++k) {
                s << ' ' << q(it.popUpItems[k]);
                // popUpStatus may be shorter than popUpItems, so the index is checked before
                // reading a status.
                if (k < it.popUpStatus.size() && it.popUpStatus[k] == DG_IS_DISABLE) s << " (disabled)";
            }
        }
        s << '\n';
        for (size_t k = 0; k < it.rows.size(); ++k) {
            const RowState& row = it.rows[k];
            // Rows are numbered from 1 in the log.
            s << indent << "  row " << (k + 1) << ':';
            if (row.separator) s << " separator";
            for (size_t t = 0; t < row.texts.size() && !row.separator; ++t) {
                s << " | " << q(row.texts[t]);
                if (row.icons[t] != 0) s << " icon " << row.icons[t];
            }
            if (row.userData != 0) s << " data " << row.userData;
            // A white background (65535 for each channel) and a black colour are the defaults and
            // are left out.
            if (row.background.red != 65535 || row.background.green != 65535 || row.background.blue != 65535)
                s << " background " << row.background.red << ' ' << row.background.green << ' ' << row.background.blue;
            if (row.colour.red != 0 || row.colour.green != 0 || row.colour.blue != 0)
                s << " colour " << row.colour.red << ' ' << row.colour.green << ' ' << row.colour.blue;
            if (row.style != 0) s << " style " << row.style;
            s << '\n';
            // Drawings are listed per tab field, with fields numbered from 1.
            for (size_t t = 0; t < row.drawing.size(); ++t)
                for (const std::string& d : row.drawing[t])
                    s << indent << "    tab " << (t + 1) << " draw " << d << '\n';
        }
        for (const std::string& d : it.drawing) s << indent << "  draw " << d << '\n';
    }
}

}  // namespace

std::string FormatRecord(const LogRecord& r) {
    std::ostringstream s;
    auto q = [](const std::string& text) { return Quote(GS::UniString(text)); };
    // at() throws std::out_of_range unless an alert record carries both the large and the small
    // text.
    if (r.kind == "alert") {
        s << "[alert " << r.id << "] title " << q(r.title) << " large " << q(r.texts.at(0)) << " small "
          << q(r.texts.at(1)) << " buttons";
        for (const std::string& b : r.buttons) s << ' ' << q(b);
        s << " -> " << r.result << '\n';
        return s.str();
    }
    if (r.kind == "folder" || r.kind == "file" || r.kind == "colour") {
        s << '[' << r.kind;
        // For a file picker the id selects the wording: 0 is open, 1 is open several, anything
        // else is save.
        if (r.kind == "file") s << ' ' << (r.id == 0 ? "open" : r.id == 1 ? "open several" : "save");
        s << "] title " << q(r.title);
        for (const std::string& filter : r.texts) s << " filter " << q(filter);
        // A result of 0 means the picker was cancelled, and no answer is printed.
        if (r.result == 0) {
            s << " -> cancelled\n";
        } else {
            s << " ->";
            for (const std::string& a : r.answer) s << ' ' << q(a);
            s << '\n';
        }
        return s.str();
    }
    s << '[' << r.kind << ' ' << r.id << "] title " << q(r.title) << " size " << r.clientWidth << 'x' << r.clientHeight
      << " at " << r.x << ',' << r.y << " -> " << r.result << '\n';
    s << "  events:";
    for (const std::string& e : r.events) s << ' ' << e << ';';
    s << '\n';
    FormatItems(s, r, "  ");
    // Each tab page is printed with its own title, and its items are indented four spaces.
    for (const LogRecord& page : r.pages) {
        s << "  page " << page.page << " of tab control " << page.tabItem << " (id " << page.id << ") title "
          << q(page.title) << '\n';
        FormatItems(s, page, "    ");
    }
    return s.str();
}

std::string LogText() {
    std::string text;
    for (const LogRecord& r : Log()) text += FormatRecord(r);
    return text;
}

// When tabItem is set, page is a 1-based index into that control's pages, and the snapshot is of
// the page's own dialog. Example: page 2 reads pages[1], while page 0 or a page past the count
// returns false.
bool GetDialogState(DialogRef ref, LogRecord* state) {
    const Dialog* dialog = FindDialog(ref.dialogId);
    if (dialog == nullptr || state == nullptr) return false;
    if (ref.tabItem != 0) {
        const Item* control = ItemIn(*dialog, ref.tabItem);
        if (control == nullptr || ref.page < 1 || static_cast<size_t>(ref.page) > control->pages.size()) return false;
        dialog = FindDialog(control->pages[static_cast<size_t>(ref.page - 1)]);
        if (dialog == nullptr) return false;
    }
    *state = Snapshot(*dialog, dialog->modal ? "modal" : "modeless");
    return true;
}

// Lists top-level dialogs only, in the iteration order of the dialogs container.
std::vector<int16_t> OpenDialogs() {
    std::vector<int16_t> ids;
    for (const auto& entry : GetState().dialogs)
        if (entry.second->parentId == 0) ids.push_back(entry.first);
    return ids;
}

std::vector<int16_t> OpenModelessDialogs() {
    std::vector<int16_t> ids;
    for (const auto& entry : GetState().dialogs)
        if (entry.second->parentId == 0 && !entry.second->modal) ids.push_back(entry.first);
    return ids;
}

// The dialogs stay open; only the queue, the log, the errors and the warnings are emptied.
void ClearQueueAndLog() {
    State& state = GetState();
    state.queue.clear();
    state.log.clear();
    state.errors.clear();
    state.warnings.clear();
}

void ClearQueue() { GetState().queue.clear(); }

// The ids are gathered before the clear. The dialogs are forgotten without being closed, and their
// pending redraws and the active modeless window go with them.
std::vector<int16_t> ForgetOpenDialogs() {
    State& state = GetState();
    std::vector<int16_t> ids = OpenDialogs();
    state.dialogs.clear();
    state.pendingRedraws.clear();
    state.activeModeless = 0;
    return ids;
}

// Besides emptying everything, this restores the length unit to metres and resets the mouse state.
void Reset() {
    ClearQueueAndLog();
    ForgetOpenDialogs();
    GetState().lengthUnit = DG_UNIT_M;
    GetState().mouse = {};
}

}  // namespace DGDriver
