// A running library on the desktop's simulated native half, on a manual
// clock: a host, the native host with a profile, and the library started on
// both (it is handed them; nothing is installed anywhere). Built with
// KIVO_TESTS_JAVA_HALF, the same tests run through Kivo's Java half on the
// embedded JVM instead (tests/kivo/java).
#pragma once

#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/phone/NativeHost.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/Task.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#ifdef KIVO_TESTS_JAVA_HALF
#include "java/JavaHalf.h"
#endif

namespace KivoTests
{

#ifndef KIVO_TESTS_JAVA_HALF
using NativeSide = Phone::NativeHost;
inline void PrepareNativeSide() {}
#endif

class KivoFixture : public ::testing::Test
{
protected:
    // The profile the native half starts with; tests override it before SetUp or stage it later.
    virtual Phone::NativeProfile StartProfile() const { return {}; }

    void SetUp() override
    {
        Stage::HostOptions options;
        options.workers = 3;
        host = std::make_unique<Stage::Host>(options);
        PrepareNativeSide();
#ifdef KIVO_TESTS_JAVA_HALF
        jniReports = JniReports();
#endif
        native = NativeSide::Create(*host, StartProfile());
        Kivo::PluginManager::InitializePlugins(*host, *native);
    }

    void TearDown() override
    {
        // Lets what the test left in flight (background reloads, pending answers) finish, so that
        // no operation is left waiting when the library goes away.
        for (int i = 0; i < 3000 && native->PendingReplies() > 0; ++i) host->Step(0.1);
        host->Step(0.1);
        Kivo::PluginManager::Shutdown();
        native.reset();
        host.reset();
#ifdef KIVO_TESTS_JAVA_HALF
        // Every JNI call of the test was a correct one (the JVM checks each).
        EXPECT_EQ(JniReports(), jniReports);
#endif
    }

    // Sets the mediation settings from a configuration's "mediation" object text.
    static void Mediation(const std::string& json)
    {
        Kivo::Internal::MediationManager::Instance().SetSettings(
            Kivo::Internal::MediationSettings::Parse(Stage::Json::parse(json)));
    }

    // The bare rules: no watchdog, no retries, no expiry.
    static void BareRules()
    {
        Mediation(R"({"show_time_out": 0, "retry_failed_loads": false, "expire_loaded_ads": false})");
    }

    static Phone::NativeProfile Profile(const std::string& json)
    {
        auto profile = Phone::NativeProfile::Parse(json);
        EXPECT_TRUE(profile.has_value()) << json;
        return profile.value_or(Phone::NativeProfile{});
    }

    void Frames(double seconds) { host->Advance(seconds); }

    // Steps frames of 1/60 s until the task has completed, for at most the given seconds of the clock.
    template <class T> T Await(const Stage::Task<T>& task, double seconds = 600)
    {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) host->Step(1.0 / 60.0);
        if (!task.IsCompleted()) throw std::runtime_error("the task did not complete in time");
        return task.Result();
    }

    double Now() const { return host->GetTime().unscaledTime; }

    std::unique_ptr<Stage::Host> host;
    std::shared_ptr<NativeSide> native;
#ifdef KIVO_TESTS_JAVA_HALF
    std::string jniReports;
#endif
};

} // namespace KivoTests
