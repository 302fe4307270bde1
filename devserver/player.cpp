#include "devserver/player.h"

#include "devserver/server_context.h"

namespace devserver {
namespace {

// Numeric player-info fields in the order the client's copy lists them.
const char* const kNumberFields[] = {
    "uid",  "ucoin",   "sex",     "bag",        "uexp",      "uptime",     "umid",     "ug",
    "ujob", "step",    "ts",      "zhanli",     "pvb",       "pvbbuy",     "pvp",      "pvequick",
    "vip",  "vippay",  "buycoin", "mail",       "uluck",     "s1",         "cid",      "forgepoint",
    "forgestar", "nowchid", "sellstar", "selljob", "senior", "seniorexp", "seniorstar", "partnerskill",
    "ulv",  "nowmid"};
const char* const kTextFields[] = {"uname", "cname"};

}  // namespace

long long firstStage(const ServerContext& server) {
  long long best = 0;
  const util::Json& maps = util::field(server.tables, "cfg_map");
  if (maps.is_array()) {
    for (const auto& row : maps) {
      long long mid = util::toInt(util::field(row, "mid"));
      if (mid > 0 && (best == 0 || mid < best)) best = mid;
    }
  }
  return best > 0 ? best : 1;
}

util::Json newPlayerRecord(const ServerContext& server) {
  long long stage = firstStage(server);
  util::Json r = util::Json::object();
  for (const char* f : kNumberFields) r[f] = 0;
  for (const char* f : kTextFields) r[f] = "";
  r["ulv"] = 1;
  r["ucoin"] = 1000;
  r["ug"] = 100;
  r["bag"] = 100;
  r["pvb"] = 5;
  r["pvp"] = 10;
  r["umid"] = stage;
  r["nowmid"] = stage;
  r["uptime"] = server.nowSeconds();
  return r;
}

util::Json makeUinfo(const util::Json& record, const ServerContext& server) {
  util::Json u = util::Json::object();
  for (const char* f : kNumberFields) {
    const util::Json& v = util::field(record, f);
    u[f] = v.is_number() ? v : util::Json(util::toNumber(v));
    if (u[f].is_number_float() && u[f].get<double>() == static_cast<double>(util::toInt(u[f])))
      u[f] = util::toInt(u[f]);
  }
  for (const char* f : kTextFields) u[f] = util::toText(util::field(record, f));
  u["ts"] = server.nowSeconds();
  return u;
}

}  // namespace devserver
