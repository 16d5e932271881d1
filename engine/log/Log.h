#pragma once
// The engine's two logs: the error log and the normal log. Texts are written exactly as given.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    // Where the lines go besides stderr; a sink sees every line with its level.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Silences stderr (tests and benchmarks); sinks still see every line.
    static void SetConsoleEnabled(bool enabled);
};

// Records every line while alive; tests ask it what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_Lines; }
    bool Contains(LogLevel level, std::string_view text) const;  // exact line
    bool ContainsSubstring(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { m_Lines.clear(); }

private:
    std::vector<Line> m_Lines;
    std::mutex m_Mutex;
    int m_Id;
};

}  // namespace engine
