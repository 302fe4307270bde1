// Builds widget trees from our JSON layout files (res/ui/*.json, described in
// docs/layout-format.md). The loader reads files through a lookup function, so
// the game's search path (download folder first) decides which file is used,
// and keeps each parsed file so that a row template or a dialog loaded again
// is only built, not parsed. Each load gives a fresh tree. The few looks the
// screens share (the dialog frame, a tab, a button...) are named once in the
// theme file, and a widget takes one by its name ("look").
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/widget.h"
#include "util/json.h"
#include "util/kept_by_bytes.h"

namespace ui {

class TextInputFocus;

// A layout that cannot be used: the text names the file, and the widget and
// field at fault.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parsed layout files kept for the whole process, for a process that builds
// one client after another over the same files (the test programs, a client
// per case): each file's text is parsed once and the same parsed document is
// handed to every loader made while the store is installed. A path's document
// is handed out again only while the lookup gives the very text it was parsed
// from, so a file changed, replaced or shadowed by a download meanwhile is
// parsed anew. A text that does not parse is not kept (each loader reports
// it). The program installs none: its one loader keeps its own parsed files.
// The documents are const and shared; the store may be read from any thread.
class ParsedLayouts : public util::InstalledStore<ParsedLayouts> {
 public:
  // The document parsed from `text`, the file at `path` (parse throws as the
  // loader does on a bad text).
  std::shared_ptr<const nlohmann::json> get(const std::string& path, const std::string& text,
                                            const std::function<std::shared_ptr<const nlohmann::json>()>& parse);
  size_t parses() const { return kept_.made(); }  // texts parsed so far (not those handed out again)

  // install() sets the store loaders made from now on take their parsed files from.

 private:
  util::KeptByBytes<std::shared_ptr<const nlohmann::json>> kept_;
};

class LayoutLoader {
 public:
  // The text of a resource by its path ("res/ui/login.json"); nothing when absent.
  using Lookup = std::function<std::optional<std::string>(const std::string& path)>;

  // The theme the loader reads the looks from, through the same lookup.
  static constexpr const char* kThemePath = "res/ui/theme.json";

  explicit LayoutLoader(Lookup lookup);
  // A lookup reading files under a folder (tests and tools).
  static Lookup folderLookup(std::string root);

  // Builds the layout at `path`; throws LayoutError on a missing or bad file.
  Widget::Ptr load(const std::string& path);
  // Builds a layout from text (not cached); `name` is used in error texts.
  Widget::Ptr loadFromString(const std::string& name, const std::string& text);
  // Forgets the parsed files and the theme (after a resource update replaced them).
  void clearCache() {
    cache_.clear();
    theme_.reset();
  }
  size_t cachedFiles() const { return cache_.size(); }

  // Every look of the theme by name, read and checked at the first use;
  // throws LayoutError when the theme is missing or malformed.
  const nlohmann::json& looks();
  // The fields of the look `name` of the theme (an object of layout fields);
  // throws LayoutError when the theme has no such look or cannot be read.
  const nlohmann::json& look(const std::string& name);
  // The picture a look gives a button or check box in a state ("normal",
  // "pressed"...), or its plain "image"; "" when it gives none.
  std::string lookImage(const std::string& name, const std::string& state = "normal");

  // Edit boxes and text fields built from layouts take their keyboard focus here.
  void setTextInputFocus(TextInputFocus* f) { focus_ = f; }
  TextInputFocus* textInputFocus() const { return focus_; }

 private:
  std::shared_ptr<const nlohmann::json> parsed(const std::string& path);
  Widget::Ptr build(const nlohmann::json& doc, const std::string& file);

  Lookup lookup_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
  TextInputFocus* focus_ = nullptr;
  std::shared_ptr<ParsedLayouts> shared_ = ParsedLayouts::installed();
  std::shared_ptr<const nlohmann::json> theme_;  // the "looks" object, read at the first use
};

// The layout file a widget belongs to (the nearest ancestor loaded from one), or "".
std::string layoutFileOf(const engine::Node* n);

// The descendant `name` of root as a T; throws LayoutError naming the layout
// and the widget when it is missing or of another kind. Screens bind their
// widgets with it once, at load, so a wrong layout fails there and loudly.
template <class T>
T* child(engine::Node* root, const std::string& name) {
  Widget* w = find(root, name);
  if (!w) throw LayoutError("layout " + layoutFileOf(root) + ": no widget named '" + name + "'");
  T* t = dynamic_cast<T*>(w);
  if (!t)
    throw LayoutError("layout " + layoutFileOf(root) + ": widget '" + name + "' is of kind " + w->getDescription() +
                      ", not " + std::make_shared<T>()->getDescription());
  return t;
}

template <class T, class P>
T* child(const std::shared_ptr<P>& root, const std::string& name) {
  return child<T>(static_cast<engine::Node*>(root.get()), name);
}

}  // namespace ui
