/*
 * Decides when a tutorial hint is due, marks the button it concerns and shows its text. The seen
 * counts in the user's `guide` record drive this: applyGuideInfo fills them from the server's
 * reply, setGuide checks count and level and raises a marker, and showGuide reports the view and
 * opens the dialog. A marker request travels from its key through guideOwnerOf and the owner
 * lookup to a GuideIconOwner, which places it with addGuideMarker. setGuide and showGuide ignore a
 * key absent from the record, so the counts must be loaded before a hint can appear.
 */
#include "game/kit/guide.h"

#include <map>
#include <set>

#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/kit/kit_replies.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "util/json.h"
#include "util/log.h"

namespace game {

void addGuideMarker(Client* client, engine::Node& button, std::optional<engine::Vec2> at) {
  if (engine::Node* old = button.getChildByTag(GuideIconOwner::kGuideIconTag)) old->removeFromParent(true);
  auto icon = ::ui::ImageView::create();
  if (client) loadExternalTexture(*client, *icon, "res/ui/icon/icon_26.png");
  icon->setTag(GuideIconOwner::kGuideIconTag);
  engine::Size bs = button.getContentSize();
  engine::Vec2 place = at.value_or(engine::Vec2(bs.width - 10, bs.height - 10));
  // The mark stands on the button's corner, never on its words: where it would
  // cover the title it moves right or up past it, whichever is the shorter way.
  auto* b = dynamic_cast<::ui::Button*>(&button);
  engine::Size is = icon->getContentSize();
  // An icon without a size, or a button without a title, has nothing to overlap, and the place
  // stays as given.
  if (b && !b->getTitleText().empty() && is.width > 0 && is.height > 0) {
    engine::Rect t = b->getTitleRenderer()->getBoundingBox();
    const float left = place.x - is.width / 2, bottom = place.y - is.height / 2;
    const bool covers = left < t.maxX() && place.x + is.width / 2 > t.minX() && bottom < t.maxY() &&
                        place.y + is.height / 2 > t.minY();
    if (covers) {
      // Each distance ends one point past the title. With a 30 by 30 icon at (190, 50) and a title
      // spanning x 60-180 and y 15-45, right is 6 and up is 11, so the icon moves to x = 196 and
      // its left edge stands at 181.
      const float right = t.maxX() + 1 - left, up = t.maxY() + 1 - bottom;
      if (right <= up)
        place.x += right;
      else
        place.y += up;
    }
  }
  icon->setPosition(place);
  if (client) {
    auto anim = createAnimation(*client, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png", 10, 20);
    if (anim) {
      // The animation is a child of the icon, so its centre is given in the icon's space and it
      // goes when the icon is removed.
      engine::Size is = icon->getContentSize();
      anim->setPosition(is.width / 2, is.height / 2);
      icon->addChild(anim);
    }
  }
  button.addChild(icon);
}

void GuideIconOwner::setGuideIcon(const std::string& key) {
  engine::Node* b = guideButton(key);
  // A marker already on the button stays as it is: the player info after every
  // battle raises the same hints again (a full bag's, a level's), and a new marker
  // each time restarted its animation and built its picture anew.
  if (b && !b->getChildByTag(kGuideIconTag)) addGuideMarker(guideClient_, *b);
}

void GuideIconOwner::removeGuideIcon(const std::string& key) {
  engine::Node* b = guideButton(key);
  if (!b) return;
  if (engine::Node* m = b->getChildByTag(kGuideIconTag)) m->removeFromParent(true);
}

bool GuideIconOwner::checkGuideIcon(const std::string& key) {
  engine::Node* b = guideButton(key);
  return b && b->getChildByTag(kGuideIconTag) != nullptr;
}

// Maps a key to the kind of screen that carries its button. A key listed nowhere here, such as
// "boss", gives None, and the router then does nothing with it; a new hint key needs an entry here
// before its marker can show.
GuideOwnerKind guideOwnerOf(const std::string& key) {
  static const std::set<std::string> bar = {"skill", "battle", "enchant", "partner", "main",
                                            "skillupgradeBag", "skillupgrade", "powerEle", "senior", "melt"};
  static const std::set<std::string> main = {"shop", "delequipnew", "crossBattle", "grow", "abyss",
                                             "suit", "build3", "build1", "build2"};
  if (bar.count(key)) return GuideOwnerKind::BottomBar;
  if (main.count(key)) return GuideOwnerKind::MainScreen;
  if (key == "map" || key == "quickbattle") return GuideOwnerKind::BattleScreen;
  if (key == "uppartner") return GuideOwnerKind::PartnerScreen;
  if (key == "item") return GuideOwnerKind::Bag;
  return GuideOwnerKind::None;
}

namespace {

// The title's centre above the top of the hint's message box.
constexpr float kTitleAboveFrame = 26;

// One hint's title and its pieces of text, which guideText turns into one rich element each; red
// colours the whole text.
struct HintText {
  const char* title;
  std::vector<const char*> lines;
  bool red = false;
};

// The table is built at the first call and kept. Keys that only carry a marker, such as "shop" or
// "item", have no entry; guideTitle then falls back to a general title and guideText to an empty
// message.
const std::map<std::string, HintText>& hints() {
  static const std::map<std::string, HintText> t = {
      {"battle", {"자동전투 소개", {"접속하면 자동전투가 바로 시작됩니다. 게임을 끄거나 휴대폰이 꺼져 있어도 전투는 계속되며,",
                                   " 모은 보상과 경험치는 다음 접속 때 지급됩니다."}}},
      {"map", {"지역 변환 소개", {"BOSS 도전을 눌러 지역의 보스를 처치하면 다음 지역이 열립니다.",
                                 " 높은 지역일수록 더 많은 경험치와 금화를 얻습니다."}}},
      {"skill", {"용병 스킬", {"스킬 변경을 눌러 배운 스킬을 장착하세요.", " 스킬은 순서대로 사용되며, 스킬마다 일반 공격 2회가 이어집니다."}}},
      {"partner", {"용병 소개", {"휴식 중 버튼을 누르면 용병이 전투에 나섭니다.",
                                " 용병은 네 종류의 장비만 착용하며 영웅과 같은 레벨을 가집니다."}}},
      {"delequipnew", {"용광로 소개", {"용광로에서 필요 없는 장비를 분해하면 더 좋은 장비나 설계도를 얻을 수 있습니다.",
                                      " 설계도로 일반 제작을 하면 고급 장비와 신화 장비를 만들 수 있습니다."}}},
      {"skillupgrade", {"스킬 마스터리 소개", {"마스터리 시스템이 개방되었습니다. 룬을 구매하여 스킬을 강화하세요!"}}},
      {"skillupgradeBag", {"룬 스킬 소개", {"첫 룬을 얻으신 것을 축하합니다! 룬을 누르면 스킬을 볼 수 있고,",
                                           " 사용하면 고급 스킬을 배웁니다."}}},
      {"powerEle", {"원소의 힘 소개", {"원소의 힘이 개방되었습니다. 수련하면 영구적인 패시브 효과를 얻습니다."}}},
      {"enchant", {"추가 도움말", {"인챈트 시스템이 개방되었습니다. 자신의 장비를 개성있게 강화할 수 있습니다!"}}},
      {"senior", {"직업승급 소개", {"직업승급 시스템 개방! 개성에 따라 직업 선택 가능!"}}},
      {"crossBattle", {"서버대전 소개", {"서버대전이 개방되었습니다. 아레나 최고 기록이 100위 안인 플레이어만",
                                        " 다른 서버의 강자들과 만날 수 있습니다."}}},
      {"abyss", {"무한의 심연 소개", {"무한의 심연 개방, 무한의 BOSS들이 무한한 도전과 보상을 선사합니다."}}},
      {"melt", {"추가 도움말", {"장비연마 시스템 개방, 장비의 특정 능력치를 강화하고 연마할 수 있습니다!"}}},
      {"suit", {"추가 도움말", {"세트 제작이 개방되었습니다. 정해진 수의 세트 장비를 착용하면 스킬이 강해집니다."}}},
      {"build1", {"영지 소개", {"마물을 처치한 업적이 널리 알려져 국왕께서 상으로 영지를 내리셨습니다"}, true}},
      {"build2", {"영지 소개", {"본성은 영지의 로비입니다. 본성을 올리면 다른 건물의 레벨 제한이 오르고",
                               " 새 건물을 지을 수 있습니다."}}},
      {"build3", {"영지 소개", {"업그레이드 버튼으로 건물의 등급을 올립니다. 잠시 기다리면 완료되며,",
                               " 젬 몇 개로 즉시 완료할 수도 있습니다."}}},
  };
  return t;
}

// One piece of advice after a lost boss fight: the player level it needs, the buttons to mark
// (possibly none) and the text to show.
struct BossStep {
  int level;
  std::vector<const char*> markers;
  const char* text;
};

// The index is the "boss" count, so the order here is the order in which the advice appears. The
// nine steps answer to counts 0 to 8, and count 9 means finished. That 9 is written out in
// setGuide and showGuide, so adding or removing a step means changing it there too.
const std::vector<BossStep>& bossSteps() {
  static const std::vector<BossStep> s = {
      {0, {"quickbattle"}, "소탕을 사용하면 2시간 분량의 전투 결과를 한 번에 얻을 수 있습니다."},
      {0, {"main", "shop"}, "메인 화면의 상점에서 지금 착용한 것보다 좋은 장비를 팝니다."},
      {5, {}, "착용한 장비를 눌러 강화를 고르면 기본 속성이 오릅니다. 강화석은 보스전에서 얻으며, 장비를 팔거나 분해하면 돌려받습니다."},
      {10, {}, "착용한 장비를 눌러 제련을 고르면 힘, 민첩, 지능, 체력이 다시 정해집니다."},
      {15, {"partner", "uppartner"}, "용병을 수련하면 속성과 공격력, 방어력이 오릅니다."},
      {15, {}, "신화 장비는 다른 신화 장비를 흡수하여 자신의 속성을 올립니다."},
      {20, {}, "장비에 보석을 장착할 수 있습니다. 홈이 없는 장비는 용광로에서 만든 망치로 홈을 엽니다."},
      {20, {}, "낮은 레벨의 신화 장비는 높은 레벨의 장비에 속성을 계승할 수 있습니다."},
      {20, {"item"}, "가방의 아이템 목록에서 보석을 누르면 보석을 승급할 수 있습니다."},
  };
  return s;
}

// Keys whose zero count at game entry raises their marker.
const std::set<std::string>& startKeys() {
  // "boss" and "delequipnew" are left out: their counts are stored at entry but raise nothing by
  // themselves.
  static const std::set<std::string> k = {"skill", "map", "battle", "partner", "skillupgrade", "skillupgradeBag",
                                          "powerEle", "enchant", "senior", "crossBattle", "grow", "abyss",
                                          "melt", "suit", "build3", "build1", "build2"};
  return k;
}

}  // namespace

std::string guideTitle(const std::string& key) {
  if (key == "boss") return "Boss 전에서 패배하셨습니다.";
  auto it = hints().find(key);
  return it == hints().end() ? "추가 도움말" : it->second.title;
}

RichMessage guideText(Client& client, const std::string& key, int bossCount) {
  RichMessage out;
  if (key == "boss") {
    // The finished count 9 falls outside the list and gives an empty message.
    if (bossCount >= 0 && bossCount < static_cast<int>(bossSteps().size()))
      out.push_back(client.RTE(bossSteps()[bossCount].text, 30, kWhiteText));
    return out;
  }
  auto it = hints().find(key);
  if (it == hints().end()) return out;
  for (const char* l : it->second.lines)
    out.push_back(client.RTE(l, 30, it->second.red ? colors::Red : kWhiteText));
  return out;
}

Guide::Guide(Client& client, OwnerLookup owners, std::function<int()> meltEquip)
    : client_(client), owners_(std::move(owners)), meltEquip_(std::move(meltEquip)) {}

// Read from the user each time, so a level gained during play counts at the next check.
int Guide::level() const { return client_.user().ulv; }

void Guide::loadGuide() {
  // A refusal leaves the counts as they are: no hint this stay.
  call<GuideInfo>(client_, "getGuideInfo", nullptr, client_.aliveToken(), guideInfoResult(),
                  [this](const Reply<GuideInfo>& r) {
                    if (r) applyGuideInfo(*r);
                  });
}

// Merges the counts into the record: a key the reply doesn't name keeps its old count. The count
// is stored before setGuide runs, because setGuide reads it back from the record.
void Guide::applyGuideInfo(const GuideInfo& info) {
  auto& guide = client_.user().guide;
  for (const auto& [key, value] : info.counts) {
    guide[key] = value;
    if (!startKeys().count(key)) continue;
    // Checked again on each start key, since the position of "melt" among the counts isn't fixed.
    // Repeated calls are harmless where the owner uses the base setGuideIcon, which leaves an
    // existing marker alone.
    auto melt = guide.find("melt");
    if (melt != guide.end() && melt->second < 1 && meltEquip_ && meltEquip_() == 1) setGuide("melt");
    if (value == 0) setGuide(key);
  }
}

// Raises the markers of a hint that is due. "boss" also opens its dialog at once, while the other
// keys only get their marker here.
void Guide::setGuide(const std::string& key) {
  auto& guide = client_.user().guide;
  auto it = guide.find(key);
  if (it == guide.end()) return;
  int count = it->second;
  int lv = level();
  if (key == "boss") {
    // Keeps the index into bossSteps within 0 to 8.
    if (count >= 9 || count < 0) return;
    const BossStep& step = bossSteps()[count];
    // A step above the player's level holds back the ones after it: at count 3, which needs level
    // 10, a level 8 player sees nothing and the count stays 3.
    if (lv < step.level) return;
    for (const char* m : step.markers) setGuideIcon(m);
    showGuide("boss");
    return;
  }
  static const std::map<std::string, int> levelOf = {
      {"battle", 0},  {"map", 0},     {"skill", 5},       {"partner", 15}, {"delequipnew", 0},
      {"skillupgrade", 50}, {"skillupgradeBag", 50}, {"powerEle", 20}, {"enchant", 30}, {"senior", 80},
      {"crossBattle", 90}, {"grow", 0}, {"abyss", 50}, {"suit", 120}, {"melt", 0}};
  if (key == "build1" || key == "build2" || key == "build3") {
    // The building hints look at the level alone here; applyGuideInfo asks for them only at count
    // 0.
    if (lv >= 40) setGuideIcon(key);
    return;
  }
  // "melt" stands for a strong piece in the bag: raised only once one has come.
  if (key == "melt" && !(meltEquip_ && meltEquip_() == 1)) return;
  auto rule = levelOf.find(key);
  if (rule == levelOf.end()) return;  // marker-only keys and "build": no rule of their own
  // For example, "partner" at count 0 gets its marker from level 15 on, and none once its count is
  // 1.
  if (lv < rule->second || count >= 1) return;
  setGuideIcon(key);
  // The rune lies in the bag, so the item button there is marked as well as the key's own button.
  if (key == "skillupgradeBag") setGuideIcon("item");
}

// Reports a hint as viewed and opens its dialog. The count rises only when the server answers, and
// markers stay until removeGuideIcon is called.
void Guide::showGuide(const std::string& key) {
  auto& guide = client_.user().guide;
  auto it = guide.find(key);
  if (it == guide.end()) return;
  int count = it->second;
  int lv = level();
  if (key == "boss" && count >= 9) return;
  if (key == "skill" && lv < 5) return;
  if (key == "partner" && lv < 15) return;
  static const std::set<std::string> once = {"battle", "map", "skill", "partner", "delequipnew", "skillupgrade",
                                             "skillupgradeBag", "powerEle", "enchant", "senior", "crossBattle",
                                             "grow", "melt", "suit", "build1", "build2", "build3"};
  // These hints show a single time; "boss" is not among them because it moves through its steps by
  // count.
  if (once.count(key) && count >= 1) return;
  call<GuideViewed>(client_, "viewGuide", util::Json::array({key}), client_.aliveToken(), guideViewedResult(),
                    [this, key](const Reply<GuideViewed>& r) {
                      // After a failed call the count is unchanged, so the hint still passes as
                      // unseen.
                      if (!r) return;
                      auto& g = client_.user().guide;
                      auto k = g.find(key);
                      // "boss" goes up one step and stops at 9: 3 becomes 4, 8 becomes 9, 9 stays.
                      // Other keys just become 1.
                      if (k != g.end()) k->second = key == "boss" ? std::min(9, k->second + 1) : 1;
                      // Written before setGuide, which returns at once for a key missing from the
                      // record; the assignment creates the entry if needed.
                      g["grow"] = r->grow;
                      if (r->grow == 0) setGuide("grow");
                    });
  // "grow" has no text in the hint table, so it is reported as viewed without a dialog.
  if (key != "grow") client_.dialogManager().showDialog<GuideDialog>("Guide", key);
}

// Hands the key to the screen that owns its button. A key without an owner, an unset lookup or a
// null owner makes this a no-op, and so it is with removeGuideIcon.
void Guide::setGuideIcon(const std::string& key) {
  GuideOwnerKind kind = guideOwnerOf(key);
  if (kind == GuideOwnerKind::None || !owners_) return;
  if (GuideIconOwner* o = owners_(kind)) o->setGuideIcon(key);
}

void Guide::removeGuideIcon(const std::string& key) {
  GuideOwnerKind kind = guideOwnerOf(key);
  if (kind == GuideOwnerKind::None || !owners_) return;
  if (GuideIconOwner* o = owners_(kind)) o->removeGuideIcon(key);
}

bool Guide::checkGuideIcon(const std::string& key) {
  GuideOwnerKind kind = guideOwnerOf(key);
  if (kind == GuideOwnerKind::None || !owners_) return false;
  GuideIconOwner* o = owners_(kind);
  // No owner at the moment counts as no marker.
  return o && o->checkGuideIcon(key);
}

void GuideDialog::onLoad() {
  title_ = child<::ui::Text>("lbl_title");
  message_ = child("pnl_message");
  frame_ = child("Panel_5");
  outer_ = child("Panel_3_0");
  image_ = child("Image_4");
  onClick("btn_close", [this] { close(); });
  // A hint asks nothing of the player, so the shared layout's cancel and yes buttons are hidden
  // and btn_close is left to close it.
  setVisible(*child("btn_cancel"), false);
  setVisible(*child("btn_yes"), false);
}

void GuideDialog::onShow(const std::string& key) {
  shownKey = key;
  title_->setString(guideTitle(key));
  // The dialog object is reused between openings, so the previous hint's text must go before the
  // new one is added.
  if (text_) text_->removeFromParent(true);
  int boss = 0;
  auto& g = client().user().guide;
  if (auto it = g.find("boss"); it != g.end()) boss = it->second;
  // The count of the step shown is the one before the reply raises it.
  auto rt = newRichText(client(), guideText(client(), key, boss), message_->getContentSize().width);
  // Everything below is sized from this height, so the text is laid out first. A height of 100
  // gives a message panel of 110 with the text's top at 105, a frame of 126, an outer panel of 305
  // and the picture at y = 300.
  engine::Size sz = layoutRichText(*rt);
  float h = sz.height;
  textHeight = h;
  rt->setAnchorPoint({0, 1});
  message_->setContentSize({message_->getContentSize().width, h + 10});
  rt->setPosition(0, h + 5);
  message_->addChild(rt);
  text_ = rt;
  frame_->setContentSize({frame_->getContentSize().width, h + 26});
  outer_->setContentSize({outer_->getContentSize().width, h + 205});
  image_->setPosition(outer_->getContentSize().width / 2, h + 200);
  // The title rides on the message box, however tall its text made it: below the
  // picture, clear of the box's top rim.
  title_->setPositionY(frame_->getPositionY() + frame_->getContentSize().height + kTitleAboveFrame);
}

}  // namespace game
