#include "game/battle/battle_screen.h"

#include <algorithm>
#include <limits>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "engine/drawables.h"
#include "game/battle/battle_statistics.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/kit/rich_helpers.h"
#include "platform/file_utils.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/loading_bar.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "util/json.h"

namespace game {

namespace {
constexpr int kFlashTag = 9999;
// Where a hit's number starts, a little above the middle of the fighter's picture, clear of the
// status line on the picture's lower half; it rises 50, staying under the bars.
constexpr float kTipAboveMiddle = 20;
constexpr float kTipRise = 50;
// Room kept between the queued-battle label and the field's right edge.
constexpr float kStateRightMargin = 8;

// Drawn at its own size where it fits the room, smaller where it does not.
void scaleToWidth(engine::Node& n, float room) {
  n.setScale(1);
  const float wide = n.getContentSize().width;
  if (wide > room && wide > 0) n.setScale(room / wide);
}
}  // namespace

BattleScreenView::BattleScreenView(Client& client) : LayoutBinding(&client, "res/ui/battle.json") {}

BattleScreenView::~BattleScreenView() = default;

void BattleScreenView::bind(engine::Node::Ptr root) {
  root_ = root;
  engine::Node* r = root.get();
  const float H = client_->director().getWinSize().height;
  root->setContentSize({640, H});
  child<ui::ImageView>(r, "Image_16")->setContentSize({640, H - 370});
  field_ = child<ui::ImageView>(r, "Image_17");
  field_->setPosition({0, H - 370});
  map_ = child<ui::Text>(r, "lbl_map");
  map_->setPosition({320, H - 400});
  journal_ = child<ui::Layout>(r, "battle_log");
  journal_->setContentSize({580, H - 540});
  chat_ = child<ui::Layout>(r, "pnl_chat");
  for (const char* n : {"chat_log", "club_chat_log", "pnl_chat"})
    child<ui::Widget>(r, n)->setContentSize({580, H - 605});
  changeMap_ = child<ui::Button>(r, "button_changemap");
  changeMap_->setPosition({90, H - 400});
  quickBattle_ = child<ui::Button>(r, "button_quick_battle");
  quickBattle_->setPosition({550, H - 400});
  // The settings, the chat switch and the statistics stand in a strip along
  // the foot of the battlefield: the band above the journal holds the stage
  // name between the map and sweep buttons, and the journal takes the rest.
  battleSet_ = child<ui::Button>(r, "button_battleSet");
  battleSet_->setPosition({550, H - 344});
  child<ui::Button>(r, "btn_battle_statistics")->setPosition({90, H - 344});
  child<ui::Button>(r, "btn_chat")->setPosition({320, H - 344});
  child<ui::ImageView>(r, "img_new_chat")->setPosition({390, H - 328});
  // In chat mode the channel and settings buttons take the sweep button's
  // side of that band (the sweep and settings buttons are hidden then); the
  // chat log fills the panel and the input row stands under it.
  const float band = H - 400 - chat_->getPositionY();
  child<ui::Button>(r, "button_chat_channel")->setPosition({420, band});
  child<ui::Button>(r, "button_chat_setup")->setPosition({540, band});
  send_ = child<ui::Button>(r, "btn_do_send");
  chatButton_ = child<ui::Button>(r, "btn_chat");
  input_ = child<ui::Layout>(r, "pnl_input");

  const char* names[5] = {"pnl_player", "pnl_hire", "pnl_enemy1", "pnl_enemy2", "pnl_enemy3"};
  for (int i = 0; i < 5; ++i) {
    Panel& p = panels_[static_cast<size_t>(i)];
    p.root = child<ui::Layout>(r, names[i]);
    engine::Node* pr = p.root;
    p.name = child<ui::Text>(pr, "lbl_name");
    p.icon = child<ui::ImageView>(pr, "img_icon");
    p.hp = child<ui::LoadingBar>(pr, "bar_hp");
    p.hpBefore = child<ui::LoadingBar>(pr, "Bar_before_hp");
    p.hpText = child<ui::Text>(pr, "text_hp");
    p.dead = child<ui::ImageView>(pr, "img_dead");
    p.buff = child<ui::Layout>(pr, "pnl_buff");
    p.mp = optionalChild<ui::LoadingBar>(pr, "bar_mp");
    p.boss = optionalChild<ui::ImageView>(pr, "img_boss");
    p.back = optionalChild<ui::ImageView>(pr, "img_back");
    p.home = p.root->getPosition();
    p.root->setVisible(false);
  }
  newChat_ = child<ui::ImageView>(r, "img_new_chat");
  newChat_->setVisible(false);
  time_ = child<ui::Text>(r, "lbl_time");
  time_->setVisible(false);
  child<ui::ImageView>(r, "img_type")->setVisible(false);
  say_ = child<ui::Button>(r, "btn_say");
  say_->setVisible(false);
  tips_ = child<ui::Button>(r, "btn_tips");
  tipsMark_ = child<ui::ImageView>(r, "img_mark");
  tips_->setVisible(false);
  tips_->setTouchEnabled(false);
  vs_ = child<ui::ImageView>(r, "img_VS");
  vs_->setVisible(true);
  change_ = child<ui::Button>(r, "btn_change");
  change_->loadTextureNormal("res/ui/button/btn_197.png");
  stat_ = child<ui::ImageView>(r, "img_stat");
  stat_->loadTexture("res/ui/images/img_193.png");
  state_ = child<ui::Text>(r, "lbl_state");
  state_->setVisible(false);
  state_->enableOutline(colors::Black, 2);
  statistics_.reset();
}

BattleScreenView::Panel* BattleScreenView::panel(int id) {
  switch (id) {
    case 10: return &panels_[0];
    case 11: return &panels_[1];
    case 20: return &panels_[2];
    case 21: return &panels_[3];
    case 22: return &panels_[4];
    default: return nullptr;
  }
}

const BattleScreenView::Panel* BattleScreenView::panel(int id) const {
  return const_cast<BattleScreenView*>(this)->panel(id);
}

void BattleScreenView::hidePanels() {
  for (auto& p : panels_) p.root->setVisible(false);
}

void BattleScreenView::setRole(const FighterEntry& f, const std::string& portrait, const EnemyLook* look) {
  Panel* p = panel(f.id);
  if (!p) return;
  if (look) {
    if (p->back) p->back->loadTexture(look->background);
    p->root->setScale(look->scale);
    p->root->setPosition({look->x, look->y});
    p->home = {look->x, look->y};
    if (p->mp) p->mp->setVisible(look->manaBar);
  }
  p->root->setVisible(true);
  const Combatant& c = f.source;
  p->name->setString(f.side == 1 ? c.name + " Lv." + std::to_string(c.lv)
                                 : "Lv." + std::to_string(c.lv) + " " + c.name);
  fitName(*p);
  loadExternalTexture(*client_, *p->icon, portrait);
  p->hp->setPercent(100);
  p->hpBefore->setPercent(100);
  p->hpText->setString(util::numText(f.hp) + "/" + util::numText(f.hpMax));
  p->dead->setVisible(false);
  stat_->setVisible(false);
  if (p->boss) p->boss->setVisible(c.isboss == 1);
  if (p->mp) p->mp->setPercent(100);
  p->buff->removeAllChildren();
}

// A long name (a boss's, with its mark) is drawn smaller rather than past the panel's edges,
// where it would run into the fighter beside it.
void BattleScreenView::fitName(Panel& p) { scaleToWidth(*p.name, p.root->getContentSize().width); }

void BattleScreenView::updateRole(const FighterEntry& f) {
  Panel* p = panel(f.id);
  if (!p) return;
  float pct = f.hpMax > 0 ? static_cast<float>(100.0 * f.hp / f.hpMax) : 0.0f;
  p->hp->setPercent(pct);
  ui::LoadingBar* before = p->hpBefore;
  before->setVisible(true);
  before->stopAllActions();
  before->setOpacity(255);
  before->runAction(engine::Sequence::create(
      {engine::DelayTime::create(0.1), engine::FadeOut::create(0.5), engine::CallFunc::create([before, pct] {
         before->setVisible(false);
         before->setOpacity(255);
         before->setPercent(pct);
       })}));
  p->hpText->setString(util::numText(f.hp) + "/" + util::numText(f.hpMax));
  p->dead->setVisible(f.hp <= 0);
  if (p->mp) p->mp->setPercent(f.mpMax > 0 ? static_cast<float>(100.0 * f.mp / f.mpMax) : 0.0f);
}

void BattleScreenView::updateBuff(const FighterEntry& f, const RichMessage& text) {
  Panel* p = panel(f.id);
  if (!p) return;
  p->buff->removeAllChildren();
  if (text.empty()) return;
  const engine::Size area = p->buff->getContentSize();
  auto rt = newRichText(*client_, text, 0);
  const engine::Size one = layoutRichText(*rt);
  // Two or three effects make a line wider than the area: it is broken between effects onto a
  // second line where that stays on what holds the area (a fighter's picture), and drawn smaller
  // where it would not or where one effect alone is wider, so that it never runs over the
  // fighter beside it or the buttons under the field.
  if (one.width > area.width) {
    auto widthOf = [this](const RichMessage& m) {
      auto r = newRichText(*client_, m, 0);
      return layoutRichText(*r).width;
    };
    RichMessage broken, line;
    for (RichElement e : text) {
      if (!line.empty() && !e.text.empty() && e.text[0] == ' ') {
        RichMessage longer = line;
        longer.push_back(e);
        if (widthOf(longer) > area.width) {
          e.text[0] = '\n';
          broken.push_back(e);
          line = {e};
          line.back().text.erase(0, 1);
          continue;
        }
      }
      line.push_back(e);
      broken.push_back(e);
    }
    auto two = newRichText(*client_, broken, 0);
    const engine::Size ts = layoutRichText(*two);
    const float mid = p->buff->getPositionY() + area.height / 2;
    const engine::Node* holder = p->buff->getParent();
    const bool room = holder && ts.height <= 2 * area.height && mid - ts.height / 2 >= 0 &&
                      mid + ts.height / 2 <= holder->getContentSize().height;
    if (room) {
      rt = two;
      if (ts.width > area.width) rt->setScale(area.width / ts.width);
    } else {
      rt->setScale(area.width / one.width);
    }
  }
  if (f.side == 1) {
    rt->setAnchorPoint({0, 0.5f});
    rt->setPosition({0, area.height / 2});
  } else {
    rt->setAnchorPoint({1, 0.5f});
    rt->setPosition({area.width, area.height / 2});
  }
  p->buff->addChild(rt);
}

void BattleScreenView::hitFlash(int targetId) {
  Panel* p = panel(targetId);
  if (!p) return;
  if (auto* old = p->icon->getChildByTag(kFlashTag)) {
    old->removeFromParent();
    return;
  }
  // Three frames at 18 frames per second, played once; the sprite then removes itself. Without
  // the effect's sheet in the resources there is no flash (and no log line every second).
  // Looked up once per screen: a fast day flashed about 200,000 times, each a
  // file look-up in every resource folder.
  if (!flashSheet_) flashSheet_ = client_->files().exists("res/effects/p102.plist");
  if (!*flashSheet_) return;
  auto flash = createAnimation(*client_, "res/effects/p102.plist", "res/effects/p102.png", "p102_%d.png", 3, 18,
                               engine::Vec2{0.5f, 0.48f}, p->root->getScale(), 1);
  engine::Size s = p->icon->getContentSize();
  flash->setPosition({s.width / 2, s.height / 2});
  p->icon->addChild(flash, 1, kFlashTag);
}

void BattleScreenView::lunge(int actorId) {
  Panel* p = panel(actorId);
  if (!p) return;
  float dx = actorId < 20 ? 15.0f : -15.0f;
  p->root->stopAllActions();
  p->root->setPosition(p->home);
  p->root->runAction(engine::Sequence::create({engine::MoveBy::create(0.2, {dx, 0}), engine::DelayTime::create(0.1),
                                               engine::MoveBy::create(0.2, {-dx, 0}), engine::DelayTime::create(0.1)}));
}

void BattleScreenView::recoil(int targetId) {
  Panel* p = panel(targetId);
  if (!p) return;
  float dx = targetId < 20 ? -5.0f : 5.0f;
  p->root->stopAllActions();
  p->root->setPosition(p->home);
  p->root->runAction(engine::Sequence::create({engine::MoveBy::create(0.2, {dx, 0}), engine::DelayTime::create(0.1),
                                               engine::MoveBy::create(0.2, {-dx, 0}), engine::DelayTime::create(0.1)}));
}

void BattleScreenView::skillLabel(int actorId, const std::string& text) {
  engine::Vec2 at = actorId == 10 ? engine::Vec2{200, 144} : actorId == 11 ? engine::Vec2{200, 64} : engine::Vec2{440, 124};
  float dx = actorId < 20 ? 50.0f : -50.0f;
  auto label = engine::Label::create(text, 15);
  label->setTextColor(colors::White);
  label->enableOutline(colors::Black, 3);
  label->setPosition(at);
  field_->addChild(label, 8);
  label->runAction(engine::Sequence::create({engine::DelayTime::create(0.5), engine::MoveBy::create(0.3, {dx, 0}),
                                             engine::DelayTime::create(0.2), engine::RemoveSelf::create()}));
}

void BattleScreenView::damageTip(int targetId, const DamageTip& tip) {
  Panel* p = panel(targetId);
  if (!p || tip.text.empty()) return;
  auto label = engine::LabelBMFont::create(tip.text, tip.font);
  // Over the fighter's picture, rising inside the panel: risen from the HP bar it would
  // cover the name above it.
  const engine::Vec2 at = p->icon->getPosition();
  // The rise stops under the lowest of the name's bars and figures: the lower monsters'
  // pictures stand higher in their panels, where a full rise would end on their hit points.
  float barsBottom = std::numeric_limits<float>::max();
  for (const engine::Node* n : {static_cast<const engine::Node*>(p->hp), static_cast<const engine::Node*>(p->hpText),
                                static_cast<const engine::Node*>(p->mp)}) {
    if (!n || !n->isVisible() || !n->getParent()) continue;
    const engine::Rect box = n->getBoundingBox();
    barsBottom = std::min(barsBottom, p->root->convertToNodeSpace(n->getParent()->convertToWorldSpace({box.x, box.y})).y);
  }
  float startY = at.y + kTipAboveMiddle;
  const float above = label->getContentSize().height * (1 - label->getAnchorPoint().y);
  float rise = kTipRise;
  if (barsBottom != std::numeric_limits<float>::max()) {
    const float room = barsBottom - (startY + above);
    if (room < 0) startY += room;  // starts lower instead, still on the picture
    rise = std::clamp(room, 0.0f, kTipRise);
  }
  label->setPosition({at.x, startY});
  p->root->addChild(label, 10, 10);
  label->runAction(engine::Sequence::create({engine::MoveBy::create(1.0, {0, rise}), engine::DelayTime::create(0.5),
                                             engine::FadeOut::create(0.5), engine::RemoveSelf::create()}));
}

void BattleScreenView::setKindPicture(const std::string& path) { vs_->loadTexture(path); }

// The label runs along the top of the field, from the hero's panel to the field's right edge,
// above the monsters' names; a long one (a stage's name with its boss) is drawn smaller to stay
// there.
void BattleScreenView::showStateLabel(bool shown, const std::string& text) {
  if (shown) {
    state_->setString(text);
    scaleToWidth(*state_, 640 - kStateRightMargin - state_->getPositionX());
  }
  state_->setVisible(shown);
}

void BattleScreenView::showStamp(int stamp) {
  if (stamp == 0) {
    stat_->setVisible(false);
    return;
  }
  stat_->loadTexture(stamp == 1 ? "res/ui/images/img_191.png" : "res/ui/images/img_192.png");
  stat_->setVisible(true);
  stat_->stopAllActions();
  stat_->setScale(0.2f);
  stat_->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.6, 1.0f)));
}

