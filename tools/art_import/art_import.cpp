/*
 * Makes the game's pictures from files of installed Debian packages, as a tab-separated mapping
 * tells, and writes the credits for them. parseMapping checks the rows and parseTransform their
 * operations beforehand, so applyOps converts the stored argument words again without checking
 * their form a second time. runImport spreads the rows over threads that each fill the result slot
 * of the row they took, and it builds the credits only after all threads have joined. A row that
 * cannot be made is recorded with its reason and the others go on.
 */
#include "tools/art_import/art_import.h"

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/art_import/image.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element, which lets callers use index 0 unchecked. sep must
// not be empty, or start would never move on.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + sep.size();
  }
  return out;
}

// Strips tabs and a carriage return as well as blanks, so a mapping line must be split at its tabs
// before its fields are trimmed.
std::string trimSpaces(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Runs of white space count as one separator, so unlike split this gives no empty parts, and a
// blank text gives an empty list.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole text has to be a finite number: "12px" fails because strtod stops before the end, and
// "inf" fails the last test. v may be overwritten even when the result is false.
bool number(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// "a,b,c" with exactly n numbers.
bool numbers(const std::string& s, size_t n, std::vector<double>& out) {
  // out is cleared first, so callers can reuse one vector. On a bad part it is left holding the
  // numbers before it, so its elements may be read only after a true result.
  out.clear();
  for (const std::string& part : split(s, ",")) {
    double v;
    if (!number(part, v)) return false;
    out.push_back(v);
  }
  return out.size() == n;
}

// "640x370", both above 0 and at most 4096.
bool dims(const std::string& s, int& w, int& h) {
  // The split is at the first x, so in "640x370x2" the second half "370x2" is no number and the
  // text is refused. w and h are set only on success.
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  double a, b;
  if (!number(s.substr(0, x), a) || !number(s.substr(x + 1), b)) return false;
  if (a < 1 || b < 1 || a > 4096 || b > 4096 || a != std::floor(a) || b != std::floor(b)) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// Used for targets and sources alike, since both are later joined to a directory from the options.
// "a//b" and "a/" fail too, because each splits into an empty part.
bool safeRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
  for (const std::string& part : split(p, "/"))
    if (part == ".." || part.empty()) return false;
  return true;
}

// The dot is part of the result: "res/a.png" gives ".png".
std::string extension(const std::string& p) {
  size_t dot = p.find_last_of('.');
  return dot == std::string::npos ? "" : p.substr(dot);
}

// Needs at least three values and ignores the rest, so the "R,G,B,AMOUNT" lists can be passed as
// they are. Values are clamped, then cut to whole numbers: 300 becomes 255 and 12.9 becomes 12.
// Alpha is fixed at 255.
Rgba rgba(const std::vector<double>& v) {
  auto c = [](double x) { return static_cast<uint8_t>(std::clamp(x, 0.0, 255.0)); };
  return {c(v[0]), c(v[1]), c(v[2]), 255};
}

// The words of an operation's text, one blank between them.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Returns the first operation of that name, or null. The pointer goes into row.ops and holds only
// while that vector is neither changed nor moved.
const Op* findOp(const Row& row, const std::string& name) {
  for (const Op& op : row.ops)
    if (op.name == name) return &op;
  return nullptr;
}

}  // namespace

// Turns "crop 0,0,64,64; mirror" into two operations, each a name and its words. The numbers read
// here serve the checks alone; applyOps reads them again from the words. On failure ops keeps what
// came before the bad part, so it is usable only after a true result.
bool parseTransform(const std::string& text, std::vector<Op>& ops, std::string& why) {
  ops.clear();
  // Scratch values for the checks below, overwritten by each operation.
  std::vector<double> v;
  int w = 0, h = 0;
  for (const std::string& part : split(text, ";")) {
    std::vector<std::string> ws = words(part);
    // A trailing ";" ends up here as well, since split gives an empty last part for it.
    if (ws.empty()) {
      why = "an empty operation";
      return false;
    }
    Op op{ws[0], std::vector<std::string>(ws.begin() + 1, ws.end())};
    const auto& a = op.args;
    // Returns false so that a check can set the reason and leave in one statement.
    auto bad = [&](const std::string& usage) {
      why = "'" + trimSpaces(part) + "': expected " + usage;
      return false;
    };
    const std::string& n = op.name;
    if (n == "copy" || n == "mirror" || n == "trim") {
      if (!a.empty()) return bad(n);
    } else if (n == "crop") {
      // The count is tested before v is indexed, and || stops at the first failure. Whether the
      // part lies inside the picture is not known until the source is loaded, so applyOps tests
      // that.
      if (a.size() != 1 || !numbers(a[0], 4, v) || v[2] < 1 || v[3] < 1 || v[0] < 0 || v[1] < 0)
        return bad("crop X,Y,W,H");
    } else if (n == "fit" || n == "size") {
      if (a.size() != 1 || !dims(a[0], w, h)) return bad(n + " WxH");
    } else if (n == "cover") {
      if (a.empty() || a.size() > 2 || !dims(a[0], w, h)) return bad("cover WxH [FX,FY]");
      if (a.size() == 2 && (!numbers(a[1], 2, v) || v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1))
        return bad("cover WxH FX,FY with FX, FY from 0 to 1");
    } else if (n == "hue" || n == "bright") {
      double d;
      if (a.size() != 1 || !number(a[0], d) || (n == "bright" && d < 0)) return bad(n + " NUMBER");
    } else if (n == "tint") {
      if (a.size() != 1 || !numbers(a[0], 4, v) || v[3] < 0 || v[3] > 1) return bad("tint R,G,B,AMOUNT");
    } else if (n == "matte") {
      if (a.size() != 1 || !numbers(a[0], 3, v)) return bad("matte R,G,B");
    } else if (n == "rim") {
      if (a.size() != 1 || !numbers(a[0], 4, v) || v[3] < 1 || v[3] > 64) return bad("rim R,G,B,W");
    } else if (n == "badge") {
      if (a.size() != 1) return bad("badge TEXT");
    } else if (n == "label") {
      if (a.empty()) return bad("label TEXT");
    } else if (n == "over") {
      double k;
      if (a.size() != 2 || !number(a[0], k) || k < 1 || !numbers(a[1], 4, v) || v[2] < 1 || v[3] < 1)
        return bad("over K X,Y,W,H with K from 1");
    } else if (n == "nine" || n == "compose9") {
      // nine takes an optional third argument, the scale S; compose9 takes exactly two.
      if (a.size() < 2 || a.size() > (n == "nine" ? 3u : 2u) || !numbers(a[0], 4, v) || !dims(a[1], w, h))
        return bad(n + " L,T,R,B WxH" + (n == "nine" ? " [S]" : ""));
      for (double x : v)
        if (x < 1) return bad(n + " with insets of 1 or more");
      // At least one pixel must remain between opposite insets: "20,20,20,20" is refused for 40x40
      // and accepted for 41x41.
      if (v[0] + v[2] >= w || v[1] + v[3] >= h) return bad(n + " with insets smaller than the size");
      double s;
      if (a.size() == 3 && (!number(a[2], s) || s <= 0)) return bad("nine L,T,R,B WxH S with S above 0");
    } else if (n == "sheet") {
      double k;
      if (a.size() < 2 || !number(a[0], k) || k < 1 || k > 256 || !dims(a[1], w, h))
        return bad("sheet N WxH [spin] [pulse] [hue=DEG]");
      // The options may come in any order. k has done its work as the frame count by now and only
      // receives the degrees being checked.
      for (size_t i = 2; i < a.size(); ++i)
        if (a[i] != "spin" && a[i] != "pulse" && !(a[i].rfind("hue=", 0) == 0 && number(a[i].substr(4), k)))
          return bad("sheet N WxH [spin] [pulse] [hue=DEG]");
    } else if (n == "frames") {
      double k;
      if (a.size() != 2 || a[0].find('%') == std::string::npos || !number(a[1], k)) return bad("frames FORMAT FIRST");
    } else if (n == "jpeg") {
      double q;
      if (a.size() != 1 || !number(a[0], q) || q < 1 || q > 100) return bad("jpeg QUALITY (1-100)");
    } else {
      why = "unknown operation '" + n + "'";
      return false;
    }
    // a and n refer into op, so the move has to come after their last use.
    ops.push_back(std::move(op));
  }
  // copy transfers the file without decoding it, so no other operation would have a picture to
  // work on.
  bool copy = std::any_of(ops.begin(), ops.end(), [](const Op& o) { return o.name == "copy"; });
  if (copy && ops.size() > 1) {
    why = "copy stands alone";
    return false;
  }
  // frames draws nothing itself. It holds the names that the sheet operation looks up, so it may
  // stand before or after the sheet.
  bool frames = std::any_of(ops.begin(), ops.end(), [](const Op& o) { return o.name == "frames"; });
  bool sheet = std::any_of(ops.begin(), ops.end(), [](const Op& o) { return o.name == "sheet"; });
  if (frames && !sheet) {
    why = "frames needs a sheet";
    return false;
  }
  return true;
}

// A bad line adds a message and is skipped, so one run reports the faults of the whole text. The
// rows returned are those that passed every check. A @package line must come before the rows that
// use it, and a later line for the same name replaces the earlier one.
Mapping parseMapping(const std::string& text, std::vector<std::string>& errors) {
  Mapping m;
  std::istringstream in(text);
  std::set<std::string> targets;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and remarks are skipped, so messages carry the line number an
    // editor shows.
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trimSpaces(line).empty() || trimSpaces(line)[0] == '#') continue;
    std::vector<std::string> f = split(line, "\t");
    for (auto& x : f) x = trimSpaces(x);
    auto err = [&](const std::string& why) { errors.push_back("line " + std::to_string(n) + ": " + why); };
    if (f[0] == "@package") {
      if (f.size() != 5) {
        err("@package needs NAME, LICENCE, LICENCE-TEXT and AUTHORS");
        continue;
      }
      m.packages[f[1]] = {f[1], f[2], f[3], f[4]};
      continue;
    }
    if (f.size() < 4 || f.size() > 5) {
      err("a row has TARGET, PACKAGE, PATH, TRANSFORM and an optional NOTE, tab-separated");
      continue;
    }
    Row r;
    r.line = n;
    r.target = f[0];
    r.package = f[1];
    r.sources = split(f[2], "|");
    r.transform = f[3];
    r.note = f.size() == 5 ? f[4] : "";
    std::string why;
    if (!safeRelative(r.target) || r.target.rfind("res/", 0) != 0) {
      err("target '" + r.target + "' is not a resource path under res/");
      continue;
    }
    // The name is taken here, before the remaining checks, so a row refused further down still
    // blocks a second row with the same target.
    if (!targets.insert(r.target).second) {
      err("target " + r.target + " is named twice");
      continue;
    }
    if (!m.packages.count(r.package)) {
      err("package " + r.package + " has no @package line above");
      continue;
    }
    bool pathsOk = true;
    for (const std::string& s : r.sources) pathsOk = pathsOk && safeRelative(s);
    if (!pathsOk) {
      err("a source path of " + r.target + " is not a plain relative path");
      continue;
    }
    if (!parseTransform(r.transform, r.ops, why)) {
      err(r.target + ": " + why);
      continue;
    }
    // From here on the extension is tied to the operations: .jpg with jpeg, .png without it, and
    // for copy that of the source.
    std::string ext = extension(r.target);
    bool jpeg = findOp(r, "jpeg") != nullptr;
    bool copy = findOp(r, "copy") != nullptr;
    if (copy && extension(r.sources[0]) != ext) {
      err(r.target + ": copy keeps the file as it is, so the target needs the source's extension");
      continue;
    }
    if (!copy && (jpeg ? ext != ".jpg" : ext != ".png")) {
      err(r.target + ": a picture is written as " + std::string(jpeg ? ".jpg" : ".png") + ", not " + ext);
      continue;
    }
    if (findOp(r, "compose9") && r.sources.size() != 9) {
      err(r.target + ": compose9 takes nine sources");
      continue;
    }
    if (const Op* over = findOp(r, "over")) {
      // Source 0 is the picture being worked on, so K counts from 1. With three sources, 1 and 2
      // are valid and 3 is not.
      if (std::stoul(over->args[0]) >= r.sources.size()) {
        err(r.target + ": over names a source the row does not have");
        continue;
      }
    }
    if (copy && r.sources.size() != 1) {
      err(r.target + ": copy takes one source");
      continue;
    }
    if (const Op* frames = findOp(r, "frames")) {
      // A row with frames is never a copy, so its target ends in .png or .jpg and dropping four
      // characters removes the extension: "res/fx/glow.png" gives "res/fx/glow.plist". The name
      // joins the same set as the targets, because "glow.png" and "glow.jpg" would otherwise both
      // write that file.
      std::string plist = r.target.substr(0, r.target.size() - 4) + ".plist";
      if (!targets.insert(plist).second) {
        err(plist + " is named twice");
        continue;
      }
      (void)frames;
    }
    m.rows.push_back(std::move(r));
  }
  return m;
}

