/*
 * Holds the fixed game tables and loads the others from one JSON tables file into typed rows.
 * registerDataTables lists the file's members when a ConfigData is built. TablesFileReader takes
 * the parser's events, hands rows to the reader of their table and returns them staged, provided
 * each registered member is present as a list. putInPlace then commits the staged rows, runs the
 * derive steps and sets cfgInited, after which further loads return at once. A load from a file
 * can take its staged rows from the shared ReadTables store instead of parsing.
 */
#include "game/data/config_data.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "game/data/read_tables.h"
#include "game/data/user.h"
#include "util/log.h"

namespace game {

using util::Json;

// ---------------------------------------------------------------- fixed tables

const std::map<int, std::string> ConfigData::cfg_equip_etype = {
    {1, "주 무기"}, {2, "보조무기"}, {3, "투구"}, {5, "흉부"},   {6, "벨트"},
    {7, "다리보호대"}, {8, "부츠"}, {10, "장갑"}, {12, "목걸이"}, {14, "반지"}};

// The keys are those of cfg_equip_etype and only the name of 1 differs. The numbering has gaps (4,
// 9, 11 and 13 have no entry), so look a number up with find rather than counting through the
// range.
const std::map<int, std::string> ConfigData::cfg_equip_etype2 = {
    {1, "무기"},       {2, "보조무기"}, {3, "투구"},   {5, "흉부"},   {6, "벨트"},
    {7, "다리보호대"}, {8, "부츠"},     {10, "장갑"}, {12, "목걸이"}, {14, "반지"}};

const std::map<int, std::string> ConfigData::cfg_jobs = {{1, "전사"}, {2, "헌터"}, {3, "마법사"}};

// The keys carry on where cfg_jobs ends, so a number from 1 to 9 belongs to just one of the two
// tables.
const std::map<int, std::string> ConfigData::cfg_senior = {{4, "광전사"},        {5, "성기사"},
                                                           {6, "비스트 마스터"}, {7, "레인져"},
                                                           {8, "비술사"},        {9, "환술사"}};

const std::map<int, UgPrice> ConfigData::cfg_ug_price = {
    {1, {5500, 300, 0}},  {2, {110000, 3000, 1800}}, {3, {55000, 1500, 510}},
    {4, {33000, 900, 150}}, {5, {11000, 300, 30}},    {6, {3300, 90, 0}}};

// Same keys and same first two numbers as cfg_ug_price; the third number differs in entries 2 to
// 6. A change to the shared numbers has to be made in both tables.
const std::map<int, UgPrice> ConfigData::cfg_ug_price_ios = {
    {1, {5500, 300, 0}},   {2, {110000, 3000, 2280}}, {3, {55000, 1500, 711}},
    {4, {33000, 900, 255}}, {5, {11000, 300, 63}},     {6, {3300, 90, 9}}};

// The amounts rise up to level 9 and drop back to 0 at level 10, so the last entry cannot be
// compared as a larger amount than the one before it.
const std::map<int, long long> ConfigData::cfg_club_lv = {
    {0, 0},       {1, 3000},    {2, 10000},   {3, 25000},    {4, 64000},  {5, 155000},
    {6, 338000},  {7, 665000},  {8, 1200000}, {9, 2019000},  {10, 0}};

// The step between neighbours grows by 100 each time: 500 to 900 is 400, 900 to 1400 is 500, and
// 23000 to 25200 is 2200.
const std::map<int, int> ConfigData::cfg_club_schoolUp = {
    {1, 500},    {2, 900},    {3, 1400},   {4, 2000},   {5, 2700},   {6, 3500},   {7, 4400},
    {8, 5400},   {9, 6500},   {10, 7700},  {11, 9000},  {12, 10400}, {13, 11900}, {14, 13500},
    {15, 15200}, {16, 17000}, {17, 18900}, {18, 20900}, {19, 23000}, {20, 25200}};

// Each value is (key + 1) / 2 in whole numbers: 3 and 4 give 2, 19 and 20 give 10.
const std::map<int, int> ConfigData::cfg_club_schoolLv = {
    {1, 1},  {2, 1},  {3, 2},  {4, 2},  {5, 3},  {6, 3},  {7, 4},  {8, 4},  {9, 5},  {10, 5},
    {11, 6}, {12, 6}, {13, 7}, {14, 7}, {15, 8}, {16, 8}, {17, 9}, {18, 9}, {19, 10}, {20, 10}};

// The last number of each row repeats the row's key, so the two have to be changed together.
const std::map<int, ClubShopGoods> ConfigData::cfg_club_shop = {
    {1, {12, 8, 500, 1}},  {2, {11, 1, 500, 2}},  {3, {41, 6, 500, 3}},
    {4, {42, 2, 500, 4}},  {5, {21, 12, 500, 5}}, {6, {22, 4, 500, 6}}};

const std::map<int, int> ConfigData::cfg_honor_shop = {{4, 200},  {11, 300}, {12, 30}, {13, 300},
                                                       {41, 50}, {42, 150}, {43, 400}};

const std::map<std::string, std::string> ConfigData::cfg_influence_name = {
    {"0", "중립"}, {"1001", "동부 제국"}, {"1002", "서남연맹"}, {"1003", "중앙집회"}};

// The values are looked up by colors::byName, so they must be spelled as in its list; a name it
// does not know shows as White without any error.
const std::map<int, std::string> ConfigData::cfg_skillUpgrade_color = {
    {1, "Green"}, {2, "Blue"}, {3, "Purple"}, {4, "Gold"}, {5, "Red"}};

const std::vector<std::string_view>& ConfigData::memberNames() {
  // game/data's own registrations, read off a fresh registry once.
  static const std::vector<std::string> members = ConfigData().tables().members();
  // The views point into the strings of members, which is why that vector is static as well, is
  // declared first and is const.
  static const std::vector<std::string_view> names(members.begin(), members.end());
  return names;
}

// ---------------------------------------------------------------- rows

int SkillRecord::baseId() const {
  // Drops digits from the right until at most three are left: 12345 becomes 1234, then 123. An sid
  // below 1000 is returned as it is.
  int id = sid;
  while (id >= 1000) id /= 10;
  return id;
}

// An sid of 1234 gives "res/skill/123.png", so sids with the same first three digits share a
// picture.
std::string SkillRecord::picture() const { return "res/skill/" + std::to_string(baseId()) + ".png"; }

// Uses find at both levels because the tables are const here and a missing pair must give null,
// not a new empty row. The pointer goes into cfg_enchant itself, so it holds only as long as that
// row stays in the table.
const EnchantRow* ConfigData::enchant(int etype, int type) const {
  auto it = cfg_enchant.find(etype);
  if (it == cfg_enchant.end()) return nullptr;
  auto jt = it->second.find(type);
  return jt == it->second.end() ? nullptr : &jt->second;
}

// Counts the unbroken run of mids from 1 upwards: mids 1, 2, 3 and 5 give 3, and a table without
// mid 1 gives 0.
int ConfigData::stageCount() const {
  int n = 0;
  for (auto it = cfg_map.find(1); it != cfg_map.end() && it->first == n + 1; ++it) ++n;
  return n;
}

// Tells whether a stage opens its world, by comparing wid with the neighbouring mids. With wids 1,
// 1, 1, 2, 2 for mids 1 to 5, mid 4 gives 1 (the one before differs, the one after matches) and
// mid 5 gives 0. A world with a single stage in the middle gives 0, because the next stage must
// belong to it too; only the last stage is spared that test.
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
  // A neighbour that is not in the table counts as another world, so a stage after a gap can still
  // be a first one.
  bool prevOther = !worldOf(mid - 1, prev) || !hasOwn || prev != own;
  if (mid == count) return prevOther ? 1 : 0;
  bool nextOwn = worldOf(mid + 1, next) && hasOwn && next == own;
  return (nextOwn && prevOther) ? 1 : 0;
}

