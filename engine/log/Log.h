#pragma once
// The engine's two logs: the error log and the normal log. Texts are written exactly as given.
// Every line goes to the sinks and to the log file (once opened); the console shows, unless it is
// verbose, the start-up line (Console), warnings, and errors of the engine, the host and the
// application. The game's own error log carries its trace lines too, so its errors stay in the
// file there.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace engine {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// A library without std::source_location (clang 14 over libstdc++ 12): the compiler still names the
// caller's file and line.
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept {
        return SourceLocation{file, line};
    }
    constexpr const char* file_name() const noexcept { return m_File; }
    constexpr unsigned line() const noexcept { return m_Line; }
    const char* m_File = "";
    unsigned m_Line = 0;
};
#endif

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view text, SourceLocation where = SourceLocation::current());
    static void Warning(std::string_view text, SourceLocation where = SourceLocation::current());
    static void Error(std::string_view text, SourceLocation where = SourceLocation::current());
    // An information line the console always shows (the start-up line).
    static void Console(std::string_view text);

    // Where the lines go besides stderr; a sink sees every line with its level.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Silences stderr (tests and benchmarks); sinks still see every line.
    static void SetConsoleEnabled(bool enabled);
    // Everything to the console as well.
    static void SetVerbose(bool verbose);
    // Lines from then on (and those logged before, kept until then) also go to this file; the file
    // a previous run left there moves to <name>.1.log first, so the last two runs are kept.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static std::string FilePath();
    // Whether a line from that source file would reach the console by default.
    static bool ShownByDefault(LogLevel level, std::string_view sourceFile);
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
