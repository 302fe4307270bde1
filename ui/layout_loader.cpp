/*
 * Builds widget trees from JSON layouts. A document comes from the lookup function or a cache, and
 * buildWidget() walks it from the root: it merges in the named look, checks field names against
 * the table of kinds, makes the widget, applies its fields and then does the same for its
 * children. Looks come from one theme document, read when first asked for and checked before use.
 * Bad input ends in a LayoutError that names the file and, inside a layout, the path to the
 * widget, so a caller gets a complete tree or an exception.
 */
#include "ui/layout_loader.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace ui {

using Json = nlohmann::json;

namespace {

// Where in a file a widget is, for error texts.
struct Ctx {
  // A reference, as are the pointers below: a Ctx must not outlive the build() call that made it.
  const std::string& file;
  // Grows on the way down, for example "root ('menu')/children[2]".
  std::string where;
  // Handed to the EditBox and TextField widgets of the tree.
  TextInputFocus* focus;
  // The theme's looks, read at the first widget that names one.
  const std::function<const Json&()>* looks;
};

// Being noreturn lets functions such as hAlign() end in a failure without a return value after it.
[[noreturn]] void failAt(const Ctx& c, const std::string& msg) {
  throw LayoutError("layout " + c.file + ": " + c.where + ": " + msg);
}

[[noreturn]] void failField(const Ctx& c, const std::string& field, const std::string& msg) {
  failAt(c, "field '" + field + "' " + msg);
}

// The fields of one widget object, looked up by a short linear search: a
// widget has a handful of fields and each kind asks for a few dozen names.
// A widget's own fields come first; those its look adds (where it has none
// of its own) follow from `own` on.
struct Obj {
  // Names and values point into the JSON documents and are not copied. The layout's document must
  // live as long as the Obj, and look fields rely on the loader holding the theme.
  std::vector<std::pair<std::string_view, const Json*>> fields;
  // With five fields in the widget and two added by its look, own is 5 and the look's fields have
  // indexes 5 and 6.
  size_t own = 0;
  explicit Obj(const Json& o) {
    fields.reserve(o.size());
    for (auto it = o.begin(); it != o.end(); ++it) fields.emplace_back(it.key(), &it.value());
    own = fields.size();
  }
};

// Null means the field is absent. A field written as JSON null is still found, so the type checks
// refuse it instead of taking the default.
const Json* memberOf(const Obj& o, std::string_view key) {
  for (auto& [k, v] : o.fields)
    if (k == key) return v;
  return nullptr;
}

float num(const Ctx& c, const Obj& o, const char* key, float def) {
  const Json* v = memberOf(o, key);
  if (!v) return def;
  // The test is made on the float, because that is what the widgets get: 1e300 is a valid JSON
  // number but becomes infinite as a float and is refused.
  if (!v->is_number() || !std::isfinite(v->get<float>())) failField(c, key, "must be a number");
  return v->get<float>();
}

// A whole number in the range of the engine's tags and z orders.
int whole(const Ctx& c, const Obj& o, const char* key, int def) {
  const Json* v = memberOf(o, key);
  if (!v) return def;
  // The value must be written as an integer: 3 passes, 3.0 is refused.
  if (!v->is_number_integer() || v->get<long long>() < -1000000000LL || v->get<long long>() > 1000000000LL)
    failField(c, key, "must be a whole number");
  return static_cast<int>(v->get<long long>());
}

bool flag(const Ctx& c, const Obj& o, const char* key, bool def) {
  const Json* v = memberOf(o, key);
  if (!v) return def;
  // No conversion from numbers or texts: 1 and "true" are both refused.
  if (!v->is_boolean()) failField(c, key, "must be true or false");
  return v->get<bool>();
}

std::string str(const Ctx& c, const Obj& o, const char* key, const std::string& def = "") {
  const Json* v = memberOf(o, key);
  if (!v) return def;
  if (!v->is_string()) failField(c, key, "must be a text");
  return v->get<std::string>();
}

// Takes a list of exactly n finite numbers. The caller can then index the result up to n - 1
// without a check; shape is the wording shown in the error.
std::vector<float> numbers(const Ctx& c, const Json& v, const char* key, size_t n, const char* shape) {
  if (!v.is_array() || v.size() != n) failField(c, key, std::string("must be ") + shape);
  std::vector<float> out;
  for (auto& e : v) {
    if (!e.is_number() || !std::isfinite(e.get<float>())) failField(c, key, std::string("must be ") + shape);
    out.push_back(e.get<float>());
  }
  return out;
}

uint8_t byte(const Ctx& c, const char* key, float v) {
  // The range is tested before the cast, since casting a float that does not fit is undefined.
  // Fractions are dropped: 127.9 gives 127, while 255.5 is refused.
  if (v < 0 || v > 255) failField(c, key, "has a value outside 0..255");
  return static_cast<uint8_t>(v);
}

int outlineWidth(const Ctx& c, float w) {
  // A fraction is dropped here as well, so 2.7 gives a width of 2 and 0.5 gives 0.
  if (w < 0 || w > 64) failField(c, "outline", "has a width outside 0..64");
  return static_cast<int>(w);
}

engine::Color3 color3(const Ctx& c, const Json& v, const char* key) {
  auto n = numbers(c, v, key, 3, "[r, g, b]");
  return {byte(c, key, n[0]), byte(c, key, n[1]), byte(c, key, n[2])};
}

engine::Rect rect4(const Ctx& c, const Json& v, const char* key) {
  auto n = numbers(c, v, key, 4, "[x, y, w, h]");
  return {n[0], n[1], n[2], n[3]};
}

engine::Size size2(const Ctx& c, const Json& v, const char* key) {
  auto n = numbers(c, v, key, 2, "[w, h]");
  // Zero is allowed; it is negative sizes that are refused.
  if (n[0] < 0 || n[1] < 0) failField(c, key, "must not be negative");
  return {n[0], n[1]};
}

engine::TextHAlign hAlign(const Ctx& c, const std::string& s) {
  if (s == "left") return engine::TextHAlign::Left;
  if (s == "center") return engine::TextHAlign::Center;
  if (s == "right") return engine::TextHAlign::Right;
  failField(c, "align", "must be \"left\", \"center\" or \"right\"");
}

engine::TextVAlign vAlign(const Ctx& c, const std::string& s) {
  if (s == "top") return engine::TextVAlign::Top;
  if (s == "center") return engine::TextVAlign::Center;
  if (s == "bottom") return engine::TextVAlign::Bottom;
  failField(c, "valign", "must be \"top\", \"center\" or \"bottom\"");
}

Margin margins(const Ctx& c, const Json& v) {
  if (!v.is_object()) failField(c, "margin", "must be an object of left, top, right, bottom");
  // Edges not named in the object keep the defaults of Margin. Negative numbers are accepted.
  Margin m;
  for (auto& [k, e] : v.items()) {
    if (!e.is_number()) failField(c, "margin", "must hold numbers");
    float x = e.get<float>();
    if (k == "left")
      m.left = x;
    else if (k == "top")
      m.top = x;
    else if (k == "right")
      m.right = x;
    else if (k == "bottom")
      m.bottom = x;
    else
      failField(c, "margin", "has an unknown edge '" + k + "'");
  }
  return m;
}

// Fields every kind takes.
const std::set<std::string, std::less<>> kCommon = {
    "kind",    "name",  "x",       "y",     "anchor", "size",   "z",        "tag",
    "visible", "touch", "opacity", "color", "scale",  "margin", "children", "look"};
// What a look cannot give: it is a set of fields of one widget, not a widget.
const std::set<std::string, std::less<>> kNotInLook = {"kind", "name", "children", "look"};
const std::set<std::string, std::less<>> kTextFields = {"text", "fontSize", "font", "textColor", "outline", "align", "valign"};

// What the loader needs to know of a kind: how to make an empty widget, and which field names it
// may carry.
struct KindInfo {
  std::function<Widget::Ptr()> make;
  std::set<std::string, std::less<>> fields;  // besides the common ones
};

// The table is built at the first call and shared from then on. A new kind with fields of its own
// needs an entry here and a branch in applyKind(); without the branch its fields would pass the
// name check and then do nothing.
const std::map<std::string, KindInfo>& kinds() {
  static const std::map<std::string, KindInfo> k = {
      {"Node", {[] { return Widget::create(); }, {}}},
      {"Panel", {[] { return Layout::create(); }, {"image", "scale9", "capInsets", "colorOpacity", "clip"}}},
      {"Button",
       {[] { return Button::create(); },
        {"image", "images", "scale9", "capInsets", "text", "fontSize", "font", "textColor", "outline", "zoom",
         "titleAt"}}},
      {"Text", {[] { return Text::create(); }, kTextFields}},
      {"TextBMFont", {[] { return TextBMFont::create(); }, {"text", "font"}}},
      {"Image", {[] { return ImageView::create(); }, {"image", "scale9", "capInsets"}}},
      {"CheckBox", {[] { return CheckBox::create(); }, {"images", "selected"}}},
      {"ScrollView",
       {[] { return ScrollView::create(); },
        {"image", "scale9", "capInsets", "colorOpacity", "clip", "direction", "inner", "bounce"}}},
      {"ListView",
       {[] { return ListView::create(); },
        {"image", "scale9", "capInsets", "colorOpacity", "clip", "direction", "inner", "bounce"}}},
      {"EditBox",
       {[] { return EditBox::create({0, 0}); },
        {"image", "capInsets", "text", "fontSize", "font", "textColor", "placeholder", "maxLength", "password"}}},
      {"TextField",
       {[] { return TextField::create(); },
        {"text", "fontSize", "font", "textColor", "placeholder", "maxLength", "password", "align"}}},
      {"LoadingBar",
       {[] { return LoadingBar::create(); }, {"image", "scale9", "capInsets", "percent", "direction"}}},
  };
  return k;
}

struct Images {
  std::string normal, pressed, disabled, cross, crossDisabled;
};

// The allowed set differs by kind: a Button has no "cross". States that are not given stay empty
// texts.
Images images(const Ctx& c, const Obj& o, const std::set<std::string>& allowed) {
  Images im;
  const Json* v = memberOf(o, "images");
  if (!v) return im;
  if (!v->is_object()) failField(c, "images", "must be an object of pictures");
  for (auto& [k, e] : v->items()) {
    if (!allowed.count(k)) failField(c, "images", "has an unknown state '" + k + "'");
    if (!e.is_string()) failField(c, "images", "must hold texts");
    std::string s = e.get<std::string>();
    if (k == "normal") im.normal = s;
    if (k == "pressed") im.pressed = s;
    if (k == "disabled") im.disabled = s;
    if (k == "cross") im.cross = s;
    if (k == "crossDisabled") im.crossDisabled = s;
  }
  return im;
}

// Fields are applied only if present, so a missing one leaves the widget's own default alone. That
// is also why the 25 passed to num() is never the result here.
void applyText(const Ctx& c, const Obj& o, Text& t) {
  if (memberOf(o, "font")) t.setFontName(str(c, o, "font"));
  if (memberOf(o, "fontSize")) t.setFontSize(num(c, o, "fontSize", 25));
  if (const Json* v = memberOf(o, "textColor")) t.setTextColor(color3(c, *v, "textColor"));
  if (const Json* v = memberOf(o, "outline")) {
    // For example, [0, 0, 0, 2] is a black outline 2 wide.
    auto n = numbers(c, *v, "outline", 4, "[r, g, b, width]");
    t.enableOutline({byte(c, "outline", n[0]), byte(c, "outline", n[1]), byte(c, "outline", n[2])},
                    outlineWidth(c, n[3]));
  }
  if (memberOf(o, "align")) t.setTextHorizontalAlignment(hAlign(c, str(c, o, "align")));
  if (memberOf(o, "valign")) t.setTextVerticalAlignment(vAlign(c, str(c, o, "valign")));
  if (memberOf(o, "text")) t.setString(str(c, o, "text"));
}

int count(const Ctx& c, const Obj& o, const char* key) {
  int n = whole(c, o, key, 0);
  // whole() lets negatives through for z orders and tags, so they are refused here.
  if (n < 0) failField(c, key, "must be a whole number, 0 or more");
  return n;
}

// Shared by Panel, which does not clip unless told to, and by the scrolling kinds, which clip
// unless "clip" is false.
void applyPanel(const Ctx& c, const Obj& o, Layout& p, bool clipByDefault) {
  if (const Json* v = memberOf(o, "capInsets")) p.setBackGroundImageCapInsets(rect4(c, *v, "capInsets"));
  // Insets and nine-slice mode go in before the picture, so that the picture named in the layout
  // is set up with both known.
  p.setBackGroundImageScale9Enabled(flag(c, o, "scale9", false));
  if (memberOf(o, "image")) p.setBackGroundImage(str(c, o, "image"));
  if (const Json* v = memberOf(o, "color")) p.setBackGroundColor(color3(c, *v, "color"));
  // Layout remembers the opacity without a colour layer, so "colorOpacity" alone is accepted but
  // shows nothing until a colour is set.
  if (memberOf(o, "colorOpacity")) p.setBackGroundColorOpacity(byte(c, "colorOpacity", num(c, o, "colorOpacity", 255)));
  p.setClippingEnabled(flag(c, o, "clip", clipByDefault));
}

void applyScroll(const Ctx& c, const std::string& kind, const Obj& o, ScrollView& sv) {
  applyPanel(c, o, sv, true);
  // A ListView accepts just "vertical"; the kind is compared because both kinds come through here.
  std::string d = str(c, o, "direction", "vertical");
  if (d == "vertical")
    sv.setDirection(ScrollView::Direction::Vertical);
  else if (d == "horizontal" && kind == "ScrollView")
    sv.setDirection(ScrollView::Direction::Horizontal);
  else if (d == "both" && kind == "ScrollView")
    sv.setDirection(ScrollView::Direction::Both);
  else
    failField(c, "direction", kind == "ListView" ? "must be \"vertical\" for a ListView"
                                                 : "must be \"vertical\", \"horizontal\" or \"both\"");
  sv.setBounceEnabled(flag(c, o, "bounce", false));
  if (const Json* v = memberOf(o, "inner")) sv.setInnerContainerSize(size2(c, *v, "inner"));
  // For a ListView "margin" is a single number, the space for its items, and not the object of
  // edges that other kinds take. buildWidget() skips its own margin step for this kind for that
  // reason.
  if (auto* l = dynamic_cast<ListView*>(&sv); l && memberOf(o, "margin")) l->setItemsMargin(num(c, o, "margin", 0));
}

// The kind-specific fields; the common ones are applied around it.
void applyKind(const Ctx& c, const std::string& kind, const Obj& o, Widget& w) {
  // The static casts in these branches rely on kinds(): the maker listed under a name must return
  // the class its branch casts to, or the behaviour is undefined.
  if (kind == "ScrollView" || kind == "ListView") {
    applyScroll(c, kind, o, static_cast<ScrollView&>(w));
  } else if (kind == "CheckBox") {
    auto& cb = static_cast<CheckBox&>(w);
    Images im = images(c, o, {"normal", "pressed", "disabled", "cross", "crossDisabled"});
    cb.loadTextures(im.normal, im.pressed, im.disabled, im.cross, im.crossDisabled);
    cb.setSelected(flag(c, o, "selected", false));
  } else if (kind == "EditBox") {
    auto& e = static_cast<EditBox&>(w);
    e.setTextInputFocus(c.focus);
    engine::Rect insets;
    if (const Json* v = memberOf(o, "capInsets")) insets = rect4(c, *v, "capInsets");
    if (memberOf(o, "image")) e.setBackground(str(c, o, "image"), insets);
    if (memberOf(o, "font")) e.setFontName(str(c, o, "font"));
    // One layout field sets both sizes, because EditBox keeps the placeholder's size separately.
    if (memberOf(o, "fontSize")) {
      e.setFontSize(num(c, o, "fontSize", 25));
      e.setPlaceholderFontSize(num(c, o, "fontSize", 25));
    }
    if (const Json* v = memberOf(o, "textColor")) e.setFontColor(color3(c, *v, "textColor"));
    if (memberOf(o, "placeholder")) e.setPlaceHolder(str(c, o, "placeholder"));
    if (memberOf(o, "maxLength")) e.setMaxLength(count(c, o, "maxLength"));
    // Sets the flag only for true; false leaves the box with the flag it was made with.
    if (flag(c, o, "password", false)) e.setInputFlag(EditBox::InputFlag::Password);
    if (memberOf(o, "text")) e.setText(str(c, o, "text"));
  } else if (kind == "TextField") {
    auto& t = static_cast<TextField&>(w);
    t.setTextInputFocus(c.focus);
    if (memberOf(o, "font")) t.setFontName(str(c, o, "font"));
    if (memberOf(o, "fontSize")) t.setFontSize(num(c, o, "fontSize", 25));
    if (const Json* v = memberOf(o, "textColor")) t.setTextColor(color3(c, *v, "textColor"));
    if (memberOf(o, "align")) t.setTextHorizontalAlignment(hAlign(c, str(c, o, "align")));
    if (memberOf(o, "placeholder")) t.setPlaceHolder(str(c, o, "placeholder"));
    if (memberOf(o, "maxLength")) {
      // TextField has a separate switch for its limit, so giving "maxLength" must turn it on as
      // well as set the number.
      t.setMaxLengthEnabled(true);
      t.setMaxLength(count(c, o, "maxLength"));
    }
    t.setPasswordEnabled(flag(c, o, "password", false));
    if (memberOf(o, "text")) t.setString(str(c, o, "text"));
  } else if (kind == "Panel") {
    applyPanel(c, o, static_cast<Layout&>(w), false);
  } else if (kind == "Button") {
    auto& b = static_cast<Button&>(w);
    Images im = images(c, o, {"normal", "pressed", "disabled"});
    if (memberOf(o, "image")) {
      // "image" is the short form of images.normal, so giving both is ambiguous and refused. The
      // look's fields are already merged in, so an "image" in the widget also clashes with an
      // images.normal from its look.
      if (!im.normal.empty()) failField(c, "image", "and images.normal both given");
      im.normal = str(c, o, "image");
    }
    if (const Json* v = memberOf(o, "capInsets")) b.setCapInsets(rect4(c, *v, "capInsets"));
    b.setScale9Enabled(flag(c, o, "scale9", false));
    b.loadTextures(im.normal, im.pressed, im.disabled);
    if (memberOf(o, "font")) b.setTitleFontName(str(c, o, "font"));
    if (memberOf(o, "fontSize")) b.setTitleFontSize(num(c, o, "fontSize", 25));
    if (const Json* v = memberOf(o, "textColor")) b.setTitleColor(color3(c, *v, "textColor"));
    if (const Json* v = memberOf(o, "outline")) {
      auto n = numbers(c, *v, "outline", 4, "[r, g, b, width]");
      b.getTitleRenderer()->enableOutline({byte(c, "outline", n[0]), byte(c, "outline", n[1]), byte(c, "outline", n[2])},
                                          outlineWidth(c, n[3]));
    }
    if (memberOf(o, "text")) b.setTitleText(str(c, o, "text"));
    if (const Json* v = memberOf(o, "titleAt")) {
      auto n = numbers(c, *v, "titleAt", 2, "[fx, fy]");
      b.setTitlePlace({n[0], n[1]});
    }
    // The presence of the field turns the pressed action on, whatever the number, 0 included.
    if (memberOf(o, "zoom")) {
      b.setPressedActionEnabled(true);
      b.setZoomScale(num(c, o, "zoom", 0.1f));
    }
  } else if (kind == "Text") {
    applyText(c, o, static_cast<Text&>(w));
  } else if (kind == "TextBMFont") {
    auto& t = static_cast<TextBMFont&>(w);
    if (memberOf(o, "font")) t.setFntFile(str(c, o, "font"));
    if (memberOf(o, "text")) t.setString(str(c, o, "text"));
  } else if (kind == "Image") {
    auto& v = static_cast<ImageView&>(w);
    // The texture comes last, because ImageView refreshes at every setter and the named picture
    // should meet its final insets and mode.
    if (const Json* r = memberOf(o, "capInsets")) v.setCapInsets(rect4(c, *r, "capInsets"));
    v.setScale9Enabled(flag(c, o, "scale9", false));
    if (memberOf(o, "image")) v.loadTexture(str(c, o, "image"));
  } else if (kind == "LoadingBar") {
    auto& b = static_cast<LoadingBar&>(w);
    if (const Json* r = memberOf(o, "capInsets")) b.setCapInsets(rect4(c, *r, "capInsets"));
    b.setScale9Enabled(flag(c, o, "scale9", false));
    std::string d = str(c, o, "direction", "left");
    // The same field name means something else for scrolling kinds, so the error names the kind.
    if (d != "left" && d != "right") failField(c, "direction", "must be \"left\" or \"right\" for a LoadingBar");
    b.setDirection(d == "left" ? LoadingBar::Direction::Left : LoadingBar::Direction::Right);
    if (memberOf(o, "image")) b.loadTexture(str(c, o, "image"));
    // Set even if the field is missing, which gives 0 percent.
    b.setPercent(num(c, o, "percent", 0));
  }
}

// Builds one widget and, by calling itself, everything under it. Kind, look and field names are
// checked before the widget is made; values are checked as they are applied. If a check throws,
// the shared pointers release what was built so far.
Widget::Ptr buildWidget(const Json& json, Ctx& c) {
  if (!json.is_object()) failAt(c, "a widget must be an object");
  Obj o(json);
  const Json* k = memberOf(o, "kind");
  if (!k) failAt(c, "field 'kind' is missing");
  if (!k->is_string()) failField(c, "kind", "must be a text");
  std::string kind = k->get<std::string>();
  std::string name = str(c, o, "name");
  // Added to the caller's Ctx, so that later errors, and the paths of the children, carry the
  // name.
  if (!name.empty()) c.where += " ('" + name + "')";
  auto it = kinds().find(kind);
  if (it == kinds().end()) failField(c, "kind", "names an unknown kind '" + kind + "'");
  std::string lookName;
  // The theme is asked for only here, so a layout that uses no look loads without a theme file.
  if (memberOf(o, "look")) {
    lookName = str(c, o, "look");
    const Json& all = (*c.looks)();
    // Merging is by whole field. A widget with fontSize 30 whose look gives fontSize 25 and a font
    // keeps 30 and gains the font. An "images" object of its own hides the look's "images"
    // entirely, including states it does not list.
    auto l = all.find(lookName);
    if (l == all.end()) failField(c, "look", "names an unknown look '" + lookName + "'");
    // The widget's own fields win over its look's.
    for (auto f = l->begin(); f != l->end(); ++f)
      if (!memberOf(o, f.key())) o.fields.emplace_back(f.key(), &f.value());
  }
  // Look fields go through the same check: a look with "zoom" suits a Button but is refused on a
  // Text. The index tells whether to blame the look in the message.
  for (size_t i = 0; i < o.fields.size(); ++i) {
    const std::string_view key = o.fields[i].first;
    if (!kCommon.count(key) && !it->second.fields.count(key))
      failAt(c, "unknown field '" + std::string(key) + "' for kind " + kind +
                    (i >= o.own ? " (from look '" + lookName + "')" : ""));
  }

  Widget::Ptr w = it->second.make();
  w->setName(name);
  if (const Json* v = memberOf(o, "anchor")) {
    auto n = numbers(c, *v, "anchor", 2, "[ax, ay]");
    w->setAnchorPoint({n[0], n[1]});
  }
  // The size goes in before applyKind(), so that pictures set there are fitted to it at once.
  if (const Json* v = memberOf(o, "size")) w->setContentSize(size2(c, *v, "size"));
  // Applied only when present, so that a kind keeps its own touch default.
  if (memberOf(o, "touch")) w->setTouchEnabled(flag(c, o, "touch", false));
  applyKind(c, kind, o, *w);
  // Panels take "color" as their background; the others as a tint (text colour for texts).
  if (const Json* v = memberOf(o, "color"); v && kind != "Panel" && kind != "ScrollView" && kind != "ListView")
    w->setColor(color3(c, *v, "color"));
  w->setPosition(num(c, o, "x", 0), num(c, o, "y", 0));
  if (memberOf(o, "scale")) w->setScale(num(c, o, "scale", 1));
  // Z order and tag are stored on the widget now because the parent reads them back when it adds
  // this widget as a child.
  if (memberOf(o, "z")) w->setLocalZOrder(whole(c, o, "z", 0));
  if (memberOf(o, "tag")) w->setTag(whole(c, o, "tag", engine::kInvalidTag));
  w->setVisible(flag(c, o, "visible", true));
  if (memberOf(o, "opacity")) w->setOpacity(byte(c, "opacity", num(c, o, "opacity", 255)));
  if (const Json* v = memberOf(o, "margin"); v && kind != "ListView") w->setLayoutMargin(margins(c, *v));

  if (const Json* kids = memberOf(o, "children")) {
    if (!kids->is_array()) failField(c, "children", "must be a list of widgets");
    for (size_t i = 0; i < kids->size(); ++i) {
      // Each child gets a Ctx of its own, since buildWidget() appends the name to it; with a
      // shared one, a child's name would stay in the paths of its later siblings.
      Ctx sub{c.file, c.where + "/children[" + std::to_string(i) + "]", c.focus, c.looks};
      // The child is complete, with its own children, before it is added.
      Widget::Ptr child = buildWidget((*kids)[i], sub);
      w->addChild(child, child->getLocalZOrder(), child->getTag());
    }
  }
  // A loaded scroll view opens on the top of its area.
  if (auto* sv = dynamic_cast<ScrollView*>(w.get())) sv->jumpToTop();
  return w;
}

}  // namespace

