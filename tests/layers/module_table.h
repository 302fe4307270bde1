// The module table of docs/architecture.md, made from the include rules
// (layers.txt): one row per module, in the order the rules file first names
// it, with the modules it may include and the single headers of other modules
// it may include. bash tests/layers/module_table.sh writes it into the doc; a
// test fails while the doc's table differs.
#pragma once
#include <string>

namespace layers {

// The lines that enclose the table in the doc.
inline constexpr const char* kTableBegin = "<!-- module table: begin";
inline constexpr const char* kTableEnd = "<!-- module table: end -->";

// The Markdown table for the rules text; rules the text could not give are left out.
std::string moduleTableMarkdown(const std::string& rulesText);

}  // namespace layers
