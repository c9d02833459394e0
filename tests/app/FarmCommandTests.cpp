// The runner's farming and fishing commands: what they refuse (no game, no
// rod in hand, a stage not reached in time) and what they report.
#include "app/sim/Sim.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Gives each test its own Sim over a fresh temporary folder; tests send it JSON command lines
// through Run and check the replies.
class FarmCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Stage::Log::SetEchoOff();
        char tmpl[] = "/tmp/voxmire-farmcmd-XXXXXX";
        // mkdtemp fills in the X's in place, so tmpl must be a writable array and dir is taken
        // from it only after the call.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        sim = std::make_unique<Voxmire::Sim>(dir);
    }
    void TearDown() override
    {
        // The Sim is destroyed before its data folder is removed, so it cannot still be using
        // files there.
        sim.reset();
        fs::remove_all(dir);
    }
    Stage::Json Run(const std::string& line) { return sim->Execute(line); }
    static std::string Error(const Stage::Json& result) { return result.value("error", ""); }

    fs::path dir;
    std::unique_ptr<Voxmire::Sim> sim;
};
} // namespace

TEST_F(FarmCommandTest, TheCastIsWaitedForByStageAndRefusedWithoutARodOrInTime)
{
    // No game has been started at this point, so both commands must give the same refusal.
    for (const char* line : {R"({"cmd":"plants"})", R"({"cmd":"fish","until":"bite"})"})
    {
        const auto result = Run(line);
        EXPECT_FALSE(result["ok"].get<bool>()) << line;
        EXPECT_NE(Error(result).find("start or continue a game first"), std::string::npos) << Error(result);
    }
    ASSERT_TRUE(Run(R"({"cmd":"new_game","seed":2})")["ok"].get<bool>());
    EXPECT_FALSE(Run(R"({"cmd":"fish","until":"nibble"})")["ok"].get<bool>()) << "not a stage";
    // The starting kit: a torch in slot 0, the rod in slot 1.
    ASSERT_TRUE(Run(R"({"cmd":"select","slot":0})")["ok"].get<bool>());
    // This same command succeeds below with the rod selected, so the refusal here comes from the
    // held item and not from the stage name.
    auto result = Run(R"({"cmd":"fish","until":"none"})");
    EXPECT_FALSE(result["ok"].get<bool>());
    EXPECT_NE(Error(result).find("no fishing rod"), std::string::npos) << Error(result);
    EXPECT_TRUE(Run(R"({"cmd":"state"})")["player"]["fishing"].is_null());

    ASSERT_TRUE(Run(R"({"cmd":"select","slot":1})")["ok"].get<bool>());
    // Nothing has been cast, so the stage asked for already holds and the reply reports 0.0
    // seconds of waiting.
    result = Run(R"({"cmd":"fish","until":"none"})");
    ASSERT_TRUE(result["ok"].get<bool>()) << result.dump();
    EXPECT_EQ(result["state"], "none");
    EXPECT_EQ(result["seconds"], 0.0);
    const auto fishing = Run(R"({"cmd":"state"})")["player"]["fishing"];
    EXPECT_TRUE(fishing["hook"].is_null());
    EXPECT_FALSE(fishing["line"].get<bool>());
    // Selecting the rod does not cast it: the stage is still "none" when the half second runs out,
    // and the error names both stages.
    result = Run(R"({"cmd":"fish","until":"bite","seconds":0.5})");
    EXPECT_FALSE(result["ok"].get<bool>());
    EXPECT_NE(Error(result).find("\"none\", not \"bite\""), std::string::npos) << Error(result);

    result = Run(R"({"cmd":"plants"})");
    ASSERT_TRUE(result["ok"].get<bool>());
    EXPECT_TRUE(result["plants"].empty());
}
