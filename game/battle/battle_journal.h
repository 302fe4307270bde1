// The battle journal: the wording of the replay's lines (discovery of the
// enemies, one line per action) and the growing list of lines on the battle
// tab with its scroll-up rule.
//
// The wording is data only (rich-text elements), so it is tested without
// widgets. The list keeps only the lines still on screen: each new line moves
// the visible ones up and drops those that left the top, so adding a line
// costs the same however long the battle has run.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_log.h"
#include "game/core/rich_element.h"
#include "game/data/colors.h"

namespace engine {
class Node;
}
namespace ui {
class RichText;
}

namespace game {

class Client;
class ConfigData;

namespace journal {
inline constexpr engine::Color3 kPurple = colors::Lavender;
inline constexpr engine::Color3 kBlue = colors::Blue2;
inline constexpr engine::Color3 kOrange = colors::DeepOrange;
inline constexpr engine::Color3 kRed = colors::Red;
inline constexpr engine::Color3 kOlive = colors::Olive;
}  // namespace journal

// One element of size 25 (the journal's size), game font filled in where shown.
RichElement jel(std::string text, engine::Color3 color = kBlack, float size = 25);

// The names an action line compares the actor's name with ("님이 ").
struct JournalNames {
  std::string hero;     // uname of the player record
  std::string partner;  // the partner shown on the partner tab
};

// The discovery entry of side 2 ("전투 개시\n" per fighter in a replay).
RichMessage discoveryLines(const std::vector<Combatant>& side2, bool replay);

// One fighter as an action line names it.
struct LineFighter {
  std::string name;  // as stored (a boss with "[BOSS]")
  int side = 1;
  int id = 0;
};

// The line of one action; empty when the code has none (1001, 0, a code 2
// with another state).
RichMessage actionLine(const BattleAction& a, int turn, const LineFighter& actor, const LineFighter& target,
                       const JournalNames& names, const ConfigData& cfg);
// The text of S for a code-1 action: the skill name shown over the battlefield
// (empty for the normal attack).
std::string skillText(const BattleAction& a, const ConfigData& cfg);
bool isNormalAttack(long long skill);
bool isDrain(int code);

// Plain text of a message (the texts joined), for logs and tests.
std::string plainText(const RichMessage& m);

// The list of journal lines. Without a parent it is a model only (tests,
// benchmark); with one, every line is a rich-text widget in it.
class BattleJournal {
 public:
  struct Line {
    RichMessage elements;
    bool removed = false;  // scrolled off the top (a rest line may outlive its place)
    std::shared_ptr<ui::RichText> node;
    float top = 0;
    float height = 0;
    float bottom() const { return top - height; }
  };

  // client may be null (model only); parent is the journal area `battle_log`.
  BattleJournal(Client* client, engine::Node* parent, float width, float height);
  // Draws the lines from now on in parent (the area of a newly built tab); the lines so far go.
  void attach(Client* client, engine::Node* parent, float width, float height);
  // Starts a new empty line under the last one; it becomes the current line.
  std::shared_ptr<Line> addRichText();
  // Adds an element to the current line (starting one when there is none).
  void addElement(const RichElement& e);
  // Replaces element index of the current rest line (the countdown).
  void replaceElement(Line& line, size_t index, const RichElement& e);
  // Lays the current line out again (its height).
  void layout(Line& line);
  // addRichText, the elements, a line break, layout, adjustRichText.
  void appendText(const RichMessage& elements);
  // Scrolls the lines up by the overflow of the current line; lines already
  // far above the top go.
  void adjustRichText();
  void setTouching(bool touching) { touching_ = touching; }
  bool touching() const { return touching_; }
  void clear();

  const std::deque<std::shared_ptr<Line>>& lines() const { return lines_; }
  Line* current() { return lines_.empty() ? nullptr : lines_.back().get(); }
  size_t totalLines() const { return total_; }
  // The plain texts of the last lines written (bounded), oldest first.
  const std::deque<std::string>& recent() const { return recent_; }
  // Each finished line is handed here (the program logs it).
  std::function<void(const std::string&)> onLine;
  void setHeight(float h) { height_ = h; }

 private:
  float estimateHeight(const RichMessage& m) const;
  void noteLine(const Line& line);
  Client* client_;
  engine::Node* parent_;
  float width_, height_;
  bool touching_ = false;
  std::deque<std::shared_ptr<Line>> lines_;
  std::deque<std::string> recent_;
  size_t total_ = 0;
};

}  // namespace game
