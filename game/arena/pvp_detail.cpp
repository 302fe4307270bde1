// Another player's card: that player's stats computed by the hero's own sheet
// rules into a record of the card's own, the ten worn slots (read-only
// details), the friend request and the chat block.
#include "game/arena/arena_dialogs.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/chat/chat_ui.h"
#include "game/core/client.h"
#include "game/core/service_registry.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {

// Shows another player's card from one server reply. onShow asks for the player and apply stores
// the reply, rebuilds the worn pieces by slot, has computeCardStats work out the numbers and then
// fills the widgets. The stats come from a temporary User filled with the reply's fields and run
// through the stat sheet. The member uid names the player last asked for while loaded holds the
// last reply applied, so the two can differ until an answer arrives.
constexpr int kSlots[10] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};
// Properties with a label of their own, named lbl_ plus the number. 10 and 11 are left out because
// they are the two ends of the damage range, drawn together in lbl_dmg.
constexpr int kShownProps[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 26, 27};

// Parses a comma-separated id list and drops zero and negative entries; order and duplicates stay,
// so "5,0,-3,5" gives 5 and 5.
std::vector<int> positiveIds(const std::string& text) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (const auto& part : util::split(text, ",")) {
    const int id = static_cast<int>(util::toInt(util::Json(part)));
    if (id > 0) out.push_back(id);
  }
  return out;
}

// The chat's ignore list while the entry's chat lives; none before and after.
ChatIgnoreList* chatOf(Client& c) { return c.serviceRegistry().find<ChatIgnoreList>(); }

}  // namespace

// Every input has to be in the temporary User before buildStatSheet runs, since statSheetValue is
// read from that same record afterwards.
CardStats computeCardStats(const ConfigData& cfg, const OtherPlayerDetail& d) {
  // A record of the card's own: the player's own record stays untouched.
  User other;
  other.ujob = static_cast<int>(util::toInt(util::field(d.info, "ujob")));
  other.ulv = static_cast<int>(util::toInt(util::field(d.info, "ulv")));
  // The medal doubles at that player's own five stars, when the reply names them.
  other.seniorstar = static_cast<int>(util::toInt(util::field(d.info, "seniorstar")));
  const util::Json& s = d.summary;
  equipPropsToTable(other.userEquipProps, util::toText(util::field(s, "ep")));
  other.userSkill = positiveIds(util::toText(util::field(s, "skill")));
  other.userSeniorSkill = positiveIds(util::toText(util::field(s, "seniorskill")));
  const std::string research = util::toText(util::field(s, "research"));
  if (!research.empty())
    for (const auto& pair : util::split(research, ",")) {
      // Blank pieces and ids of 0 or less are skipped. If an id occurs twice, the later level
      // replaces the earlier one.
      if (pair.empty()) continue;
      auto [id, level] = splitBarPair(pair);
      if (id > 0) other.userManorSkill[static_cast<int>(id)] = static_cast<int>(level);
    }
  // All four elements start at level 0, so one that the reply does not mention still has an entry.
  for (int e = 1; e <= 4; ++e) other.elementLevel[e] = 0;
  // A key packs element and level as element * 10000 + level: 20015 is element 2 at level 15. A
  // key such as 50003 names element 5 and is ignored.
  for (int key : positiveIds(util::toText(util::field(s, "element"))))
    if (key / 10000 >= 1 && key / 10000 <= 4) other.elementLevel[key / 10000] = key % 10000;
  buildStatSheet(other, cfg);
  CardStats out;
  for (int p : kShownProps) out.values[p] = statSheetValue(other, p);
  out.dmgMin = statSheetValue(other, 10);
  out.dmgMax = statSheetValue(other, 11);
  return out;
}

void PvpDetail::onLoad() {
  // The labels are kept in a map under their widget names, which lets apply reach them with the
  // same "lbl_" plus number.
  for (int p : kShownProps) labels_["lbl_" + std::to_string(p)] = child<ui::Text>("lbl_" + std::to_string(p));
  for (const char* l : {"lbl_dmg", "lbl_power", "lbl_title", "lbl_club", "lbl_chenghao"})
    labels_[l] = child<ui::Text>(l);
  // The slot numbers have gaps, and each serves both as the suffix of the frame's widget name and
  // as the key looked up in worn.
  for (int slot : kSlots) {
    auto* frame = child<ui::ImageView>("equip_" + std::to_string(slot));
    frame->setTouchEnabled(true);
    slots_[slot] = frame;
    onClick(frame, [this, slot] { openSlot(slot); });
  }
  jobIcon_ = child<ui::ImageView>("icon_job");
  jobText_ = child<ui::ImageView>("text_job");
  portrait_ = child<ui::ImageView>("img_job");
  titleBadge_ = child<ui::ImageView>("img_chenghao");
  child("img_grp")->setVisible(false);
  ignore_ = child<ui::Button>("btn_ignore");
  friend_ = child<ui::Button>("btn_friend");
  onClick(ignore_, [this] { pressIgnore(); });
  onClick(friend_, [this] { pressFriend(); });
  onClick("btn_close", [this] { close(); });
}

