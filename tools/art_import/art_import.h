// The art import: turns files of installed Debian packages into the
// client's resource files, one mapping row per target, and writes the
// credits of what it made.
//
// Mapping file (tab-separated, '#' starts a comment line):
//   @package  NAME  LICENCE  LICENCE-TEXT  AUTHORS
//   TARGET    PACKAGE  PATH[|PATH...]  TRANSFORM  [NOTE]
// TARGET is a resource path ("res/hero/hero_001.png"); PATH is the path
// inside the package ("usr/share/..."), several joined by '|' for the
// operations that take several; TRANSFORM is operations joined by "; ",
// applied in order (see parseTransform). NOTE goes into the credits (a
// stand-in says so there).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace art {

struct Package {
  std::string name, licence, licenceText, authors;
};

// One operation of a transform: its name and its words.
struct Op {
  std::string name;
  std::vector<std::string> args;
};

struct Row {
  int line = 0;
  std::string target, package;
  std::vector<std::string> sources;
  std::string transform;  // as written, for the credits
  std::vector<Op> ops;
  std::string note;
};

struct Mapping {
  std::map<std::string, Package> packages;
  std::vector<Row> rows;
};

// Parses a mapping; every fault (a bad operation, an unknown package, a
// target named twice, an unsafe path) is one line in `errors`.
Mapping parseMapping(const std::string& text, std::vector<std::string>& errors);

// Checks a transform and splits it into operations. Operations:
//   copy                     the file as it is (sounds, pictures that need no change)
//   crop X,Y,W,H             a part of the picture, in its pixels
//   fit WxH                  scaled to fit inside, centred on a transparent WxH
//   cover WxH [FX,FY]        scaled to cover WxH and cut; FX,FY (0..1) place the cut
//   size WxH                 stretched to exactly WxH
//   mirror                   flipped left to right
//   trim                     cut to the smallest rectangle holding every visible pixel
//   matte R,G,B              put on a plain background of that colour (no transparency left)
//   hue DEG                  hue turned by DEG degrees
//   bright F                 colour multiplied by F
//   tint R,G,B,AMOUNT        coloured towards R,G,B by AMOUNT (0..1)
//   rim R,G,B,W              a rarity rim W pixels wide along the edge
//   badge TEXT               a level badge in the bottom-right corner
//   over K X,Y,W,H           source K (0-based) fitted into that rectangle, drawn over
//   nine L,T,R,B WxH [S]     nine-slice of the picture scaled to WxH, corners at scale S
//   compose9 L,T,R,B WxH     nine pieces (TL|T|TR|L|C|R|BL|B|BR) composed to a nine-slice
//                            picture of WxH whose insets are L,T,R,B
//   sheet N WxH [spin] [pulse] [hue=DEG]
//                            N frames of WxH in a row, frame i from source i mod the
//                            number of sources, turned (spin) or faded (pulse) over the
//                            frames; with frames, the sheet's description is written too
//   frames FORMAT FIRST      frame names ("p102_%d.png" from FIRST) of the sheet's
//                            description, written next to the picture as .plist
//   jpeg Q                   written as JPEG of quality Q (the target ends in .jpg)
bool parseTransform(const std::string& text, std::vector<Op>& ops, std::string& why);

// Installed packages and their versions, from a dpkg status file.
std::map<std::string, std::string> installedPackages(const std::string& statusFile);

struct Options {
  std::string root = "/";                          // where package paths start
  std::string out;                                 // the output folder
  std::string dpkgStatus = "/var/lib/dpkg/status";  // the installed packages
  std::string badgeFont = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
  int jobs = 8;
  // Called after each row with the rows done so far and their total, one call
  // at a time (from the workers' threads); may be empty.
  std::function<void(size_t done, size_t total)> progress;
};

struct Result {
  int written = 0;
  std::vector<std::string> placeholders;  // "TARGET: why", one per row left out
  std::vector<std::string> errors;        // failures while writing (a bad source file, a full disk)
  double seconds = 0;
};

// Runs every row into options.out and writes options.out/credits.txt. A row
// whose package or source is missing is left out (its stale output removed)
// and reported as a placeholder; it never stops the others.
Result runImport(const Mapping& mapping, const Options& options);

// The pictures and descriptions a row writes (a sheet with frames writes
// its .plist too).
std::vector<std::string> outputsOf(const Row& row);

// One row on its own: the sources already read, the result in `out`
// (used by runImport; tests call it on small pictures).
struct Image;
bool applyOps(const Row& row, std::vector<Image> sources, Image& out, std::string& plist, std::string& why,
              const std::string& badgeFont);

}  // namespace art
