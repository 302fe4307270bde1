// The static game tables: the part fixed in the client and the part read once per run
// from the tables file "src/cfg/cfg.json".
//
// Rows of the file are typed structs with the fields the client reads, converted when the
// file is loaded (a number may arrive as numeric text; missing or non-numeric is 0). Every
// other field of a row is kept unchanged in the row's `extra` object, so screens that read a
// field of their own, or add a working field, still find it there. Each table is declared once
// (its field table and keys) in the registry the loader reads the file with (table_registry.h).
#pragma once
#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/table_registry.h"
#include "util/json.h"

namespace game {

class User;

struct EquipModel {  // cfg_equip
  int eid = 0;
  std::string ename;
  int lv = 0;        // item level; names show it cut down to a multiple of 5, at least 1
  int etype = 0;     // slot id
  int ejob = 0;      // 0 any job, else 1-3
  std::string picindex;  // picture "res/equip/<picindex>.png"
  int p1 = 0, p2 = 0;
  double p1min = 0, p1max = 0, p2min = 0;
  util::Json extra = util::Json::object();
};

struct SkillRecord {  // cfg_skill
  int sid = 0;  // three digits: base skill; four: graded form (grade = last digit)
  std::string sname;
  std::string tips;
  double mp = 0;
  int slv = 0;
  int sjob = 0;  // 1-3 job, 4-9 advanced class
  std::string seniorvalue;  // "pid|value"
  int buffid = 0;
  util::Json extra = util::Json::object();

  bool isBase() const { return sid < 1000; }
  // The base skill id: the first three digits.
  int baseId() const;
  // 0 for a base skill, else the last digit.
  int grade() const { return isBase() ? 0 : sid % 10; }
  // "res/skill/<base id>.png"
  std::string picture() const;
};

struct MapRow {  // cfg_map
  int mid = 0;
  int wid = 0;
  std::string mname;
  int minlv = 0;
  double rate = 0;  // drop rate in hundredths of a percent
  int isFirst = 0;  // added by the loader
  util::Json extra = util::Json::object();
};

struct LevelRow {  // cfg_exp -> cfg_userlv
  int lv = 0;
  double allexp = 0;
  double maxexp = 0;
  util::Json extra = util::Json::object();
};

struct VipRow {  // cfg_vip
  int vip = 0;
  double pay = 0;
  double quickpve = 0, buypvb = 0, buycoin = 0, element = 0, shopstar = 0, plv = 0, boxid = 0,
         clubdonate = 0, pvtquick = 0, pvbquick = 0, clubboss = 0;
  util::Json extra = util::Json::object();
};

struct TitleRow {  // cfg_chenghao
  int chid = 0;
  std::string name;
  std::string tips;
  int type = 0;  // 2-4
  util::Json extra = util::Json::object();
};

struct TowerRow {  // cfg_tower
  int tid = 0;  // difficulty x 1000 + floor
  std::string name;
  int tlv = 0;
  std::string picindex;
  std::string skill;  // comma list of skill ids
  std::string tips;
  int item1 = 0, item2 = 0, item3 = 0;
  util::Json extra = util::Json::object();
};

struct BuyCoinRow {  // cfg_buy_coin
  double min = 0, max = 0, coin = 0, price = 0;
  util::Json extra = util::Json::object();
};

struct ItemRow {  // cfg_item
  int itemid = 0;
  std::string name;
  int type = 0;  // 2 gem, 3 rune skill book, 4 timed item
  std::string desc;
  std::string imgs;  // picture number
  util::Json extra = util::Json::object();
};

struct GemRow {  // cfg_gem
  int itemid = 0;  // gem type x 100 + level
  std::string name;
  int type = 0;  // 1-4: the property it adds to
  double value = 0, coin = 0;
  int needid = 0;
  double count = 0, maxluck = 0;
  int downto = 0;
  double downnum = 0;
  util::Json extra = util::Json::object();
};

struct ClubSkillRow {  // cfg_club_skill
  int sid = 0;  // line x 100 + level
  std::string sname, sinfo;
  double score = 0, coin = 0;
  int needcslv = 0;
  double svalue = 0;  // hundredths of a percent
  util::Json extra = util::Json::object();
};

struct ElementRow {  // cfg_element
  int eid = 0;  // element x 10000 + level
  std::string svalue;  // a PropString
  double count = 0, coin = 0;
  int ulv = 0;
  util::Json extra = util::Json::object();
};

struct BuffRow {  // cfg_buff
  int bid = 0;
  std::string bname;
  int debuff = 0;  // 1 harmful, 2 helpful
  // bvalue[0] is `bvalue`, bvalue[g] is `bvalue<g>` for grades 1-5; each a comma list.
  std::string bvalue[6];
  util::Json extra = util::Json::object();
};

struct EnchantRow {  // cfg_enchant
  int etype = 0;
  int type = 0;
  std::string des;
  std::string value;  // "v1|v2|v3|v4"
  std::vector<std::string> lvArr;  // value split at "|": element k-1 is enchant level k
  util::Json extra = util::Json::object();
};

struct TaskRow {  // cfg_task
  int tid = 0;
  std::string name, des;
  double devote = 0, maxnum = 0;
  util::Json extra = util::Json::object();
};

struct BuildRow {  // cfg_build
  int id = 0, level = 0;
  std::string cost;  // "itemid|count,..."
  double ts = 0;     // construction seconds
  util::Json extra = util::Json::object();
};

struct ResearchRow {  // cfg_research
  int id = 0;
  std::string name;
  std::string value;  // "pid|amount"
  std::string img;
  int needlv = 0;
  util::Json extra = util::Json::object();
};

// The derived entry of a cfg_propname row, read by position in the original tables.
struct EquipPropEntry {
  std::string name;    // 1
  int ntype = 0;       // 2: 1 whole number, 2 hundredths of a percent
  std::string format;  // 3: "%+d" for ntype 1, "%+.1f%%" for ntype 2, else ""
  double nvalue = 0;   // 4: mythic value per mythic level
  std::string des;     // 5
};

struct UgPrice {
  int price = 0;  // won
  int gems = 0;
  int bonus = 0;
};

struct ClubShopGoods {
  int itemid = 0;
  int num = 0;
  int dkp = 500;
  int type = 0;
};

// Raised when the tables file is missing, does not decode or lacks a member.
class CfgLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConfigData {
 public:
  // Registers the tables of game/data; nothing is loaded yet.
  ConfigData();

