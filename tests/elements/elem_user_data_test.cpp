// The element data record stored as element user data on the stand-in project database.
#include "ProjectHost.hpp"
#include "MemoryDriver.hpp"
#include "elements/ElemDataRecord.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace elem_user_data_test {

// Fixture that runs each test on the host's project database and checks, at tear-down, that the
// count of live memory handles equals the count taken at set-up, so any handle the record code
// allocates and keeps fails the test.
class ElemUserDataTest : public ProjectHostTest {
protected:
    void SetUp() override {
        ProjectHostTest::SetUp();
        // Taken after the base set-up, so handles the host allocates while setting up are not
        // counted as leaks.
        handles = MemoryDriver::LiveHandleCount();
    }
    void TearDown() override {
        EXPECT_EQ(MemoryDriver::LiveHandleCount(), handles);  // every handle made or fetched is released
        ProjectHostTest::TearDown();
    }

    // Dereferences the found element without a null check, so the guid must name an element
    // already placed in the database.
    API_Elem_Head Head(const API_Guid& guid) { return Db().Find(guid)->record.Head(); }

    // The stored user data as the host keeps it (empty when there is none).
    std::string Stored(const API_Guid& guid) {
        const StoredElement* e = Db().Find(guid);
        // An unknown guid and an element without user data both give an empty string, so tests
        // cannot tell those two cases apart through this helper.
        if (e == nullptr || !e->userData) return std::string();
        return e->userData->bytes.str();
    }
    // Stores raw bytes as the element's user data, as an earlier release did.
    void StoreRaw(const API_Guid& guid, const std::string& bytes) {
        // The handle is sized to the exact byte count and no terminator is added; a 100-byte
        // string gives a 100-byte handle.
        GSHandle h = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
        std::memcpy(*h, bytes.data(), bytes.size());
        // Version 2, the platform sign and zero flags match the header the record writer produces
        // (checked in the first test), so only the payload differs from a written record.
        const API_ElementUserData data = {2, APIUserData_PlatformSign, 0, h};
        const API_Elem_Head head = Head(guid);
        // Runs inside Command because the host refuses user-data changes outside an undoable
        // command, as the second test shows.
        ASSERT_EQ(Command([&] { return ACAPI_Element_SetUserData(&head, &data); }), NoError);
        // Released here to keep the fixture's handle count balanced; later reads in the tests
        // still find the stored bytes.
        BMKillHandle(&h);
    }
    bool Write(const ElemDescriptor& d, int32_t kind, const API_Guid& guid) {
        const API_Elem_Head head = Head(guid);
        bool ok = false;
        // The body always returns NoError so the command keeps whatever was done; the writer's own
        // verdict is carried out through ok.
        Command([&] {
            ok = ElemUserData_WriteRecord(d, kind, head);
            return NoError;
        });
        return ok;
    }
    bool Rewrite(const ElemDescriptor& d, int32_t kind, const API_Guid& guid) {
        const API_Elem_Head head = Head(guid);
        bool ok = false;
        Command([&] {
            ok = ElemUserData_RewriteRecord(d, kind, head);
            return NoError;
        });
        return ok;
    }

    // Live handle count recorded at set-up and compared at tear-down.
    int64_t handles = 0;
};

// Five distinct GUID strings, one per field, so each byte offset the tests check can be matched to
// exactly one field.
ElemDescriptor RoadDescriptor() {
    ElemDescriptor d;
    d.ResultGuid = "11111111-1111-1111-1111-111111111111";
    d.FillGuid = "22222222-2222-2222-2222-222222222222";
    d.CutGuid = "33333333-3333-3333-3333-333333333333";
    d.TerrainGuid = "44444444-4444-4444-4444-444444444444";
    d.OriginalGuid = "55555555-5555-5555-5555-555555555555";
    return d;
}

