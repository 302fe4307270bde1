/*
 * Turns an equipment record, an item id or a player summary into pictures and marks on a frame
 * widget. The client forms fetch the config tables and an IconEnv and pass them to the widget
 * forms, which first call the matching spec function and then bring the frame's named children
 * into line with the result. Because a frame can be drawn again with other content, a drawing path
 * also has to hide or remove marks that no longer apply. Children sit in fixed layers: picture 1,
 * texts 2, glows 3, sockets 4, lock 5.
 */
#include "game/kit/icon_renderers.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/kit/rich_helpers.h"
#include "platform/file_utils.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

using util::Json;

// At 12 frames a second these 25 frames loop in about 2.1 seconds, while the 30 of the dual glow
// take 2.5.
GlowSpec mythicGlow() { return {"res/effects/main-equip.plist", "_%03d.png", 25, 12, 0.9f}; }
GlowSpec dualMythicGlow() { return {"res/effects/main-equip3.plist", "adv3_%03d.png", 30, 12, 1.1f}; }

namespace {
std::string framePicture(int n) {
  return fmt::format("res/ui/images/img_{}.png", n);
}
}  // namespace

// A null piece gives just a frame and a placeholder: 0.png when emptyIcon is set, otherwise
// icon_18. hasEquip then stays false, which tells setEquipImg to strip the marks.
EquipIconSpec equipIconSpec(const ConfigData& cfg, const EquipRecord* e, bool emptyIcon, std::string_view mode) {
  EquipIconSpec s;
  s.touchAbsorb = mode == "tunshi";
  if (!e) {
    s.frame = "res/ui/images/img_36.png";
    s.icon = emptyIcon ? "res/equip/0.png" : "res/ui/icon/icon_18.png";
    return s;
  }
  s.hasEquip = true;
  const EquipModel* row = cfg.equip(e->ceid);
  // Star 0 gives img_36 and star 4 gives img_40; a piece with issuit 1 takes img_41 whatever its
  // star.
  s.frame = framePicture(e->issuit == 1 ? 41 : 36 + e->star);
  // A ceid missing from the tables still draws, with picture 0 and a level worked out from 0.
  s.icon = "res/equip/" + (row ? row->picindex : std::string("0")) + ".png";
  s.level = "Lv" + std::to_string(shownEquipLevel(row ? row->lv : 0));
  if (e->uplv > 0) s.enhance = "+" + std::to_string(e->uplv);
  if (s.touchAbsorb && e->advlv > 0) s.absorb = std::to_string(e->advlv) + "성";
  // The order in the list matters: setEquipImg stores the first of two glows as kGlow2 and the
  // second as kGlow. The dual test comes first so that a piece passing both tests gets both glows.
  if (isAdv2Equip(*e)) {
    s.glows = {dualMythicGlow(), mythicGlow()};
  } else if (isAdvEquip(*e)) {
    s.glows = {mythicGlow()};
  }
  for (int i = 1; i <= e->sock; ++i) {
    SocketMark m;
    // Centres the row on x 0 in steps of 18: three sockets land at -18, 0 and 18, two at -9 and 9.
    m.x = static_cast<float>((1 - e->sock) * 9 + 18 * (i - 1));
    int gem = e->gemAt(i);
    if (gem != 0) {
      // The hundreds digit of the gem id picks the picture: id 2305 leaves 305, then 3, so
      // icon_31.
      m.gem = fmt::format("res/ui/icon/icon_{}.png", 28 + (gem % 1000) / 100);
    }
    s.sockets.push_back(std::move(m));
  }
  s.lock = e->lock == 1;
  return s;
}

