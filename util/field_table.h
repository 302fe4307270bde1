// Field tables: one declaration per record says which JSON member (or which
// place of a positional array) fills which field, and the same declaration
// writes the record back. Reading follows the game's number rules: a number
// may arrive as numeric text; missing, null or non-numeric is 0; whole-number
// fields round halves up. Positions are 1-based, as the server's arrays are
// described.
//
//   struct Row { int id = 0; std::string name; double rate = 0; };
//   const util::FieldTable<Row>& rowFields() {
//     static const auto t = util::FieldTable<Row>()
//                               .field("id", &Row::id).field("name", &Row::name).field("rate", &Row::rate);
//     return t;
//   }
//   Row r = rowFields().read(json);     // or rowFields().readInto(json, r)
//   util::Json j = rowFields().write(r);
//
// Where a field's rule differs from its type's, the declaration says so:
//   .field("pvb", &User::pvb, truncate)      // through a converter: Json -> value
//   .element("bvalue1", &Buff::bvalue, 1)    // one element of an array member
//   .custom("uid", readUid, writeUid)        // a rule of its own on the whole record
//   .notWritten()                            // the field before it is read, never written
// Fields are read in the order they are declared, so a custom rule may look at
// fields declared before it. A member or a position is named once per table.
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/json.h"

namespace util {

// What a field does when its member is absent from the object being read.
enum class Missing {
  Zero,  // the field becomes 0 / "" / null (the game's rule)
  Keep,  // the field keeps the value it had (a reply that carries only part of a record)
};

namespace field_detail {

inline void readValue(const Json& v, double& out) { out = toNumber(v); }
inline void readValue(const Json& v, float& out) { out = static_cast<float>(toNumber(v)); }
inline void readValue(const Json& v, long long& out) { out = toInt(v); }
inline void readValue(const Json& v, int& out) { out = static_cast<int>(toInt(v)); }
inline void readValue(const Json& v, bool& out) { out = v.is_boolean() ? v.get<bool>() : toNumber(v) != 0; }
inline void readValue(const Json& v, std::string& out) {
  out = v.is_string() ? v.get<std::string>() : (v.is_null() || v.is_discarded() ? std::string() : toText(v));
}
inline void readValue(const Json& v, Json& out) { out = v.is_discarded() ? Json() : v; }

// The same, from a value that may be taken apart: texts and JSON are moved.
template <class V>
void takeValue(Json& v, V& out) {
  readValue(v, out);
}
inline void takeValue(Json& v, std::string& out) {
  if (v.is_string()) {
    out = std::move(v.get_ref<std::string&>());
  } else {
    readValue(v, out);
  }
}
inline void takeValue(Json& v, Json& out) { out = v.is_discarded() ? Json() : std::move(v); }

template <class V>
Json writeValue(const V& v) {
  return Json(v);
}

}  // namespace field_detail

template <class T>
class FieldTable {
 public:
  // A member of an object record.
  template <class V>
  FieldTable&& field(std::string key, V T::*member, Missing missing = Missing::Zero) && {
    addMember(std::move(key), 0, member, missing);
    return std::move(*this);
  }
  template <class V>
  FieldTable& field(std::string key, V T::*member, Missing missing = Missing::Zero) & {
    addMember(std::move(key), 0, member, missing);
    return *this;
  }
  // A member read through a converter (`convert(json)` gives the value, null when the
  // member is absent), for a field whose rule is not its type's: a whole number kept
  // in a double, a count cut towards zero.
  template <class V, class Convert>
    requires std::is_invocable_v<const Convert&, const Json&>
  FieldTable&& field(std::string key, V T::*member, Convert convert, Missing missing = Missing::Zero) && {
    addConverted(std::move(key), member, std::move(convert), missing);
    return std::move(*this);
  }
  template <class V, class Convert>
    requires std::is_invocable_v<const Convert&, const Json&>
  FieldTable& field(std::string key, V T::*member, Convert convert, Missing missing = Missing::Zero) & {
    addConverted(std::move(key), member, std::move(convert), missing);
    return *this;
  }
  // Element `index` (0-based, as the array is indexed in code) of an array member.
  template <class V, size_t N>
  FieldTable&& element(std::string key, V (T::*member)[N], size_t index, Missing missing = Missing::Zero) && {
    addElement(std::move(key), member, index, missing);
    return std::move(*this);
  }
  template <class V, size_t N>
  FieldTable& element(std::string key, V (T::*member)[N], size_t index, Missing missing = Missing::Zero) & {
    addElement(std::move(key), member, index, missing);
    return *this;
  }
  // A rule of its own: `read(json, record)` is called with the member, or with null
  // when it is absent; `write(record)` gives the member's value (none: not written).
  FieldTable&& custom(std::string key, std::function<void(const Json&, T&)> read,
                      std::function<Json(const T&)> write = {}) && {
    addCustom(std::move(key), std::move(read), std::move(write));
    return std::move(*this);
  }
  FieldTable& custom(std::string key, std::function<void(const Json&, T&)> read,
                     std::function<Json(const T&)> write = {}) & {
    addCustom(std::move(key), std::move(read), std::move(write));
    return *this;
  }
  // The field declared last is read but never written (a client's addition that some
  // replies carry, not part of the record as the server keeps it).
  FieldTable&& notWritten() && {
    lastEntry().write = nullptr;
    return std::move(*this);
  }
  FieldTable& notWritten() & {
    lastEntry().write = nullptr;
    return *this;
  }
  // A place (1-based) of a positional record.
  template <class V>
  FieldTable&& at(size_t position, V T::*member) && {
    addMember({}, position, member, Missing::Zero);
    return std::move(*this);
  }
  template <class V>
  FieldTable& at(size_t position, V T::*member) & {
    addMember({}, position, member, Missing::Zero);
    return *this;
  }