  // --- tables fixed in the client ---
  static const std::map<int, std::string> cfg_equip_etype;   // the hero's ten slots
  static const std::map<int, std::string> cfg_equip_etype2;  // slot 1 is "무기"
  static const std::map<int, std::string> cfg_jobs;
  static const std::map<int, std::string> cfg_senior;
  static const std::map<int, UgPrice> cfg_ug_price;
  static const std::map<int, UgPrice> cfg_ug_price_ios;
  static const std::map<int, long long> cfg_club_lv;
  static const std::map<int, int> cfg_club_schoolUp;
  static const std::map<int, int> cfg_club_schoolLv;
  static const std::map<int, ClubShopGoods> cfg_club_shop;
  static const std::map<int, int> cfg_honor_shop;  // item id -> honour cost
  static const std::map<std::string, std::string> cfg_influence_name;
  static const std::map<int, std::string> cfg_skillUpgrade_color;

  // The twenty members of the tables file game/data reads, in the file's order.
  static const std::vector<std::string_view>& memberNames();

  // The tables the loader reads: game/data's own, then those subsystems registered.
  TableRegistry& tables() { return tables_; }
  const TableRegistry& tables() const { return tables_; }
  // The rows of a subsystem's table; empty until the file is loaded.
  template <class Rows>
  const Rows& rows(const TableId<Rows>& id) const;

  // --- tables read from the file ---
  bool cfgInited = false;
  int cfg_vip_max = 0;

  std::map<int, EquipModel> cfg_equip;
  std::map<int, SkillRecord> cfg_skill;
  std::map<int, MapRow> cfg_map;
  std::map<int, LevelRow> cfg_userlv;
  std::map<int, VipRow> cfg_vip;
  std::map<int, TitleRow> cfg_chenghao;
  std::map<int, TowerRow> cfg_tower;
  std::vector<BuyCoinRow> cfg_buy_coin;  // file order
  std::map<int, ItemRow> cfg_item;
  std::map<int, GemRow> cfg_gem;
  std::map<int, ClubSkillRow> cfg_club_skill;
  std::map<int, util::Json> cfg_gboss;  // read by no screen: rows kept as they are
  std::map<int, util::Json> cfg_war;
  std::map<int, ElementRow> cfg_element;
  std::map<int, BuffRow> cfg_buff;
  std::map<int, std::map<int, EnchantRow>> cfg_enchant;  // slot -> enchant property -> row
  std::map<int, TaskRow> cfg_task;
  std::map<int, std::map<int, BuildRow>> cfg_build;      // building -> level -> row
  std::map<int, ResearchRow> cfg_research;
  std::map<int, EquipPropEntry> cfg_equip_prop;          // from cfg_propname