TEST_F(ElemUserDataTest, WrittenAndReadBackInTheFloorPlan) {
    const API_Guid fill = PlaceFill("road outline");
    ASSERT_TRUE(Write(RoadDescriptor(), ElemKind_Road, fill));
    const std::string stored = Stored(fill);
    // The record has a fixed length of 650 bytes.
    ASSERT_EQ(stored.size(), 650u);
    EXPECT_EQ(stored[0], 'C');
    // c_str() plus 203 reads up to the first zero byte, so this checks that the result GUID starts
    // at offset 203 and is zero-terminated right after its 36 characters.
    EXPECT_EQ(std::string(stored.c_str() + 203), "11111111-1111-1111-1111-111111111111");
    const StoredElement* e = Db().Find(fill);
    EXPECT_EQ(e->userData->dataVersion, 2);
    EXPECT_EQ(e->userData->platformSign, 0x5757);
    EXPECT_EQ(e->userData->flags, 0u);

    const API_Elem_Head head = Head(fill);
    ElemDescriptor back;
    // Read compares the record's tag with the kind's tag before filling the descriptor.
    ASSERT_TRUE(ElemUserData_Read(back, ElemKind_Road, head));
    EXPECT_EQ(back.CutGuid.ToStdString(), "33333333-3333-3333-3333-333333333333");
    EXPECT_EQ(back.OriginalGuid.ToStdString(), "55555555-5555-5555-5555-555555555555");
    ASSERT_TRUE(ElemUserData_ReadFromElement(back, ElemKind_Road, head, true));
    EXPECT_EQ(back.TerrainGuid.ToStdString(), "44444444-4444-4444-4444-444444444444");
    // A refused read also clears the descriptor: the result GUID filled by the earlier reads is
    // empty afterwards.
    EXPECT_FALSE(ElemUserData_Read(back, ElemKind_Plateau, head));  // 'C' is not 'D'
    EXPECT_TRUE(back.ResultGuid.IsEmpty());

    API_ElementUserData data = {};
    ASSERT_EQ(ACAPI_Element_GetUserData(&head, &data), NoError);
    // ReadRecord works on user data the caller has already fetched, with the same tag check as
    // Read.
    EXPECT_TRUE(ElemUserData_ReadRecord(back, ElemKind_Road, data));
    EXPECT_FALSE(ElemUserData_ReadRecord(back, ElemKind_Railway, data));
    // The fetched handle belongs to the caller and is released here; the next call then sees no
    // handle at all.
    BMKillHandle(&data.dataHdl);
    EXPECT_FALSE(ElemUserData_ReadRecord(back, ElemKind_Road, data));  // no handle
}

TEST_F(ElemUserDataTest, RefusedOutsideACommandAndForKindsWithoutTag) {
    const API_Guid fill = PlaceFill("f");
    const API_Elem_Head head = Head(fill);
    // Outside an undoable command the writer returns false, and nothing is stored.
    EXPECT_FALSE(ElemUserData_WriteRecord(RoadDescriptor(), ElemKind_Road, head));  // no undoable command
    EXPECT_EQ(Stored(fill), "");

    ASSERT_TRUE(Write(RoadDescriptor(), ElemKind_Road, fill));
    const std::string before = Stored(fill);
    // Kinds 0, 17 and 22 have no tag, so both write and rewrite refuse them after a valid road
    // record already exists.
    for (int32_t kind : {0, 17, 22}) {
        EXPECT_FALSE(Write(RoadDescriptor(), kind, fill)) << kind;
        EXPECT_FALSE(Rewrite(RoadDescriptor(), kind, fill)) << kind;
        EXPECT_EQ(Stored(fill), before) << kind;  // the old record is untouched
    }
}

TEST_F(ElemUserDataTest, FromThe3DWindowThroughTheFloorPlan) {
    const API_Guid mesh = PlaceMesh("terrain");
    // Brings the 3D window to the front, which makes the 3D model's database current.
    Window(APIWind_3DModelID);
    ASSERT_EQ(Db().CurrentDatabaseType(), APIWind_3DModelID);
    ElemDescriptor d;
    d.OwnGuid.ConvertFromString("9A8B7C6D-0000-4000-8000-00000000ABCD");
    d.Serial = 12;
    d.Level1 = 1234.5678;
    ASSERT_TRUE(Write(d, ElemKind_Terrain, mesh));
    EXPECT_EQ(Db().CurrentDatabaseType(), APIWind_3DModelID);  // switched back
    // The terrain's own GUID is written from offset 53 with an underscore appended, so the
    // 36-character GUID reads back as 37 characters.
    EXPECT_EQ(std::string(Stored(mesh).c_str() + 53), "9A8B7C6D-0000-4000-8000-00000000ABCD_");

    const API_Elem_Head head = Head(mesh);
    ElemDescriptor back;
    EXPECT_FALSE(ElemUserData_Read(back, ElemKind_Terrain, head));  // the 3D model's database holds no user data
    // With the last argument true the read succeeds where Read failed, and the next check shows
    // the 3D model's database is current again afterwards.
    ASSERT_TRUE(ElemUserData_ReadFromElement(back, ElemKind_Terrain, head, true));
    EXPECT_EQ(back.Level1, 1234.5678);
    EXPECT_EQ(Db().CurrentDatabaseType(), APIWind_3DModelID);
    ASSERT_TRUE(back.FromElement(ElemKind_Terrain, head, true));
    // TerrainId is filled from the same bytes, underscore included.
    EXPECT_EQ(back.TerrainId.ToStdString(), "9A8B7C6D-0000-4000-8000-00000000ABCD_");
    // With false no switch is made, so the read runs against the 3D model's database and fails.
    EXPECT_FALSE(back.FromElement(ElemKind_Terrain, head, false));

    // A failing switch ends the operation before anything is read or written.
    ASSERT_TRUE(host->FailCall("Database", int32_t(API_Selector("CDAT")), APIERR_GENERAL));
    EXPECT_FALSE(ElemUserData_ReadFromElement(back, ElemKind_Terrain, head, true));
    EXPECT_FALSE(Write(ElemDescriptor(), ElemKind_Terrain, mesh));
    host->ClearFailures();
    // The failed write above left the earlier record untouched.
    EXPECT_EQ(std::string(Stored(mesh).c_str() + 53), "9A8B7C6D-0000-4000-8000-00000000ABCD_");
}

