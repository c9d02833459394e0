// The game on Kivo's Java half: a game made with it starts Kivo over JNI, and
// the binary takes --native-half=java (and refuses a half it does not have).
#include "game/Voxmire/GameApp.h"
#include "java/JvmSanitizerOptions.h"
#include "game/Voxmire/GameNativeHalf.h"
#include "kivo/Runtime/Kivo/Platform.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/phone/Java/JavaNativeHost.h"
#include "platform/stage/storage/JsonCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class NativeHalfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/voxmire-java-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary with the arguments over one "state" command; the exit status and the output.
    std::pair<int, std::string> Run(const std::string& arguments)
    {
        const fs::path script = dir / "script.jsonl";
        std::ofstream(script) << R"({"cmd":"state"})" << "\n";
        // The binary runs a JVM too: in a sanitizer build it needs the same options as this process.
        const std::string command = "ASAN_OPTIONS=" KIVO_JVM_ASAN_OPTIONS " " + std::string(VOXMIRE_BINARY) + " " + arguments + " sim --data-dir '" +
                                    (dir / "data").string() + "' --script '" + script.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    fs::path dir;
};
} // namespace

TEST_F(NativeHalfTest, AGameMadeWithTheJavaHalfStartsKivoOverJni)
{
    Voxmire::GameApp game({.dataDir = dir, .nativeHalf = "java"});
    auto java = std::dynamic_pointer_cast<Phone::JavaNativeHost>(game.NativeHalf());
    ASSERT_NE(java, nullptr);
    // The registry's start-up started the library on the game's half.
    ASSERT_TRUE(Kivo::PluginManager::IsInitialized());
    EXPECT_EQ(Kivo::Platform::GetVersionName(), "1.0.0");
    EXPECT_EQ(java->CountCalls("Platform_getVersionName"), 1u);
    EXPECT_EQ(java->Version(), Kivo::PluginManager::Version);
    EXPECT_EQ(java->CountCalls("AdjustBridgeInitialize"), 1u);
}

TEST_F(NativeHalfTest, TheBinaryTakesTheJavaHalfAndRefusesOneItLacks)
{
    const auto [status, out] = Run("--native-half=java");
    EXPECT_EQ(status, 0);
    const auto result = Stage::Json::parse(out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << out;
    EXPECT_TRUE(result.value("ok", false));
    EXPECT_EQ(Run("--native-half=swift").first, 2);
    EXPECT_FALSE(Voxmire::IsNativeHalf("swift"));
}
