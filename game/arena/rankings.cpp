// The rankings tab (category leaders) and the top-20 dialog.
#include "game/arena/arena_dialogs.h"
#include "game/arena/arena_rows.h"
#include "game/arena/arena_screens.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

// One row of this table drives both screens of a category: RankingUI::setItemInfo reads title,
// colour, valueForm and valueKey for a leader's row, and PvpRank::onShow reads command,
// dialogTitle and subtitle for the top 20. The two share the number k from 1 to 7, and the table
// index is k - 1.
struct Category {
  const char* title;
  engine::Color3 colour;
  const char* valueForm;  // "%s" is the value
  // Field of the leader's JSON row that is read as a number and put into valueForm.
  const char* valueKey;
  // Request name that PvpRank sends to fetch this category's list.
  const char* command;
  const char* dialogTitle;
  const char* subtitle;
};

// The order is fixed by the code below: 1 is the list that shows the player's own rank, 5 takes
// its ranks from the reply, 6 is the guild list and 7 shows experience. Moving a row means
// changing those numbers too, along with the banner pictures, which are also counted from k.
const Category kCategories[7] = {
    {"최고 전투력:",
     colors::PurpleE,
     "전투력：%s",
     "zhanli",
     "TopZhanLi",
     "전투력순위 ",
     "전 서버 전투력 TOP 20"},
    {"1위 전사:", colors::Red, "전투력：%s", "zhanli", "TopZhanShi", "전사", "전 서버 전사 순위 TOP 20"},
    {"1위 헌터:", colors::Green, "전투력：%s", "zhanli", "TopLieRen", "헌터", "전 서버 헌터 순위 TOP 20"},
    {"1위 마법사:",
     colors::Aqua,
     "전투력：%s",
     "zhanli",
     "TopFaShi",
     "마법사 순위",
     "전 서버 마법사 순위 TOP 20"},
    {"아레나의 제왕:", colors::OrangeE, "전투력：%s", "zhanli", "getPvprank", "아레나 순위", "아레나 TOP20"},
    {"1위 길드:", colors::PaleGold, "길드 레벨：%s", "clv", "TopClub", "길드", "전 서버 길드 순위 TOP 20"},
    {"최대 경험치:", colors::PaleGold, "경험치:%s", "exp", "TopUlv", " 경험치", "전 서버 경험치 순위 TOP 20"},
};

// The form must contain "%s": find would otherwise give npos and replace would throw
// std::out_of_range. Just the first "%s" is replaced, so "경험치:%s" with "50" becomes "경험치:50".
std::string fill(const char* form, const std::string& value) {
  std::string s = form;
  s.replace(s.find("%s"), 2, value);
  return s;
}

// Goes through a number and back to text, so the field's value is shown in numText's format
// whatever form it had in the row.
std::string numberOf(const util::Json& row, const char* key) {
  return util::numText(util::toNumber(util::field(row, key)));
}

}  // namespace

// ------------------------------------------------------------------ the tab

void RankingUI::onLoad() {
  list_ = child<ui::ListView>("list_rank");
  list_->setItemsMargin(5);
  list_->setTouchEnabled(false);
  // The template is loaded once and kept; refreshUI clones it for each leader.
  if (!row_) row_ = client().layouts().load("res/ui/ranking_item.json");
  getRank();
}

// Stores the first entry of each category list under its 1-based number and redraws. On failure
// the earlier leaders stay as they were.
void RankingUI::getRank() {
  call<Rankings>(client(), "TopTop", {}, client().shellService().stayToken(), rankingsReply(),
                 [this](const Reply<Rankings>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   rankings = *r;
                   leaders.clear();
                   if (r->categories.is_array())
                     for (size_t k = 0; k < r->categories.size() && k < 7; ++k) {
                       const util::Json& list = r->categories[k];
                       // An empty or malformed list is skipped without shifting the others: if the
                       // second list is empty, the third still gets number 3 and keeps its own
                       // title and banner.
                       if (list.is_array() && !list.empty()) leaders[static_cast<int>(k + 1)] = list[0];
                     }
                   refreshUI();
                 });
}

void RankingUI::refreshUI() {
  // Reached from a reply callback, when the layout may no longer be there.
  if (!ui) return;
  list_->removeAllItems();
  for (const auto& [k, leader] : leaders) {
    auto row = row_->clone();
    setItemInfo(*row, leader, k);
    list_->pushBackCustomItem(row);
  }
}