  // Loads the tables from the file's text unless they are loaded already. The level cap
  // `maxulv` of the user is raised to the highest experience level. On failure throws
  // CfgLoadError and changes nothing (cfgInited stays false), so a later call starts anew.
  void loadCfgData(std::string_view jsonText, User& user);
  // Reads the file at path first; a missing or unreadable file fails the same way.
  void loadCfgDataFromFile(const std::string& path, User& user);

  // Row lookups: nullptr when the tables lack the id.
  const EquipModel* equip(int eid) const { return find(cfg_equip, eid); }
  const SkillRecord* skill(int sid) const { return find(cfg_skill, sid); }
  const ItemRow* item(int itemid) const { return find(cfg_item, itemid); }
  const GemRow* gem(int itemid) const { return find(cfg_gem, itemid); }
  const EquipPropEntry* prop(int nid) const { return find(cfg_equip_prop, nid); }
  const TitleRow* title(int chid) const { return find(cfg_chenghao, chid); }
  const MapRow* stage(int mid) const { return find(cfg_map, mid); }
  const LevelRow* level(int lv) const { return find(cfg_userlv, lv); }
  const VipRow* vipRow(int vip) const { return find(cfg_vip, vip); }
  const EnchantRow* enchant(int etype, int type) const;

  // The length of the run of stage ids 1, 2, 3, ... in cfg_map.
  int stageCount() const;

 private:
  friend class TableRegistry;
  template <class M>
  static const typename M::mapped_type* find(const M& m, int key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
  }
  template <class Rows>
  Rows& registeredRows(const std::string& member);

  TableRegistry tables_;
  std::map<std::string, std::any> registeredRows_;  // member -> the rows of a subsystem's table
};

// Whether stage m opens its world, among the first `count` stages of `maps`: stage 1 does;
// the last stage does when the one before lies in another world; any other when the next
// lies in its own world and the one before in another. A missing neighbour is "another world".
int isFirst(const std::map<int, MapRow>& maps, int count, int mid);

// ---------------------------------------------------------------- registry templates
// (here, where ConfigData is complete)

template <class Rows>
const Rows& ConfigData::rows(const TableId<Rows>& id) const {
  auto it = registeredRows_.find(id.member);
  if (it == registeredRows_.end() || !it->second.has_value()) {
    static const Rows none;
    return none;
  }
  return std::any_cast<const Rows&>(it->second);
}

template <class Rows>
Rows& ConfigData::registeredRows(const std::string& member) {
  std::any& slot = registeredRows_[member];
  if (!slot.has_value()) slot = Rows();
  return std::any_cast<Rows&>(slot);
}

template <class Row, int Keys>
TableId<TableRows<Row, Keys>> TableRegistry::registerTable(TableDecl<Row, Keys> decl) {
  using Rows = TableRows<Row, Keys>;
  Entry e;
  e.member = decl.member_;
  e.read = reader(decl);
  e.commit = [member = decl.member_](std::any& rows, ConfigData& into) {
    into.registeredRows_[member] = std::move(rows);
  };
  if (decl.derive_) {
    e.derive = [member = decl.member_, f = std::move(decl.derive_)](ConfigData& cfg, User& user) {
      f(cfg.registeredRows<Rows>(member), cfg, user);
    };
  }
  TableId<Rows> id{decl.member_};
  add(std::move(e));
  return id;
}

template <class Row, int Keys>
void TableRegistry::registerTable(TableDecl<Row, Keys> decl, TableRows<Row, Keys> ConfigData::*member) {
  using Rows = TableRows<Row, Keys>;
  Entry e;
  e.member = decl.member_;
  e.read = reader(decl);
  e.commit = [member](std::any& rows, ConfigData& into) { into.*member = std::move(std::any_cast<Rows&>(rows)); };
  if (decl.derive_) {
    e.derive = [member, f = std::move(decl.derive_)](ConfigData& cfg, User& user) { f(cfg.*member, cfg, user); };
  }
  add(std::move(e));
}

}  // namespace game