// An id of 0 or below ends early with the empty picture, though its frame still follows grade. For
// a rune the grade argument is overridden by the one in its id. A count of 0 or less leaves the
// count text empty, and an id without a table row gets no name.
ItemIconSpec itemIconSpec(const ConfigData& cfg, int itemId, double count, bool nameFlag, std::optional<int> grade) {
  ItemIconSpec s;
  s.frame = framePicture(36 + grade.value_or(0));
  if (itemId <= 0) {
    s.empty = true;
    s.icon = "res/equip/0.png";
    return s;
  }
  const ItemRow* row = cfg.item(itemId);
  if (row && row->type == 3) {
    // A rune's id carries its look in its decimal digits: the first is the job, the fourth the
    // grade. Id 2014 gives job 2 and grade 4, hence frame img_40, the glow and res/skill/1204.png.
    // An id of fewer than four digits counts as grade 0.
    std::string digits = std::to_string(itemId);
    int job = digits[0] - '0';
    int g = digits.size() >= 4 ? digits[3] - '0' : 0;
    s.isRune = true;
    s.frame = framePicture(36 + g);
    s.runeGlow = g >= 4;
    s.icon = fmt::format("res/skill/1{}0{}.png", job, g);
  } else {
    s.icon = "res/item/" + util::numText(row ? textToNumber(row->imgs) : 0) + ".png";
  }
  if (count > 0) {
    // "x" + the count, put together so that GCC 12 does not warn falsely of an overlapping copy.
    s.count = util::numText(count);
    s.count.insert(s.count.begin(), 'x');
  }
  if (nameFlag && row) s.name = row->name;
  return s;
}

UserIconSpec userIconSpec(const Json& p) {
  UserIconSpec s;
  s.head = getUserHeadImg(static_cast<int>(util::toInt(util::field(p, "ujob"))),
                          static_cast<int>(util::toInt(util::field(p, "sex"))),
                          static_cast<int>(util::toInt(util::field(p, "senior"))));
  s.name = util::toText(util::field(p, "uname"));
  s.level = "Lv." + util::toText(util::field(p, "ulv"));
  return s;
}

// ---------------------------------------------------------------- widgets

namespace {


engine::Node* child(ui::ImageView& frame, const char* name) { return frame.getChildByName(name); }

// Does nothing when the child is absent, so callers can clear a mark without knowing whether it
// was ever drawn.
void removeMark(ui::ImageView& frame, const char* name) {
  if (engine::Node* n = child(frame, name)) n->removeFromParent(true);
}

// Keeps the child in the frame, so a later draw can show it again without building a new one.
void hideMark(ui::ImageView& frame, const char* name) {
  if (engine::Node* n = child(frame, name)) n->setVisible(false);
}

// A system-font text with an opaque black outline of width 2, made once and updated.
ui::Text* textMark(ui::ImageView& frame, const char* name, const std::string& text, float size, engine::Vec2 pos,
                   engine::Vec2 anchor) {
  auto* t = dynamic_cast<ui::Text*>(child(frame, name));
  if (!t) {
    // A child of this name that is not a text has to go first, or two children would answer to one
    // name.
    removeMark(frame, name);
    auto made = ui::Text::create(text, "", size);
    made->setName(name);
    made->enableOutline(colors::Black, 2);
    t = made.get();
    frame.addChild(made, 2);
  }
  // Set again on each call, visibility included, because a reused text may have been hidden by
  // hideMark or drawn with other values.
  t->setString(text);
  t->setFontSize(size);
  t->setTextColor(colors::White);
  t->setAnchorPoint(anchor);
  t->setPosition(pos);
  t->setVisible(true);
  return t;
}

// Makes the picture child on demand, centred in the frame; one that is already there keeps its own
// position.
ui::ImageView* itemChild(ui::ImageView& frame) {
  auto* item = dynamic_cast<ui::ImageView*>(child(frame, iconmark::kItem));
  if (!item) {
    auto made = ui::ImageView::create();
    made->setName(iconmark::kItem);
    engine::Size sz = frame.getContentSize();
    made->setPosition(sz.width / 2, sz.height / 2);
    item = made.get();
    frame.addChild(made, 1);
  }
  return item;
}

// When the file is missing, the image keeps the picture it had.
void loadGuarded(ui::ImageView& img, const std::string& file, const IconEnv& env) {
  if (!env.exists || env.exists(file)) img.loadTexture(file);
}

// Leaves an existing glow alone, so a redraw does not restart its animation, but neither does it
// show a hidden one. When makeGlow returns null nothing is stored, and the next draw tries again.
void glowMark(ui::ImageView& frame, const char* name, const GlowSpec& glowSpec, const IconEnv& env) {
  if (child(frame, name) || !env.makeGlow) return;
  engine::Node::Ptr glow = env.makeGlow(glowSpec);
  if (!glow) return;
  glow->setName(name);
  engine::Size sz = frame.getContentSize();
  glow->setPosition(sz.width / 2, sz.height / 2);
  glow->setScale(glowSpec.scale);
  frame.addChild(glow, 3);
}

}  // namespace

