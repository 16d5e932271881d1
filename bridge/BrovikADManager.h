/*
 * Declares a scene component through which other code asks about, shows and hides adverts and
 * waits for what happens to them. A caller fills the slot for the outcome it cares about before
 * making the show call, since a message that finds its slot empty is spent without effect. The
 * component must have gone through Awake to reach the host, and its Update must run for delayed
 * actions to fire.
 */
#pragma once
// Adverts through the host's mediation manager. Show calls return at once; what happened comes
// back as one of eleven callback messages, each firing and emptying its one-shot slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/host/Host.h"
#include "engine/scene/Component.h"

namespace dravo {

class BrovikADManager : public engine::Component {
public:
    using CustomVoid = engine::Action<>;

    // A one-shot slot: Set replaces what it holds, Add joins it.
    class Slot {
    public:
        // Handlers held before this are dropped without being called.
        void Set(CustomVoid handler) { m_Handlers.assign(1, std::move(handler)); }
        void Add(CustomVoid handler) { m_Handlers.push_back(std::move(handler)); }
        void Clear() { m_Handlers.clear(); }
        bool Empty() const { return m_Handlers.empty(); }
        // Refers to the live list: copy it before running the handlers, because one of them may
        // change the slot.
        const std::vector<CustomVoid>& Handlers() const { return m_Handlers; }

    private:
        std::vector<CustomVoid> m_Handlers;
    };

    static constexpr const char* HostClassName = "com.kelmar.brovik.BrovikMediationManager";
    // BrovikCallback compares these texts exactly, case included, so each must equal what the host
    // sends.
    static constexpr const char* INTERSTITIAL_OPEN = "Brovik_INTERSTITIAL_OPEN";
    static constexpr const char* INTERSTITIAL_CLOSE = "Brovik_INTERSTITIAL_CLOSE";
    static constexpr const char* NATIVE_OPEN = "Brovik_NATIVE_OPEN";
    static constexpr const char* NATIVE_CLOSE = "Brovik_NATIVE_CLOSE";
    static constexpr const char* REWARD_OPEN = "Brovik_REWARD_OPEN";
    static constexpr const char* REWARD_COMPLETE = "Brovik_REWARD_COMPLETE";
    static constexpr const char* REWARD_CLOSE = "Brovik_REWARD_CLOSE";
    static constexpr const char* BANNER_OPEN = "Brovik_BANNER_OPEN";
    static constexpr const char* BANNER_CLOSE = "Brovik_BANNER_CLOSE";
    static constexpr const char* SPLASH_OPEN = "Brovik_SPLASH_OPEN";
    static constexpr const char* SPLASH_CLOSE = "Brovik_SPLASH_CLOSE";

    // Null until the first Awake and again after that component's OnDestroy, so test it before
    // use.
    static BrovikADManager* instance;
    // Empty before Awake, or when the host gave no object.
    std::shared_ptr<engine::HostObject> AndroidAdsManager;

    Slot onInterstitialOpen, onInterClose, onNativeOpen, onNativeClose, onRewardOpen, onRewardComplete,
        onRewardClose, onBannerOpen, onBannerClose, onSplashOpen, onSplashClose;

    bool IsAvailableRewardVideo(const std::string& scenes);
    bool IsAvailableIntertitial(const std::string& scenes);
    bool IsAvailableNative(const std::string& scenes);
    void ShowRewardVideo(const std::string& scenes);
    void ShowInterstitial(const std::string& scenes);
    void ShowNative(const std::string& scenes);
    void ShowSplashView(const std::string& scenes);
    void CancelSplashView();
    void ShowBannerView();
    void HideBannerView();
    void ShowMRECView(int type);
    void HideMRECView();
    void ReportIsPlaying(bool inPlaying);
    // Calls pDelegate once, time seconds of game time later, unless this component goes first.
    void Delay(CustomVoid pDelegate, float time);

    void BrovikCallback(const engine::Component::MessageArg& message);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CallHost(const char* method, const engine::HostArgs& args = {});
    bool AskHost(const char* method, const std::string& scenes);

    struct Wait {
        // Seconds still to go; the action is due at zero or below.
        float left;
        CustomVoid action;
    };
    std::vector<Wait> m_Waits;
};

}  // namespace dravo