// The target comes first and the plist, if there is one, second; runImport relies on that order.
// The name is built in the same way as in parseMapping, and the two must stay alike.
std::vector<std::string> outputsOf(const Row& row) {
  std::vector<std::string> out{row.target};
  if (findOp(row, "frames")) out.push_back(row.target.substr(0, row.target.size() - 4) + ".plist");
  return out;
}

// Reads the dpkg status format, where a blank line ends each package's entry. If the file cannot
// be opened the map is empty, and every row then counts as not installed.
std::map<std::string, std::string> installedPackages(const std::string& statusFile) {
  std::map<std::string, std::string> out;
  std::ifstream in(statusFile);
  std::string name, status, version;
  auto flush = [&] {
    // Packages that were removed but still have an entry carry another status and are left out.
    if (!name.empty() && status.find("install ok installed") != std::string::npos) out[name] = version;
    name.clear();
    status.clear();
    version.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      flush();
      continue;
    }
    if (line.rfind("Package: ", 0) == 0) name = trimSpaces(line.substr(9));
    if (line.rfind("Status: ", 0) == 0) status = line.substr(8);
    if (line.rfind("Version: ", 0) == 0) version = trimSpaces(line.substr(9));
  }
  // The last entry may end with the file instead of a blank line.
  flush();
  return out;
}

