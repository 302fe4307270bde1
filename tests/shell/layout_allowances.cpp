#include "tests/shell/layout_allowances.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace shelltest {

using layoutcheck::Rule;

const std::vector<layoutcheck::Allowance>& layoutAllowances() {
  static const std::vector<layoutcheck::Allowance> a = {
      {Rule::TouchOverlap, "res/ui/battle.json:battle_root/battle_log", "res/ui/battle.json:battle_root/pnl_chat*",
       "never both at once: the chat panel takes the journal's place in chat mode"},
      {Rule::PictureOutside, "res/ui/battle.json:battle_root/Image_17/pnl_*/bar_hp", "",
       "the damage and heal numbers rise from a fighter's hit-point bar and fade"},
  };
  return a;
}

// KNOWN FAULTS (see the header). Reasons: the screen or dialog, then what is wrong.
const std::vector<layoutcheck::Allowance>& knownLayoutFaults() {
  static const std::vector<layoutcheck::Allowance> k = {
      {Rule::CutAtEdge, "(code):?/?", "",
       "a floating message over any screen (a refusal), wider than the window: \"전투력을 높이거나 잠시 후 다시 시도해주세요.\"", "전투력을 높이거나 잠시 후 다시 시도해주세요."},
      {Rule::BrokenNumber, "res/ui/activity14.json:activity14_root/Panel_*/pnl_cost*/?", "",
       "Activity14: number or unit broken across lines: \"령： / 젬 구매 보너스, 지금 구매하세요!500젬을 소비하여 수퍼 패키지 수\""},
      {Rule::TitleOnBorder, "res/ui/activity2001.json:activity2001_root/Panel_*/lbl_th*", "res/ui/activity2001.json:activity2001_root/Panel_*/img_ground",
       "Activity2001: text on a frame's border: \"상품4\" (built empty)"},
      {Rule::TextOverTouch, "res/ui/activity24.json:activity24_root/Panel_*/list_item/?/?/rung_*/pnl_gift/?", "res/ui/activity24.json:activity24_root/Panel_*/list_item/?/?/rung_*/btn_getgift",
       "Activity24: text over a touchable widget"},
      {Rule::TitleOnBorder, "res/ui/activity33.json:activity33_root/Panel_*/pnl_pack*/lbl_left_*", "res/ui/activity33.json:activity33_root/Panel_*/pnl_pack*",
       "Activity33: text on a frame's border: \"잔여：50건\""},
      {Rule::BrokenNumber, "res/ui/activey-list.json:activity_root/Panel_3_1_*/sv_report/?/?/?", "",
       "ActivityList: number or unit broken across lines: \"다. / 새벽의 숲: 주말 동안 경험치 2배 이벤트가 진행됩니\""},
      {Rule::BrokenNumber, "res/ui/club-delete.json:club_delete_root/pnl_frame/pnl_notice/?", "",
       "ClubDelete: number or unit broken across lines: \"까? /  대기, 길드 팀원강제퇴출길드를 해산하시겠습니\""},
      {Rule::BrokenNumber, "res/ui/Club_Give.json:club_give_root/pnl_frame/pnl_give_*/pnl_select_*/?", "",
       "ClubDonate: number or unit broken across lines: \"20 / 개인 획득: 길드공헌+100, 개인 명성+\""},
      {Rule::TextOverText, "res/ui/club-view.json:club_view_root/pnl_frame/pnl_join/lbl_clubjoin", "res/ui/club-view.json:club_view_root/pnl_frame/pnl_join/lbl_nojoin",
       "ClubView: text over a text: \"신청 완료 / 길드에 가입한 후 신청할 수 있습니다\""},
      {Rule::BrokenNumber, "res/ui/crossBattleAwardRule.json:pnl_root/pnl_frame/sv_report/?/?/?", "",
       "CrossBattleAwardRule: number or unit broken across lines: \"가） / （위의 보상은 단일 서버 내 동시 존재 가능, 중첩 불\""},
      {Rule::BrokenNumber, "res/ui/crossBattle-item.json:pnl_item/pnl_text/?", "",
       "CrossBattleUI: number or unit broken across lines: \"수0 / 나 등급 보상0전투 횟\" (built empty)"},
      {Rule::TextOutside, "res/ui/equip-chuancheng.json:pnl_root/pnl_frame/item_img_*/lv", "",
       "EquipChuancheng: text outside its widget: \"Lv1\""},
      {Rule::TextOverText, "res/ui/equip-chuancheng.json:pnl_root/pnl_frame/item_img_*/lv", "res/ui/equip-chuancheng.json:pnl_root/pnl_frame/lbl_from",
       "EquipChuancheng: text over a text: \"Lv1 / 신화 장비\""},
      {Rule::TextOutside, "res/ui/equip-ronglian.json:pnl_root/pnl_frame/item_img_*/lv", "",
       "EquipRonglian: text outside its widget: \"Lv80\""},
      {Rule::TextOutside, "res/ui/equip.json:pnl_equip/equip_*/lv", "",
       "equipUI: text outside its widget: \"Lv80\""},
      {Rule::TextOverPicture, "res/ui/equip.json:pnl_equip/equip_*/lv", "res/ui/equip.json:pnl_equip/equip_*",
       "equipUI: text over another picture: \"Lv80\""},
      {Rule::BrokenNumber, "res/ui/dialog-gift-new.json:gift_root/Panel_*/scv_list/?/?/gift_item*/pnl_info*/?", "",
       "Gift: number or unit broken across lines: \"요 / 상점에서 상품을 1회 구매하세\""},
      {Rule::BrokenNumber, "res/ui/help-main.json:pnl_root/Panel_3_0_*/scv_help/?/?/?", "",
       "help: number or unit broken across lines: \". / ● 지역의 BOSS를 처치하면 다음 지역이 열립니다\" (built empty)"},
      {Rule::TextOverTouch, "res/ui/skill_item_partner.json:skill_row/txt_mp", "res/ui/skill_item_partner.json:skill_row/checkbox",
       "PartnerSkill: text over a touchable widget"},
      {Rule::BrokenNumber, "res/ui/pvpEntry.json:pvp_entry_root/pnl_main/pnl_gvg/lbl_gvg/?", "",
       "PvpEntry: number or unit broken across lines: \"리더 보상 : 보석 주머니, 대량의 금전 팀원 보상 : 대량의 금화 / 금전\""},
      {Rule::BrokenNumber, "res/ui/pvp.json:pvp_root/list_pvp/?/?/pvp_item/lbl_text/?", "",
       "pvpUI: number or unit broken across lines: \"그림자38[NPC]  순위:38 전투력:3956 순위보상： 명예*26 명성*26 금화*12000 / 순위보상： 명예*26 명성*26 금화*1\""},
      {Rule::BrokenNumber, "res/ui/senior-item.json:pnl_row/lb_des/?", "",
       "Senior: number or unit broken across lines: \"전사의 폭력은 미학의 끝에 다다랐습니다! / 다!\" (built empty)"},
      {Rule::TextOutside, "res/ui/shop.json:shop_root/list_item_*/?/?/shop_cell_*/item/item_img/lv", "",
       "shopUI: text outside its widget: \"Lv80\""},
      {Rule::TextOverText, "res/ui/shop.json:shop_root/list_item_*/?/?/shop_cell_*/item/item_img/lv", "res/ui/shop.json:shop_root/list_item_*/?/?/shop_cell_*/lbl_name",
       "shopUI: text over a text: \"Lv80 / 용린 마도서\""},
      {Rule::PictureOutside, "res/ui/gift-zhekou.json:gift_zhekou_root/Panel_*/pnl_*/img_th*", "",
       "Activity11: with the imported art the item pictures (99 x 99) spill out of their 56 x 56 slots"},
      {Rule::PictureOutside,
       "res/ui/activity27.json:activity27_root/Panel_*/list_reward/?/?/rung_*/list_item/?/?/activity4_item_item/img_item", "",
       "Activity27: with the imported art the reward pictures (99 x 99) spill out of their 44 x 44 slots"},
      {Rule::PictureOutside, "res/ui/equip-suit.json:pnl_root/pnl_frame/item_img_0_*", "",
       "EquipSuit: with the imported art the piece pictures (132 x 132) spill out of their 96 x 96 slots"},
      {Rule::SeeThrough, "res/ui/main*", "res/ui/login-account.json:pnl_login_account_root",
       "LoginAccount: over the main screen its full root takes every tap but paints only its box: the main screen's and the bottom bar's buttons show around it"},
      {Rule::SeeThrough, "res/ui/main*", "res/ui/dialog-gift.json:pnl_gift_root",
       "LoginGift: over the main screen its full root takes every tap but paints only its box: the main screen's and the bottom bar's buttons show around it"},
  };
  return k;
}

const std::vector<layoutcheck::Allowance>& layoutExceptions() {
  static const std::vector<layoutcheck::Allowance> all = [] {
    std::vector<layoutcheck::Allowance> v = layoutAllowances();
    v.insert(v.end(), knownLayoutFaults().begin(), knownLayoutFaults().end());
    return v;
  }();
  return all;
}

bool shippedPicture(const std::string& path) {
  static const std::set<std::string> mapped = [] {
    std::set<std::string> out;
    std::ifstream in(std::string(AB_ASSET_DIR) + "/art/mapping.tsv");
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') out.insert(line.substr(0, line.find('\t')));
    return out;
  }();
  return mapped.count(path) > 0 || std::filesystem::exists(std::string(AB_ASSET_DIR) + "/" + path);
}

}  // namespace shelltest
