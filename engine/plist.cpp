/*
 * Turns property-list text into a PlistValue tree by recursive descent, in one forward pass.
 * parsePlist runs a Parser whose document() checks the outer plist element and hands the inside to
 * value(), which calls itself for array items and dict entries. The helpers share one cursor,
 * pos_, and move it past what they read, so the order of calls is the grammar. A refusal throws
 * ParseError from fail(), which parsePlist turns into false and a message.
 */
#include "engine/plist.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "util/text.h"

namespace engine {

PlistValue::PlistValue() = default;
PlistValue::~PlistValue() = default;
PlistValue::PlistValue(const PlistValue&) = default;
PlistValue::PlistValue(PlistValue&&) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue&) = default;
PlistValue& PlistValue::operator=(PlistValue&&) noexcept = default;

// A linear scan: the parser keeps duplicate keys, and the first one wins. The result points into
// entries, so it holds only until that vector changes.
const PlistValue* PlistValue::find(std::string_view key) const {
  for (auto& e : entries)
    if (e.first == key) return &e.second;
  return nullptr;
}

namespace {

// Nesting deeper than any sheet needs is refused before it can exhaust the stack.
constexpr int kMaxDepth = 64;

struct ParseError {
  std::string what;
};

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  void document(PlistValue& out) {
    skipMisc();
    Tag t = openTag();
    if (t.name != "plist") fail("expected <plist>");
    if (t.selfClosing) fail("empty <plist>");
    skipMisc();
    value(out, 1);
    skipMisc();
    closeTag("plist");
    skipMisc();
    if (pos_ < s_.size()) fail("text after </plist>");
  }

  [[noreturn]] void fail(const std::string& what) const {
    int line = 1;
    for (size_t i = 0; i < pos_ && i < s_.size(); ++i)
      if (s_[i] == '\n') ++line;
    throw ParseError{"line " + std::to_string(line) + ": " + what};
  }

 private:
  struct Tag {
    std::string name;
    bool selfClosing = false;
  };

  bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }

  void skipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }

  void skipPast(std::string_view end, const char* what) {
    size_t e = s_.find(end, pos_);
    if (e == std::string_view::npos) fail(std::string("unterminated ") + what);
    pos_ = e + end.size();
  }

  // Blanks, comments, the XML declaration and the DOCTYPE line.
  void skipMisc() {
    while (true) {
      skipSpace();
      if (startsWith("<!--"))
        skipPast("-->", "comment");
      else if (startsWith("<?"))
        skipPast("?>", "declaration");
      else if (startsWith("<!DOCTYPE"))
        skipPast(">", "DOCTYPE");
      else
        return;
    }
  }

  Tag openTag() {
    if (!startsWith("<") || startsWith("</")) fail("expected an element");
    ++pos_;
    Tag t;
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
      t.name.push_back(s_[pos_++]);
    if (t.name.empty()) fail("bad element name");
    // Attributes (version="1.0") are read past, not used.
    while (pos_ < s_.size() && s_[pos_] != '>') {
      // A quoted value is skipped whole, so a '>' or '/' inside it neither ends the tag nor marks
      // it self-closing.
      if (s_[pos_] == '"') {
        size_t e = s_.find('"', pos_ + 1);
        if (e == std::string_view::npos) fail("unterminated attribute");
        pos_ = e + 1;
        continue;
      }
      if (s_[pos_] == '/')
        t.selfClosing = true;
      else if (s_[pos_] == '<')
        fail("'<' inside a tag");
      ++pos_;
    }
    if (pos_ >= s_.size()) fail("unterminated tag <" + t.name + ">");
    ++pos_;
    return t;
  }

  void closeTag(const std::string& name) {
    skipMisc();
    std::string want = "</" + name;
    if (!startsWith(want)) fail("expected </" + name + ">");
    pos_ += want.size();
    skipSpace();
    // The name was matched only as a prefix; requiring '>' here refuses a longer one, such as
    // dictx where dict is due.
    if (pos_ >= s_.size() || s_[pos_] != '>') fail("bad </" + name + ">");
    ++pos_;
  }

  // Character data up to the next '<', entities decoded.
  std::string text() {
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '<') {
      if (s_[pos_] != '&') {
        out.push_back(s_[pos_++]);
        continue;
      }
      size_t semi = s_.find(';', pos_);
      // The limit keeps a stray ampersand from pairing with a semicolon far ahead. The highest
      // code point, &#x10FFFF;, has its semicolon 9 past the ampersand and fits.
      if (semi == std::string_view::npos || semi - pos_ > 10) fail("bad entity");
      std::string_view ent = s_.substr(pos_ + 1, semi - pos_ - 1);
      if (ent == "amp")
        out += '&';
      else if (ent == "lt")
        out += '<';
      else if (ent == "gt")
        out += '>';
      else if (ent == "quot")
        out += '"';
      else if (ent == "apos")
        out += '\'';
      else if (ent.size() > 1 && ent[0] == '#') {
        bool hex = ent[1] == 'x' || ent[1] == 'X';
        // strtoul needs a terminated string, which a view does not promise, hence the copy. For
        // &#x41; digits is "41", read in base 16 as 65, the letter A.
        std::string digits(ent.substr(hex ? 2 : 1));
        char* end = nullptr;
        errno = 0;
        unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (digits.empty() || *end || errno || cp == 0 || cp > 0x10FFFF) fail("bad character reference");
        out += util::utf8Encode(std::u32string(1, static_cast<char32_t>(cp)));
      } else {
        fail("unknown entity &" + std::string(ent) + ";");
      }
      pos_ = semi + 1;
    }
    return out;
  }

  // The text of a simple element whose open tag was just read.
  std::string simpleBody(const Tag& t) {
    if (t.selfClosing) return "";
    std::string body = text();
    closeTag(t.name);
    return body;
  }

  static std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
  }

  // The top value has depth 1 and each array or dict around a value adds one, so depth 64 passes
  // and 65 fails before its tag is read. v must be freshly constructed, since items and entries
  // are appended to.
  void value(PlistValue& v, int depth) {
    if (depth > kMaxDepth) fail("nested too deeply");
    Tag t = openTag();
    if (t.name == "string") {
      v.kind = PlistValue::Kind::String;
      v.text = simpleBody(t);
    } else if (t.name == "integer" || t.name == "real") {
      v.kind = t.name == "integer" ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
      v.text = trim(simpleBody(t));
      char* end = nullptr;
      errno = 0;
      v.number = std::strtod(v.text.c_str(), &end);
      // *end catches trailing characters, as in 12px; errno, cleared above because strtod sets it
      // only on failure, catches out-of-range numbers. A self-closed element has an empty text and
      // fails too.
      if (v.text.empty() || *end || errno || !std::isfinite(v.number)) fail("bad number \"" + v.text + "\"");
    } else if (t.name == "true" || t.name == "false") {
      v.kind = PlistValue::Kind::Bool;
      v.flag = t.name == "true";
      if (!t.selfClosing) closeTag(t.name);
    } else if (t.name == "array") {
      v.kind = PlistValue::Kind::Array;
      if (t.selfClosing) return;
      while (true) {
        skipMisc();
        // Any closing tag ends the loop, and closeTag below checks that it is the right one. At
        // the end of the input openTag fails, so a missing close cannot loop forever.
        if (startsWith("</")) break;
        v.items.emplace_back();
        value(v.items.back(), depth + 1);
      }
      closeTag("array");
    } else if (t.name == "dict") {
      v.kind = PlistValue::Kind::Dict;
      if (t.selfClosing) return;
      while (true) {
        skipMisc();
        if (startsWith("</")) break;
        Tag k = openTag();
        if (k.name != "key") fail("expected <key> in <dict>, got <" + k.name + ">");
        std::string key = simpleBody(k);
        skipMisc();
        v.entries.emplace_back(std::move(key), PlistValue{});
        // The reference into entries stays good through the recursion, because this vector grows
        // again only after the call returns.
        value(v.entries.back().second, depth + 1);
      }
      closeTag("dict");
    } else {
      fail("unsupported element <" + t.name + ">");
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

bool parsePlist(std::string_view xml, PlistValue& out, std::string& error) {
  Parser p(xml);
  PlistValue v;
  try {
    p.document(v);
  } catch (const ParseError& e) {
    error = e.what;
    return false;
  }
  // Reached only on success: parsing into v leaves out untouched when the document is refused.
  out = std::move(v);
  return true;
}

}  // namespace engine
