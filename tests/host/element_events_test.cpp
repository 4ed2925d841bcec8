// The stand-in host's element events as a module receives them: series after module calls, parents and
// transformations, observed and caught elements, merging, the cascade cap, and the user's edits.
#include "ProjectHost.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace element_events_test {

// One delivered event as the handlers saw it. The tests read the codes this way: each series opens
// with -1 and closes with -2, and in between 1 is a creation, 2 a copy, 3 a change, 4 a user edit
// and 5 a deletion. head is the header the event carried, and now is the element read back while
// the event was being delivered.
struct Seen {
    int32_t code;
    API_Guid guid;
    API_Elem_Head head = {};
    bool hasParent = false;
    API_Element parent = {};
    bool hasTran = false;
    API_ActTranPars tran = {};
    API_Element now = {};
};
// These are globals because the handlers are plain function pointers with no context to hold a
// list. Handler fills g_seen and Observer fills g_observed, so a test can tell which registration
// received an event. SetUp empties both lists before every test.
std::vector<Seen> g_seen;
std::vector<Seen> g_observed;
// This hook runs after each event is recorded, so a test can act from inside a delivery. It can
// change an element in the middle of a series or answer every series end. SetUp and TearDown clear
// it so a lambda holding a finished test's locals is never called again.
std::function<void(int32_t)> g_onEvent;

// The parent and the transformation can only be asked for while an event is being delivered;
// outside a delivery both calls return APIERR_GENERAL. Their results are therefore kept as flags
// beside the values. The hook is called after the push, so it already sees this event in the list:
// the first creation of a series makes g_seen hold two entries.
void Record(std::vector<Seen>& into, const API_NotifyElementType* e) {
    Seen s;
    s.code = e->notifID;
    s.guid = e->elemHead.guid;
    s.head = e->elemHead;
    API_Element parent = {};
    s.hasParent = ACAPI_Notify_GetParentElement(&parent) == NoError;
    s.parent = parent;
    s.hasTran = ACAPI_Notify_GetTranParams(&s.tran) == NoError;
    // ACAPI_Element_Get finds the element by the guid in its header, so the guid is set first. The
    // read is skipped for the bracketing codes -1 and -2, which name no element.
    s.now.header.guid = e->elemHead.guid;
    if (e->notifID > 0) ACAPI_Element_Get(&s.now);
    into.push_back(s);
    if (g_onEvent) g_onEvent(e->notifID);
}
// Both handlers record the same way and always return NoError, so delivery is never refused on the
// module's side.
GSErrCode Handler(const API_NotifyElementType* e) {
    Record(g_seen, e);
    return NoError;
}
GSErrCode Observer(const API_NotifyElementType* e) {
    Record(g_observed, e);
    return NoError;
}

// The event codes in delivery order, ready to compare with a vector literal.
std::vector<int32_t> Codes(const std::vector<Seen>& seen) {
    std::vector<int32_t> out;
    for (const Seen& s : seen) out.push_back(s.code);
    return out;
}

// Each test registers its handlers with CatchAll (or directly), then drives events through Ev().
// Events made outside BeginModuleCall/EndModuleCall wait until Deliver is called.
class ElementEventsTest : public ProjectHostTest {
protected:
    // The base host is set up first; the globals are then reset, because they outlive each test.
    void SetUp() override {
        ProjectHostTest::SetUp();
        g_seen.clear();
        g_observed.clear();
        g_onEvent = nullptr;
    }
    // The hook is dropped before the host is taken down.
    void TearDown() override {
        g_onEvent = nullptr;
        ProjectHostTest::TearDown();
    }
    ElementEvents& Ev() { return host->Events(); }
    // The module catches every new element and observes with the same handler.
    void CatchAll(API_ElementEventHandlerProc* observer = Handler) {
        ASSERT_EQ(host->CatchNewElement(nullptr, Handler), NoError);
        ASSERT_EQ(host->InstallElementObserver(observer), NoError);
    }
    // Places a vertical line from (x, 0) to (x, 5). Its name lets later lookups such as FindByName
    // find it.
    API_Guid PlaceLineAt(const std::string& name, double x) {
        API_Guid g = {};
        EXPECT_EQ(Db().PlaceLine({x, 0}, {x, 5}, 1, name, &g), NoError);
        return g;
    }
    // A line placed and observed, its creation delivered and forgotten.
    API_Guid ObservedLine(const std::string& name, double x) {
        const API_Guid g = PlaceLineAt(name, x);
        EXPECT_EQ(ACAPI_Element_AttachObserver(g), NoError);
        Ev().Deliver();
        g_seen.clear();
        return g;
    }
    // This member hides the free Record(into, e) inside the class, so here Record(g) means only
    // this copy of the stored record.
    API_Element Record(const API_Guid& g) { return Db().Find(g)->record; }
};