namespace {

// Keeps empty parts so that positions stay meaningful: "5||9" gives "5", "" and "9", a bar at the
// end adds one empty part, and an empty string gives one empty part rather than none.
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

// The tables of game/data, in the file's order.
void registerDataTables(TableRegistry& r) {
  using util::FieldTable;
  // The registration order is more than layout: staged rows are matched to entries by position,
  // and the derive steps run in this order.
  r.registerTable(tableByKey("cfg_equip", "eid",
                             FieldTable<EquipModel>()
                                 .field("eid", &EquipModel::eid)
                                 .field("ename", &EquipModel::ename)
                                 .field("lv", &EquipModel::lv)
                                 .field("etype", &EquipModel::etype)
                                 .field("ejob", &EquipModel::ejob)
                                 .field("picindex", &EquipModel::picindex)
                                 .field("p1", &EquipModel::p1)
                                 .field("p2", &EquipModel::p2)
                                 .field("p1min", &EquipModel::p1min)
                                 .field("p1max", &EquipModel::p1max)
                                 .field("p2min", &EquipModel::p2min)),
                  &ConfigData::cfg_equip);
  r.registerTable(tableByKey("cfg_skill", "sid",
                             FieldTable<SkillRecord>()
                                 .field("sid", &SkillRecord::sid)
                                 .field("sname", &SkillRecord::sname)
                                 .field("tips", &SkillRecord::tips)
                                 .field("mp", &SkillRecord::mp)
                                 .field("slv", &SkillRecord::slv)
                                 .field("sjob", &SkillRecord::sjob)
                                 .field("seniorvalue", &SkillRecord::seniorvalue)
                                 .field("buffid", &SkillRecord::buffid)),
                  &ConfigData::cfg_skill);
  r.registerTable(tableByKey("cfg_map", "mid",
                             FieldTable<MapRow>()
                                 .field("mid", &MapRow::mid)
                                 .field("wid", &MapRow::wid)
                                 .field("mname", &MapRow::mname)
                                 .field("minlv", &MapRow::minlv)
                                 .field("rate", &MapRow::rate))
                      .derive([](std::map<int, MapRow>& maps, ConfigData& cfg, User&) {
                        // stageCount reads cfg.cfg_map, so this step relies on the rows being
                        // committed before any derive runs. The count is taken once, and isFirst
                        // looks only at wid, so flags set earlier in the loop do not affect later
                        // rows.
                        int n = cfg.stageCount();
                        for (auto& [mid, row] : maps) row.isFirst = isFirst(maps, n, mid);
                      }),
                  &ConfigData::cfg_map);
  // The file calls this member cfg_exp while the rows are kept in cfg_userlv; load errors use the
  // file's name. The highest level is the last key, since the map is sorted: with a last key of
  // 80, a maxulv of 60 becomes 80 and one of 100 stays.
  r.registerTable(tableByKey("cfg_exp", "lv",
                             FieldTable<LevelRow>()
                                 .field("lv", &LevelRow::lv)
                                 .field("allexp", &LevelRow::allexp)
                                 .field("maxexp", &LevelRow::maxexp))
                      .derive([](std::map<int, LevelRow>& levels, ConfigData&, User& user) {
                        // The cap is only ever raised here.
                        if (!levels.empty() && levels.rbegin()->first > user.maxulv) user.maxulv = levels.rbegin()->first;
                      }),
                  &ConfigData::cfg_userlv);
  r.registerTable(tableByKey("cfg_vip", "vip",
                             FieldTable<VipRow>()
                                 .field("vip", &VipRow::vip)
                                 .field("pay", &VipRow::pay)
                                 .field("quickpve", &VipRow::quickpve)
                                 .field("buypvb", &VipRow::buypvb)
                                 .field("buycoin", &VipRow::buycoin)
                                 .field("element", &VipRow::element)
                                 .field("shopstar", &VipRow::shopstar)
                                 .field("plv", &VipRow::plv)
                                 .field("boxid", &VipRow::boxid)
                                 .field("clubdonate", &VipRow::clubdonate)
                                 .field("pvtquick", &VipRow::pvtquick)
                                 .field("pvbquick", &VipRow::pvbquick)
                                 .field("clubboss", &VipRow::clubboss))
                      .derive([](std::map<int, VipRow>& vips, ConfigData& cfg, User&) {
                        int top = 0;  // no level below 0
                        if (!vips.empty() && vips.rbegin()->first > top) top = vips.rbegin()->first;
                        // Assigned on each load, even for an empty table, which gives 0. The level
                        // cap in User, by contrast, keeps its old value when the table has nothing
                        // higher.
                        cfg.cfg_vip_max = top;
                      }),
                  &ConfigData::cfg_vip);
  r.registerTable(tableByKey("cfg_chenghao", "chid",
                             FieldTable<TitleRow>()
                                 .field("chid", &TitleRow::chid)
                                 .field("name", &TitleRow::name)
                                 .field("tips", &TitleRow::tips)
                                 .field("type", &TitleRow::type)),
                  &ConfigData::cfg_chenghao);
  r.registerTable(tableByKey("cfg_tower", "tid",
                             FieldTable<TowerRow>()
                                 .field("tid", &TowerRow::tid)
                                 .field("name", &TowerRow::name)
                                 .field("tlv", &TowerRow::tlv)
                                 .field("picindex", &TowerRow::picindex)
                                 .field("skill", &TowerRow::skill)
                                 .field("tips", &TowerRow::tips)
                                 .field("item1", &TowerRow::item1)
                                 .field("item2", &TowerRow::item2)
                                 .field("item3", &TowerRow::item3)),
                  &ConfigData::cfg_tower);
  // No key column is given here, so the rows stay in the order of the file, and that order is what
  // the screens get.
  r.registerTable(tableInFileOrder("cfg_buy_coin", FieldTable<BuyCoinRow>()
                                                       .field("min", &BuyCoinRow::min)
                                                       .field("max", &BuyCoinRow::max)
                                                       .field("coin", &BuyCoinRow::coin)
                                                       .field("price", &BuyCoinRow::price)),
                  &ConfigData::cfg_buy_coin);
  r.registerTable(tableByKey("cfg_item", "itemid",
                             FieldTable<ItemRow>()
                                 .field("itemid", &ItemRow::itemid)
                                 .field("name", &ItemRow::name)
                                 .field("type", &ItemRow::type)
                                 .field("desc", &ItemRow::desc)
                                 .field("imgs", &ItemRow::imgs)),
                  &ConfigData::cfg_item);
  r.registerTable(tableByKey("cfg_gem", "itemid",
                             FieldTable<GemRow>()
                                 .field("itemid", &GemRow::itemid)
                                 .field("name", &GemRow::name)
                                 .field("type", &GemRow::type)
                                 .field("value", &GemRow::value)
                                 .field("coin", &GemRow::coin)
                                 .field("needid", &GemRow::needid)
                                 .field("count", &GemRow::count)
                                 .field("maxluck", &GemRow::maxluck)
                                 .field("downto", &GemRow::downto)
                                 .field("downnum", &GemRow::downnum)),
                  &ConfigData::cfg_gem);
  r.registerTable(tableByKey("cfg_club_skill", "sid",
                             FieldTable<ClubSkillRow>()
                                 .field("sid", &ClubSkillRow::sid)
                                 .field("sname", &ClubSkillRow::sname)
                                 .field("sinfo", &ClubSkillRow::sinfo)
                                 .field("score", &ClubSkillRow::score)
                                 .field("coin", &ClubSkillRow::coin)
                                 .field("needcslv", &ClubSkillRow::needcslv)
                                 .field("svalue", &ClubSkillRow::svalue)),
                  &ConfigData::cfg_club_skill);
  // These two tables are registered without a field list and keep their rows as JSON, so a
  // misspelled column shows up only where the row is used.
  r.registerTable(tableByKey<Json>("cfg_gboss", "mid"), &ConfigData::cfg_gboss);
  r.registerTable(tableByKey<Json>("cfg_war", "wid"), &ConfigData::cfg_war);
  r.registerTable(tableByKey("cfg_element", "eid",
                             FieldTable<ElementRow>()
                                 .field("eid", &ElementRow::eid)
                                 .field("svalue", &ElementRow::svalue)
                                 .field("count", &ElementRow::count)
                                 .field("coin", &ElementRow::coin)
                                 .field("ulv", &ElementRow::ulv)),
                  &ConfigData::cfg_element);
  // Six columns fill one bvalue array. The column without a digit is element 0, and bvalue1 to
  // bvalue5 are elements 1 to 5.
  r.registerTable(tableByKey("cfg_buff", "bid",
                             FieldTable<BuffRow>()
                                 .field("bid", &BuffRow::bid)
                                 .field("bname", &BuffRow::bname)
                                 .field("debuff", &BuffRow::debuff)
                                 .element("bvalue", &BuffRow::bvalue, 0)
                                 .element("bvalue1", &BuffRow::bvalue, 1)
                                 .element("bvalue2", &BuffRow::bvalue, 2)
                                 .element("bvalue3", &BuffRow::bvalue, 3)
                                 .element("bvalue4", &BuffRow::bvalue, 4)
                                 .element("bvalue5", &BuffRow::bvalue, 5)),
                  &ConfigData::cfg_buff);
  // The key order, etype and then type, is the one ConfigData::enchant looks up by. A value of
  // "5|10|15" also fills lvArr with "5", "10" and "15".
  r.registerTable(tableByTwoKeys("cfg_enchant", "etype", "type",
                                 FieldTable<EnchantRow>()
                                     .field("etype", &EnchantRow::etype)
                                     .field("type", &EnchantRow::type)
                                     .field("des", &EnchantRow::des)
                                     .field("value", &EnchantRow::value))
                      .eachRow([](EnchantRow& e) { e.lvArr = splitBars(e.value); }),
                  &ConfigData::cfg_enchant);
  r.registerTable(tableByKey("cfg_task", "tid",
                             FieldTable<TaskRow>()
                                 .field("tid", &TaskRow::tid)
                                 .field("name", &TaskRow::name)
                                 .field("des", &TaskRow::des)
                                 .field("devote", &TaskRow::devote)
                                 .field("maxnum", &TaskRow::maxnum)),
                  &ConfigData::cfg_task);
  // Keyed by id and level together: under id alone, the rows for different levels of one id would
  // share a key.
  r.registerTable(tableByTwoKeys("cfg_build", "id", "level",
                                 FieldTable<BuildRow>()
                                     .field("id", &BuildRow::id)
                                     .field("level", &BuildRow::level)
                                     .field("cost", &BuildRow::cost)
                                     .field("ts", &BuildRow::ts)),
                  &ConfigData::cfg_build);
  r.registerTable(tableByKey("cfg_research", "id",
                             FieldTable<ResearchRow>()
                                 .field("id", &ResearchRow::id)
                                 .field("name", &ResearchRow::name)
                                 .field("value", &ResearchRow::value)
                                 .field("img", &ResearchRow::img)
                                 .field("needlv", &ResearchRow::needlv)),
                  &ConfigData::cfg_research);
  // Kept as the derived entries the screens read; the rest of a row is not kept.
  r.registerTable(tableByKey("cfg_propname", "nid",
                             FieldTable<EquipPropEntry>()
                                 .field("name", &EquipPropEntry::name)
                                 .field("ntype", &EquipPropEntry::ntype)
                                 .field("nvalue", &EquipPropEntry::nvalue)
                                 .field("des", &EquipPropEntry::des))
                      .eachRow([](EquipPropEntry& e) { e.format = e.ntype == 1 ? "%+d" : e.ntype == 2 ? "%+.1f%%" : ""; }),
                  &ConfigData::cfg_equip_prop);
}

}  // namespace

