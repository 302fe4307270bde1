/*
 * Turns decoded fighters and actions into coloured rich-text elements, and keeps the written lines
 * stacked down the journal area. The wording functions hold no state; their results go in through
 * appendText, which opens a line, fills it, fixes its height, reports its plain text and then
 * scrolls. Positions count upwards: a line's top is the bottom of the line before it, so a height
 * has to be right before the next line starts or the scroll is worked out. With no client or
 * parent the same steps run on estimated heights. Lines are shared pointers, and their removed
 * flag tells an outside holder that the list has let go of them.
 */
#include "game/battle/battle_journal.h"

#include <algorithm>

#include "engine/node.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/kit/rich_helpers.h"
#include "ui/rich_text.h"
#include "util/json.h"
#include "util/log.h"

namespace game {

using namespace journal;

RichElement jel(std::string text, engine::Color3 color, float size) {
  RichElement e;
  e.text = std::move(text);
  e.color = color;
  e.size = size;
  return e;
}

// Outside a replay four elements make up one fighter's line, with only the name in blue; "[BOSS]"
// is added just for isboss equal to 1. The closing "\n" matters to estimateHeight, which counts
// breaks: three enemies give three.
RichMessage discoveryLines(const std::vector<Combatant>& side2, bool replay) {
  RichMessage m;
  for (const auto& c : side2) {
    if (replay) {
      m.push_back(jel("전투 개시\n"));
      continue;
    }
    m.push_back(jel("발견:Lv." + std::to_string(c.lv) + " "));
    m.push_back(jel(c.name + (c.isboss == 1 ? "[BOSS]" : ""), kBlue));
    m.push_back(jel(" (HP:" + util::numText(c.hp) + ")"));
    m.push_back(jel("\n"));
  }
  return m;
}

bool isNormalAttack(long long skill) { return skill == 1 || skill == 11 || skill == 12; }
bool isDrain(int code) { return code == 203 || code == 504 || code == 902; }

std::string skillText(const BattleAction& a, const ConfigData& cfg) {
  if (a.code != 1 || isNormalAttack(a.arg)) return "";
  auto it = cfg.cfg_skill.find(static_cast<int>(a.arg));
  if (it != cfg.cfg_skill.end()) return it->second.sname + " ";
  return "언노운 스킬" + std::to_string(a.arg);
}

// Builds all the pieces of the sentence first, lets the kind reword or blank some, then returns
// the subset that fits the code. For code 1, arg 11, kind 2 the order is turn, actor, particle,
// target, " 에게 ", "일반 공격 ", "사용 ", amount, "피해(치명타)" and an empty tail.
RichMessage actionLine(const BattleAction& a, int turn, const LineFighter& actor, const LineFighter& target,
                       const JournalNames& names, const ConfigData& cfg) {
  if (a.code == 1001 || a.code == 0) return {};
  if (a.code == 2 && a.arg != 1 && a.arg != 2) return {};
  const engine::Color3 actorColor = actor.side == 1 ? kPurple : kBlue;
  const engine::Color3 otherColor = actor.side == 1 ? kBlue : kPurple;

  RichElement T = jel("[" + std::to_string(turn) + "]", kOrange);
  RichElement A = jel(actor.name, actorColor);
  // The test for an empty name is needed because names.partner may be empty when no partner is
  // shown; a nameless fighter would otherwise match it and get the honorific.
  bool honour = !actor.name.empty() && (actor.name == names.hero || actor.name == names.partner);
  RichElement V = jel(honour ? "님이 " : "이(가) ");
  // Only ids are compared, not sides, so fighters of both sides need distinct ids or an enemy
  // would be called "자신 " (oneself).
  RichElement D = jel(target.id == actor.id ? "자신 " : target.name, otherColor);
  RichElement E = jel(" 에게 ");
  RichElement S, U;
  if (a.code == 1) {
    if (isNormalAttack(a.arg)) {
      S = jel("일반 공격 ");
    } else {
      S = jel(skillText(a, cfg), kOlive);
    }
    U = jel("사용 ");
  } else {
    S = jel(a.arg == 1 ? "스턴 상태, 턴 넘김." : a.arg == 2 ? "동결 상태, 턴 넘김" : "", kOlive);
    U = jel(a.arg == 1 || a.arg == 2 ? " " : "");
  }
  RichElement N = jel(util::numText(a.amount), kRed);
  RichElement K = jel("피해 ");
  RichElement X = jel("");
  // The kind changes the words around the amount: 2 critical, 3 dodged, 4 healing, 7 and 17 mana
  // gained and lost, 8 absorbed by a shield. Kind 1 reaches the default and keeps the plain damage
  // wording. Kinds 5, 7, 8 and 17 blank D and E, so their lines name no target.
  switch (a.kind) {
    case 2: K.text = "피해(치명타)"; break;
    case 3: K.text = "피해(회피)"; break;
    case 4: X.text = "회복 "; E.text = "에게 "; K.text = "체력 "; break;
    case 5: X.text = "받은"; E.text = ""; D.text = ""; break;
    case 7: X.text = "회복 "; E.text = ""; D.text = ""; K.text = "마력"; break;
    case 17: X.text = "감소 "; E.text = ""; D.text = ""; K.text = "마력"; break;
    case 8: X.text = "마법 방패 흡수 발생 "; E.text = ""; D.text = ""; K.text = " 피해를"; break;
    case 6:
      N.text = ""; K.text = ""; X.text = "";
      if (a.code == 2) { E.text = ""; D.text = ""; }
      break;
    default: break;
  }
  // Tested before the kind, so a drain code gets this fixed wording whatever its kind is, with
  // neither target nor skill.
  if (isDrain(a.code)) return {T, A, V, N, jel("체력 "), jel("탈취 ")};
  if (a.code == 2) return {T, A, V, S, U};
  if (a.kind == 6) return {T, A, V, D, E, S, U};
  return {T, A, V, D, E, S, U, N, K, X};
}

std::string plainText(const RichMessage& m) {
  std::string s;
  for (const auto& e : m) s += e.text;
  return s;
}

// ---------------------------------------------------------------- the list

BattleJournal::BattleJournal(Client* client, engine::Node* parent, float width, float height)
    : client_(client), parent_(parent), width_(width), height_(height) {}

// The old lines go first, while their nodes still hang in the previous parent. The line count and
// the recent texts carry over, since clear() leaves both alone.
void BattleJournal::attach(Client* client, engine::Node* parent, float width, float height) {
  clear();
  client_ = client;
  parent_ = parent;
  width_ = width;
  height_ = height;
}

// Allows 30 units per line break and never less than 30: no break or one gives 30, three give 90.
// Wrapping of long text is not counted.
float BattleJournal::estimateHeight(const RichMessage& m) const {
  size_t breaks = 0;
  for (const auto& e : m) breaks += static_cast<size_t>(std::count(e.text.begin(), e.text.end(), '\n'));
  return 30.0f * static_cast<float>(std::max<size_t>(1, breaks));
}

// The new line has height 0, so its bottom equals its top until a caller sets the height; starting
// another line before that would put both at the same place. The anchor {0, 1} pins the node by
// its top left corner, which lets top serve directly as its y position.
std::shared_ptr<BattleJournal::Line> BattleJournal::addRichText() {
  auto line = std::make_shared<Line>();
  line->top = lines_.empty() ? height_ : lines_.back()->bottom();
  if (client_ && parent_) {
    line->node = newRichText(*client_, {}, width_);
    line->node->setAnchorPoint({0, 1});
    line->node->setPosition({0, line->top});
    parent_->addChild(line->node, 10);
  }
  lines_.push_back(line);
  return line;
}

void BattleJournal::addElement(const RichElement& e) {
  if (lines_.empty()) addRichText();
  Line& l = *lines_.back();
  l.elements.push_back(e);
  if (l.node && client_) appendRichElement(*client_, *l.node, e);
}

// An index past the end appends instead: index 5 on a line of three elements lands in place 3. The
// widget is emptied and refilled from line.elements, so that list has to be updated first.
void BattleJournal::replaceElement(Line& line, size_t index, const RichElement& e) {
  if (index < line.elements.size()) {
    line.elements[index] = e;
  } else {
    line.elements.push_back(e);
  }
  if (line.node && client_) {
    line.node->removeAllElements();
    for (const auto& el : line.elements) appendRichElement(*client_, *line.node, el);
    // Appending laid each element out behind the ones before it: the line stands as a
    // layout of them all, and laying it out again made every label of the rest line's
    // countdown twice, each second of every rest.
    line.height = line.node->getContentSize().height;
    return;
  }
  layout(line);
}

void BattleJournal::layout(Line& line) {
  if (line.node) {
    line.height = layoutRichText(*line.node).height;
  } else {
    line.height = estimateHeight(line.elements);
  }
}

void BattleJournal::noteLine(const Line& line) {
  ++total_;
  std::string text = plainText(line.elements);
  recent_.push_back(text);
  while (recent_.size() > 200) recent_.pop_front();
  if (onLine) onLine(text);
}

void BattleJournal::appendText(const RichMessage& elements) {
  auto line = addRichText();
  for (const auto& e : elements) addElement(e);
  addElement(jel("\n"));
  // Each element was laid out as it was added, behind the ones before it: the
  // line stands as a layout of them all would leave it, and laying it out again
  // made every label of a fast day's journal twice.
  if (line->node)
    line->height = line->node->getContentSize().height;
  else
    line->height = estimateHeight(line->elements);
  noteLine(*line);
  adjustRichText();
}

// With height 300 and a last bottom of -40, the overflow is 40: lines whose bottom is at 440 or
// higher are dropped, and the rest move up by 40. The drop is decided on positions before the
// move, so a line pushed past the limit now goes at a later overflow. During a touch nothing
// moves; the next call after it makes up the whole distance, because the overflow is taken from
// the last line's current bottom.
void BattleJournal::adjustRichText() {
  if (touching_ || lines_.empty()) return;
  float overflow = -lines_.back()->bottom();
  if (overflow <= 0) return;
  const float gone = height_ + 140;
  while (!lines_.empty() && lines_.front()->bottom() >= gone) {
    auto& l = lines_.front();
    l->removed = true;
    if (l->node) l->node->removeFromParent();
    lines_.pop_front();
  }
  for (auto& l : lines_) {
    l->top += overflow;
    if (l->node) l->node->setPosition({0, l->top});
  }
}

void BattleJournal::clear() {
  for (auto& l : lines_) {
    l->removed = true;
    if (l->node) l->node->removeFromParent();
  }
  lines_.clear();
}

}  // namespace game
