// A reader for the small XML property-list subset our sprite-sheet
// descriptions use: <plist> holding one value, where a value is <dict>
// (<key> then value, repeated), <array>, <string>, <integer>, <real>, <true/>
// or <false/>. The XML declaration, DOCTYPE and comments are skipped; the five
// standard entities and numeric character references are decoded. Anything
// else is an error with its line number, never a crash.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct PlistValue {
  enum class Kind { String, Integer, Real, Bool, Array, Dict };
  Kind kind = Kind::String;
  std::string text;                                         // String; also the literal of Integer and Real
  double number = 0;                                        // Integer, Real
  bool flag = false;                                        // Bool
  std::vector<PlistValue> items;                            // Array
  std::vector<std::pair<std::string, PlistValue>> entries;  // Dict, in file order

  // Declared here and defined where the type is complete: a member that holds
  // pairs of the type itself is then destroyed and copied by code that sees
  // the whole type (some standard libraries insist on it).
  PlistValue();
  ~PlistValue();
  PlistValue(const PlistValue&);
  PlistValue(PlistValue&&) noexcept;
  PlistValue& operator=(const PlistValue&);
  PlistValue& operator=(PlistValue&&) noexcept;

  bool isDict() const { return kind == Kind::Dict; }
  // The value under a key of a dict (the first one), or null.
  const PlistValue* find(std::string_view key) const;
};

// Parses a whole document into its top value. False with `error` set
// ("line 12: ...") when the text is not in the subset.
bool parsePlist(std::string_view xml, PlistValue& out, std::string& error);

}  // namespace engine