namespace {

// The workers call applyOps at the same time, while SDL_ttf must not be used from several threads
// at once. The lock covers its start-up as well as the drawing.
std::mutex fontLock;

// The badge text drawn in white with a black outline, or an empty picture.
Image badgeText(const std::string& text, int size, const std::string& fontFile) {
  std::lock_guard<std::mutex> lock(fontLock);
  if (!TTF_WasInit() && TTF_Init() != 0) return {};
  // The font is opened twice because the outline is a setting of the font object: one draws the
  // wide black shape, the other the plain text on top.
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
  TTF_Font* outline = TTF_OpenFont(fontFile.c_str(), size);
  Image out;
  if (font && outline) {
    TTF_SetFontOutline(outline, std::max(1, size / 8));
    SDL_Surface* back = TTF_RenderUTF8_Blended(outline, text.c_str(), SDL_Color{0, 0, 0, 255});
    SDL_Surface* front = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 236, 150, 255});
    if (back && front) {
      // The outlined text is larger by the outline's width on each side, so the front is shifted
      // by the same amount to sit in its middle. At size 32 that is 4 pixels.
      SDL_Rect at{std::max(1, size / 8), std::max(1, size / 8), front->w, front->h};
      SDL_BlitSurface(front, nullptr, back, &at);
      // RGBA32 puts the bytes in the order red, green, blue, alpha, which is how Image stores
      // them.
      SDL_Surface* c = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
      if (c) {
        out = Image(c->w, c->h);
        // Rows are copied one at a time because a surface's pitch may be larger than its width
        // times 4.
        for (int y = 0; y < c->h; ++y)
          std::copy_n(static_cast<uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch, static_cast<size_t>(c->w) * 4,
                      out.at(0, y));
        SDL_FreeSurface(c);
      }
    }
    if (back) SDL_FreeSurface(back);
    if (front) SDL_FreeSurface(front);
  }
  if (font) TTF_CloseFont(font);
  if (outline) TTF_CloseFont(outline);
  return out;
}

