// The tables of the tables file and how each is read. One registration per table names the
// member of "cfg.json", how its rows are kept (in file order, by one key, or by two keys for a
// nested table), the field table of a row, and what is worked out once the rows are in place.
//
// `ConfigData` owns its registry and registers the tables of game/data when it is made. A
// subsystem adds a table of its own before the file is loaded (at wiring time) with one call,
// and reads the rows through the handle the call returns:
//
//   const auto ranks = cfg.tables().registerTable(
//       tableByKey("cfg_arena_rank", "rank", util::FieldTable<RankRow>()
//                                                .field("rank", &RankRow::rank)
//                                                .field("reward", &RankRow::reward)));
//   ...
//   for (const auto& [rank, row] : cfg.rows(ranks)) ...
//
// A registered member is required like every other: the file fails to load without it.
//
// Rows are read as the file is parsed: each row, once its object is complete, goes to its
// table's reader while it is still in the cache, and the file is never held whole.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/field_table.h"
#include "util/json.h"

namespace game {

class ConfigData;
class User;
namespace table_detail {
class TablesFileReader;
}

// What the rows of a table with that many keys are kept in.
template <class Row, int Keys>
using TableRows = std::conditional_t<Keys == 0, std::vector<Row>,
                                     std::conditional_t<Keys == 1, std::map<int, Row>, std::map<int, std::map<int, Row>>>>;

// A subsystem's table, as its registration hands it back: ConfigData::rows(id) reads it.
template <class Rows>
struct TableId {
  std::string member;
};

// One table's declaration. Rows are objects; one that is not is skipped with a log line. Keys are
// members of the row read as whole numbers (a later row with equal keys replaces the earlier one).
// A row type with a `util::Json extra` member keeps there what its field table does not name; a
// row type `util::Json` keeps the whole row.
template <class Row, int Keys>
class TableDecl {
 public:
  static_assert(Keys >= 0 && Keys <= 2, "a table is kept in file order, by one key or by two");
  using Rows = TableRows<Row, Keys>;
  using EachRow = std::function<void(Row&)>;
  using Derive = std::function<void(Rows&, ConfigData&, User&)>;

  TableDecl(std::string member, std::vector<std::string> keys, util::FieldTable<Row> fields)
      : member_(std::move(member)), keys_(std::move(keys)), fields_(std::move(fields)) {}

  // Worked out from each row once it is read (a list split out of a text, a format).
  TableDecl&& eachRow(EachRow f) && {
    eachRow_ = std::move(f);
    return std::move(*this);
  }
  // Worked out once every table of the file is in place (a flag from the neighbouring rows,
  // a maximum, the player's level cap). The last step of a load: it does not fail.
  TableDecl&& derive(Derive f) && {
    derive_ = std::move(f);
    return std::move(*this);
  }

 private:
  friend class TableRegistry;
  std::string member_;
  std::vector<std::string> keys_;
  util::FieldTable<Row> fields_;
  EachRow eachRow_;
  Derive derive_;
};

// A table kept in the file's order.
template <class Row>
TableDecl<Row, 0> tableInFileOrder(std::string member, util::FieldTable<Row> fields = {}) {
  return TableDecl<Row, 0>(std::move(member), {}, std::move(fields));
}
// A table keyed by one member of its rows.
template <class Row>
TableDecl<Row, 1> tableByKey(std::string member, std::string key, util::FieldTable<Row> fields = {}) {
  return TableDecl<Row, 1>(std::move(member), {std::move(key)}, std::move(fields));
}
// A nested table: rows[outer][inner].
template <class Row>
TableDecl<Row, 2> tableByTwoKeys(std::string member, std::string outer, std::string inner,
                                 util::FieldTable<Row> fields = {}) {
  return TableDecl<Row, 2>(std::move(member), {std::move(outer), std::move(inner)}, std::move(fields));
}

class TableRegistry {
 public:
  // A subsystem's table: ConfigData keeps the rows, `ConfigData::rows(id)` reads them (empty
  // until the file is loaded). A member registered twice is a programming error (logic_error).
  template <class Row, int Keys>
  TableId<TableRows<Row, Keys>> registerTable(TableDecl<Row, Keys> decl);
  // A table kept in a member of ConfigData (the tables of game/data).
  template <class Row, int Keys>
  void registerTable(TableDecl<Row, Keys> decl, TableRows<Row, Keys> ConfigData::*member);

  // The members of the tables file, in the order they are checked, read and derived.
  std::vector<std::string> members() const;
  bool has(const std::string& member) const;