// ---------------------------------------------------------------- the registry

namespace table_detail {
// Rows skipped so far: a read that skipped one is not kept for other clients,
// whose reads would then not log it.
static std::atomic<unsigned long> skippedRows{0};
void logSkippedRow(const std::string& member) {
  // The counter is shared by the whole process and atomic, since clients on different threads may
  // be loading at the same time.
  ++skippedRows;
  util::logWarn("tables file: a row of " + member + " is not an object; skipped");
}
}  // namespace table_detail

// Names must be unique because TablesFileReader maps each name to one entry. A second entry of
// that name would never be filled, and the load would report the member as missing.
void TableRegistry::add(Entry e) {
  if (has(e.member)) throw std::logic_error("tables file: member " + e.member + " is registered twice");
  entries_.push_back(std::move(e));
}

// The order is that of registration. ReadTables::find compares the whole list, order included,
// before it lets staged rows be reused.
std::vector<std::string> TableRegistry::members() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.member);
  return out;
}

bool TableRegistry::has(const std::string& member) const {
  for (const Entry& e : entries_)
    if (e.member == member) return true;
  return false;
}

// ---------------------------------------------------------------- loading

ConfigData::ConfigData() { registerDataTables(tables_); }

namespace table_detail {

// Parses the tables file and hands every row of a registered member to its table's reader as
// soon as the row is complete: a row object as its members, in file order, without making an
// object of them (the reader moves them into the typed row); only values inside a row are
// built as JSON. Members that are not registered are read past. A member named twice counts
// as its last occurrence, as in a parsed document.
class TablesFileReader {
 public:
  using Reader = TableRegistry::RowReader;
  enum class Found { Missing, List, NotList };

