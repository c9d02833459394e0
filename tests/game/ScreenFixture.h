// A game (Voxmire::GameApp) in a folder of its own on the manual clock, with
// what the screens' tests read of it: the popups showing, a named button of a
// screen pressed as a finger would, the analytics events as lines, the game
// events raised.
#pragma once

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/Voxmire/PhoneServices.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/phone/DesktopAnalytics.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Button.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Stage::Log::SetEchoOff();
        std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-screens-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Start();
    }
    void TearDown() override
    {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A new process on the same folder (the last one killed: nothing saved that was not).
    void Start()
    {
        app.reset();
        app = std::make_unique<Voxmire::GameApp>(Voxmire::GameOptions{.dataDir = dir, .workers = 2});
        raised.clear();
        auto* events = Engine::Manager::ServiceLocator::GetService<Engine::Manager::ManagerEvent>();
        for (auto id : {Engine::Manager::MyEventID::ReviveFree, Engine::Manager::MyEventID::RevivePaid,
                        Engine::Manager::MyEventID::UpdateCoin})
            events->AddListener(id, Engine::Manager::ManagerEvent::Listener::Unique([this, id] { raised.push_back(id); }));
    }

    Managers::ManagerData& Data() { return *Engine::Manager::ServiceLocator::GetService<Managers::ManagerData>(); }

    std::vector<std::string> Showing() const
    {
        std::vector<std::string> names;
        for (const auto* popup : Voxmire::UI::ShowingPopups()) names.push_back(popup->ClassName());
        return names;
    }
    std::string Top() const
    {
        const auto names = Showing();
        return names.empty() ? "" : names.back();
    }

    // The screen's root: a showing popup of that class, or the title screen.
    Stage::GameObject* Screen(const std::string& name) const
    {
        for (auto* popup : Voxmire::UI::ShowingPopups())
            if (popup->ClassName() == name) return &popup->GetGameObject();
        if (name == "UiHome") return app->Host().Scenes().ActiveScene().Find("UiHome");
        return nullptr;
    }
    // Clicks the button (within the named entry when given), as the runner's press does.
    void Press(const std::string& screen, const std::string& button, const std::string& entry = "")
    {
        Stage::GameObject* root = Screen(screen);
        ASSERT_NE(root, nullptr) << screen << " is not showing";
        if (!entry.empty()) root = Voxmire::UI::FindChild(*root, entry);
        ASSERT_NE(root, nullptr) << entry;
        auto* b = Voxmire::UI::FindWidget<Stage::Button>(*root, button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->GetGameObject().ActiveInHierarchy()) << button << " is hidden";
        b->onClick.Invoke();
    }

    // The analytics events since the last call, "name k=v k=v".
    std::vector<std::string> Events()
    {
        std::vector<std::string> lines;
        for (const auto& e : app->Phone().Analytics().Take())
        {
            std::string s = e.name;
            for (const auto& p : e.parameters)
                s += " " + p.name + "=" + std::visit([](const auto& v) {
                         if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
                         else return std::to_string(v);
                     }, p.value);
            lines.push_back(s);
        }
        return lines;
    }

    std::filesystem::path dir;
    std::unique_ptr<Voxmire::GameApp> app;
    std::vector<Engine::Manager::MyEventID> raised;
};
