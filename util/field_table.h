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
#pragma once
#include <functional>
#include <string>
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
    add(std::move(key), 0, member, missing);
    return std::move(*this);
  }
  template <class V>
  FieldTable& field(std::string key, V T::*member, Missing missing = Missing::Zero) & {
    add(std::move(key), 0, member, missing);
    return *this;
  }
  // A place (1-based) of a positional record.
  template <class V>
  FieldTable&& at(size_t position, V T::*member) && {
    add({}, position, member, Missing::Zero);
    return std::move(*this);
  }
  template <class V>
  FieldTable& at(size_t position, V T::*member) & {
    add({}, position, member, Missing::Zero);
    return *this;
  }

  // Reads every declared field of `src` into `out`. A source of the wrong
  // shape (not an object for named fields, not an array for positions)
  // reads as empty: every field becomes 0 unless it keeps its value.
  void readInto(const Json& src, T& out) const {
    for (const Entry& e : entries_) {
      const Json* v = locate(src, e);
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
  // An object of the named fields (positional fields make an array instead
  // when the table has only those).
  Json write(const T& in) const {
    bool positional = !entries_.empty() && entries_.front().position > 0;
    Json out = positional ? Json::array() : Json::object();
    for (const Entry& e : entries_) {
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
    std::function<Json(const T&)> write;
  };

  template <class V>
  void add(std::string key, size_t position, V T::*member, Missing missing) {
    Entry e;
    e.key = std::move(key);
    e.position = position;
    e.missing = missing;
    e.read = [member](const Json& v, T& t) { field_detail::readValue(v, t.*member); };
    e.write = [member](const T& t) { return field_detail::writeValue(t.*member); };
    entries_.push_back(std::move(e));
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
};

}  // namespace util