void PvpDetail::onShow(long long id, const std::string& from) {
  // Remembered before the request so that the reply can be matched: open player 7 and then 9, and
  // a late answer for 7 is dropped.
  uid = id;
  source = from;
  ChatIgnoreList* chat = chatOf(client());
  // Blocking is offered only from the chat, while the chat exists and the player is not already
  // ignored. The friend button is hidden when the card was opened from the friend list.
  ignore_->setVisible(source == "chat" && chat && !chat->isIgnored(id));
  friend_->setVisible(source != "friend");
  call<OtherPlayerDetail>(client(), "getPvpDetail", util::Json::array({id}), client().shellService().stayToken(),
                     playerDetailReply(), [this, id](const Reply<OtherPlayerDetail>& r) {
                       if (!r) return client().messageManager().show(r.text());
                       if (id != uid) return;  // a later opening asked for another player
                       apply(*r);
                     });
}

void PvpDetail::apply(const OtherPlayerDetail& d) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  loaded = d;
  // worn is rebuilt from nothing so that no piece of the previous player remains. Entries that are
  // not objects are skipped, and of two pieces with the same etype the later one stays.
  worn.clear();
  for (const auto& p : d.pieces) {
    if (!p.is_object()) continue;
    EquipRecord piece = EquipRecord::fromJson(p);
    updateEquipInfo(cfg, piece);
    worn[piece.etype] = piece;
  }
  stats = computeCardStats(cfg, d);
  // The data above is stored even when the widgets do not exist; everything below needs them.
  if (!ui) return;
  for (int p : kShownProps) labels_["lbl_" + std::to_string(p)]->setString(util::numText(stats.values[p]));
  labels_["lbl_dmg"]->setString(util::numText(stats.dmgMin) + "-" + util::numText(stats.dmgMax));
  const util::Json& info = d.info;
  const int job = static_cast<int>(util::toInt(util::field(info, "ujob")));
  const int sex = static_cast<int>(util::toInt(util::field(info, "sex")));
  const int cls = static_cast<int>(util::toInt(util::field(info, "senior")));
  static const std::map<int, std::pair<const char*, const char*>> jobPictures = {
      {1, {"res/ui/images/img_08.png", "res/ui/icon/text_05.png"}},
      {2, {"res/ui/images/img_07.png", "res/ui/icon/text_04.png"}},
      {3, {"res/ui/images/img_09.png", "res/ui/icon/text_06.png"}}};
  // A job other than 1, 2 or 3 leaves both job pictures as they are.
  if (auto it = jobPictures.find(job); it != jobPictures.end()) {
    jobIcon_->loadTexture(it->second.first);
    jobText_->loadTexture(it->second.second);
  }
  const std::string full = getUserImg(job, sex, cls);
  if (!full.empty()) portrait_->loadTexture(full);
  // Every frame is redrawn, empty ones too, with a null piece and the empty flag set, so a slot's
  // earlier picture does not carry over.
  for (int slot : kSlots) {
    auto it = worn.find(slot);
    setEquipImg(client(), *slots_[slot], it == worn.end() ? nullptr : &it->second, it == worn.end(), "");
  }
  labels_["lbl_power"]->setString("전투력" + util::numText(util::toNumber(util::field(info, "zhanli"))));
  labels_["lbl_title"]->setString("Lv." + util::numText(util::toNumber(util::field(info, "ulv"))) + " " +
                                  util::toText(util::field(info, "uname")));
  labels_["lbl_club"]->setString(util::toText(util::field(info, "cname")));
  const int title = static_cast<int>(util::toInt(util::field(info, "nowchid")));
  // Without a positive title id the default value has no row, which leads to the branch that
  // blanks the label and hides the badge. A title that has a name but no badge picture shows the
  // name alone.
  ChengHao ch = title > 0 ? getChengHao(cfg, title) : ChengHao{};
  auto* chLabel = labels_["lbl_chenghao"];
  if (ch.row) {
    chLabel->setString(ch.row->name);
    chLabel->setTextColor(ch.color);
    chLabel->setVisible(true);
    titleBadge_->setVisible(!ch.badge.empty());
    if (!ch.badge.empty()) titleBadge_->loadTexture(ch.badge);
  } else {
    chLabel->setString("");
    titleBadge_->setVisible(false);
  }
}

// An empty slot does nothing. The detail view receives the address of this dialog's own map, so
// worn must outlive its use there.
void PvpDetail::openSlot(int slot) {
  auto it = worn.find(slot);
  if (it == worn.end() || !loaded) return;
  const int cls = static_cast<int>(util::toInt(util::field(loaded->info, "senior")));
  client().dialogManager().showSubDialog<EquipDetail>(this, "EquipDetail", it->second, &worn, cls);
}

void PvpDetail::pressFriend() {
  // Success and failure both end in one message, and the card itself does not change.
  call<Done>(
      client(), "reqFriend", util::Json::array({uid}), client().shellService().stayToken(), doneResult(),
      [this](const Reply<Done>& r) { client().messageManager().show(r ? "친구 신청 성공!" : r.text()); });
}

void PvpDetail::pressIgnore() {
  ChatIgnoreList* chat = chatOf(client());
  // Only the player on the card: a press before the reply of a new opening blocks nobody.
  if (!chat || !loaded || util::toInt(util::field(loaded->info, "uid")) != uid) return;
  chat->addToIgnoreList(util::toInt(util::field(loaded->info, "uid")));
  client().messageManager().show("차단 성공! 해당 유저의 채팅을 차단하였습니다.");
  // Matches the rule in onShow, where an ignored player gets no block button.
  ignore_->setVisible(false);
}

}  // namespace game