  // Every registered table's rows read from the text, not yet in place; throws
  // CfgLoadError as a load does.
  static std::vector<std::any> readAll(const TableRegistry& registry, std::string_view jsonText);
  // The rows put in place, then what follows from them for this user.
  static void putInPlace(const TableRegistry& registry, std::vector<std::any>& staged, ConfigData& into,
                         User& user);

  // found_ and readers_ run parallel to entries, and index_ turns a member's name into that shared
  // position. Only a reference to entries is kept, so the registry must outlive the reader and
  // must not grow during the parse.
  explicit TablesFileReader(const std::vector<TableRegistry::Entry>& entries) : entries_(entries) {
    found_.assign(entries.size(), Found::Missing);
    readers_.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) index_.emplace(entries[i].member, i);
  }

  bool topIsObject() const { return topIsObject_; }
  Found found(size_t i) const { return found_[i]; }
  // Valid only for a member found as a List; for the others the pointer is null. readAll checks
  // found before it comes here.
  Reader& reader(size_t i) { return *readers_[i]; }

  // --- the parser's events ---
  bool null() { return value(Json(nullptr)); }
  bool boolean(bool v) { return value(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return value(Json(v)); }
  bool string(std::string& v) { return value(Json(std::move(v))); }
  // JSON text has no binary values; the parser's event interface asks for this method all the
  // same.
  bool binary(Json::binary_t& v) { return value(Json::binary(std::move(v))); }
  // depth_ is read before it is raised, so it tells where the object sits. In
  // {"cfg_map":[{"mid":1}]} the outer object starts at depth 0, the list at 1 and the row at 2,
  // and the 1 arrives at depth 3. An object at depth 1 is a member that is not a list.
  bool start_object(std::size_t) {
    if (depth_ == 0) {
      topIsObject_ = true;
    } else if (depth_ == 1) {
      memberValue(false);
    } else if (table_ != kNone) {
      if (depth_ == 2) {
        inRow_ = true;  // a row: its members are gathered as they come
        members_ = 0;
      } else {
        open(Json::object());
      }
    }
    ++depth_;
    return true;
  }
  bool key(std::string& k) {
    if (depth_ == 1) {
      auto it = index_.find(k);
      member_ = it == index_.end() ? kNone : it->second;
    } else if (table_ != kNone) {
      // With nothing open inside the row, the name belongs to the row and waits in the slot at
      // members_, which moves on only when the value is placed.
      if (inRow_ && stack_.empty()) {
        // row_ grows to the longest row seen and is never shrunk. Slots from members_ onwards are
        // left over from earlier rows, so the count has to travel with the data.
        if (members_ == row_.size()) row_.emplace_back();
        row_[members_].first.assign(k);
      } else {
        // One key_ is enough for any nesting: a name is followed directly by its value, and place
        // uses it before a deeper name can overwrite it.
        key_ = std::move(k);
      }
    }
    return true;
  }
  bool end_object() {
    --depth_;
    // depth_ is now the depth at which the object began. Below 2 it was the top object or a
    // member's own value, which has nothing to finish.
    if (table_ == kNone || depth_ < 2) return true;
    if (depth_ == 2 && inRow_) {
      inRow_ = false;
      readers_[table_]->row(row_.data(), members_);
      // Clears the values only after the reader has had them. This releases nested JSON early,
      // while the slots and their name strings stay for the next row.
      for (size_t i = 0; i < members_; ++i) row_[i].second = Json();
    } else {
      close();
    }
    return true;
  }
  // At depth 1 the array is a member's list of rows. From depth 2 on, inside a registered list, it
  // is data to build, and an array at the top is merely counted.
  bool start_array(std::size_t) {
    if (depth_ == 1) {
      memberValue(true);
    } else if (depth_ >= 2 && table_ != kNone) {
      open(Json::array());
    }
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    if (depth_ == 1) {
      // The list is finished. Without this, values of later members that are not registered would
      // be taken for rows of this table.
      table_ = kNone;
    } else if (depth_ >= 2 && table_ != kNone) {
      close();
    }
    return true;
  }
  // Returning false makes sax_parse return false rather than throw, and readAll turns that into a
  // CfgLoadError. The other events return true, so false means a syntax error.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // The value of a top-level member starts: a registered member's list gets a fresh reader.
  void memberValue(bool isList) {
    table_ = kNone;
    if (member_ == kNone) return;
    found_[member_] = isList ? Found::List : Found::NotList;
    // Dropping the reader discards the rows of an earlier member of the same name. With "cfg_map"
    // first as a list and then as 5, the state ends as NotList and the load fails, though the
    // first list was good.
    readers_[member_].reset();
    if (isList) {
      readers_[member_] = entries_[member_].read();
      table_ = member_;
    }
  }
  bool value(Json v) {
    if (depth_ == 1) {
      memberValue(false);
    } else if (table_ == kNone) {
      // read past
    } else if (depth_ == 2) {
      readers_[table_]->row(v);  // a row that is not an object: the reader logs and skips it
    } else {
      place(std::move(v));
    }
    return true;
  }
  // Where the next value goes: the row's next member, or the object or array open in it.
  Json* place(Json v) {
    // The returned pointer may go on stack_, so it must stay valid while the value is open. row_
    // grows only in key(), and only when stack_ is empty, so no open pointer into it can be left
    // dangling.
    if (stack_.empty()) {
      Json& slot = row_[members_++].second;
      slot = std::move(v);
      return &slot;
    }
    Json& parent = *stack_.back();
    if (parent.is_array()) {
      // Growing the array may move its earlier elements, but those are closed by now; only the new
      // last one can be open.
      parent.push_back(std::move(v));
      return &parent.back();
    }
    Json& slot = parent[key_];  // a name given twice keeps its last value, as a parsed document does
    slot = std::move(v);
    return &slot;
  }
  // An object or array inside a row, or a row that is an array (not a row at all).
  void open(Json container) {
    // An array standing where a row should be has no slot in row_, so it is built in loose_ as the
    // bottom of the stack.
    if (!inRow_ && stack_.empty()) {
      loose_ = std::move(container);
      stack_.push_back(&loose_);
    } else {
      stack_.push_back(place(std::move(container)));
    }
  }
  void close() {
    stack_.pop_back();
    // An empty stack inside a row only means that a nested value has ended and the row goes on.
    // Outside a row it means loose_ is complete; it goes to the reader, which skips it as no
    // object.
    if (stack_.empty() && !inRow_) {
      readers_[table_]->row(loose_);
      loose_ = Json();
    }
  }

  const std::vector<TableRegistry::Entry>& entries_;
  std::map<std::string, size_t, std::less<>> index_;
  std::vector<Found> found_;
  std::vector<std::unique_ptr<Reader>> readers_;
  // The number of objects and arrays open at the moment: 1 among the file's members, 2 among the
  // elements of a member's list, 3 or more inside a row.
  int depth_ = 0;
  bool topIsObject_ = false;
  size_t member_ = kNone;  // the registered member whose value comes next
  size_t table_ = kNone;   // the registered member whose list is being read
  bool inRow_ = false;
  std::vector<std::pair<std::string, Json>> row_;  // the members of the row being read (reused)
  size_t members_ = 0;
  Json loose_;                // a row that is an array
  std::vector<Json*> stack_;  // the values open inside the row
  std::string key_;
};

}  // namespace table_detail