// Two placements inside one module call give nothing until EndModuleCall. They then arrive as one
// series, -1 1 1 -2, in creation order, with nothing left pending.
TEST_F(ElementEventsTest, EventsOfAModuleCallComeAsOneSeriesAfterItReturns) {
    CatchAll();
    Ev().BeginModuleCall();
    const API_Guid a = PlaceLineAt("A", 0);
    const API_Guid b = PlaceLineAt("B", 1);
    EXPECT_TRUE(g_seen.empty());  // nothing while the call runs
    Ev().EndModuleCall();
    EXPECT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, 1, -2}));
    EXPECT_EQ(g_seen[1].guid, a);
    EXPECT_EQ(g_seen[2].guid, b);
    EXPECT_FALSE(g_seen[1].hasParent);
    EXPECT_FALSE(g_seen[1].hasTran);
    EXPECT_EQ(Ev().PendingCount(), 0u);
    // Outside a delivery there is no parent and no transformation to ask for.
    API_Element e = {};
    API_ActTranPars t = {};
    EXPECT_EQ(ACAPI_Notify_GetParentElement(&e), APIERR_GENERAL);
    EXPECT_EQ(ACAPI_Notify_GetTranParams(&t), APIERR_GENERAL);
}

TEST_F(ElementEventsTest, UserEditChangesFirstThenReportsWithParentAndTransformation) {
    CatchAll();
    const API_Guid obj = PlaceObject(API_ObjectID, libA, "O");
    ASSERT_EQ(ACAPI_Element_AttachObserver(obj), NoError);
    Ev().Deliver();  // the placement's own event
    g_seen.clear();
    API_ActTranPars t = {};
    t.typeID = APIEdit_Drag;
    t.disp = {2, 3};
    t.dispZ = 0.5;
    ASSERT_EQ(Ev().UserEdit(obj, t), NoError);
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 4, -2}));
    const Seen& s = g_seen[1];
    ASSERT_TRUE(s.hasParent);
    EXPECT_EQ(s.parent.object.pos.x, 0.0);  // as it was
    EXPECT_EQ(s.now.object.pos.x, 2.0);     // the element has moved already
    EXPECT_EQ(s.now.object.level, 0.5);
    ASSERT_TRUE(s.hasTran);
    EXPECT_EQ(s.tran.typeID, APIEdit_Drag);
    EXPECT_EQ(s.tran.disp.y, 3.0);
    EXPECT_EQ(s.tran.dispZ, 0.5);
    EXPECT_EQ(Db().UndoTexts().back(), "Edit");

    // Rotation: the origin travels in the vector field, with the angle's cosine and sine.
    g_seen.clear();
    t = {};
    t.typeID = APIEdit_Rotate;
    t.vector = {2, 3};
    t.cosA = 0.0;
    t.sinA = 1.0;
    ASSERT_EQ(Ev().UserEdit(obj, t), NoError);
    ASSERT_EQ(g_seen.size(), 3u);
    // With cosA 0 and sinA 1 the turn is a quarter, so the angle becomes acos(0), which is pi/2.
    EXPECT_NEAR(g_seen[1].now.object.angle, std::acos(0.0), 1e-12);
    EXPECT_EQ(g_seen[1].tran.vector.x, 2.0);
    // A change of settings is a change event (3) with the parent but no transformation.
    g_seen.clear();
    // Pen 1 is the default the parent still shows; the settings change sets it to 7.
    ASSERT_EQ(Ev().UserChange(obj,
                              [](API_Element& e, StoredMemo&) {
                                  e.object.pen = 7;
                                  return true;
                              }),
              NoError);
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 3, -2}));
    EXPECT_TRUE(g_seen[1].hasParent);
    EXPECT_EQ(g_seen[1].parent.object.pen, 1);
    EXPECT_FALSE(g_seen[1].hasTran);
}

