#pragma once
// Names from the file system are bytes, not always UTF-8. What goes into JSON or onto the screen is
// made valid text; a path that must still open its file travels as a file URL of its bytes.
#include <string>
#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view bytes);
// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// A path as JSON text: itself when it is valid UTF-8, otherwise "file://" and its bytes with
// everything but plain ASCII percent-escaped. PathFromText gives the bytes back either way.
std::string PathToText(const std::string& path);
std::string PathFromText(const std::string& text);

// A short, printable excerpt of arbitrary bytes for a log line: at most maxBytes of the text,
// control and non-UTF-8 bytes as \xNN, and the full length when it was cut.
std::string LogExcerpt(std::string_view bytes, size_t maxBytes = 80);

}  // namespace engine