void setEquipImg(ui::ImageView& frame, const ConfigData& cfg, const EquipRecord* piece, bool emptyIcon,
                 std::string_view mode, const IconEnv& env) {
  EquipIconSpec s = equipIconSpec(cfg, piece, emptyIcon, mode);
  frame.loadTexture(s.frame);
  itemChild(frame)->loadTexture(s.icon);
  if (!s.hasEquip) {
    // An empty slot returns early and skips the tidying done further down, so a new kind of
    // equipment mark has to be added to this list as well.
    for (const char* m : {iconmark::kLevel, iconmark::kEnhance, iconmark::kAbsorb, iconmark::kGlow, iconmark::kGlow2,
                          iconmark::kSockets, iconmark::kLock}) {
      removeMark(frame, m);
    }
    return;
  }
  textMark(frame, iconmark::kLevel, s.level, 25, {52, 0}, {0.5f, 0.5f});
  if (!s.enhance.empty()) {
    textMark(frame, iconmark::kEnhance, s.enhance, 25, {95, 95}, {1, 1});
  } else {
    hideMark(frame, iconmark::kEnhance);
  }
  // In other modes the absorption mark stays as the last call left it.
  if (s.touchAbsorb) {
    if (!s.absorb.empty()) {
      textMark(frame, iconmark::kAbsorb, s.absorb, 25, {8, 95}, {0, 1});
    } else {
      hideMark(frame, iconmark::kAbsorb);
    }
  }
  // Glows: the dual glow is the main-equip3 animation plus the single one.
  if (s.glows.size() == 2) {
    glowMark(frame, iconmark::kGlow2, s.glows[0], env);
    glowMark(frame, iconmark::kGlow, s.glows[1], env);
  } else if (s.glows.size() == 1) {
    // A single mythic piece drawn where a dual one was keeps the shared glow and loses the second.
    removeMark(frame, iconmark::kGlow2);
    glowMark(frame, iconmark::kGlow, s.glows[0], env);
  } else {
    removeMark(frame, iconmark::kGlow2);
    removeMark(frame, iconmark::kGlow);
  }
  // The socket strip is rebuilt each time.
  removeMark(frame, iconmark::kSockets);
  if (!s.sockets.empty()) {
    auto strip = engine::Node::create();
    strip->setName(iconmark::kSockets);
    strip->setPosition(53, 20);
    // m.x is relative to the strip, so moving the strip moves its sockets and their gems together.
    for (const auto& m : s.sockets) {
      auto socket = ui::ImageView::create("res/ui/icon/icon_28.png");
      socket->setPosition(m.x, 0);
      if (!m.gem.empty()) {
        auto gem = ui::ImageView::create(m.gem);
        engine::Size sz = socket->getContentSize();
        gem->setPosition(sz.width / 2, sz.height / 2);
        socket->addChild(gem);
      }
      strip->addChild(socket);
    }
    frame.addChild(strip, 4);
  }
  // The lock mark exists on every drawn piece and is shown only when locked.
  auto* lock = dynamic_cast<ui::ImageView*>(child(frame, iconmark::kLock));
  if (!lock) {
    auto made = ui::ImageView::create("res/ui/images/img_340.png");
    made->setName(iconmark::kLock);
    lock = made.get();
    frame.addChild(made, 5);
  }
  // Hung by its top left corner, 10 in from the frame's left and top edges: in a frame 104 high
  // its y is 94.
  lock->setAnchorPoint({0, 1});
  lock->setPosition(10, frame.getContentSize().height - 10);
  lock->setVisible(s.lock);
}