// Line B is not observed, so its drag is silent even though B's begC.x moves from 1 to 2. Deleting
// the observed A reports code 5 and ends the observation, so A can no longer be attached.
// Detaching B, which was never attached, still succeeds.
TEST_F(ElementEventsTest, OnlyObservedElementsReportChangesAndDeletion) {
    CatchAll();
    const API_Guid a = PlaceLineAt("A", 0);
    const API_Guid b = PlaceLineAt("B", 1);
    ASSERT_EQ(ACAPI_Element_AttachObserver(a), NoError);
    Ev().Deliver();
    g_seen.clear();
    API_ActTranPars t = {};
    t.typeID = APIEdit_Drag;
    t.disp = {1, 0};
    ASSERT_EQ(Ev().UserEdit(b, t), NoError);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(Record(b).line.begC.x, 2.0);  // the edit itself happened
    ASSERT_EQ(Ev().UserDelete(a), NoError);
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 5, -2}));
    EXPECT_EQ(g_seen[1].guid, a);
    EXPECT_FALSE(Ev().IsObserved(a));
    EXPECT_EQ(ACAPI_Element_AttachObserver(a), APIERR_BADID);
    EXPECT_EQ(ACAPI_Element_DetachObserver(b), NoError);
}

// The command returns an error, so its creation and deletion are both rolled back. That leaves
// only A and B, and the series tells B's creation alone, with A still there and still observed.
TEST_F(ElementEventsTest, ACommandTakenBackIsNoNewsAndKeepsItsElementsObserved) {
    CatchAll();
    const API_Guid a = ObservedLine("A", 0);
    Ev().BeginModuleCall();
    const API_Guid b = PlaceLineAt("B", 1);  // a command of its own, kept
    // A command that makes a line and deletes the observed one, then reports an error.
    EXPECT_EQ(Db().RunUndoableCommand("taken back",
                                      [&] {
                                          API_Element line = Record(b);
                                          line.header.guid = APINULLGuid;
                                          EXPECT_EQ(Db().CreateElement(&line, nullptr), NoError);
                                          EXPECT_EQ(Db().DeleteElements(&a, 1), NoError);
                                          return APIERR_GENERAL;
                                      }),
              APIERR_GENERAL);
    EXPECT_EQ(Db().AllElements().size(), 2u);
    Ev().EndModuleCall();
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, -2}));
    EXPECT_EQ(g_seen[1].guid, b);
    EXPECT_NE(Db().Find(a), nullptr);
    EXPECT_TRUE(Ev().IsObserved(a));
}

// The catch is for lines only. The fill's creation is dropped, while the later line's creation is
// reported.
TEST_F(ElementEventsTest, NewElementsOnlyOfTheCaughtType) {
    const API_ElemTypeID lines = API_LineID;
    ASSERT_EQ(host->CatchNewElement(&lines, Handler), NoError);
    PlaceFill("F");
    Ev().Deliver();
    EXPECT_TRUE(g_seen.empty());
    const API_Guid l = PlaceLineAt("L", 0);
    Ev().Deliver();
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, -2}));
    EXPECT_EQ(g_seen[1].guid, l);
}

// The copy is placed 10 along x from the object at 0. It carries the three user-data bytes and
// version 2, and it is reported as code 2, not as a creation. The copy is not observed even though
// its source is. A second copy named "C" is refused because the name is already in use.
TEST_F(ElementEventsTest, CopyIsReportedAsCopyWithItsUserDataAndIsNotObserved) {
    CatchAll();
    const API_Guid obj = PlaceObject(API_ObjectID, libA, "O");
    ASSERT_EQ(Command([&] {
                  API_ElementUserData u = {};
                  u.dataVersion = 2;
                  u.platformSign = APIUserData_PlatformSign;
                  u.dataHdl = BMAllocateHandle(3, 0, 0);
                  std::memcpy(*u.dataHdl, "abc", 3);
                  const API_Elem_Head head = Db().Find(obj)->record.Head();
                  const GSErrCode err = ACAPI_Element_SetUserData(&head, &u);
                  BMKillHandle(&u.dataHdl);
                  return err;
              }),
              NoError);
    ASSERT_EQ(ACAPI_Element_AttachObserver(obj), NoError);
    Ev().Deliver();
    g_seen.clear();
    API_Guid copy = {};
    ASSERT_EQ(Ev().UserCopy(obj, {10, 0, 0}, "C", &copy), NoError);
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 2, -2}));
    EXPECT_EQ(g_seen[1].guid, copy);
    EXPECT_EQ(g_seen[1].now.object.pos.x, 10.0);
    EXPECT_EQ(g_seen[1].now.header.userDataVersion, 2);  // the head as it is when the event goes out
    ASSERT_TRUE(Db().Find(copy)->userData.has_value());
    EXPECT_EQ(Db().Find(copy)->userData->bytes.str(), "abc");
    EXPECT_FALSE(Ev().IsObserved(copy));
    API_Guid named;
    EXPECT_TRUE(Db().FindByName("C", &named));
    EXPECT_EQ(Ev().UserCopy(obj, {1, 0, 0}, "C", nullptr), APIERR_BADPARS);  // the name is taken
}