void BattleScreenView::showTips(bool show) {
  tips_->setVisible(show);
  tips_->setTouchEnabled(show);
  if (show && !pulsing_) {
    pulsing_ = true;
    tipsMark_->runAction(engine::loopLooks(
        engine::Sequence::create({engine::ScaleTo::create(0.6, 1.3f), engine::ScaleTo::create(0.6, 1.0f)})));
  } else if (!show && pulsing_) {
    pulsing_ = false;
    tipsMark_->stopAllActions();
    tipsMark_->setScale(1);
  }
}

void BattleScreenView::fightTime(int count, bool pulse) {
  engine::Node* parent = vs_->getParent();
  engine::Vec2 at = vs_->getPosition();
  if (count > 0) {
    time_->setString(std::to_string(count));
    time_->setVisible(true);
    if (pulse) {
      auto s = engine::Sprite::create("res/ui/images/img_193.png");
      s->setPosition(at);
      bool even = count % 2 == 0;
      s->setScale(even ? 1.2f : 1.0f);
      parent->addChild(s, 4);
      s->runAction(engine::Sequence::create(
          {engine::ScaleTo::create(1.0, even ? 1.0f : 1.2f), engine::RemoveSelf::create()}));
    }
    return;
  }
  time_->setVisible(false);
  auto s = engine::Sprite::create("res/ui/images/img_204.png");
  s->setPosition(at);
  s->setScale(0.2f);
  parent->addChild(s, 4);
  s->runAction(engine::Sequence::create(
      {engine::EaseBackOut::create(engine::ScaleTo::create(0.6, 1.0f)), engine::RemoveSelf::create()}));
}