void drawBadge(Image& img, const std::string& text, const std::string& fontFile) {
  // A third of the picture's height, but at least 8: a picture 96 high gets size 32.
  int size = std::max(8, img.h / 3);
  Image t = badgeText(text, size, fontFile);
  // Without a usable font the picture goes out with no badge, and the row does not fail.
  if (t.empty()) return;
  // A dark plate behind the number, in the top-left corner: the bottom-right one is the
  // client's, where it writes the count of a stack.
  int pad = std::max(1, img.h / 32);
  Image plate(t.w + 2 * pad, t.h - 2 * pad > 0 ? t.h : t.h + 2 * pad);
  for (size_t i = 0; i < plate.px.size(); i += 4) {
    plate.px[i] = 20;
    plate.px[i + 1] = 16;
    plate.px[i + 2] = 12;
    plate.px[i + 3] = 170;
  }
  int px = pad, py = pad;
  // The plate goes first, since the text has to lie over it.
  blit(img, plate, px, py);
  blit(img, t, px + pad, py + (plate.h - t.h) / 2);
}

// A picture's words (a button's, a banner's title) written across its middle, as large as
// fits: at most two fifths of its height, and the picture's width less a margin.
void drawLabel(Image& img, const std::string& text, const std::string& fontFile) {
  // For a picture 240 wide and 100 high the margin is 20 and the first size 40. If the text then
  // comes out 300 wide, the second try uses 40 * 200 / 300 = 26. The size does not go below 8,
  // even if the text stays wider than the room for it.
  const int margin = std::max(4, img.w / 12);
  int size = std::max(8, std::min(img.h * 2 / 5, 40));
  Image t = badgeText(text, size, fontFile);
  if (t.empty()) return;
  if (t.w > img.w - 2 * margin) {
    size = std::max(8, size * (img.w - 2 * margin) / t.w);
    t = badgeText(text, size, fontFile);
    if (t.empty()) return;
  }
  blit(img, t, (img.w - t.w) / 2, (img.h - t.h) / 2);
}