// Two pen changes of the observed line (3, then 4) merge into one event, whose parent shows pen 1
// from before the first change. The new hotspot's later change still reports as its creation. Its
// event follows the line's because the line was changed first.
TEST_F(ElementEventsTest, ChangesOfOneElementMergeIntoOneEvent) {
    CatchAll();
    const API_Guid kept = ObservedLine("K", 0);
    Ev().BeginModuleCall();
    API_Guid made = {};
    ASSERT_EQ(Command([&] {
                  API_Element e = Record(kept);
                  API_Element mask = {};
                  e.line.pen = 3;
                  mask.line.pen = -1;
                  GSErrCode err = ACAPI_Element_Change(&e, &mask, nullptr, 0);
                  e.line.pen = 4;
                  if (err == NoError) err = ACAPI_Element_Change(&e, &mask, nullptr, 0);
                  API_Element n = {};
                  n.header.typeID = API_HotspotID;
                  ACAPI_Element_GetDefaults(&n, nullptr);
                  if (err == NoError) err = ACAPI_Element_Create(&n, nullptr);
                  made = n.header.guid;
                  n.hotspot.pen = 5;
                  API_Element m2 = {};
                  m2.hotspot.pen = -1;
                  if (err == NoError) err = ACAPI_Element_Change(&n, &m2, nullptr, 0);
                  // Created and deleted inside the call: nobody hears of it.
                  API_Element gone = {};
                  gone.header.typeID = API_HotspotID;
                  ACAPI_Element_GetDefaults(&gone, nullptr);
                  if (err == NoError) err = ACAPI_Element_Create(&gone, nullptr);
                  GS::Array<API_Guid> del;
                  del.Push(gone.header.guid);
                  if (err == NoError) err = ACAPI_Element_Delete(del);
                  return err;
              }),
              NoError);
    Ev().EndModuleCall();
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 3, 1, -2}));
    EXPECT_EQ(g_seen[1].guid, kept);
    EXPECT_EQ(g_seen[1].parent.line.pen, 1);  // before the first of the two changes
    EXPECT_EQ(g_seen[1].now.line.pen, 4);
    EXPECT_EQ(g_seen[2].guid, made);
}

// The hook fires on the first creation, when g_seen holds -1 and that event. The change it makes
// to B does not alter B's head as the series began: only now shows pen 7 and a later modiStamp.
TEST_F(ElementEventsTest, EachEventTellsTheElementAsTheSeriesStarted) {
    CatchAll();
    Ev().BeginModuleCall();
    PlaceLineAt("A", 0);
    const API_Guid b = PlaceLineAt("B", 1);
    const API_Elem_Head atStart = Record(b).header;
    // While the first creation is handled, the module changes the second element.
    g_onEvent = [&](int32_t code) {
        if (code != 1 || g_seen.size() != 2) return;
        API_Element e = Record(b);
        API_Element mask = {};
        e.line.pen = 7;
        mask.line.pen = -1;
        EXPECT_EQ(Command([&] { return ACAPI_Element_Change(&e, &mask, nullptr, 0); }), NoError);
    };
    Ev().EndModuleCall();
    g_onEvent = nullptr;
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, 1, -2}));
    EXPECT_EQ(g_seen[2].guid, b);
    EXPECT_EQ(g_seen[2].head.modiStamp, atStart.modiStamp);
    EXPECT_EQ(g_seen[2].now.line.pen, 7);
    EXPECT_GT(g_seen[2].now.header.modiStamp, atStart.modiStamp);
    // The next series tells the element as it is now.
    g_seen.clear();
    Ev().BeginModuleCall();
    PlaceLineAt("C", 2);
    Ev().EndModuleCall();
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, -2}));
    EXPECT_EQ(g_seen[1].head.guid, g_seen[1].now.header.guid);
    EXPECT_EQ(g_seen[1].head.modiStamp, g_seen[1].now.header.modiStamp);
}