TEST_F(ElemUserDataTest, TheFrontWindowAskedOnceByTheCallerDecidesTheSwitch) {
    const API_Guid mesh = PlaceMesh("terrain");
    ElemDescriptor d;
    d.Level1 = 2.5;
    const API_Elem_Head head = Head(mesh);
    // Passes the caller's answer about the front window, so the writer does not ask the host
    // itself.
    const auto write = [&](bool frontIs3D) {
        bool ok = false;
        Command([&] {
            ok = ElemUserData_WriteRecord(d, ElemKind_Terrain, head, frontIs3D);
            return NoError;
        });
        return ok;
    };
    Window(APIWind_3DModelID);
    ASSERT_TRUE(write(true));  // stored through the floor plan, as when asked
    EXPECT_EQ(Db().CurrentDatabaseType(), APIWind_3DModelID);
    ElemDescriptor back;
    ASSERT_TRUE(ElemUserData_ReadFromElement(back, ElemKind_Terrain, head, true));
    EXPECT_EQ(back.Level1, 2.5);
    // Told the floor plan is in front, no switch is made: the 3D model's database refuses the record.
    d.Level1 = 7.0;
    EXPECT_FALSE(write(false));
    ASSERT_TRUE(ElemUserData_ReadFromElement(back, ElemKind_Terrain, head, true));
    // The value written before is still stored, showing the refused write changed nothing.
    EXPECT_EQ(back.Level1, 2.5);
}

TEST_F(ElemUserDataTest, DescriptorFromElement) {
    const API_Guid fill = PlaceFill("f");
    const API_Elem_Head head = Head(fill);
    ElemDescriptor d = RoadDescriptor();
    EXPECT_FALSE(d.FromElement(ElemKind_Road, head, true));  // no user data
    // The failed read cleared the descriptor, including the result GUID that RoadDescriptor had
    // set.
    EXPECT_TRUE(d.ResultGuid.IsEmpty());

    ASSERT_TRUE(Write(RoadDescriptor(), ElemKind_Road, fill));
    for (int32_t kind : {0, 22}) {
        d = RoadDescriptor();
        // For kinds 0 and 22 FromElement reports success yet fills nothing, leaving the descriptor
        // cleared.
        EXPECT_TRUE(d.FromElement(kind, head, true)) << kind;
        EXPECT_TRUE(d.ResultGuid.IsEmpty());
    }
    // No tag check here: the plateau's fields of a road record.
    ASSERT_TRUE(d.FromElement(ElemKind_Plateau, head, true));
    EXPECT_EQ(d.FillGuid.ToStdString(), "22222222-2222-2222-2222-222222222222");
    // The original GUID is not among the plateau's fields, so it stays empty after the descriptor
    // is cleared.
    EXPECT_TRUE(d.OriginalGuid.IsEmpty());

    StoreRaw(fill, std::string(100, 'x'));  // not a record of ours
    EXPECT_FALSE(d.FromElement(ElemKind_Plateau, head, true));
    // ElemKind_None still succeeds on bytes that are not a record, as kinds 0 and 22 did above.
    EXPECT_TRUE(d.FromElement(ElemKind_None, head, true));
}

