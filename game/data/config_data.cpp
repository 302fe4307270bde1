#include "game/data/config_data.h"

#include <fstream>
#include <sstream>

#include "game/data/user.h"
#include "util/log.h"

namespace game {

using util::Json;

// ---------------------------------------------------------------- fixed tables

const std::map<int, std::string> ConfigData::cfg_equip_etype = {
    {1, "주 무기"}, {2, "보조무기"}, {3, "투구"}, {5, "흉부"},   {6, "벨트"},
    {7, "다리보호대"}, {8, "부츠"}, {10, "장갑"}, {12, "목걸이"}, {14, "반지"}};

const std::map<int, std::string> ConfigData::cfg_equip_etype2 = {
    {1, "무기"},       {2, "보조무기"}, {3, "투구"},   {5, "흉부"},   {6, "벨트"},
    {7, "다리보호대"}, {8, "부츠"},     {10, "장갑"}, {12, "목걸이"}, {14, "반지"}};

const std::map<int, std::string> ConfigData::cfg_jobs = {{1, "전사"}, {2, "헌터"}, {3, "마법사"}};

const std::map<int, std::string> ConfigData::cfg_senior = {{4, "광전사"},        {5, "성기사"},
                                                           {6, "비스트 마스터"}, {7, "레인져"},
                                                           {8, "비술사"},        {9, "환술사"}};

const std::map<int, UgPrice> ConfigData::cfg_ug_price = {
    {1, {5500, 300, 0}},  {2, {110000, 3000, 1800}}, {3, {55000, 1500, 510}},
    {4, {33000, 900, 150}}, {5, {11000, 300, 30}},    {6, {3300, 90, 0}}};

const std::map<int, UgPrice> ConfigData::cfg_ug_price_ios = {
    {1, {5500, 300, 0}},   {2, {110000, 3000, 2280}}, {3, {55000, 1500, 711}},
    {4, {33000, 900, 255}}, {5, {11000, 300, 63}},     {6, {3300, 90, 9}}};

const std::map<int, long long> ConfigData::cfg_club_lv = {
    {0, 0},       {1, 3000},    {2, 10000},   {3, 25000},    {4, 64000},  {5, 155000},
    {6, 338000},  {7, 665000},  {8, 1200000}, {9, 2019000},  {10, 0}};

const std::map<int, int> ConfigData::cfg_club_schoolUp = {
    {1, 500},    {2, 900},    {3, 1400},   {4, 2000},   {5, 2700},   {6, 3500},   {7, 4400},
    {8, 5400},   {9, 6500},   {10, 7700},  {11, 9000},  {12, 10400}, {13, 11900}, {14, 13500},
    {15, 15200}, {16, 17000}, {17, 18900}, {18, 20900}, {19, 23000}, {20, 25200}};

const std::map<int, int> ConfigData::cfg_club_schoolLv = {
    {1, 1},  {2, 1},  {3, 2},  {4, 2},  {5, 3},  {6, 3},  {7, 4},  {8, 4},  {9, 5},  {10, 5},
    {11, 6}, {12, 6}, {13, 7}, {14, 7}, {15, 8}, {16, 8}, {17, 9}, {18, 9}, {19, 10}, {20, 10}};

const std::map<int, ClubShopGoods> ConfigData::cfg_club_shop = {
    {1, {12, 8, 500, 1}},  {2, {11, 1, 500, 2}},  {3, {41, 6, 500, 3}},
    {4, {42, 2, 500, 4}},  {5, {21, 12, 500, 5}}, {6, {22, 4, 500, 6}}};

const std::map<int, int> ConfigData::cfg_honor_shop = {{4, 200},  {11, 300}, {12, 30}, {13, 300},
                                                       {41, 50}, {42, 150}, {43, 400}};

const std::map<std::string, std::string> ConfigData::cfg_influence_name = {
    {"0", "중립"}, {"1001", "동부 제국"}, {"1002", "서남연맹"}, {"1003", "중앙집회"}};

const std::map<int, std::string> ConfigData::cfg_skillUpgrade_color = {
    {1, "Green"}, {2, "Blue"}, {3, "Purple"}, {4, "Gold"}, {5, "Red"}};

const std::vector<std::string_view>& ConfigData::memberNames() {
  static const std::vector<std::string_view> names = {
      "cfg_equip",   "cfg_skill", "cfg_map",     "cfg_exp",   "cfg_vip",
      "cfg_chenghao", "cfg_tower", "cfg_buy_coin", "cfg_item", "cfg_gem",
      "cfg_club_skill", "cfg_gboss", "cfg_war",   "cfg_element", "cfg_buff",
      "cfg_enchant", "cfg_task",  "cfg_build",   "cfg_research", "cfg_propname"};
  return names;
}

// ---------------------------------------------------------------- rows

int SkillRecord::baseId() const {
  int id = sid;
  while (id >= 1000) id /= 10;
  return id;
}

std::string SkillRecord::picture() const { return "res/skill/" + std::to_string(baseId()) + ".png"; }

const EnchantRow* ConfigData::enchant(int etype, int type) const {
  auto it = cfg_enchant.find(etype);
  if (it == cfg_enchant.end()) return nullptr;
  auto jt = it->second.find(type);
  return jt == it->second.end() ? nullptr : &jt->second;
}

int ConfigData::stageCount() const {
  int n = 0;
  for (auto it = cfg_map.find(1); it != cfg_map.end() && it->first == n + 1; ++it) ++n;
  return n;
}

int isFirst(const std::map<int, MapRow>& maps, int count, int mid) {
  if (mid == 1) return 1;
  auto worldOf = [&](int m, int& wid) {
    auto it = maps.find(m);
    if (it == maps.end()) return false;
    wid = it->second.wid;
    return true;
  };
  int own = 0, prev = 0, next = 0;
  bool hasOwn = worldOf(mid, own);
  bool prevOther = !worldOf(mid - 1, prev) || !hasOwn || prev != own;
  if (mid == count) return prevOther ? 1 : 0;
  bool nextOwn = worldOf(mid + 1, next) && hasOwn && next == own;
  return (nextOwn && prevOther) ? 1 : 0;
}

namespace {

// Takes the fields the client types out of a row object; what stays is the row's extra.
class RowReader {
 public:
  explicit RowReader(Json& row) : o_(row) {}
  double num(const char* key) {
    auto it = o_.find(key);
    if (it == o_.end()) return 0.0;
    double v = util::toNumber(*it);
    o_.erase(it);
    return v;
  }
  int integer(const char* key) { return static_cast<int>(util::roundHalfUp(num(key))); }
  std::string text(const char* key) {
    auto it = o_.find(key);
    if (it == o_.end()) return {};
    std::string v = it->is_string() ? std::move(it->get_ref<std::string&>()) : util::toText(*it);
    o_.erase(it);
    return v;
  }
  Json rest() { return std::move(o_); }

