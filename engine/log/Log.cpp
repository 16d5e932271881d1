#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // lines may come from worker threads
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    static const bool ready = [] {
        state.console = spdlog::stderr_color_mt("dravo");
        state.console->set_pattern("%^[%l]%$ %v");
        state.console->set_level(spdlog::level::info);
        return true;
    }();
    (void)ready;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.consoleEnabled) {
        switch (level) {
            case LogLevel::Info: s.console->info("{}", text); break;
            case LogLevel::Warning: s.console->warn("{}", text); break;
            case LogLevel::Error: s.console->error("{}", text); break;
        }
    }
    std::map<int, Log::Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.sinks.empty()) return;
        sinks = s.sinks;  // a copy, so that a sink may remove itself
    }
    std::string line(text);
    for (auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() {
    m_Id = Log::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(m_Id); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_Lines.begin(), m_Lines.end(),
                       [&](const Line& l) { return l.level == level && l.text == text; });
}

bool LogCapture::ContainsSubstring(std::string_view text) const {
    return std::any_of(m_Lines.begin(), m_Lines.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(m_Lines.begin(), m_Lines.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace engine