TEST_F(ElemUserDataTest, OlderRecordsAreReadAndRewritten) {
    const API_Guid hotspot = PlaceHotspot("point");
    // Legacy layout: tag '1' at byte 0, the value as text from byte 2 and the name with its digits
    // from byte 28.
    std::string old(650, '\0');
    old[0] = '1';
    std::memcpy(&old[2], "12.5", 4);
    std::memcpy(&old[28], "PZ007", 5);
    StoreRaw(hotspot, old);

    const API_Elem_Head head = Head(hotspot);
    ElemDescriptor d;
    // The legacy tag belongs to points, so the constraint kind refuses it.
    EXPECT_FALSE(ElemUserData_ReadLegacy(d, ElemKind_Constraint, head));
    ASSERT_TRUE(ElemUserData_ReadLegacy(d, ElemKind_Point, head));
    // The name-plus-digits text "PZ007" splits into the name "PZ" and the number 7.
    EXPECT_EQ(d.Name.ToStdString(), "PZ");
    EXPECT_EQ(d.Number, 7);
    EXPECT_EQ(d.Value, 12.5);

    ASSERT_TRUE(Rewrite(d, ElemKind_Point, hotspot));
    const std::string now = Stored(hotspot);
    ASSERT_EQ(now.size(), 650u);
    // The rewritten record puts the value at offset 1 and the name at 27, one byte earlier than
    // the legacy layout.
    EXPECT_EQ(std::string(now.c_str() + 1), "12.5");
    EXPECT_EQ(std::string(now.c_str() + 27), "PZ007");  // the digits stay with the name
    ElemDescriptor back;
    ASSERT_TRUE(ElemUserData_Read(back, ElemKind_Point, head));
    EXPECT_EQ(back.Number, 7);

    // A legacy terrain record keeps its identifier as it was.
    const API_Guid mesh = PlaceMesh("terrain");
    // A legacy record may be far shorter than 650 bytes; this one is 40, with the identifier at
    // byte 28.
    std::string oldTerrain(40, '\0');
    oldTerrain[0] = '5';
    std::memcpy(&oldTerrain[28], "T-OLD_", 6);
    StoreRaw(mesh, oldTerrain);
    ASSERT_TRUE(ElemUserData_ReadLegacy(d, ElemKind_Terrain, Head(mesh)));
    ASSERT_TRUE(Rewrite(d, ElemKind_Terrain, mesh));
    // The identifier read from offset 28 lands unchanged at the terrain identifier offset 53 of
    // the new record.
    EXPECT_EQ(std::string(Stored(mesh).c_str() + 53), "T-OLD_");
}

TEST_F(ElemUserDataTest, AFailedRewritePutsTheOldRecordBack) {
    const API_Guid fill = PlaceFill("f");
    ASSERT_TRUE(Write(RoadDescriptor(), ElemKind_Road, fill));
    const std::string before = Stored(fill);

    // The 3D window in front with the floor plan's database current: the road's record is stored through a
    // switch to the floor plan, which fails here.
    Window(APIWind_3DModelID);
    API_DatabaseInfo plan = {};
    plan.typeID = APIWind_FloorPlanID;
    // The floor plan's database is made current while the 3D window stays in front.
    ASSERT_EQ(Db().ChangeDatabase(plan), NoError);
    ASSERT_TRUE(host->FailCall("Database", int32_t(API_Selector("CDAT")), APIERR_GENERAL));
    ElemDescriptor other = RoadDescriptor();
    other.CutGuid = "66666666-6666-6666-6666-666666666666";
    // The switch fails, so the rewrite stops before touching the stored record.
    EXPECT_FALSE(Rewrite(other, ElemKind_Road, fill));
    EXPECT_EQ(Stored(fill), before);

    // A refused store keeps the old record whole; the rewrite never needs the old one deleted.
    host->ClearFailures();
    Window(APIWind_FloorPlanID);
    // Storing the new record fails, and the record stored before is left as it was.
    ASSERT_TRUE(host->FailCall("Element_SetUserData", -1, APIERR_GENERAL));
    EXPECT_FALSE(Rewrite(other, ElemKind_Road, fill));
    EXPECT_EQ(Stored(fill), before);
    host->ClearFailures();
    ASSERT_TRUE(host->FailCall("Element_DeleteUserData", -1, APIERR_GENERAL));
    // A failing delete does not stop the rewrite, since the new record is stored over the old one.
    EXPECT_TRUE(Rewrite(other, ElemKind_Road, fill));
    host->ClearFailures();
    EXPECT_TRUE(Rewrite(other, ElemKind_Road, fill));
    // The cut GUID of the latest rewrite now sits at offset 303.
    EXPECT_EQ(std::string(Stored(fill).c_str() + 303), "66666666-6666-6666-6666-666666666666");
}

TEST_F(ElemUserDataTest, MemoryFailureStoresNothing) {
    // Keeps the memory driver's failure settings scoped to this test.
    MemoryDriver::ScopedReset reset;
    const API_Guid fill = PlaceFill("f");
    ASSERT_TRUE(Write(RoadDescriptor(), ElemKind_Road, fill));
    const std::string before = Stored(fill);
    ElemDescriptor other = RoadDescriptor();
    other.FillGuid = "77777777-7777-7777-7777-777777777777";
    const API_Elem_Head head = Head(fill);
    bool ok = true;
    Command([&] {
        // Only the next allocation fails, the handle for the new record, so the rewrite fails
        // before anything reaches the host.
        MemoryDriver::FailNextAllocations(1);  // the record's handle
        ok = ElemUserData_RewriteRecord(other, ElemKind_Road, head);
        return NoError;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Stored(fill), before);
}

}  // namespace elem_user_data_test
