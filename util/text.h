// Small text helpers shared by every layer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace util {

std::vector<std::string> split(std::string_view s, std::string_view sep);
// Code points of a UTF-8 text (invalid bytes count one each).
size_t utf8Length(std::string_view s);
// The first n code points.
std::string utf8Prefix(std::string_view s, size_t n);
// Code points as 32-bit values (invalid bytes map to U+FFFD).
std::u32string utf8Decode(std::string_view s);
std::string utf8Encode(std::u32string_view s);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
// Percent-encoding of a form value (RFC 3986 unreserved left as is).
std::string urlEncode(std::string_view s);
// Decoding of a form value: "+" is a blank, "%XX" a byte; false on a bad escape.
bool urlDecode(std::string_view s, std::string& out);

// The longest error report, in bytes, that the client sends and the local
// server takes: the text of "logreport" and the update step's "errorLog".
inline constexpr size_t kMaxReportBytes = 65536;
// A report that fits kMaxReportBytes: a longer text keeps its start (cut at
// a character's boundary) and ends with "\n...(cut, N bytes more)".
std::string cutReport(std::string_view text);

}  // namespace util