void BattleScreenView::setNextPicture(const std::string& path, bool hiddenPicture) {
  if (path.empty()) {
    if (nextPicture_) nextPicture_->removeFromParent();
    nextPicture_.reset();
    return;
  }
  if (nextPicture_) nextPicture_->removeFromParent();
  nextPicture_ = engine::Sprite::create(path);
  nextPicture_->setPosition(vs_->getPosition());
  nextPicture_->setVisible(!hiddenPicture);
  vs_->getParent()->addChild(nextPicture_, 4);
}

void BattleScreenView::setMapName(const std::string& name) { map_->setString(name); }

void BattleScreenView::setStatistics(const BattleStats& stat) {
  if (statistics_) statistics_->setBattleStaticData(stat);
}

void BattleScreenView::resetStatistics() {
  if (statistics_) statistics_->setInitData();
}

void BattleScreenView::pressStatistics(const std::optional<BattleStats>& stat, std::function<int()> currentStage) {
  if (!statistics_) {
    statistics_ = std::make_unique<BattleStatistics>(*client_, std::move(currentStage));
    auto root = statistics_->create();
    if (root_ && root) root_->addChild(root, 50);
    if (stat) statistics_->setBattleStaticData(*stat);
    return;
  }
  statistics_->setShown(!statistics_->shown());
}

