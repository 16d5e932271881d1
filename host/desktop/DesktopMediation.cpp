// Adverts without an advert network. The splash opens and closes at once. A rewarded placement
// completes at once (there is nothing to watch), after a short play when simulated, and is never
// ready when adverts are made unavailable.
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "host/desktop/DesktopServices.h"
#include "host/desktop/HostScheduler.h"

namespace host {
namespace {

// Answers advert calls without showing anything. Readiness is returned directly, while the course
// of an advert is reported through delayed messages to the ad manager object, so the caller gets
// its return value without waiting for them.
class MediationObject : public engine::HostObject {
public:
    explicit MediationObject(DesktopHostConfig cfg) : m_Cfg(std::move(cfg)) {}

    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        std::string placement = args.empty() ? std::string() : engine::AsString(args[0]);
        if (method == "BrovikIsRewardADReady") return !m_Cfg.noAdsAvailable;
        if (method == "BrovikIsIntertitialADReady" || method == "BrovikIsNativeADReady") return false;
        if (method == "BrovikShowRewardAdCorvex") {
            // In this mode no callback is sent at all, not even a close, which agrees with the
            // readiness query above answering false.
            if (m_Cfg.noAdsAvailable) {
                engine::Log::Info("ads: no rewarded advert for " + placement);
                return {};
            }
            // With simulation on and the default delay, open is queued at 0 seconds and both
            // complete and close at 1.0. With it off, all three are queued with delay 0.
            const double plays = m_Cfg.simulateAds ? m_Cfg.rewardDelaySeconds : 0.0;
            engine::Log::Info(std::string("ads: ") + (m_Cfg.simulateAds ? "simulated" : "instant") +
                              " rewarded advert for " + placement);
            Callback("Brovik_REWARD_OPEN", 0.0);
            // Complete and close share one delay, so they are queued in the order the game should
            // receive them: the reward first, then the closing.
            Callback("Brovik_REWARD_COMPLETE", plays);
            Callback("Brovik_REWARD_CLOSE", plays);
            return {};
        }
        if (method == "BrovikShowSplashADWithCorvex") {
            Callback("Brovik_SPLASH_OPEN", 0.0);
            Callback("Brovik_SPLASH_CLOSE", 0.0);
            return {};
        }
        // These calls are known but have nothing to do here. They are logged as information so
        // that they do not fall through to the unknown-method warning.
        if (method == "BrovikShowInterstitialCorvex" || method == "BrovikShowNativeCorvex" ||
            method == "BrovikCancelSplashADWithCorvex" || method == "BrovikShowBannerView" ||
            method == "BrovikHideBannerView" || method == "BrovikShowMRECViewWithCorvex" ||
            method == "BrovikHideMRECViewWithCorvex" || method == "BrovikReportIsPlaying") {
            engine::Log::Info("ads: " + method + (placement.empty() ? "" : " " + placement));
            return {};
        }
        engine::Log::Warning("ads: unknown method " + method);
        return {};
    }

private:
    // Every advert event arrives at the same method of the ad manager object; only the message
    // text tells them apart.
    void Callback(const char* message, double delay) {
        HostScheduler::SendLater(delay, m_Cfg.adManagerObject, "BrovikCallback", message);
    }
    DesktopHostConfig m_Cfg;
};

// Hands out one shared MediationObject through "getInstance"; any other static call returns an
// empty value without a log line.
class MediationClass : public engine::HostObject {
public:
    explicit MediationClass(const DesktopHostConfig& cfg) : m_Object(std::make_shared<MediationObject>(cfg)) {}
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method == "getInstance") return std::static_pointer_cast<engine::HostObject>(m_Object);
        return {};
    }

private:
    std::shared_ptr<MediationObject> m_Object;
};

}  // namespace

std::shared_ptr<engine::HostObject> MakeMediationClass(const DesktopHostConfig& cfg) {
    return std::make_shared<MediationClass>(cfg);
}

}  // namespace host
