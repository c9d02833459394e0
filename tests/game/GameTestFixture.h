// A fresh process state for a game test: a host on the manual clock,
// in-memory stored settings and an empty service registry.
#pragma once

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/MemoryStoredSettings.h"
#include "platform/stage/storage/StoredSettings.h"

#include <gtest/gtest.h>
#include <memory>

class GameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Manager::ServiceLocator::Reset();
        auto memory = std::make_unique<Stage::MemoryStoredSettings>();
        settings = memory.get();
        Stage::StoredSettings::Install(std::move(memory));
        host = std::make_unique<Stage::Host>();
    }
    void TearDown() override
    {
        host.reset();
        Engine::Manager::ServiceLocator::Reset();
        Stage::StoredSettings::Reset();
    }

    std::unique_ptr<Stage::Host> host;
    Stage::MemoryStoredSettings* settings = nullptr;
};
