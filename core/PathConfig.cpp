/*
 * Keeps three web addresses, each in a Setting that lives in a function-local static and is filled
 * on first use. Getters and setters both go through that first load, which stores the fallback and
 * then lets a valid environment value replace it. An address accepted by a setter is what later
 * getters return, until ResetSettings loads all three settings again.
 */
#include "core/PathConfig.h"

#include <cctype>
#include <cstdlib>

#include "engine/log/Log.h"

namespace dravo {
namespace {

struct Setting {
    const char* label;
    const char* env;
    const char* fallback;
    std::string value;
    bool loaded = false;
};

Setting& PrivacySetting() {
    static Setting s{"privacy", PathConfig::PrivacyEnv, PathConfig::DefaultPrivacy, {}};
    return s;
}
Setting& TermsSetting() {
    static Setting s{"terms of use", PathConfig::TermsofuseEnv, PathConfig::DefaultTermsofuse, {}};
    return s;
}
Setting& StoreSetting() {
    static Setting s{"store page", PathConfig::StorePageEnv, PathConfig::DefaultStorePage, {}};
    return s;
}

void Load(Setting& s) {
    s.value = s.fallback;
    s.loaded = true;
    // The fallback is already stored, so an unset or empty variable keeps it without a warning.
    const char* fromEnv = std::getenv(s.env);
    if (!fromEnv || !*fromEnv) return;
    if (PathConfig::IsWebAddress(fromEnv))
        s.value = fromEnv;
    else
        engine::Log::Warning(std::string(s.env) + " is not an http(s) address, using " + s.fallback);
}

const std::string& Get(Setting& s) {
    if (!s.loaded) Load(s);
    return s.value;
}

bool Set(Setting& s, const std::string& url) {
    // Loading first matters: otherwise the next Get would find loaded still false and overwrite
    // the address set here.
    if (!s.loaded) Load(s);
    if (!PathConfig::IsWebAddress(url)) {
        engine::Log::Warning(std::string("Refused ") + s.label + " address \"" + url + "\": not an http(s) address");
        return false;
    }
    s.value = url;
    return true;
}

}  // namespace

bool PathConfig::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t rest;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    // Without the unsigned cast, bytes from 0x80 up could be negative and fail as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

const std::string& PathConfig::Privacy() { return Get(PrivacySetting()); }
const std::string& PathConfig::Termsofuse() { return Get(TermsSetting()); }
const std::string& PathConfig::StorePage() { return Get(StoreSetting()); }
bool PathConfig::SetPrivacy(const std::string& url) { return Set(PrivacySetting(), url); }
bool PathConfig::SetTermsofuse(const std::string& url) { return Set(TermsSetting(), url); }
bool PathConfig::SetStorePage(const std::string& url) { return Set(StoreSetting(), url); }

void PathConfig::ResetSettings() {
    Load(PrivacySetting());
    Load(TermsSetting());
    Load(StoreSetting());
}

}  // namespace dravo
