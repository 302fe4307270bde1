/*
 * Turns one player row of JSON into texts and widget contents for the competitions' lists. rowInt
 * and rowText fetch single fields, and isNpc, rowName, drawPlayerRow and openPlayerCard build on
 * them, so the NPC test is made in one place. Nothing is kept between calls: widgets are looked up
 * by name each time, and a name the layout lacks is skipped.
 */
#include "game/arena/arena_rows.h"

#include <cstdio>
#include <stdexcept>

#include "game/arena/arena_dialogs.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

long long rowInt(const util::Json& row, const char* key) { return util::toInt(util::field(row, key)); }
std::string rowText(const util::Json& row, const char* key) { return util::toText(util::field(row, key)); }
bool isNpc(const util::Json& row) { return rowInt(row, "uid") < kFirstPlayerUid; }

std::shared_ptr<ui::Widget> rowOf(Client& client, const char* layout) {
  auto row = std::dynamic_pointer_cast<ui::Widget>(client.layouts().load(layout));
  if (!row) throw std::runtime_error(std::string("layout ") + layout + " has no widget at its root");
  return row;
}

std::string numberedPicture(const char* pattern, int n) {
  char buf[128];
  // The pattern must hold exactly one int conversion: "img_%d.png" with 7 gives "img_7.png". A
  // result longer than 127 characters is cut to fit the buffer.
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

std::string rowName(const util::Json& row) {
  std::string s = rowText(row, "uname");
  // The NPC test comes first, so a guild name on an NPC row is not shown: uid 9999 gets the mark,
  // 10000 goes on to the guild.
  if (isNpc(row)) return s + "[NPC]";
  const util::Json& cname = util::field(row, "cname");
  if (!cname.is_null() && !util::toText(cname).empty()) s += "[" + util::toText(cname) + "]";
  return s;
}

std::string awardsText(const ConfigData& cfg, const util::Json& awards, AwardForm form) {
  std::string out;
  if (!awards.is_array()) return out;
  auto one = [&](int id, const std::string& count) {
    const ItemRow* item = cfg.item(id);
    // An id the tables lack still gets its entry, with an empty name, so a count of 5 reads "*5".
    const std::string name = item ? item->name : "";
    out += form == AwardForm::BlankBefore ? " " + name + "*" + count : name + "*" + count + " ";
  };
  for (const auto& a : awards) {
    const int id = static_cast<int>(util::toInt(util::field(a, "itemid")));
    const double n = util::toNumber(util::field(a, "count"));
    if (id <= 0 || n <= 0) continue;
    one(id, util::numText(n));
    // Item 7 with count 50 thus gives two entries ending in "*50", the second named after item 8.
    if (id == 7) one(8, util::numText(n));
  }
  return out;
}

void drawPlayerRow(Client& client, ui::Widget& row, const util::Json& entry, bool levelLabel) {
  const int job = static_cast<int>(rowInt(entry, "ujob"));
  const int sex = static_cast<int>(rowInt(entry, "sex"));
  const int cls = static_cast<int>(rowInt(entry, "senior"));
  if (auto* head = dynamic_cast<ui::ImageView*>(ui::find(&row, "img_head"))) {
    const std::string pic = getUserHeadImg(job, sex, cls);
    // An empty picture name leaves the portrait as it is, whereas the job icon below is hidden.
    if (!pic.empty()) head->loadTexture(pic);
  }
  if (auto* lv = dynamic_cast<ui::Text*>(ui::find(&row, "lbl_lv"))) {
    lv->setString(levelLabel ? "Lv." + util::numText(util::toNumber(util::field(entry, "ulv"))) : "");
  }
  if (auto* icon = dynamic_cast<ui::ImageView*>(ui::find(&row, "img_job"))) {
    const std::string pic = getUserJobIcon(job, cls);
    icon->setVisible(!pic.empty());
    if (!pic.empty()) icon->loadTexture(pic);
  }
  for (const char* hidden : {"img_medal", "img_grp"})
    if (auto* w = ui::find(&row, hidden)) w->setVisible(false);
}

void openPlayerCard(Client& client, const util::Json& entry, DialogModule* parent) {
  if (isNpc(entry)) return client.messageManager().show(kNpcTouched);
  const long long uid = rowInt(entry, "uid");
  DialogManager& dm = client.dialogManager();
  if (parent)
    dm.showSubDialog<PlayerCard>(parent, PlayerCard::kName, uid, std::string());
  else
    dm.showDialog<PlayerCard>(PlayerCard::kName, uid, std::string());
}

}  // namespace game