void setItemImg(ui::ImageView& frame, const ConfigData& cfg, int itemId, double count, bool nameFlag,
                std::optional<int> grade, const IconEnv& env) {
  ItemIconSpec s = itemIconSpec(cfg, itemId, count, nameFlag, grade);
  frame.loadTexture(s.frame);
  ui::ImageView* item = itemChild(frame);
  if (s.empty) {
    removeMark(frame, iconmark::kName);
    removeMark(frame, iconmark::kCount);
    removeMark(frame, iconmark::kRuneGlow);
    loadGuarded(*item, s.icon, env);
    return;
  }
  if (s.isRune) {
    if (s.runeGlow) {
      glowMark(frame, iconmark::kRuneGlow, mythicGlow(), env);
      // glowMark returns early for a glow that exists, and an earlier rune of lower grade may have
      // hidden it, so it is shown here.
      if (engine::Node* g = child(frame, iconmark::kRuneGlow)) g->setVisible(true);
    } else {
      hideMark(frame, iconmark::kRuneGlow);
    }
  } else {
    removeMark(frame, iconmark::kRuneGlow);
  }
  loadGuarded(*item, s.icon, env);
  if (!s.count.empty()) {
    textMark(frame, iconmark::kCount, s.count, 25, {90, 10}, {1, 0});
  } else {
    removeMark(frame, iconmark::kCount);
  }
  if (!s.name.empty()) {
    ui::Text* name = textMark(frame, iconmark::kName, s.name, 18, {52, -15}, {0.5f, 0.5f});
    // A long name is drawn narrower, to its frame's width, not into the next cell.
    const float room = frame.getContentSize().width;
    // With room for 104, a name 130 wide is scaled to 0.8. The scale returns to 1 for a name that
    // fits, since the same text widget may have served a longer one.
    const float w = name->getContentSize().width;
    name->setScale(w > room ? room / w : 1.0f);
  } else {
    removeMark(frame, iconmark::kName);
  }
}

// Leaves the frame's own picture alone; the head goes into the item child, and both texts are set
// whether or not they are empty.
void setUserItemImg(ui::ImageView& frame, const Json& player, const IconEnv& env) {
  UserIconSpec s = userIconSpec(player);
  loadGuarded(*itemChild(frame), s.head, env);
  textMark(frame, iconmark::kUserName, s.name, 25, {52, -20}, {0.5f, 0.5f});
  textMark(frame, iconmark::kUserLevel, s.level, 25, {52, 10}, {0.5f, 0.5f});
}

// Both functions hold a plain pointer to the client, so the settings must not be used once the
// client is gone.
IconEnv iconEnvOf(Client& client) {
  IconEnv env;
  Client* c = &client;
  env.makeGlow = [c](const GlowSpec& g) -> engine::Node::Ptr {
    // Swaps the six characters of ".plist" for ".png", pairing main-equip.plist with
    // main-equip.png; a GlowSpec's plist therefore has to end in that extension.
    std::string png = g.plist.substr(0, g.plist.size() - 6) + ".png";
    return createAnimation(*c, g.plist, png, g.pattern, g.frames, g.fps, engine::Vec2{0.5f, 0.5f});
  };
  env.exists = [c](const std::string& path) { return c->files().exists(path); };
  return env;
}

// The settings are made for this one call and dropped when it returns.
void setEquipImg(Client& client, ui::ImageView& frame, const EquipRecord* piece, bool emptyIcon,
                 std::string_view mode) {
  setEquipImg(frame, client.configData(), piece, emptyIcon, mode, iconEnvOf(client));
}

void setItemImg(Client& client, ui::ImageView& frame, int itemId, double count, bool nameFlag,
                std::optional<int> grade) {
  setItemImg(frame, client.configData(), itemId, count, nameFlag, grade, iconEnvOf(client));
}

void setUserItemImg(Client& client, ui::ImageView& frame, const Json& player) {
  setUserItemImg(frame, player, iconEnvOf(client));
}

}  // namespace game