// The frames lie side by side in one row, so frame i starts at x = i * w and is named with the
// number first + i. With first 1 and w 64, the third frame gets number 3 and starts at 128. This
// has to match how applyOps places them in the sheet.
std::string plistText(const std::string& picture, const std::string& format, int first, int count, int w, int h) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (int i = 0; i < count; ++i) {
    char name[128];
    std::snprintf(name, sizeof name, format.c_str(), first + i);
    o << "    <key>" << name << "</key>\n    <dict>\n      <key>frame</key>\n      <string>{{" << i * w << ",0},{" << w
      << "," << h << "}}</string>\n    </dict>\n";
  }
  o << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key>\n    <string>" << picture
    << "</string>\n  </dict>\n</dict>\n</plist>\n";
  return o.str();
}

// Builds the "change" text of the credits, in the order the operations run. frames adds no words
// of its own, as it does not alter the picture. A new operation needs a line here as well as in
// parseTransform and applyOps.
std::string describe(const Row& row) {
  std::vector<std::string> parts;
  for (const Op& op : row.ops) {
    const auto& a = op.args;
    const std::string& n = op.name;
    if (n == "copy") parts.push_back("unchanged copy");
    if (n == "crop") parts.push_back("cut to the part " + a[0]);
    if (n == "fit") parts.push_back("scaled to fit " + a[0]);
    if (n == "cover") parts.push_back("scaled to cover " + a[0] + " and cut");
    if (n == "size") parts.push_back("stretched to " + a[0]);
    if (n == "mirror") parts.push_back("mirrored");
    if (n == "trim") parts.push_back("cut to its visible part");
    if (n == "matte") parts.push_back("put on a plain background");
    if (n == "hue") parts.push_back("hue turned by " + a[0] + " degrees");
    if (n == "bright") parts.push_back("brightness times " + a[0]);
    // Drops the last number, the amount: "200,30,30,0.4" is described as "200,30,30".
    if (n == "tint") parts.push_back("tinted towards " + a[0].substr(0, a[0].find_last_of(',')));
    if (n == "rim") parts.push_back("rarity rim added");
    if (n == "badge") parts.push_back("level badge \"" + a[0] + "\" added");
    if (n == "label") parts.push_back("its words \"" + joined(a) + "\" written on it");
    if (n == "over") parts.push_back("source " + a[0] + " drawn over it");
    if (n == "nine") parts.push_back("nine-slice scaled to " + a[1]);
    if (n == "compose9") parts.push_back("nine pieces composed into one nine-slice picture of " + a[1]);
    if (n == "sheet") parts.push_back("frames laid out in a sheet");
    if (n == "jpeg") parts.push_back("saved as JPEG quality " + a[0]);
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

// Runs the operations in order on one current picture. It expects a row that passed
// parseTransform, and tests only what depends on the sizes and the number of the loaded sources.
// out is set only on success, and plist only when a sheet has frames.
bool applyOps(const Row& row, std::vector<Image> src, Image& out, std::string& plist, std::string& why,
              const std::string& badgeFont) {
  if (src.empty()) {
    why = "no source";
    return false;
  }
  // A copy, so src keeps all its pictures as loaded for over, compose9 and sheet.
  Image cur = src[0];
  std::vector<double> v;
  for (const Op& op : row.ops) {
    const auto& a = op.args;
    const std::string& n = op.name;
    int w = 0, h = 0;
    if (n == "crop") {
      numbers(a[0], 4, v);
      // Reaching exactly to the edge is allowed: x 32 with width 32 fits a picture 64 wide.
      if (v[0] + v[2] > cur.w || v[1] + v[3] > cur.h) {
        why = "crop " + a[0] + " lies outside the " + std::to_string(cur.w) + "x" + std::to_string(cur.h) + " picture";
        return false;
      }
      cur = crop(cur, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    } else if (n == "fit") {
      dims(a[0], w, h);
      cur = fit(cur, w, h);
    } else if (n == "size") {
      dims(a[0], w, h);
      cur = resize(cur, w, h);
    } else if (n == "cover") {
      dims(a[0], w, h);
      // The middle is the default when the row gives no FX,FY.
      double fx = 0.5, fy = 0.5;
      if (a.size() == 2 && numbers(a[1], 2, v)) fx = v[0], fy = v[1];
      cur = cover(cur, w, h, fx, fy);
    } else if (n == "mirror") {
      cur = mirror(cur);
    } else if (n == "trim") {
      cur = trim(cur);
    } else if (n == "matte") {
      numbers(a[0], 3, v);
      // The picture is drawn onto an opaque sheet of the colour, so that colour shows wherever the
      // picture is transparent.
      Image back(cur.w, cur.h);
      for (size_t i = 0; i < back.px.size(); i += 4) {
        back.px[i] = rgba(v).r;
        back.px[i + 1] = rgba(v).g;
        back.px[i + 2] = rgba(v).b;
        back.px[i + 3] = 255;
      }
      blit(back, cur, 0, 0);
      cur = std::move(back);
    } else if (n == "hue") {
      hueShift(cur, std::stod(a[0]));
    } else if (n == "bright") {
      brighten(cur, std::stod(a[0]));
    } else if (n == "tint") {
      numbers(a[0], 4, v);
      tint(cur, rgba(v), v[3]);
    } else if (n == "rim") {
      numbers(a[0], 4, v);
      rim(cur, rgba(v), static_cast<int>(v[3]));
    } else if (n == "badge") {
      drawBadge(cur, a[0], badgeFont);
    } else if (n == "label") {
      drawLabel(cur, joined(a), badgeFont);
    } else if (n == "over") {
      size_t k = std::stoul(a[0]);
      numbers(a[1], 4, v);
      if (k >= src.size()) {
        why = "over names a missing source";
        return false;
      }
      // The source is fitted to the box W,H first, then drawn at X,Y. It is taken as loaded,
      // without the operations applied to the current picture.
      blit(cur, fit(src[k], static_cast<int>(v[2]), static_cast<int>(v[3])), static_cast<int>(v[0]),
           static_cast<int>(v[1]));
    } else if (n == "nine") {
      numbers(a[0], 4, v);
      dims(a[1], w, h);
      double s = a.size() == 3 ? std::stod(a[2]) : 1;
      // parseTransform compared the insets with the wanted size; this compares them with the
      // picture being cut, whose size is known only now.
      if (v[0] + v[2] >= cur.w || v[1] + v[3] >= cur.h) {
        why = "nine-slice insets " + a[0] + " do not fit the " + std::to_string(cur.w) + "x" + std::to_string(cur.h) +
              " picture";
        return false;
      }
      cur = nineSlice(cur, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                      static_cast<int>(v[3]), w, h, s);
    } else if (n == "compose9") {
      numbers(a[0], 4, v);
      dims(a[1], w, h);
      // Works from all the loaded sources and replaces the current picture. parseMapping has made
      // sure that there are nine.
      cur = composeNine(src, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                        static_cast<int>(v[3]), w, h);
    } else if (n == "sheet") {
      int count = std::stoi(a[0]);
      dims(a[1], w, h);
      bool spin = false, pulse = false;
      double hue = 0;
      for (size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "spin") spin = true;
        if (a[i] == "pulse") pulse = true;
        if (a[i].rfind("hue=", 0) == 0) hue = std::stod(a[i].substr(4));
      }
      Image sheet(w * count, h);
      for (int i = 0; i < count; ++i) {
        // Sources are used in turn and start over when they run out: two sources and six frames
        // give 0, 1, 0, 1, 0, 1. Frames come from src, so operations meant for the whole sheet
        // belong after this one.
        Image f = fit(src[static_cast<size_t>(i) % src.size()], w, h);
        if (hue != 0) hueShift(f, hue);
        // Dividing by count leaves out the full turn: eight frames go from 0 to 315 degrees in
        // steps of 45, and the loop runs on into frame 0 without showing the same angle twice.
        if (spin) f = rotate(f, 360.0 * i / count);
        // The factor swings between 0.1 and 1. With four frames it is 0.55, 1, 0.55 and 0.1.
        if (pulse) fade(f, 0.55 + 0.45 * std::sin(2 * 3.14159265358979 * i / count));
        blit(sheet, f, i * w, 0);
      }
      cur = std::move(sheet);
      if (const Op* frames = findOp(row, "frames")) {
        // The plist names the picture without its directory.
        std::string file = row.target.substr(row.target.find_last_of('/') + 1);
        plist = plistText(file, frames->args[0], std::stoi(frames->args[1]), count, w, h);
      }
    }
  }
  out = std::move(cur);
  return true;
}

// Expects a mapping from parseMapping. Failures of single rows do not stop the run; they are
// collected in the result, in the order of the mapping.
Result runImport(const Mapping& mapping, const Options& opt) {
  auto start = std::chrono::steady_clock::now();
  Result res;
  std::map<std::string, std::string> installed = installedPackages(opt.dpkgStatus);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);  // before the workers: the loaders initialise lazily otherwise
  std::error_code ec;
  fs::create_directories(opt.out, ec);

  struct Done {
    bool ok = false;
    std::string why;  // a placeholder's reason
    bool error = false;
  };
  // Sized before the threads start and never resized. Each index is handed out once, so the
  // workers fill their slots without a lock.
  std::vector<Done> done(mapping.rows.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};
  std::mutex progressLock;
  // Makes one row. Each early return leaves ok false with a reason in why, and error is set only
  // where writing the output failed; the rest become placeholders.
  auto one = [&](size_t i) {
    const Row& row = mapping.rows[i];
    Done& d = done[i];
    fs::path target = fs::path(opt.out) / row.target;
    // The file system calls get an error code so that they do not throw: an exception leaving a
    // pool thread would end the program.
    std::error_code e;
    for (const std::string& o : outputsOf(row)) fs::remove(fs::path(opt.out) / o, e);  // no stale file stays
    if (!installed.count(row.package)) {
      d.why = "package " + row.package + " is not installed";
      return;
    }
    std::vector<std::string> paths;
    for (const std::string& s : row.sources) {
      fs::path p = fs::path(opt.root) / s;
      if (!fs::is_regular_file(p, e)) {
        d.why = "missing source " + s;
        break;
      }
      paths.push_back(p.string());
    }
    if (!d.why.empty()) return;
    // Done once the sources are found, so a row with a missing source leaves no empty directory
    // behind.
    fs::create_directories(target.parent_path(), e);
    if (findOp(row, "copy")) {
      fs::copy_file(paths[0], target, fs::copy_options::overwrite_existing, e);
      if (e) {
        d.error = true;
        d.why = "cannot copy to " + target.string() + ": " + e.message();
      } else {
        d.ok = true;
      }
      return;
    }
    std::vector<Image> images(paths.size());
    std::string why;
    bool ok = true;
    // Stops at the first source that cannot be loaded, which keeps its reason in why.
    for (size_t k = 0; k < paths.size() && ok; ++k) ok = loadImage(paths[k], images[k], why);
    if (!ok) {
      d.why = why;  // an unreadable source is a placeholder like a missing one
      return;
    }
    Image out;
    std::string plist;
    if (!applyOps(row, std::move(images), out, plist, why, opt.badgeFont)) {
      d.why = why;
      return;
    }
    const Op* jpeg = findOp(row, "jpeg");
    ok = jpeg ? saveJpeg(out, target.string(), std::stoi(jpeg->args[0]), why) : savePng(out, target.string(), why);
    // plist is filled only for a row with frames, and for such a row outputsOf has a second entry.
    if (ok && !plist.empty()) {
      std::ofstream f(outputsOf(row)[1].insert(0, opt.out + "/"), std::ios::binary);
      f << plist;
      ok = static_cast<bool>(f);
      if (!ok) why = "cannot write the sheet's description";
    }
    d.ok = ok;
    if (!ok) {
      d.error = true;
      d.why = why;
    }
  };
  auto work = [&] {
    // next++ on the atomic gives each index to exactly one worker. Every worker also draws one
    // index past the end, which is its sign to stop.
    for (size_t i = next++; i < mapping.rows.size(); i = next++) {
      one(i);
      size_t n = ++finished;
      if (opt.progress) {
        // The lock keeps calls to progress from overlapping. The count is taken before it, so the
        // numbers may arrive out of order.
        std::lock_guard<std::mutex> hold(progressLock);
        opt.progress(n, mapping.rows.size());
      }
    }
  };
  int jobs = std::max(1, opt.jobs);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: four jobs mean three extra threads, and one
  // job means none.
  for (int j = 1; j < jobs; ++j) pool.emplace_back(work);
  work();
  // After this the slots are read by this thread alone, so the code below needs no lock.
  for (auto& t : pool) t.join();

  // The credits: the packages, the stand-ins, the placeholders, then every file.
  std::map<std::string, int> perPackage;
  std::ostringstream files;
  std::map<std::string, std::vector<std::string>> standins;  // note -> the files it stands for
  for (size_t i = 0; i < mapping.rows.size(); ++i) {
    const Row& row = mapping.rows[i];
    const Done& d = done[i];
    // Goes through the rows in mapping order, so the credits do not depend on which thread
    // finished first.
    if (!d.ok) {
      (d.error ? res.errors : res.placeholders).push_back(row.target + ": " + d.why);
      continue;
    }
    ++res.written;
    ++perPackage[row.package];
    const Package& p = mapping.packages.at(row.package);
    files << row.target << "\n  from: " << row.package << " " << installed[row.package] << ", ";
    for (size_t k = 0; k < row.sources.size(); ++k) files << (k ? " | " : "") << row.sources[k];
    files << "\n  authors: " << p.authors << "\n  licence: " << p.licence << "\n  change: " << describe(row) << "\n";
    if (!row.note.empty()) {
      files << "  note: " << row.note << "\n";
      if (row.note.rfind("stand-in", 0) == 0) standins[row.note].push_back(row.target);
    }
  }
  std::ostringstream c;
  c << "Pictures and sounds of this client\n"
       "==================================\n\n"
       "They come from Debian packages installed on this machine and were made from them by the\n"
       "project's import tool (tools/art_import, mapping assets/art/mapping.tsv). Every file below\n"
       "names its package and version, its path inside the package, its authors, its licence and\n"
       "what was changed. The licence texts come with the packages (see each package's copyright\n"
       "file under /usr/share/doc/).\n\n"
       "Packages\n--------\n";
  for (const auto& [name, p] : mapping.packages) {
    // Every package of the mapping is listed, also one that is not installed or gave no file;
    // perPackage then supplies 0.
    auto it = installed.find(name);
    c << "- " << name << " " << (it == installed.end() ? std::string("(not installed)") : it->second) << ": "
      << perPackage[name] << " files\n  licence: " << p.licence << " (" << p.licenceText << ")\n  authors: " << p.authors
      << "\n";
  }
  c << "\nStand-ins\n---------\n" << (standins.empty() ? "none\n" : "");
  for (const auto& [note, targets] : standins) {
    c << "- " << note << ": ";
    // Up to three targets are listed in full. Twelve would appear as "12 files", followed by the
    // first and the last.
    if (targets.size() <= 3) {
      for (size_t k = 0; k < targets.size(); ++k) c << (k ? ", " : "") << targets[k];
    } else {
      c << targets.size() << " files, " << targets.front() << " ... " << targets.back();
    }
    c << "\n";
  }
  c << "\nNot imported (shown as placeholders)\n------------------------------------\n";
  if (res.placeholders.empty() && res.errors.empty()) c << "none\n";
  for (const auto& p : res.placeholders) c << "- " << p << "\n";
  for (const auto& p : res.errors) c << "- " << p << "\n";
  c << "\nFiles\n-----\n" << files.str();
  std::ofstream credits(fs::path(opt.out) / "credits.txt", std::ios::binary);
  credits << c.str();
  // Added before the summary is counted, so this failure is part of its "placeholders" number.
  if (!credits) res.errors.push_back("credits.txt: cannot write " + (fs::path(opt.out) / "credits.txt").string());

  // The same summary as data, for the game's own credits page (in the game's language).
  nlohmann::json summary = {{"packages", nlohmann::json::array()}, {"standins", 0}, {"placeholders", 0}};
  for (const auto& [name, p] : mapping.packages) {
    auto it = installed.find(name);
    summary["packages"].push_back({{"name", name},
                                   {"version", it == installed.end() ? std::string() : it->second},
                                   {"files", perPackage[name]},
                                   {"licence", p.licence},
                                   {"licenceText", p.licenceText},
                                   {"authors", p.authors}});
  }
  // Counts files and not notes: two notes covering 3 and 5 files give 8.
  for (const auto& [note, targets] : standins) summary["standins"] = summary["standins"].get<int>() + int(targets.size());
  // Placeholders and errors are one number here, because the game has no picture in either case.
  summary["placeholders"] = int(res.placeholders.size() + res.errors.size());
  std::ofstream summaryFile(fs::path(opt.out) / "credits.json", std::ios::binary);
  summaryFile << summary.dump(2) << "\n";
  if (!summaryFile) res.errors.push_back("credits.json: cannot write " + (fs::path(opt.out) / "credits.json").string());
  res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return res;
}

}  // namespace art