// The line is created and then undone before the series is delivered. It is still told as a
// creation, and its head is byte for byte the header it last had.
TEST_F(ElementEventsTest, AnElementUndoneBeforeItsEventIsToldAsItWasLast) {
    CatchAll();
    Ev().BeginModuleCall();
    const API_Guid made = PlaceLineAt("A", 0);  // an undo step of its own
    const API_Elem_Head last = Record(made).header;
    ASSERT_TRUE(Db().Undo());
    EXPECT_EQ(Db().Find(made), nullptr);
    Ev().EndModuleCall();
    ASSERT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, -2}));
    EXPECT_EQ(std::memcmp(&g_seen[1].head, &last, sizeof last), 0);
}

// Passing Observer splits the streams. B's creation goes to the catch handler, and A's edit (code
// 4) goes to the observer.
TEST_F(ElementEventsTest, NewElementsAndObservedChangesGoToTheirOwnHandlers) {
    CatchAll(Observer);
    const API_Guid a = ObservedLine("A", 0);
    Ev().BeginModuleCall();
    PlaceLineAt("B", 1);
    API_ActTranPars t = {};
    t.typeID = APIEdit_Drag;  // an edit that moves nothing is no change, and reports nothing
    t.disp = {1.0, 0.0};
    ASSERT_EQ(Ev().UserEdit(a, t), NoError);
    Ev().EndModuleCall();
    EXPECT_EQ(Codes(g_seen), (std::vector<int32_t>{-1, 1, -2}));
    EXPECT_EQ(Codes(g_observed), (std::vector<int32_t>{-1, 4, -2}));
}

// Every series end changes A again, and each change of the observed A opens another series. The
// host stops after MaxSeries series, counts one cut, drops what is pending and logs an error.
// Without the hook, a change yields one series and no new cut.
TEST_F(ElementEventsTest, ACascadeOfTheModulesOwnChangesIsCapped) {
    CatchAll();
    const API_Guid a = PlaceLineAt("A", 0);
    ASSERT_EQ(ACAPI_Element_AttachObserver(a), NoError);
    Ev().Deliver();
    // A module that answers every series by changing the element again.
    g_onEvent = [&](int32_t code) {
        if (code != -2) return;
        Command([&] {
            API_Element e = Record(a);
            API_Element mask = {};
            e.line.pen = int16_t(e.line.pen + 1);
            mask.line.pen = -1;
            return ACAPI_Element_Change(&e, &mask, nullptr, 0);
        });
    };
    g_seen.clear();
    const int32_t before = Ev().SeriesCount();
    ASSERT_EQ(Ev().UserChange(a,
                              [](API_Element& e, StoredMemo&) {
                                  e.line.pen = 10;
                                  return true;
                              }),
              NoError);
    EXPECT_EQ(Ev().SeriesCount() - before, ElementEvents::MaxSeries);
    EXPECT_EQ(Ev().CascadeCuts(), 1);
    EXPECT_EQ(Ev().PendingCount(), 0u);
    ASSERT_FALSE(host->Errors().empty());
    EXPECT_NE(host->Errors().back().find("kept causing events"), std::string::npos);
    // A cascade that settles is not cut.
    g_onEvent = nullptr;
    ASSERT_EQ(Ev().UserChange(a,
                              [](API_Element& e, StoredMemo&) {
                                  e.line.pen = 1;
                                  return true;
                              }),
              NoError);
    EXPECT_EQ(Ev().CascadeCuts(), 1);
}

