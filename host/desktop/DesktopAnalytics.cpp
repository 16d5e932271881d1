// Analytics: each event one JSON line in analytics.jsonl of the data folder.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "host/desktop/DesktopServices.h"

namespace host {
namespace {

// Turns the two analytics calls into JSON lines. The ordered JSON type keeps keys in the order
// they are set, so an event named "start" with parameters {"n":1} is written as
// {"event":"start","params":{"n":1}}.
class AnalyticsObject : public engine::HostObject {
public:
    explicit AnalyticsObject(DesktopHostConfig cfg) : m_Cfg(std::move(cfg)) {}

    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        if (method == "BrovikLogFirebaseEvent") {
            nlohmann::ordered_json line;
            line["event"] = args.empty() ? std::string() : engine::AsString(args[0]);
            line["params"] = nlohmann::ordered_json::object();
            if (args.size() > 1 && !engine::IsNull(args[1])) {
                // With exceptions turned off, text that does not parse gives a discarded value,
                // which is not an object. Bad text and valid non-objects such as [1] therefore
                // both end in the warning, and the event is still written with empty parameters.
                auto params = nlohmann::ordered_json::parse(engine::AsString(args[1]), nullptr, false);
                if (params.is_object())
                    line["params"] = params;
                else
                    engine::Log::Warning("analytics: parameters are not a JSON object");
            }
            Append(line);
            return {};
        }
        if (method == "BrovikLogFirebaseUserProperty") {
            nlohmann::ordered_json line;
            line["user_property"] = args.empty() ? std::string() : engine::AsString(args[0]);
            line["value"] = args.size() > 1 ? engine::AsString(args[1]) : std::string();
            Append(line);
            return {};
        }
        engine::Log::Warning("analytics: unknown method " + method);
        return {};
    }

private:
    // Opens the file anew for each line and closes it on return, so nothing stays buffered between
    // events. An error from creating the folder is not checked by itself; it shows up as a failed
    // open, which drops the line with a warning.
    void Append(const nlohmann::ordered_json& line) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(m_Cfg.dataDir, ec);
        fs::path file = fs::path(m_Cfg.dataDir) / "analytics.jsonl";
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (!out) {
            engine::Log::Warning("analytics: cannot write " + file.string());
            return;
        }
        out << line.dump() << '\n';
    }
    DesktopHostConfig m_Cfg;
};

// Stands for the class itself: "instance" hands out the one shared object made in the constructor,
// so repeated lookups reach the same object.
class AnalyticsClass : public engine::HostObject {
public:
    explicit AnalyticsClass(const DesktopHostConfig& cfg) : m_Object(std::make_shared<AnalyticsObject>(cfg)) {}
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method == "instance") return std::static_pointer_cast<engine::HostObject>(m_Object);
        return {};
    }

private:
    std::shared_ptr<AnalyticsObject> m_Object;
};

}  // namespace

std::shared_ptr<engine::HostObject> MakeAnalyticsClass(const DesktopHostConfig& cfg) {
    return std::make_shared<AnalyticsClass>(cfg);
}

}  // namespace host