std::shared_ptr<const ReadTables::Read> ReadTables::find(const std::string& path, const std::string& bytes,
                                                         const std::vector<std::string>& members) const {
  std::optional<std::shared_ptr<const Read>> read = kept_.find(path, bytes);
  // The same bytes are not enough. Staged rows are matched to tables by position, so rows read for
  // another list of members would be committed to the wrong tables.
  if (!read || (*read)->members != members) return nullptr;
  return *read;
}

void ReadTables::keep(const std::string& path, std::string bytes, std::shared_ptr<const Read> read) {
  kept_.keep(path, std::move(bytes), std::move(read));
}

namespace table_detail {
std::vector<std::any> TablesFileReader::readAll(const TableRegistry& registry, std::string_view jsonText) {
  const std::vector<TableRegistry::Entry>& entries = registry.entries_;
  TablesFileReader file(entries);
  // Rows are converted during the parse but held by the readers. An error found late in the text
  // therefore leaves the ConfigData as it was.
  if (!Json::sax_parse(jsonText.begin(), jsonText.end(), &file)) throw CfgLoadError("tables file: not valid JSON");
  // A list or a single number at the top is valid JSON and passes the parse, so it needs its own
  // test.
  if (!file.topIsObject()) throw CfgLoadError("tables file: not a JSON object");
  // Checks all members before any rows are taken, because reader(i) has nothing to point to unless
  // the member was a list. The error names the first failing member in registration order. An
  // empty list passes.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (file.found(i) == Found::Missing) throw CfgLoadError("tables file: member " + entries[i].member + " is missing");
    if (file.found(i) == Found::NotList)
      throw CfgLoadError("tables file: member " + entries[i].member + " is not a list");
  }
  std::vector<std::any> staged;
  staged.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) staged.push_back(file.reader(i).rows());
  return staged;
}