 private:
  Json& o_;
};

template <class Row, class Fill>
void keyRows(Json& member, const char* name, std::map<int, Row>& table, Fill fill) {
  for (Json& row : member) {
    if (!row.is_object()) {
      util::logWarn(std::string("tables file: a row of ") + name + " is not an object; skipped");
      continue;
    }
    RowReader r(row);
    Row out;
    int key = fill(r, out);
    out.extra = r.rest();
    auto hint = table.empty() || table.rbegin()->first < key ? table.end() : table.lower_bound(key);
    if (hint != table.end() && hint->first == key) {
      hint->second = std::move(out);  // a later row with an equal key replaces the earlier one
    } else {
      table.emplace_hint(hint, key, std::move(out));
    }
  }
}

void keyJsonRows(Json& member, const char* name, const char* key, std::map<int, Json>& table) {
  for (Json& row : member) {
    if (!row.is_object()) {
      util::logWarn(std::string("tables file: a row of ") + name + " is not an object; skipped");
      continue;
    }
    int k = static_cast<int>(util::toInt(util::field(row, key)));
    table.insert_or_assign(k, std::move(row));
  }
}

std::vector<std::string> splitBars(const std::string& s) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    size_t bar = s.find('|', pos);
    out.emplace_back(s.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  return out;
}

}  // namespace

void ConfigData::loadCfgData(std::string_view jsonText, User& user) {
  if (cfgInited) return;
  Json doc = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (doc.is_discarded()) throw CfgLoadError("tables file: not valid JSON");
  if (!doc.is_object()) throw CfgLoadError("tables file: not a JSON object");
  for (std::string_view name : memberNames()) {
    auto it = doc.find(std::string(name));
    if (it == doc.end()) throw CfgLoadError("tables file: member " + std::string(name) + " is missing");
    if (!it->is_array()) throw CfgLoadError("tables file: member " + std::string(name) + " is not a list");
  }

  ConfigData t;  // filled completely before it replaces this one's tables

  keyRows(doc["cfg_equip"], "cfg_equip", t.cfg_equip, [](RowReader& r, EquipModel& e) {
    e.eid = r.integer("eid");
    e.ename = r.text("ename");
    e.lv = r.integer("lv");
    e.etype = r.integer("etype");
    e.ejob = r.integer("ejob");
    e.picindex = r.text("picindex");
    e.p1 = r.integer("p1");
    e.p2 = r.integer("p2");
    e.p1min = r.num("p1min");
    e.p1max = r.num("p1max");
    e.p2min = r.num("p2min");
    return e.eid;
  });
  keyRows(doc["cfg_skill"], "cfg_skill", t.cfg_skill, [](RowReader& r, SkillRecord& s) {
    s.sid = r.integer("sid");
    s.sname = r.text("sname");
    s.tips = r.text("tips");
    s.mp = r.num("mp");
    s.slv = r.integer("slv");
    s.sjob = r.integer("sjob");
    s.seniorvalue = r.text("seniorvalue");
    s.buffid = r.integer("buffid");
    return s.sid;
  });
  keyRows(doc["cfg_map"], "cfg_map", t.cfg_map, [](RowReader& r, MapRow& m) {
    m.mid = r.integer("mid");
    m.wid = r.integer("wid");
    m.mname = r.text("mname");
    m.minlv = r.integer("minlv");
    m.rate = r.num("rate");
    return m.mid;
  });
  keyRows(doc["cfg_exp"], "cfg_exp", t.cfg_userlv, [](RowReader& r, LevelRow& l) {
    l.lv = r.integer("lv");
    l.allexp = r.num("allexp");
    l.maxexp = r.num("maxexp");
    return l.lv;
  });
  keyRows(doc["cfg_vip"], "cfg_vip", t.cfg_vip, [](RowReader& r, VipRow& v) {
    v.vip = r.integer("vip");
    v.pay = r.num("pay");
    v.quickpve = r.num("quickpve");
    v.buypvb = r.num("buypvb");
    v.buycoin = r.num("buycoin");
    v.element = r.num("element");
    v.shopstar = r.num("shopstar");
    v.plv = r.num("plv");
    v.boxid = r.num("boxid");
    v.clubdonate = r.num("clubdonate");
    v.pvtquick = r.num("pvtquick");
    v.pvbquick = r.num("pvbquick");
    v.clubboss = r.num("clubboss");
    return v.vip;
  });
  keyRows(doc["cfg_chenghao"], "cfg_chenghao", t.cfg_chenghao, [](RowReader& r, TitleRow& c) {
    c.chid = r.integer("chid");
    c.name = r.text("name");
    c.tips = r.text("tips");
    c.type = r.integer("type");
    return c.chid;
  });
  keyRows(doc["cfg_tower"], "cfg_tower", t.cfg_tower, [](RowReader& r, TowerRow& w) {
    w.tid = r.integer("tid");
    w.name = r.text("name");
    w.tlv = r.integer("tlv");
    w.picindex = r.text("picindex");
    w.skill = r.text("skill");
    w.tips = r.text("tips");
    w.item1 = r.integer("item1");
    w.item2 = r.integer("item2");
    w.item3 = r.integer("item3");
    return w.tid;
  });
  for (Json& row : doc["cfg_buy_coin"]) {
    if (!row.is_object()) {
      util::logWarn("tables file: a row of cfg_buy_coin is not an object; skipped");
      continue;
    }
    RowReader r(row);
    BuyCoinRow b;
    b.min = r.num("min");
    b.max = r.num("max");
    b.coin = r.num("coin");
    b.price = r.num("price");
    b.extra = r.rest();
    t.cfg_buy_coin.push_back(std::move(b));
  }
  keyRows(doc["cfg_item"], "cfg_item", t.cfg_item, [](RowReader& r, ItemRow& i) {
    i.itemid = r.integer("itemid");
    i.name = r.text("name");
    i.type = r.integer("type");
    i.desc = r.text("desc");
    i.imgs = r.text("imgs");
    return i.itemid;
  });
  keyRows(doc["cfg_gem"], "cfg_gem", t.cfg_gem, [](RowReader& r, GemRow& g) {
    g.itemid = r.integer("itemid");
    g.name = r.text("name");
    g.type = r.integer("type");
    g.value = r.num("value");
    g.coin = r.num("coin");
    g.needid = r.integer("needid");
    g.count = r.num("count");
    g.maxluck = r.num("maxluck");
    g.downto = r.integer("downto");
    g.downnum = r.num("downnum");
    return g.itemid;
  });
  keyRows(doc["cfg_club_skill"], "cfg_club_skill", t.cfg_club_skill, [](RowReader& r, ClubSkillRow& c) {
    c.sid = r.integer("sid");
    c.sname = r.text("sname");
    c.sinfo = r.text("sinfo");
    c.score = r.num("score");
    c.coin = r.num("coin");
    c.needcslv = r.integer("needcslv");
    c.svalue = r.num("svalue");
    return c.sid;
  });
  keyJsonRows(doc["cfg_gboss"], "cfg_gboss", "mid", t.cfg_gboss);
  keyJsonRows(doc["cfg_war"], "cfg_war", "wid", t.cfg_war);
  keyRows(doc["cfg_element"], "cfg_element", t.cfg_element, [](RowReader& r, ElementRow& e) {
    e.eid = r.integer("eid");
    e.svalue = r.text("svalue");
    e.count = r.num("count");
    e.coin = r.num("coin");
    e.ulv = r.integer("ulv");
    return e.eid;
  });
  keyRows(doc["cfg_buff"], "cfg_buff", t.cfg_buff, [](RowReader& r, BuffRow& b) {
    static const char* names[6] = {"bvalue", "bvalue1", "bvalue2", "bvalue3", "bvalue4", "bvalue5"};
    b.bid = r.integer("bid");
    b.bname = r.text("bname");
    b.debuff = r.integer("debuff");
    for (int g = 0; g < 6; ++g) b.bvalue[g] = r.text(names[g]);
    return b.bid;
  });
  for (Json& row : doc["cfg_enchant"]) {
    if (!row.is_object()) {
      util::logWarn("tables file: a row of cfg_enchant is not an object; skipped");
      continue;
    }
    RowReader r(row);
    EnchantRow e;
    e.etype = r.integer("etype");
    e.type = r.integer("type");
    e.des = r.text("des");
    e.value = r.text("value");
    e.lvArr = splitBars(e.value);
    e.extra = r.rest();
    t.cfg_enchant[e.etype].insert_or_assign(e.type, std::move(e));
  }
  keyRows(doc["cfg_task"], "cfg_task", t.cfg_task, [](RowReader& r, TaskRow& k) {
    k.tid = r.integer("tid");
    k.name = r.text("name");
    k.des = r.text("des");
    k.devote = r.num("devote");
    k.maxnum = r.num("maxnum");
    return k.tid;
  });
  for (Json& row : doc["cfg_build"]) {
    if (!row.is_object()) {
      util::logWarn("tables file: a row of cfg_build is not an object; skipped");
      continue;
    }
    RowReader r(row);
    BuildRow b;
    b.id = r.integer("id");
    b.level = r.integer("level");
    b.cost = r.text("cost");
    b.ts = r.num("ts");
    b.extra = r.rest();
    t.cfg_build[b.id].insert_or_assign(b.level, std::move(b));
  }
  keyRows(doc["cfg_research"], "cfg_research", t.cfg_research, [](RowReader& r, ResearchRow& s) {
    s.id = r.integer("id");
    s.name = r.text("name");
    s.value = r.text("value");
    s.img = r.text("img");
    s.needlv = r.integer("needlv");
    return s.id;
  });
  for (Json& row : doc["cfg_propname"]) {
    if (!row.is_object()) {
      util::logWarn("tables file: a row of cfg_propname is not an object; skipped");
      continue;
    }
    RowReader r(row);
    int nid = r.integer("nid");
    EquipPropEntry e;
    e.name = r.text("name");
    e.ntype = r.integer("ntype");
    e.format = e.ntype == 1 ? "%+d" : e.ntype == 2 ? "%+.1f%%" : "";
    e.nvalue = r.num("nvalue");
    e.des = r.text("des");
    t.cfg_equip_prop.insert_or_assign(nid, std::move(e));
  }

  // Derived entries.
  int n = t.stageCount();
  for (auto& [mid, row] : t.cfg_map) row.isFirst = isFirst(t.cfg_map, n, mid);
  for (const auto& [vip, row] : t.cfg_vip) {
    if (vip > t.cfg_vip_max) t.cfg_vip_max = vip;
  }
  int cap = user.maxulv;
  for (const auto& [lv, row] : t.cfg_userlv) {
    if (lv > cap) cap = lv;  // the cap is never lowered here
  }

  t.cfgInited = true;
  *this = std::move(t);
  user.maxulv = cap;
}

void ConfigData::loadCfgDataFromFile(const std::string& path, User& user) {
  if (cfgInited) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CfgLoadError("tables file: cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw CfgLoadError("tables file: cannot read " + path);
  loadCfgData(ss.str(), user);
}

}  // namespace game
