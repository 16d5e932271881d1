/*
 * Turns advert requests into named method calls on a host object, and the host's text messages
 * back into handler calls. Awake fetches that object and registers the message handler; until then
 * show calls do nothing and availability queries answer false. A message is matched by its text to
 * one slot, whose handlers run and are then cleared. Separately, Update counts down the actions
 * queued by Delay and runs those that are due, while OnDestroy discards the rest.
 */
#include "bridge/BrovikADManager.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace dravo {

BrovikADManager* BrovikADManager::instance = nullptr;

void BrovikADManager::Awake() {
    // The first component to awake holds the shared pointer; a later one still gets its own host
    // object and message registration but does not replace it.
    if (!instance) instance = this;
    AndroidAdsManager = engine::AsObject(engine::Host::CallStatic(HostClassName, "getInstance"));
    RegisterMessage("BrovikCallback", MessageHandler::Bind<&BrovikADManager::BrovikCallback>(this));
}

void BrovikADManager::OnDestroy() {
    m_Waits.clear();
    // A second component going away must not clear the pointer that belongs to the first.
    if (instance == this) instance = nullptr;
}

void BrovikADManager::CallHost(const char* method, const engine::HostArgs& args) {
    if (AndroidAdsManager) AndroidAdsManager->Call(method, args);
}

bool BrovikADManager::AskHost(const char* method, const std::string& scenes) {
    if (!AndroidAdsManager) return false;
    return engine::AsBool(AndroidAdsManager->Call(method, {scenes}));
}

bool BrovikADManager::IsAvailableRewardVideo(const std::string& scenes) { return AskHost("BrovikIsRewardADReady", scenes); }
bool BrovikADManager::IsAvailableIntertitial(const std::string& scenes) {
    return AskHost("BrovikIsIntertitialADReady", scenes);
}
bool BrovikADManager::IsAvailableNative(const std::string& scenes) { return AskHost("BrovikIsNativeADReady", scenes); }
void BrovikADManager::ShowRewardVideo(const std::string& scenes) { CallHost("BrovikShowRewardAdCorvex", {scenes}); }
void BrovikADManager::ShowInterstitial(const std::string& scenes) { CallHost("BrovikShowInterstitialCorvex", {scenes}); }
void BrovikADManager::ShowNative(const std::string& scenes) { CallHost("BrovikShowNativeCorvex", {scenes}); }
void BrovikADManager::ShowSplashView(const std::string& scenes) { CallHost("BrovikShowSplashADWithCorvex", {scenes}); }
void BrovikADManager::CancelSplashView() { CallHost("BrovikCancelSplashADWithCorvex"); }
void BrovikADManager::ShowBannerView() { CallHost("BrovikShowBannerView"); }
void BrovikADManager::HideBannerView() { CallHost("BrovikHideBannerView"); }
void BrovikADManager::ShowMRECView(int type) { CallHost("BrovikShowMRECViewWithCorvex", {static_cast<int32_t>(type)}); }
void BrovikADManager::HideMRECView() { CallHost("BrovikHideMRECViewWithCorvex"); }
void BrovikADManager::ReportIsPlaying(bool inPlaying) { CallHost("BrovikReportIsPlaying", {inPlaying}); }

void BrovikADManager::Delay(CustomVoid pDelegate, float time) { m_Waits.push_back({time, std::move(pDelegate)}); }

void BrovikADManager::Update() {
    if (m_Waits.empty()) return;
    float dt = engine::Time::DeltaTime();
    // Waits added by a finishing action start counting next frame.
    std::vector<CustomVoid> due;
    // With 0.05 s left and frames of 0.02 s, a wait goes to 0.03, 0.01 and then below zero, so it
    // runs in the third frame. A time of zero or less runs at the next Update.
    for (auto it = m_Waits.begin(); it != m_Waits.end();) {
        it->left -= dt;
        if (it->left <= 0.0f) {
            // Moved out before erase destroys the entry. Running it here instead would let an
            // action that calls Delay grow m_Waits and invalidate the iterator.
            due.push_back(std::move(it->action));
            it = m_Waits.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& a : due)
        if (a) a();
}

void BrovikADManager::BrovikCallback(const engine::Component::MessageArg& message) {
    std::string text = message.value_or(std::string());
    engine::Log::Info("====CorvexCallback:" + text);
    const std::pair<const char*, Slot BrovikADManager::*> kSlots[] = {
        {INTERSTITIAL_OPEN, &BrovikADManager::onInterstitialOpen},
        {INTERSTITIAL_CLOSE, &BrovikADManager::onInterClose},
        {NATIVE_OPEN, &BrovikADManager::onNativeOpen},
        {NATIVE_CLOSE, &BrovikADManager::onNativeClose},
        {REWARD_OPEN, &BrovikADManager::onRewardOpen},
        {REWARD_COMPLETE, &BrovikADManager::onRewardComplete},
        {REWARD_CLOSE, &BrovikADManager::onRewardClose},
        {BANNER_OPEN, &BrovikADManager::onBannerOpen},
        {BANNER_CLOSE, &BrovikADManager::onBannerClose},
        {SPLASH_OPEN, &BrovikADManager::onSplashOpen},
        {SPLASH_CLOSE, &BrovikADManager::onSplashClose},
    };
    // An absent message is logged as empty text but fires no slot.
    if (!message) return;
    for (auto& [name, slot] : kSlots) {
        if (text != name) continue;
        // The slot empties after its handlers return, so re-arming it from inside is undone.
        std::vector<CustomVoid> handlers = (this->*slot).Handlers();
        // These run from a copy, so a handler that calls Set or Add on its own slot cannot disturb
        // this loop.
        for (auto& h : handlers)
            if (h) h();
        (this->*slot).Clear();
        return;
    }
}

}  // namespace dravo
