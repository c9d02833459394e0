// The headless runner end to end: the real binary, a script of commands,
// one JSON result per line.
#include "platform/stage/Json.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class RunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/voxmire-sim-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary over the given command lines and returns the parsed results.
    std::vector<Stage::Json> Run(const std::vector<std::string>& lines)
    {
        const fs::path script = dir / "script.jsonl";
        {
            std::ofstream out(script);
            for (const auto& l : lines) out << l << "\n";
        }
        const std::string command = std::string(VOXMIRE_BINARY) + " sim --data-dir '" + (dir / "data").string() +
                                    "' --script '" + script.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::vector<Stage::Json> results;
        char buffer[1 << 16];
        std::string pending;
        while (pipe && fgets(buffer, sizeof buffer, pipe))
        {
            pending += buffer;
            if (!pending.empty() && pending.back() == '\n')
            {
                results.push_back(Stage::Json::parse(pending));
                pending.clear();
            }
        }
        if (pipe)
        {
            EXPECT_EQ(pclose(pipe), 0);
        }
        return results;
    }

    fs::path dir;
};
} // namespace

TEST_F(RunnerTest, BadLinesGetAnErrorAndTheRunnerGoesOn)
{
    auto r = Run({"not json", "[1,2]", R"({"cmd":"fly"})", R"({"cmd":"advance"})", R"({"cmd":"advance","seconds":-1})",
                  R"({"cmd":"pause","value":"yes"})", R"({"cmd":"raise","event":"Nope"})", R"({"cmd":"state"})"});
    ASSERT_EQ(r.size(), 8u);
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
    {
        EXPECT_FALSE(r[i]["ok"].get<bool>()) << i;
        EXPECT_TRUE(r[i]["error"].is_string()) << i;
    }
    EXPECT_TRUE(r.back()["ok"].get<bool>());
    EXPECT_EQ(r.back()["data"]["coin"], 1000);
}

TEST_F(RunnerTest, SavedStateSurvivesARestartAndUnsavedStateDoesNot)
{
    auto r = Run({R"({"cmd":"new_game","seed":7})", R"({"cmd":"advance","seconds":1})", R"({"cmd":"save"})",
                  R"({"cmd":"state"})", R"({"cmd":"restart"})", R"({"cmd":"state"})", R"({"cmd":"new_game","seed":7})",
                  R"({"cmd":"restart"})", R"({"cmd":"state"})"});
    ASSERT_EQ(r.size(), 9u);
    for (const auto& x : r) EXPECT_TRUE(x["ok"].get<bool>()) << x.dump();
    EXPECT_EQ(r[3]["data"]["session"], 2);
    EXPECT_EQ(r[5]["data"]["day"], 1);     // the saved day came back
    EXPECT_EQ(r[5]["data"]["session"], 2); // and the saved session count
    EXPECT_EQ(r[8]["data"]["session"], 2); // the unsaved second game left nothing behind
}