void TablesFileReader::putInPlace(const TableRegistry& registry, std::vector<std::any>& staged, ConfigData& into,
                                  User& user) {
  const std::vector<TableRegistry::Entry>& entries = registry.entries_;
  // All tables are committed before the first derive step, so a step may read any table, whatever
  // its place in the order. cfgInited comes last: if a step throws, it stays unset and a later
  // load is not turned away.
  for (size_t i = 0; i < entries.size(); ++i) entries[i].commit(staged[i], into);
  for (const TableRegistry::Entry& e : entries)
    if (e.derive) e.derive(into, user);
  into.cfgInited = true;
}
}  // namespace table_detail

void ConfigData::loadCfgData(std::string_view jsonText, User& user) {
  // A second call does nothing, even with another text or another user; the derive steps, such as
  // raising maxulv, then do not run for that user.
  if (cfgInited) return;
  // Every table is read before any of them replaces what this one holds.
  std::vector<std::any> staged = table_detail::TablesFileReader::readAll(tables_, jsonText);
  table_detail::TablesFileReader::putInPlace(tables_, staged, *this, user);
}

void ConfigData::loadCfgDataFromFile(const std::string& path, User& user) {
  if (cfgInited) return;
  // Opened as binary so that the bytes reach the store unchanged on every platform, without
  // line-end translation; the store compares them with later reads.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CfgLoadError("tables file: cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw CfgLoadError("tables file: cannot read " + path);
  std::shared_ptr<ReadTables> shared = ReadTables::installed();
  // With no store installed, the text is parsed for this client alone.
  if (!shared) return loadCfgData(ss.str(), user);
  std::string bytes = ss.str();
  std::vector<std::string> members = tables_.members();
  std::vector<std::any> staged;
  if (auto read = shared->find(path, bytes, members)) {
    staged = read->rows;  // a copy: each client's tables are its own
  } else {
    // Only a change in this count matters, as it covers the whole process. A row skipped by
    // another client during this read also moves it, and the cost is merely that this read is not
    // kept. The copy for the store is made before putInPlace, which hands staged to the commits as
    // something they may change.
    const unsigned long skippedBefore = table_detail::skippedRows;
    staged = table_detail::TablesFileReader::readAll(tables_, bytes);
    if (table_detail::skippedRows == skippedBefore)
      shared->keep(path, bytes, std::make_shared<const ReadTables::Read>(ReadTables::Read{members, staged}));
  }
  table_detail::TablesFileReader::putInPlace(tables_, staged, *this, user);
}

}  // namespace game