 private:
  friend class ConfigData;
  friend class table_detail::TablesFileReader;
  // Reads one table's rows one by one, in file order.
  struct RowReader {
    virtual ~RowReader() = default;
    // A row that is not an object (logged and skipped), and an object's members.
    virtual void row(util::Json& src) = 0;
    virtual void row(std::pair<std::string, util::Json>* members, size_t n) = 0;
    virtual std::any rows() = 0;  // the rows read, not yet in place
  };
  struct Entry {
    std::string member;
    std::function<std::unique_ptr<RowReader>()> read;
    std::function<void(std::any& rows, ConfigData& into)> commit;
    std::function<void(ConfigData&, User&)> derive;  // may be empty
  };
  template <class Row, int Keys>
  static std::function<std::unique_ptr<RowReader>()> reader(TableDecl<Row, Keys>& decl);
  void add(Entry e);

  std::vector<Entry> entries_;
};

namespace table_detail {

using Member = std::pair<std::string, util::Json>;

// A row from the members of its object, as the parser hands them over.
template <class Row>
Row readRow(Member* members, size_t n, const util::FieldTable<Row>& fields) {
  if constexpr (std::is_same_v<Row, util::Json>) {
    util::Json row = util::Json::object();
    for (size_t i = 0; i < n; ++i) row[members[i].first] = std::move(members[i].second);
    return row;
  } else if constexpr (requires(Row& r) { { r.extra } -> std::same_as<util::Json&>; }) {
    util::Json rest;
    Row row = fields.takeMembers(members, n, rest);
    row.extra = std::move(rest);
    return row;
  } else {
    util::Json dropped;
    return fields.takeMembers(members, n, dropped);
  }
}

// A key of a row: the last member of that name, as a whole number (0 when there is none).
inline int keyOf(const Member* members, size_t n, const std::string& key) {
  for (size_t i = n; i-- > 0;)
    if (members[i].first == key) return static_cast<int>(util::toInt(members[i].second));
  return 0;
}

template <class Row>
Row readRow(util::Json& src, const util::FieldTable<Row>& fields) {
  if constexpr (std::is_same_v<Row, util::Json>) {
    return std::move(src);
  } else if constexpr (requires(Row& r) { { r.extra } -> std::same_as<util::Json&>; }) {
    util::Json rest;
    Row row = fields.take(src, rest);
    row.extra = std::move(rest);
    return row;
  } else {
    util::Json dropped;
    return fields.take(src, dropped);
  }
}

inline int keyOf(const util::Json& row, const std::string& key) {
  return static_cast<int>(util::toInt(util::field(row, key.c_str())));
}

template <class Row>
void putRow(std::map<int, Row>& rows, int key, Row&& row) {
  // Rows mostly arrive in key order: the end is the usual place.
  auto hint = rows.empty() || rows.rbegin()->first < key ? rows.end() : rows.lower_bound(key);
  if (hint != rows.end() && hint->first == key) {
    hint->second = std::move(row);
  } else {
    rows.emplace_hint(hint, key, std::move(row));
  }
}

void logSkippedRow(const std::string& member);

}  // namespace table_detail

template <class Row, int Keys>
std::function<std::unique_ptr<TableRegistry::RowReader>()> TableRegistry::reader(TableDecl<Row, Keys>& decl) {
  struct Table {
    std::string member;
    std::vector<std::string> keys;
    util::FieldTable<Row> fields;
    typename TableDecl<Row, Keys>::EachRow each;
  };
  struct Reader final : RowReader {
    explicit Reader(std::shared_ptr<const Table> t) : table(std::move(t)) {}
    void row(util::Json& src) override {
      if (!src.is_object()) {
        table_detail::logSkippedRow(table->member);
        return;
      }
      int outer = Keys >= 1 ? table_detail::keyOf(src, table->keys[0]) : 0;
      int inner = Keys >= 2 ? table_detail::keyOf(src, table->keys[1]) : 0;
      keep(outer, inner, table_detail::readRow(src, table->fields));
    }
    void row(table_detail::Member* members, size_t n) override {
      int outer = Keys >= 1 ? table_detail::keyOf(members, n, table->keys[0]) : 0;
      int inner = Keys >= 2 ? table_detail::keyOf(members, n, table->keys[1]) : 0;
      keep(outer, inner, table_detail::readRow(members, n, table->fields));
    }
    void keep(int outer, int inner, Row row) {
      if (table->each) table->each(row);
      if constexpr (Keys == 0) {
        kept.push_back(std::move(row));
      } else if constexpr (Keys == 1) {
        table_detail::putRow(kept, outer, std::move(row));
      } else {
        kept[outer].insert_or_assign(inner, std::move(row));
      }
    }
    std::any rows() override { return std::any(std::move(kept)); }
    std::shared_ptr<const Table> table;
    TableRows<Row, Keys> kept;
  };
  auto table = std::make_shared<const Table>(
      Table{decl.member_, decl.keys_, std::move(decl.fields_), std::move(decl.eachRow_)});
  return [table] { return std::make_unique<Reader>(table); };
}

}  // namespace game