// Mirroring across the y axis through the origin sends the line's begC from (1, 0) to (-1, 0).
// Resizing by 2 about the origin doubles each fill coordinate's distance from it. A mirror axis of
// zero length and an unknown edit type are both refused with APIERR_BADPARS.
TEST_F(ElementEventsTest, EditsTransformEveryKindOfElement) {
    const API_Guid line = PlaceLineAt("L", 1);
    const API_Guid fill = PlaceFill("F");
    API_ActTranPars t = {};
    t.typeID = APIEdit_Mirror;
    t.base = {0, 0};
    t.vector = {0, 1};  // the y axis
    ASSERT_EQ(Ev().UserEdit(line, t), NoError);
    EXPECT_NEAR(Record(line).line.begC.x, -1.0, 1e-12);
    ASSERT_EQ(Ev().UserEdit(fill, t), NoError);
    EXPECT_NEAR((*Db().Find(fill)->memo->coords)[2].x, -2.0, 1e-12);
    t = {};
    t.typeID = APIEdit_Resize;
    t.base = {0, 0};
    t.ratio = 2.0;
    ASSERT_EQ(Ev().UserEdit(fill, t), NoError);
    EXPECT_NEAR((*Db().Find(fill)->memo->coords)[3].y, 4.0, 1e-12);
    t.vector = {};
    t.typeID = APIEdit_Mirror;  // an axis without direction is no mirror
    EXPECT_EQ(Ev().UserEdit(fill, t), APIERR_BADPARS);
    t.typeID = API_Selector("XXXX");
    EXPECT_EQ(Ev().UserEdit(fill, t), APIERR_BADPARS);
    // A locked layer refuses the user's edit like any other change, and nothing is reported.
    const int32_t layer = Layer("Held", 0);
    API_Guid held = {};
    ASSERT_EQ(Db().PlaceLine({3, 0}, {3, 5}, layer, "H", &held), NoError);
    Layer("Held", APILay_Locked);
    t = {};
    t.typeID = APIEdit_Drag;
    // The locked layer refuses even a drag with no displacement.
    EXPECT_EQ(Ev().UserEdit(held, t), APIERR_LOCKEDLAYER);
}

// ForgetSession drops every observation and every pending event at once.
TEST_F(ElementEventsTest, ForgottenWithTheModule) {
    CatchAll();
    const API_Guid a = PlaceLineAt("A", 0);
    ASSERT_EQ(ACAPI_Element_AttachObserver(a), NoError);
    Ev().ForgetSession();
    EXPECT_FALSE(Ev().IsObserved(a));
    EXPECT_EQ(Ev().PendingCount(), 0u);
}

// There are 40 creations, with the kept line changed after the creation at index 20, so its event
// sits right after made[20]. made[10] and made[30] are deleted and vanish from the series. made[3]
// is changed but is still told as a creation, with its new pen 5.
TEST_F(ElementEventsTest, AnEarlyCreationAmongManyStillMergesItsChangeAndItsDeletion) {
    CatchAll();
    const API_Guid kept = ObservedLine("K", 0);
    Ev().BeginModuleCall();
    std::vector<API_Guid> made;
    ASSERT_EQ(Command([&] {
                  API_Element mask = {};
                  mask.hotspot.pen = -1;
                  for (int i = 0; i < 40; ++i) {
                      API_Element n = {};
                      n.header.typeID = API_HotspotID;
                      ACAPI_Element_GetDefaults(&n, nullptr);
                      n.hotspot.pos = {double(i), 0.0};
                      if (ACAPI_Element_Create(&n, nullptr) != NoError) return APIERR_GENERAL;
                      made.push_back(n.header.guid);
                      // A change of an older element among the creations.
                      if (i == 20) {
                          API_Element k = Record(kept);
                          API_Element lineMask = {};
                          k.line.pen = 6;
                          lineMask.line.pen = -1;
                          if (ACAPI_Element_Change(&k, &lineMask, nullptr, 0) != NoError) return APIERR_GENERAL;
                      }
                  }
                  // An early creation changed, another deleted: the first stays a creation, the second is no news.
                  API_Element third = Record(made[3]);
                  third.hotspot.pen = 5;
                  if (ACAPI_Element_Change(&third, &mask, nullptr, 0) != NoError) return APIERR_GENERAL;
                  GS::Array<API_Guid> del;
                  del.Push(made[10]);
                  del.Push(made[30]);
                  return ACAPI_Element_Delete(del);
              }),
              NoError);
    Ev().EndModuleCall();
    std::vector<API_Guid> told;
    for (const Seen& s : g_seen)
        if (s.code > 0) told.push_back(s.guid);
    // The expected order is built the same way: skip 10 and 30, and insert kept after index 20.
    std::vector<API_Guid> expected;
    for (int i = 0; i < 40; ++i) {
        if (i != 10 && i != 30) expected.push_back(made[size_t(i)]);
        if (i == 20) expected.push_back(kept);
    }
    EXPECT_EQ(told, expected);
    for (const Seen& s : g_seen) {
        if (s.code <= 0) continue;
        EXPECT_EQ(s.code, s.guid == kept ? 3 : 1);
        if (s.guid == made[3]) {
            EXPECT_EQ(s.now.hotspot.pen, 5);
        }
    }
}