void BattleScreenView::dropStatistics() { statistics_.reset(); }

void BattleScreenView::setChatMode(bool on) {
  journal_->setVisible(!on);
  chat_->setVisible(on);
  for (ui::Button* b : {quickBattle_, battleSet_}) {
    b->setVisible(!on);
    b->setTouchEnabled(!on);
  }
  chatButton_->setTitleText(on ? "전투 일지" : "채팅 채널");
  if (on) newChat_->setVisible(false);
}

void BattleScreenView::showNewChatDot(bool on) { newChat_->setVisible(on); }

void BattleScreenView::setInputMode(int mode, bool voiceOn) {
  if (mode == 1) {
    change_->loadTextureNormal("res/ui/button/btn_197.png");
    say_->setVisible(true);
    input_->setVisible(false);
  } else if (voiceOn) {
    change_->loadTextureNormal("res/ui/button/btn_196.png");
    say_->setVisible(false);
    input_->setVisible(true);
  }
}

float BattleScreenView::journalHeight() const { return journal_->getContentSize().height; }
std::string BattleScreenView::mapName() const { return map_->getString(); }
std::string BattleScreenView::stateText() const { return state_->isVisible() ? state_->getString() : ""; }
std::string BattleScreenView::timeText() const { return time_->getString(); }
bool BattleScreenView::timeShown() const { return time_->isVisible(); }
std::string BattleScreenView::panelName(int id) const {
  const Panel* p = panel(id);
  return p ? p->name->getString() : "";
}
std::string BattleScreenView::panelHpText(int id) const {
  const Panel* p = panel(id);
  return p ? p->hpText->getString() : "";
}
float BattleScreenView::panelHpPercent(int id) const {
  const Panel* p = panel(id);
  return p ? p->hp->getPercent() : 0;
}
bool BattleScreenView::panelDead(int id) const {
  const Panel* p = panel(id);
  return p && p->dead->isVisible();
}
bool BattleScreenView::panelShown(int id) const {
  const Panel* p = panel(id);
  return p && p->root->isVisible();
}

}  // namespace game
