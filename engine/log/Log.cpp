/*
 * Sends each log line to three outlets in turn: the log file, the console and the registered
 * sinks. The logging calls end in Write and differ only in the level and in whether the console
 * shows the line without verbose mode. They share one LogState, made on first use, with one lock
 * for the file side and one for the sink table. Lines logged while no file is open wait in a
 * bounded queue that OpenFile empties into the file. LogCapture is such a sink, registered for as
 * long as the object lives.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// fileMutex guards the file, its path and the early queue; mutex guards the sink table and nextId.
// The two are never held together, so a slow disk write does not hold up AddSink.
struct LogState {
    std::mutex mutex;  // lines may come from worker threads
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    bool verbose = false;
    std::mutex fileMutex;
    std::ofstream file;
    std::string filePath;
    std::deque<std::string> early;  // lines before the file opened
    std::map<int, Log::Sink> sinks;
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer sink.
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    // A static's initialiser runs once even when threads arrive together; spdlog throws if a
    // logger name is registered twice.
    static const bool ready = [] {
        state.console = spdlog::stderr_color_mt("dravo");
        state.console->set_pattern("%^[%l]%$ %v");
        state.console->set_level(spdlog::level::info);
        return true;
    }();
    (void)ready;
    return state;
}

constexpr size_t kEarlyLines = 2000;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

// The folder this file was built from, so that a caller's file can be told by its top folder.
std::string_view SourceRoot() {
    static const std::string root = [] {
        std::string self = SourceLocation::current().file_name();
        size_t at = self.rfind("engine/log/Log.cpp");
        return at == std::string::npos ? std::string() : self.substr(0, at);
    }();
    return root;
}

void ToFile(LogState& s, LogLevel level, std::string_view text) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d [%s] ", tm.tm_hour, tm.tm_min, tm.tm_sec, ms,
                  LevelName(level));
    std::string line = stamp;
    line.append(text);
    std::lock_guard<std::mutex> lock(s.fileMutex);
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    } else {
        s.early.push_back(std::move(line));
        if (s.early.size() > kEarlyLines) s.early.pop_front();
    }
}

void Write(LogLevel level, std::string_view text, bool console) {
    LogState& s = State();
    ToFile(s, level, text);
    if (s.consoleEnabled && (console || s.verbose)) {
        switch (level) {
            // The text is passed as an argument, not as the format string, so braces in it are
            // printed as they stand.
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
    // No lock is held here: the mutex is not recursive, and a sink calling RemoveSink under it
    // would deadlock.
    for (auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace

bool Log::ShownByDefault(LogLevel level, std::string_view sourceFile) {
    if (level == LogLevel::Info) return false;
    if (level == LogLevel::Warning) return true;
    // Paths are as the compiler was given them: absolute, or relative to the folder it ran in,
    // which differs between targets; so the source root is matched without its leading "../".
    auto dropUp = [](std::string_view p) {
        while (p.substr(0, 3) == "../" || p.substr(0, 2) == "./") p.remove_prefix(p[1] == '/' ? 2 : 3);
        return p;
    };
    // With a root of "/w/p/", "/w/p/engine/a.cpp" becomes "engine/a.cpp" and is shown, while
    // "/w/p/game/b.cpp" becomes "game/b.cpp" and is not. With a relative build the root shrinks to
    // nothing, and "../engine/a.cpp" is already bare after dropUp.
    std::string_view root = dropUp(SourceRoot());
    sourceFile = dropUp(sourceFile);
    if (!root.empty() && sourceFile.substr(0, root.size()) == root) sourceFile.remove_prefix(root.size());
    for (std::string_view own : {"engine/", "host/", "app/", "bench/"})
        if (sourceFile.substr(0, own.size()) == own) return true;
    return false;
}

void Log::Info(std::string_view text, SourceLocation) { Write(LogLevel::Info, text, false); }
void Log::Warning(std::string_view text, SourceLocation) { Write(LogLevel::Warning, text, true); }
// The default location is evaluated at the call site, so where names the caller's file. A wrapper
// around Error has to pass its own caller's location on, or its own file decides what the console
// shows.
void Log::Error(std::string_view text, SourceLocation where) {
    Write(LogLevel::Error, text, ShownByDefault(LogLevel::Error, where.file_name()));
}
void Log::Console(std::string_view text) { Write(LogLevel::Info, text, true); }

void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

bool Log::OpenFile(const std::string& path) {
    namespace fs = std::filesystem;
    LogState& s = State();
    // Held until the early lines are written, so that no newer line gets in ahead of them.
    std::lock_guard<std::mutex> lock(s.fileMutex);
    if (s.file.is_open()) s.file.close();
    std::error_code ec;
    fs::path p(path);
    fs::create_directories(p.parent_path(), ec);
    if (fs::exists(p, ec)) {
        // "run.log" becomes "run.1.log", replacing an older one. Errors from the folder and the
        // move land in ec and are ignored; only the open below decides the result.
        fs::path old = p.parent_path() / (p.stem().string() + ".1" + p.extension().string());
        fs::rename(p, old, ec);
    }
    s.file.open(p, std::ios::binary | std::ios::trunc);
    if (!s.file) {
        s.filePath.clear();
        return false;
    }
    s.filePath = path;
    for (const std::string& line : s.early) s.file << line << '\n';
    s.early.clear();
    s.file.flush();
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.fileMutex);
    if (s.file.is_open()) s.file.close();
    s.filePath.clear();
}

std::string Log::FilePath() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.fileMutex);
    return s.filePath;
}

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
    // The sink holds this, so the object must stay at its address, which the deleted copying
    // ensures.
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