// What a run of creations must tell: each element made, in creation order, less those deleted before the series;
// a change of an older observed element where it came. Many seeds: points deleted at a run's start, inside it and
// at its end, lines among the points, changes of points made in the same call.
TEST_F(ElementEventsTest, RunsOfCreationsTellEachElementMadeAndKeptInOrder) {
    // For each of 40 seeds, between 1 and 300 elements are made, one in ten a line. After each
    // creation a roll of 0 to 19 chooses what follows. A 0 changes the kept line once; 1, 2 and 3
    // delete the first, the last or a random earlier element; 4 changes the layer of one made in
    // this call. A later 0, once kept has changed, falls into the delete branch with a random
    // index.
    CatchAll();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const API_Guid kept = ObservedLine("K" + std::to_string(seed), 500000.0);
        std::vector<API_Guid> expected, made;
        bool keptChanged = false;
        Ev().BeginModuleCall();
        ASSERT_EQ(Command([&] {
                      // The coordinates are large, and each element is placed at its own x, so a
                      // mix-up between events could be seen in the read-back.
                      const int count = 1 + int(random() % 300);
                      for (int i = 0; i < count; ++i) {
                          const double x = 500000.0 + 0.5 * i, y = 6600000.0 + 0.25 * double(random() % 100);
                          API_Element n = {};
                          n.header.typeID = random() % 10 == 0 ? API_LineID : API_HotspotID;
                          ACAPI_Element_GetDefaults(&n, nullptr);
                          if (n.header.typeID == API_LineID) {
                              n.line.begC = {x, y};
                              n.line.endC = {x + 1, y};
                          } else {
                              n.hotspot.pos = {x, y};
                          }
                          if (ACAPI_Element_Create(&n, nullptr) != NoError) return APIERR_GENERAL;
                          made.push_back(n.header.guid);
                          expected.push_back(n.header.guid);
                          const uint32_t roll = random() % 20;
                          if (roll == 0 && !keptChanged) {
                              API_Element k = Record(kept), mask = {};
                              k.line.pen = 6;
                              mask.line.pen = -1;
                              if (ACAPI_Element_Change(&k, &mask, nullptr, 0) != NoError) return APIERR_GENERAL;
                              expected.push_back(kept);
                              keptChanged = true;
                          } else if (roll <= 3) {
                              // One made before: the first, the last or any.
                              const size_t at = roll == 1 ? 0 : roll == 2 ? made.size() - 1 : random() % made.size();
                              const API_Guid gone = made[at];
                              made.erase(made.begin() + std::ptrdiff_t(at));
                              // The deleted element must leave expected wherever it sits, since a
                              // deletion within the call removes its creation from the series.
                              expected.erase(std::find(expected.begin(), expected.end(), gone));
                              GS::Array<API_Guid> del;
                              del.Push(gone);
                              if (ACAPI_Element_Delete(del) != NoError) return APIERR_GENERAL;
                          } else if (roll == 4 && !made.empty()) {
                              // A change of one made in this call stays its creation.
                              API_Element e = Record(made[random() % made.size()]), mask = {};
                              e.header.layer = 1;
                              mask.header.layer = -1;
                              if (ACAPI_Element_Change(&e, &mask, nullptr, 0) != NoError) return APIERR_GENERAL;
                          }
                      }
                      return NoError;
                  }),
                  NoError);
        // Before delivery the pending events already hold one entry per expected event: merges and
        // removals happen as the call runs.
        EXPECT_EQ(Ev().PendingCount(), expected.size()) << "seed " << seed;
        Ev().EndModuleCall();
        std::vector<API_Guid> told;
        for (const Seen& s : g_seen)
            if (s.code > 0) {
                told.push_back(s.guid);
                EXPECT_EQ(s.code, s.guid == kept ? 3 : 1) << "seed " << seed;
                EXPECT_EQ(s.head.guid, s.guid);
                if (s.guid != kept) {
                    // Every element was made at y 6600000 or above, so this checks that now was
                    // read back for the right element.
                    const API_Element& e = s.now;  // read back where it was made
                    EXPECT_GE(e.header.typeID == API_HotspotID ? e.hotspot.pos.y : e.line.begC.y, 6600000.0);
                }
            }
        EXPECT_EQ(told, expected) << "seed " << seed;
        EXPECT_EQ(Ev().PendingCount(), 0u);
        g_seen.clear();
    }
}

