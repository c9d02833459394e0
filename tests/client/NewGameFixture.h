// A new game (seed 42) in a data folder of its own, on the manual clock, its world
// initialised; the folder goes with the test.
#pragma once

#include "game/Voxmire/GameApp.h"
#include "game/World/GameWorld.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace ClientTests
{
struct NewGame : ::testing::Test
{
    std::filesystem::path dir;
    std::unique_ptr<Voxmire::GameApp> app;
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-client-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        app = std::make_unique<Voxmire::GameApp>(Voxmire::GameOptions{.dataDir = dir});
        app->NewGame(42);
        ASSERT_NE(app->Session().GetGameWorld(), nullptr);
        ASSERT_TRUE(app->Session().GetGameWorld()->IsInitialised());
    }
    void TearDown() override
    {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};
} // namespace ClientTests