void RankingUI::setItemInfo(ui::Widget& row, const util::Json& leader, int k) {
  const Category& cat = kCategories[k - 1];
  Client& c = client();
  drawPlayerRow(c, row, leader, false);
  // The leader is captured by value because getRank clears the map the reference comes from, while
  // the row's handler can still be pressed.
  onClick(ui::child<ui::ImageView>(&row, "img_head"), [this, leader] { openPlayerCard(client(), leader); });
  // Banners run from img_263 for category 1 to img_269 for category 7.
  ui::child<ui::ImageView>(&row, "img_banner")
      ->loadTexture(numberedPicture("res/ui/images/img_%d.jpg", 262 + k));
  auto* title = ui::child<ui::Layout>(&row, "pnl_title");
  // The clone may carry children from the template; they are cleared so that the new rich text is
  // not drawn over them.
  title->removeAllChildren();
  // Category 6 ranks guilds, so its name comes from "cname" instead of the player's "uname".
  createRichText(
      c, *title,
      {c.RTE(cat.title, 19, cat.colour), c.RTE(rowText(leader, k == 6 ? "cname" : "uname"), 18, cat.colour)});
  auto* value = ui::child<ui::Text>(&row, "lbl_value");
  value->setFontSize(22);
  value->setString(fill(cat.valueForm, numberOf(leader, cat.valueKey)));
  // The category number travels as a JSON number and is turned back into k by PvpRank::onShow.
  onClick(ui::child<ui::Button>(&row, "btn_more"),
          [this, k] { client().dialogManager().showDialog<PvpRank>("PvpRank", util::Json(k)); });
}

// ------------------------------------------------------------------ top 20

void PvpRank::onLoad() {
  title_ = child<ui::Text>("lbl_title");
  subtitle_ = child<ui::Text>("lbl_subtitle");
  own_ = child<ui::Text>("lbl_own");
  list_ = child<ui::ListView>("list_rank");
  list_->setItemsMargin(3);
  if (!row_) row_ = client().layouts().load("res/ui/pvp_item.json");
  for (const char* b : {"btn_close", "btn_close1"}) onClick(b, [this] { close(); });
}

// Accepts a category number or the string "pvp", which stands for 5, the arena list. Any other
// value goes through toInt, and a result outside 1 to 7 leaves the dialog untouched.
void PvpRank::onShow(const util::Json& which) {
  int k = which.is_string() && which.get<std::string>() == "pvp" ? 5 : static_cast<int>(util::toInt(which));
  if (k < 1 || k > 7) return;  // no such list
  // Set before the request goes out, because the reply compares its own k with it.
  category = k;
  const Category& cat = kCategories[k - 1];
  // Hidden on every valid opening, so the own rank from list 1 doesn't linger while another list
  // is shown.
  own_->setVisible(false);
  title_->setString(cat.dialogTitle);
  subtitle_->setString(cat.subtitle);
  call<TopList>(client(), cat.command, nullptr, client().shellService().stayToken(), topListReply(),
                [this, k](const Reply<TopList>& r) {
                  if (!r) return client().messageManager().show(r.text());
                  // Drops a late answer: if list 1 is requested and then list 3, the reply for 1
                  // finds category 3 and must not fill the dialog under the wrong title.
                  if (!ui || category != k) return;
                  rows = r->rows;
                  list_->removeAllItems();
                  int position = 0;
                  std::vector<ui::Widget::Ptr> built;
                  for (const auto& e : rows) {
                    auto row = row_->clone();
                    // The position is incremented before use, so the first row is number 1.
                    setItemInfo(*row, e, ++position);
                    built.push_back(std::move(row));
                  }
                  list_->pushBackCustomItems(std::move(built));
                  list_->jumpToTop();
                  if (k == 1) {
                    own_->setVisible(true);
                    own_->setString("나의 순위: " + std::to_string(r->own));
                  }
                });
}

// Relies on category matching the rows being drawn, which onShow checks before it builds them.
void PvpRank::setItemInfo(ui::Widget& row, const util::Json& e, int position) {
  Client& c = client();
  const bool guild = category == 6;
  drawPlayerRow(c, row, e, !guild);
  ui::child<ui::Button>(&row, "btn_pk")->setVisible(false);
  onClick(ui::child<ui::ImageView>(&row, "img_head"), [this, e] { openPlayerCard(client(), e, this); });
  long long rank = position;
  std::string text;
  if (guild) {
    text = rowText(e, "cname") + "  " + "[ID:" + numberOf(e, "cid") + "]" + "\n" +
           " 순위:" + std::to_string(position) + " 레벨:" + numberOf(e, "clv") + "\n" +
           "길드장: " + rowText(e, "uname") + "\n";
  } else {
    // The arena list carries its own rank, used for both the text and the medal; the other lists
    // count rows. An arena entry standing third with index 1 therefore shows rank 1 and the first
    // medal.
    if (category == 5) rank = rowInt(e, "index");
    const util::Json& sig = util::field(e, "sig");
    text = rowName(e) + "\n" + " 순위:" + std::to_string(rank) +
           (category == 7 ? " 경험치" + numberOf(e, "exp") : " 전투력:" + numberOf(e, "zhanli")) + "\n" +
           (sig.is_null() || util::toText(sig).empty() ? std::string("아무런 메시지도 남아있지 않습니다.")
                                                       : util::toText(sig));
  }
  ui::child<ui::Text>(&row, "lbl_text")->setString(text);
  auto* medal = ui::child<ui::ImageView>(&row, "img_medal");
  // Ranks 1 to 3 use pictures img_178 to img_180; any other rank hides the medal.
  medal->setVisible(rank >= 1 && rank <= 3);
  if (rank >= 1 && rank <= 3)
    medal->loadTexture(numberedPicture("res/ui/images/img_%d.png", static_cast<int>(177 + rank)));
}

}  // namespace game
