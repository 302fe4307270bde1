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
#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/field_table.h"
#include "util/json.h"

namespace game {

class ConfigData;
class User;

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
  struct Entry {
    std::string member;
    std::function<std::any(util::Json& list)> read;  // the rows, not yet in place
    std::function<void(std::any& rows, ConfigData& into)> commit;
    std::function<void(ConfigData&, User&)> derive;  // may be empty
  };
  template <class Row, int Keys>
  static std::function<std::any(util::Json&)> reader(TableDecl<Row, Keys>& decl);
  void add(Entry e);

  std::vector<Entry> entries_;
};

namespace table_detail {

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
std::function<std::any(util::Json&)> TableRegistry::reader(TableDecl<Row, Keys>& decl) {
  return [member = decl.member_, keys = decl.keys_, fields = std::move(decl.fields_),
          each = std::move(decl.eachRow_)](util::Json& list) {
    TableRows<Row, Keys> rows;
    for (util::Json& src : list) {
      if (!src.is_object()) {
        table_detail::logSkippedRow(member);
        continue;
      }
      int outer = Keys >= 1 ? table_detail::keyOf(src, keys[0]) : 0;
      int inner = Keys >= 2 ? table_detail::keyOf(src, keys[1]) : 0;
      Row row = table_detail::readRow(src, fields);
      if (each) each(row);
      if constexpr (Keys == 0) {
        rows.push_back(std::move(row));
      } else if constexpr (Keys == 1) {
        table_detail::putRow(rows, outer, std::move(row));
      } else {
        rows[outer].insert_or_assign(inner, std::move(row));
      }
    }
    return std::any(std::move(rows));
  };
}

}  // namespace game
