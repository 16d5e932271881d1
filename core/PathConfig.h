#pragma once
// Path constants and the web addresses opened from the settings screen and the rating panel.
#include <string>

namespace dravo {

struct PathConfig {
    // Appended to the persistent data folder; the only file the game writes.
    static constexpr const char* DATAFILENAME = "/DravoGame.json";

    // The privacy-policy and terms-of-use addresses are settings. Each comes from, in order:
    // the app's setter, the environment variable, the project default.
    static const std::string& Privacy();
    static const std::string& Termsofuse();
    // The game's page in the store, opened by the rating panel's top star; on a phone it also names
    // the store application identifier the host is given.
    static const std::string& StorePage();

    // Only http and https addresses are taken; anything else is refused with a warning and
    // the current value stays.
    static bool SetPrivacy(const std::string& url);
    static bool SetTermsofuse(const std::string& url);
    static bool SetStorePage(const std::string& url);

    // Drops the setter's values and reads the environment again.
    static void ResetSettings();

    static constexpr const char* PrivacyEnv = "DRAVO_PRIVACY_URL";
    static constexpr const char* TermsofuseEnv = "DRAVO_TERMS_URL";
    static constexpr const char* StorePageEnv = "DRAVO_STORE_URL";
    static constexpr const char* DefaultPrivacy = "https://dravo.example/privacy";
    static constexpr const char* DefaultTermsofuse = "https://dravo.example/terms";
    static constexpr const char* DefaultStorePage = "https://dravo.example/store";

    static bool IsWebAddress(const std::string& url);
};

}  // namespace dravo