// The points of a call taken back are no news; those of the next call are told from their own first serial.
TEST_F(ElementEventsTest, ARunOfCreationsTakenBackIsNoNews) {
    CatchAll();
    Ev().BeginModuleCall();
    std::vector<API_Guid> made;
    const auto place = [&](int count, GSErrCode end) {
        return Command([&] {
            for (int i = 0; i < count; ++i) {
                API_Element n = {};
                n.header.typeID = API_HotspotID;
                ACAPI_Element_GetDefaults(&n, nullptr);
                n.hotspot.pos = {500000.0 + i, 6600000.0};
                if (ACAPI_Element_Create(&n, nullptr) != NoError) return APIERR_GENERAL;
                if (end == NoError) made.push_back(n.header.guid);
            }
            return end;
        });
    };
    EXPECT_EQ(place(50, NoError), NoError);
    EXPECT_NE(place(70, APIERR_GENERAL), NoError);
    EXPECT_EQ(place(30, NoError), NoError);
    EXPECT_EQ(Ev().PendingCount(), 80u);
    Ev().EndModuleCall();
    std::vector<API_Guid> told;
    for (const Seen& s : g_seen)
        if (s.code > 0) told.push_back(s.guid);
    EXPECT_EQ(told, made);
}

// The bytes of the free blocks below a kilobyte that the heap holds between those in use: holes that only small
// blocks fill again.
size_t SmallHoleBytes() {
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    if (out == nullptr) return 0;
    malloc_info(0, out);
    std::fclose(out);
    size_t bytes = 0;
    const std::string info(text, length);
    std::free(text);
    for (size_t at = info.find("<size from="); at != std::string::npos; at = info.find("<size from=", at + 1)) {
        unsigned long long from = 0, to = 0, total = 0, count = 0;
        if (std::sscanf(info.c_str() + at, "<size from=\"%llu\" to=\"%llu\" total=\"%llu\" count=\"%llu\"", &from, &to,
                        &total, &count) == 4 &&
            to < 1024)
            bytes += size_t(total);
    }
    return bytes;
}

// Under AddressSanitizer the heap report says nothing about glibc's free lists, so the test is
// skipped.
TEST_F(ElementEventsTest, AnImportsCreationsOnceToldLeaveNoSmallHoles) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator keeps the heap its own way";
#endif
    // The events wait while the points are made, their list growing between the elements.
    CatchAll();
    // The baseline is measured after CatchAll, so the handlers' own setup is not counted.
    const size_t before = SmallHoleBytes();
    constexpr int kPoints = 6000;
    Ev().BeginModuleCall();
    // 6000 points are placed in 60 rows of 100, all held back until EndModuleCall.
    for (int i = 0; i < kPoints; ++i) PlaceHotspot({double(i % 100), double(i / 100)}, "");
    Ev().EndModuleCall();
    // The series holds one creation per point plus the -1 and -2 brackets.
    ASSERT_EQ(g_seen.size(), size_t(kPoints) + 2);
    // Assigning an empty vector releases the big buffer of records; clear() would keep its
    // capacity.
    g_seen = {};
    // Told and dropped, they leave a few bytes a point in holes (the ends of freed lists the elements were cut
    // from), not a hole of half a kilobyte for every twelve points as a list in small blocks did.
    EXPECT_LT(SmallHoleBytes(), before + kPoints * 8) << "before " << before;
}

}  // namespace element_events_test
