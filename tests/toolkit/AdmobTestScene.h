#pragma once

// A small scene fixture for the ad wrapper and the reward screens: its own store, clock,
// analytics recorder and advertising SDK (the offline stand-in unless a test brings the
// local one), a fresh engine, clean statics and the debug log captured.

#include "platform/desktop/LocalAdvertising.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/ManualClock.h"
#include "platform/services/OfflineAdvertising.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/Time.h"
#include "screens/RewardedVideoController.h"
#include "screens/ShieldButton.h"
#include "toolkit/Admob/AdmobController.h"
#include "toolkit/Admob/AdmobDefaultAds.h"
#include "toolkit/Admob/AdmobInitializer.h"
#include "toolkit/Admob/AdmobResources.h"
#include "toolkit/Admob/AdmobRewardedVideo.h"
#include "toolkit/Admob/AdmobTestDevices.h"
#include "toolkit/DebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dashfall::testing {

inline void ResetAdStatics() {
    using namespace Talbrook::Admob;
    AdmobInitializer::ResetStatics();
    AdmobDefaultAds::ResetStatics();
    AdmobTestDevices::ResetStatics();
    AdmobResources::Remove<AdmobDefaultAds>(AdmobDefaultAds::kResourceName);
    AdmobResources::Remove<AdmobTestDevices>(AdmobTestDevices::kResourceName);
    AdmobController::ResetInstance();
    RewardedVideoController::ResetInstance();
    ShieldButton::ResetStatics();
}

class AdmobTestScene : public ::testing::Test {
protected:
    using Placement = Talbrook::Admob::AdmobRewardedVideo;

    void SetUp() override {
        // Fresh for tests that start over inside their body.
        offline = std::make_unique<engine::OfflineAdvertising>();
        sdk = &offline->Video();
        controller = nullptr;
        log.clear();
        events.Clear();
        store.Clear();
        clock.SetUtcNowTicks(engine::ManualClock::kDefaultStartTicks);
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallClock(&clock);
        engine::Services::InstallAnalytics(&events);
        engine::Services::InstallAds(offline.get());
        engine::Services::InstallDefaults();
        ResetAdStatics();
        Talbrook::DebugLog::SetSink([this](Talbrook::DebugLog::Level level, std::string_view line) {
            log.push_back((level == Talbrook::DebugLog::Level::Error ? "error: " : "") +
                          std::string(line));
        });
        engine::SceneManager::SetSceneList({engine::SceneEntry{"test", nullptr}});
        m_Engine = std::make_unique<engine::Engine>();
        m_Engine->LoadFirstScene(0);
    }

    void TearDown() override {
        // Placements take their handlers off the SDK object when they go: before it goes.
        m_Engine.reset();
        local.reset();
        Talbrook::DebugLog::SetSink({});
        ResetAdStatics();
        engine::Services::Reset();
    }

    /// Switches to the desktop's local SDK (before anything is built).
    engine::LocalAdvertising& UseLocalAds(engine::AdMode mode, engine::AdsConfig config,
                                          std::uint64_t seed) {
        local = std::make_unique<engine::LocalAdvertising>(mode, std::move(config), seed);
        engine::Services::InstallAds(local.get());
        sdk = &local->Video();
        return *local;
    }

    engine::Scene& scene() { return *m_Engine->ActiveScene(); }

    /// One frame of 1/60 s; the SDK is pumped first, as the application does.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Services::Ads().Pump(engine::Time::RealTimeAsDouble());
            m_Engine->Tick(1.0 / 60.0);
        }
    }
    void TickSeconds(double seconds) { Tick(static_cast<int>(seconds * 60.0 + 0.5)); }

    /// The initializer, on an object of its own.
    Talbrook::Admob::AdmobInitializer& AddInitializer(const std::string& appId = "app",
                                                      bool testAds = false,
                                                      bool testDevices = false) {
        auto& init = scene()
                         .CreateObject("AdmobInitializer")
                         .AddComponent<Talbrook::Admob::AdmobInitializer>();
        init.m_AppID.m_Android = appId;
        init.m_AppID.m_iOS = "ios-" + appId;
        init.m_UseTestAds = testAds;
        init.m_UseTestDevices = testDevices;
        return init;
    }
    /// A placement on an object of its own, listed on the controller (made on first use).
    Placement& AddPlacement(const std::string& alias, const std::string& unit = "",
                            float timeToTryAgain = 5.0f) {
        if (!controller) {
            controller = &scene()
                              .CreateObject("AdmobController")
                              .AddComponent<Talbrook::Admob::AdmobController>();
        }
        auto& video = scene().CreateObject(alias).AddComponent<Placement>();
        video.m_Alias = alias;
        video.m_AdUnitId.m_Android = unit.empty() ? "unit-" + alias : unit;
        video.m_AdUnitId.m_iOS = "ios-unit-" + alias;
        video.m_TimeToTryAgain = timeToTryAgain;
        controller->m_RewardedVideos.push_back(&video);
        return video;
    }
    /// The purpose lookup over placements, in the order given.
    RewardedVideoController& AddPurposes(
        const std::vector<std::pair<RewardedVideoWrapper::VideoType, Placement*>>& entries) {
        auto& purposes =
            scene().CreateObject("RewardedVideos").AddComponent<RewardedVideoController>();
        for (const auto& [type, video] : entries) {
            purposes.m_RewardedVideos.push_back(RewardedVideoWrapper{type, video});
        }
        return purposes;
    }

    /// The offline SDK's shared video, the one tests play the SDK's part with.
    engine::OfflineRewardedVideo& Offline() { return offline->Video(); }

    std::size_t LogCount(const std::string& line) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
    }

    engine::MemoryStore store;
    engine::ManualClock clock;
    engine::RecordingAnalytics events;
    std::unique_ptr<engine::OfflineAdvertising> offline;
    std::unique_ptr<engine::LocalAdvertising> local;
    /// The SDK object placements load into: the offline one unless UseLocalAds.
    engine::RewardedVideoAd* sdk = nullptr;
    Talbrook::Admob::AdmobController* controller = nullptr;
    std::vector<std::string> log;

private:
    std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace dashfall::testing