  // Reads every declared field of `src` into `out`. A source of the wrong
  // shape (not an object for named fields, not an array for positions)
  // reads as empty: every field becomes 0 unless it keeps its value.
  void readInto(const Json& src, T& out) const {
    const Json* found[kMaxWalked];
    const bool walked = walkMembers(src, found);
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      const Json* v = walked ? found[i] : locate(src, e);
      if (!v) {
        if (e.missing == Missing::Keep) continue;
        e.read(kNull(), out);
      } else {
        e.read(*v, out);
      }
    }
  }
  T read(const Json& src) const {
    T out{};
    readInto(src, out);
    return out;
  }
  // Reads and hands back the members the table does not name (an object
  // source only), for records that keep what they do not type.
  T read(const Json& src, Json& rest) const {
    T out = read(src);
    rest = Json::object();
    if (src.is_object())
      for (auto it = src.begin(); it != src.end(); ++it)
        if (!names(it.key())) rest[it.key()] = it.value();
    return out;
  }
  // The same as read(src, rest), from an object that may be taken apart: texts and
  // JSON values are moved out instead of copied, and `src` is left null. For large
  // files read once (the tables file).
  T take(Json& src, Json& rest) const {
    if (!src.is_object()) return read(src, rest);
    T out{};
    for (const Entry& e : entries_) {
      auto it = e.position == 0 ? src.find(e.key) : src.end();
      if (it == src.end()) {
        if (e.missing != Missing::Keep) e.read(kNull(), out);
        continue;
      }
      e.take(*it, out);
      src.erase(it);
    }
    rest = std::move(src);
    return out;
  }
  // The same from the members of an object as a parser hands them over, before
  // any object is made of them (names in file order; a name given twice counts
  // with its last value, as in a parsed object): what is read is moved out,
  // the members the table does not name go into `rest`.
  using Member = std::pair<std::string, Json>;
  T takeMembers(Member* members, size_t n, Json& rest) const {
    T out{};
    for (const Entry& e : entries_) {
      Member* m = nullptr;
      if (e.position == 0)
        for (size_t i = n; i-- > 0;)
          if (members[i].first == e.key) {
            m = &members[i];
            break;
          }
      if (!m) {
        if (e.missing != Missing::Keep) e.read(kNull(), out);
        continue;
      }
      e.take(m->second, out);
    }
    rest = Json::object();
    for (size_t i = 0; i < n; ++i)
      if (!names(members[i].first)) rest[members[i].first] = std::move(members[i].second);
    return out;
  }
  // An object of the named fields (positional fields make an array instead
  // when the table has only those).
  Json write(const T& in) const {
    bool positional = !entries_.empty() && entries_.front().position > 0;
    Json out = positional ? Json::array() : Json::object();
    for (const Entry& e : entries_) {
      if (!e.write) continue;
      if (positional) {
        if (out.size() < e.position) out.get_ref<Json::array_t&>().resize(e.position);
        out[e.position - 1] = e.write(in);
      } else {
        out[e.key] = e.write(in);
      }
    }
    return out;
  }
  // Whether the table types the member `key`.
  bool names(const std::string& key) const {
    for (const Entry& e : entries_)
      if (e.position == 0 && e.key == key) return true;
    return false;
  }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string key;
    size_t position = 0;
    Missing missing = Missing::Zero;
    std::function<void(const Json&, T&)> read;
    std::function<void(Json&, T&)> take;  // read, moving what can be moved
    std::function<Json(const T&)> write;  // empty: not written
  };

  void push(Entry e) {
    for (const Entry& o : entries_) {
      if (o.position == e.position && o.key == e.key)
        throw std::logic_error("field table: " + (e.position ? "position " + std::to_string(e.position) : e.key) +
                               " is declared twice");
    }
    if (e.position == 0) {
      // Kept in the order of an object's members (a map by name), for walkMembers.
      auto at = byName_.begin();
      while (at != byName_.end() && entries_[*at].key < e.key) ++at;
      byName_.insert(at, entries_.size());
    }
    entries_.push_back(std::move(e));
  }

  // The most fields a table finds by one walk of the object's members.
  static constexpr size_t kMaxWalked = 64;
  // Finds every named field of an object in one pass over its members, which
  // an object keeps ordered by name as byName_ is: one comparison of names per
  // member and field, where a look-up per field costs a search of the tree
  // (memcmp of several names) each. Only where that pays: a table that names
  // a fair share of the object's members. false: look each field up instead.
  bool walkMembers(const Json& src, const Json** found) const {
    if (!src.is_object() || entries_.size() > kMaxWalked || byName_.size() < 4 ||
        byName_.size() * 4 < src.size())
      return false;
    for (size_t i = 0; i < entries_.size(); ++i) found[i] = nullptr;
    const auto& members = src.template get_ref<const Json::object_t&>();
    auto it = members.begin();
    for (size_t index : byName_) {
      const std::string& name = entries_[index].key;
      int order = -1;
      while (it != members.end() && (order = it->first.compare(name)) < 0) ++it;
      if (it == members.end()) break;
      if (order == 0) found[index] = &it->second;
    }
    return true;
  }
  Entry& lastEntry() {
    if (entries_.empty()) throw std::logic_error("field table: notWritten() before any field");
    return entries_.back();
  }

  template <class V>
  void addMember(std::string key, size_t position, V T::*member, Missing missing) {
    Entry e;
    e.key = std::move(key);
    e.position = position;
    e.missing = missing;
    e.read = [member](const Json& v, T& t) { field_detail::readValue(v, t.*member); };
    e.take = [member](Json& v, T& t) { field_detail::takeValue(v, t.*member); };
    e.write = [member](const T& t) { return field_detail::writeValue(t.*member); };
    push(std::move(e));
  }
  template <class V, class Convert>
  void addConverted(std::string key, V T::*member, Convert convert, Missing missing) {
    Entry e;
    e.key = std::move(key);
    e.missing = missing;
    e.read = [member, convert](const Json& v, T& t) { t.*member = static_cast<V>(convert(v)); };
    e.take = [read = e.read](Json& v, T& t) { read(v, t); };
    e.write = [member](const T& t) { return field_detail::writeValue(t.*member); };
    push(std::move(e));
  }
  template <class V, size_t N>
  void addElement(std::string key, V (T::*member)[N], size_t index, Missing missing) {
    if (index >= N) throw std::logic_error("field table: element " + std::to_string(index) + " of " + key + " is out of range");
    Entry e;
    e.key = std::move(key);
    e.missing = missing;
    e.read = [member, index](const Json& v, T& t) { field_detail::readValue(v, (t.*member)[index]); };
    e.take = [member, index](Json& v, T& t) { field_detail::takeValue(v, (t.*member)[index]); };
    e.write = [member, index](const T& t) { return field_detail::writeValue((t.*member)[index]); };
    push(std::move(e));
  }
  void addCustom(std::string key, std::function<void(const Json&, T&)> read, std::function<Json(const T&)> write) {
    Entry e;
    e.key = std::move(key);
    e.read = std::move(read);
    e.take = [read = e.read](Json& v, T& t) { read(v, t); };
    e.write = std::move(write);
    push(std::move(e));
  }

  static const Json& kNull() {
    static const Json n = nullptr;
    return n;
  }
  static const Json* locate(const Json& src, const Entry& e) {
    if (e.position > 0) {
      if (!src.is_array() || e.position > src.size()) return nullptr;
      return &src[e.position - 1];
    }
    if (!src.is_object()) return nullptr;
    auto it = src.find(e.key);
    return it == src.end() ? nullptr : &*it;
  }

  std::vector<Entry> entries_;
  std::vector<size_t> byName_;  // the named entries, by name in the order of an object's members
};

}  // namespace util
