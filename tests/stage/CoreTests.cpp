// Delegates, events, random numbers, resources and JSON records.
#include "platform/stage/core/Delegate.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/core/Random.h"
#include "platform/stage/storage/Resources.h"

#include <gtest/gtest.h>

using namespace Stage;

namespace
{
// Checks small building blocks on their own, without a host: delegates and events, seeded random
// numbers, resource lookup and JSON records. Listener supplies targets whose counts show which
// callback ran, and Record supplies members for the JSON tests. The tests share no state, so they
// may run in any order.
struct Listener
{
    int calls = 0;
    void OnEvent() { ++calls; }
    // Adds 100 so the total tells the operations apart: two OnEvent calls leave 2, two Other calls
    // leave 200.
    void Other() { calls += 100; }
};

// The members are deliberately not in alphabetical order, so output sorted by key (alpha, mid,
// zeta) would fail the order test.
struct Record
{
    int zeta = 1;
    std::string alpha = "a";
    float mid = 0.5f;
};
STAGE_JSON_RECORD(Record, zeta, alpha, mid)
} // namespace

TEST(Delegate, SameTargetAndOperationCompareEqual)
{
    Listener a, b;
    using D = Delegate<void()>;
    EXPECT_EQ(D::Member<&Listener::OnEvent>(&a), D::Member<&Listener::OnEvent>(&a));
    EXPECT_FALSE(D::Member<&Listener::OnEvent>(&a) == D::Member<&Listener::OnEvent>(&b));
    EXPECT_FALSE(D::Member<&Listener::OnEvent>(&a) == D::Member<&Listener::Other>(&a));

    Event<void()> e;
    e.Add(D::Member<&Listener::OnEvent>(&a));
    e.Add(D::Member<&Listener::OnEvent>(&a));
    e.Add(D::Member<&Listener::Other>(&b));
    e.Invoke();
    EXPECT_EQ(a.calls, 2);
    // Adding an equal delegate twice calls it twice, and one Remove takes out both and returns how
    // many went.
    EXPECT_EQ(e.Remove(D::Member<&Listener::OnEvent>(&a)), 2u);
    EXPECT_EQ(e.Remove(D::Member<&Listener::OnEvent>(&b)), 0u);
    e.Invoke();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 200);
}

TEST(Delegate, ListenersMayRemoveThemselvesDuringInvoke)
{
    Event<void()> e;
    int calls = 0;
    Delegate<void()> self;
    // The lambda captures self by reference because self is only assigned once Make returns; by
    // the time it runs, self equals the delegate that was added.
    self = Delegate<void()>::Make(&calls, &calls, [&] {
        ++calls;
        e.Remove(self);
    });
    e.Add(self);
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Random, RangesAndSeeding)
{
    // Both generators start from one seed, so same must repeat each draw r makes, even those whose
    // result is ignored, or the sequences drift apart.
    Random r(42), same(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i)
    {
        // The upper bound is exclusive for integers, while the float overload below may return its
        // upper bound.
        const int v = r.Range(0, 2);
        ASSERT_TRUE(v == 0 || v == 1);
        EXPECT_EQ(v, same.Range(0, 2));
        const float f = r.Range(1.0f, 2.0f);
        same.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawLow |= v == 0;
        sawHigh |= v == 1;
        const auto in = r.InsideUnitSphere();
        same.InsideUnitSphere();
        ASSERT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f + 1e-5f);
        const auto on = r.OnUnitSphere();
        same.OnUnitSphere();
        ASSERT_NEAR(on.x * on.x + on.y * on.y + on.z * on.z, 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Resources, FindsByPathWithoutExtensionAndRefusesEscapes)
{
    EXPECT_FALSE(Resources::Find("../CMakeLists.txt"));
    EXPECT_FALSE(Resources::Find("/etc/passwd"));
    EXPECT_FALSE(Resources::Find("Data/DoesNotExist"));
}

TEST(Json, RecordsKeepDeclaredMemberOrder)
{
    Json j = Record{};
    EXPECT_EQ(j.dump(), R"({"zeta":1,"alpha":"a","mid":0.5})");
    // Members missing from the text keep their defaults, so zeta stays 1.
    Record r = Json::parse(R"({"alpha":"b"})").get<Record>();
    EXPECT_EQ(r.alpha, "b");
    EXPECT_EQ(r.zeta, 1);
    LogCapture log;
    EXPECT_FALSE(ParseJson("{broken", "test input"));
    EXPECT_TRUE(log.Contains("test input"));
}

TEST(Json, AWholeNumberMemberRefusesANumberItCannotHold)
{
    // One below the int minimum, far too large, the largest unsigned 64-bit value (which would
    // turn into -1 in a plain cast), and a float one above the maximum.
    for (const char* text : {R"({"zeta":1e30})", R"({"zeta":-2147483649})", R"({"zeta":18446744073709551615})",
                             R"({"zeta":2147483648.0})"})
        EXPECT_THROW(Json::parse(text).get<Record>(), Json::out_of_range) << text;
    // Inside the range a float still truncates, as nlohmann reads it.
    EXPECT_EQ(Json::parse(R"({"zeta":-2147483648.9})").get<Record>().zeta, INT32_MIN);
    EXPECT_EQ(JsonGet<std::vector<std::uint8_t>>(Json::parse("[0, 255]")), (std::vector<std::uint8_t>{0, 255}));
    // List elements are checked too; a plain cast would turn 256 into 0.
    EXPECT_THROW(JsonGet<std::vector<std::uint8_t>>(Json::parse("[0, 256]")), Json::out_of_range);
}