std::shared_ptr<const Json> ParsedLayouts::get(const std::string& path, const std::string& text,
                                               const std::function<std::shared_ptr<const Json>()>& parse) {
  // Found by path and text together, so changed text under the same path is not answered with the
  // old document.
  if (auto doc = kept_.find(path, text)) return *doc;
  // Parsed outside the store's lock; a text that throws is not kept.
  std::shared_ptr<const Json> doc = parse();
  // Two callers that both miss may both parse; each then returns the document it parsed itself.
  kept_.keep(path, text, doc);
  return doc;
}

LayoutLoader::LayoutLoader(Lookup lookup) : lookup_(std::move(lookup)) {}

LayoutLoader::Lookup LayoutLoader::folderLookup(std::string root) {
  // The function owns its copy of root, so it may outlive the caller's string.
  return [root = std::move(root)](const std::string& path) -> std::optional<std::string> {
    // Binary mode keeps the bytes as they are, without line-end conversion.
    std::ifstream in(root + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
}

// The file name serves the error text alone; nothing is read from disk here, so loadFromString()
// can pass a made-up name.
static std::shared_ptr<const Json> parseText(const std::string& file, const std::string& text) {
  try {
    return std::make_shared<const Json>(Json::parse(text));
  } catch (const Json::exception& e) {
    // Every refusal of the reader (a syntax error, a number past a double's range) is the layout's.
    throw LayoutError("layout " + file + ": not valid JSON: " + e.what());
  }
}

std::shared_ptr<const Json> LayoutLoader::parsed(const std::string& path) {
  // This cache goes by path alone: once a layout is in it, the lookup is not asked again and later
  // changes to the file are not seen.
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  // A loader without a lookup function reports each file as not found. The text is read before the
  // shared store is asked, because the store needs it for its comparison.
  std::optional<std::string> text = lookup_ ? lookup_(path) : std::nullopt;
  if (!text) throw LayoutError("layout " + path + ": file not found");
  auto doc = shared_ ? shared_->get(path, *text, [&] { return parseText(path, *text); }) : parseText(path, *text);
  // Reached only after a successful parse, so a failed file is tried afresh next time.
  cache_[path] = doc;
  return doc;
}

// Every field a look may give: the fields of some kind, less what makes a widget.
static bool lookField(std::string_view key) {
  // Must come first: these names are also in kCommon and would be accepted by the next test.
  if (kNotInLook.count(key)) return false;
  if (kCommon.count(key)) return true;
  // Here it is enough that some kind knows the field; whether it suits the widget using the look
  // is decided in buildWidget().
  for (auto& [kind, info] : kinds())
    if (info.fields.count(key)) return true;
  return false;
}

const Json& LayoutLoader::looks() {
  // Set only after every check below has passed, so a bad theme fails again at the next call
  // instead of being half accepted.
  if (theme_) return *theme_;
  const std::string file = kThemePath;
  std::optional<std::string> text = lookup_ ? lookup_(file) : std::nullopt;
  if (!text) throw LayoutError("theme " + file + ": file not found");
  // Separate from parseText() so that the message says "theme" and not "layout".
  auto parseTheme = [&] {
    try {
      return std::make_shared<const Json>(Json::parse(*text));
    } catch (const Json::exception& e) {
      throw LayoutError("theme " + file + ": not valid JSON: " + e.what());
    }
  };
  // The theme is checked below on every loader, a shared document too.
  std::shared_ptr<const Json> doc = shared_ ? shared_->get(file, *text, parseTheme) : parseTheme();
  // Always throws, so the lines after a failed test can count on the test: find() below runs on an
  // object.
  auto fail = [&](const std::string& msg) { throw LayoutError("theme " + file + ": " + msg); };
  if (!doc->is_object()) fail("must be an object with \"looks\"");
  for (auto& [k, v] : doc->items())
    if (k != "looks") fail("unknown field '" + k + "'");
  auto l = doc->find("looks");
  // The end test comes first, because the end iterator must not be dereferenced.
  if (l == doc->end() || !l->is_object()) fail("field 'looks' must be an object of looks");
  for (auto& [name, look] : l->items()) {
    if (!look.is_object()) fail("look '" + name + "' must be an object of layout fields");
    for (auto& [key, v] : look.items())
      if (!lookField(key)) fail("look '" + name + "': field '" + key + "' cannot be part of a look");
  }
  // Points at the "looks" object while sharing ownership of the whole document, so the inner
  // object stays valid after doc goes out of scope.
  theme_ = std::shared_ptr<const Json>(doc, &*l);
  return *theme_;
}

// Returns a reference into the theme, valid while the loader holds it.
const Json& LayoutLoader::look(const std::string& name) {
  const Json& all = looks();
  auto it = all.find(name);
  if (it == all.end())
    throw LayoutError("theme " + std::string(kThemePath) + ": no look named '" + name + "'");
  return *it;
}

std::string LayoutLoader::lookImage(const std::string& name, const std::string& state) {
  const Json& l = look(name);
  // An "images" object decides alone: if it lacks the state, the result is empty even where the
  // look also has an "image".
  if (auto im = l.find("images"); im != l.end() && im->is_object()) {
    if (auto s = im->find(state); s != im->end() && s->is_string()) return s->get<std::string>();
    return "";
  }
  // A single "image" stands for the normal state; asking for "pressed" gives an empty text.
  if (auto im = l.find("image"); state == "normal" && im != l.end() && im->is_string())
    return im->get<std::string>();
  return "";
}

Widget::Ptr LayoutLoader::build(const Json& doc, const std::string& file) {
  // This function and the Ctx are locals passed on by address, which works because the whole tree
  // is built before build() returns.
  const std::function<const Json&()> looksOf = [this]() -> const Json& { return looks(); };
  Ctx c{file, "root", focus_, &looksOf};
  Widget::Ptr root = buildWidget(doc, c);
  // Only the root records the file; layoutFileOf() finds it from anywhere below.
  root->setLayoutFile(file);
  return root;
}

// Every call builds a new tree; it is the parsed document that is reused.
Widget::Ptr LayoutLoader::load(const std::string& path) { return build(*parsed(path), path); }

Widget::Ptr LayoutLoader::loadFromString(const std::string& name, const std::string& text) {
  // The document is not cached and is gone after this statement, so widgets must not keep pointers
  // into it.
  return build(*parseText(name, text), name);
}

std::string layoutFileOf(const engine::Node* n) {
  // Starts at the node itself and climbs, so the nearest recorded file wins: for a tree from
  // b.json placed inside one from a.json, its nodes give b.json. A null node gives the fallback
  // text.
  for (; n; n = n->getParent())
    if (auto* w = dynamic_cast<const Widget*>(n); w && !w->getLayoutFile().empty()) return w->getLayoutFile();
  return "(not loaded from a layout)";
}

}  // namespace ui
