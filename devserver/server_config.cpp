/*
 * Builds the JSON replies about worlds, versions and news from a fixed table of worlds and the
 * server's options and addresses. Both world lists go through one entry builder, so a world has
 * the same shape in either and differs from the others only in index, name and state. The built-in
 * news is put together as an array of styled pieces, then turned into text for the reply. Nothing
 * is kept between calls.
 */
#include "devserver/server_config.h"

#include <charconv>
#include <set>

#include "devserver/dispatcher.h"
#include "devserver/server_context.h"
#include "devserver/update_packages.h"
#include "util/text.h"

namespace devserver {
namespace {

// Each index must be unique: serverNews keeps the last row that matches, while serverListDetail
// would list every one.
struct World {
  int index;
  const char* name;
  int state;  // 1 normal, 2 busy, 3 full, 4 recommended, 5 new
};

// Two groups of the list (1-10 and 11-20), every state shown at least once.
const World kWorlds[] = {
    {1, "새벽의 숲", 1}, {2, "붉은 사막", 2}, {3, "얼음 계곡", 3},
    {11, "황금 평원", 4}, {12, "푸른 바다", 5},
};


util::Json entry(const World& w, const ServerContext& server) {
  return {{"index", w.index},
          {"name", w.name},
          {"state", w.state},
          {"url", server.commandUrl()},
          {"chatserver", server.chatAddress()}};
}

util::Json newsText() {
  util::Json news = util::Json::array({
      {{"text", "개발 서버에 오신 것을 환영합니다!"}, {"size", 30}, {"color", {255, 255, 0}}},
      {{"text", "\n이 서버는 로컬 테스트 전용입니다. 모든 월드는 같은 서버에서 실행됩니다."},
       {"size", 25},
       {"color", {255, 255, 255}}},
  });
  return jsonText(news);
}

}  // namespace

util::Json worldList(const ServerContext& server) {
  util::Json list = util::Json::array();
  for (const World& w : kWorlds) list.push_back(entry(w, server));
  return list;
}

util::Json serverInfo(const ServerContext& server, const std::string& clientVersion) {
  std::string allsid;
  // The comma goes before every index but the first, when allsid is still empty: "1,2,3,11,12".
  for (const World& w : kWorlds) allsid += (allsid.empty() ? "" : ",") + std::to_string(w.index);
  // Without updates the client's own version is the current one. With them the
  // current version is the end of the chain, and the addresses are those of
  // the package that starts from the client's version.
  std::string current = clientVersion.empty() ? kBaseResourceVersion : clientVersion;
  // Both stay empty when updates are off or not ready, or when packageFor finds nothing for the
  // client's version; currentVersion can still name the latest one.
  std::string versionUrl, zipUrl;
  if (server.updates && server.updates->ready()) {
    current = server.updates->latestVersion();
    if (const UpdatePackage* p = server.updates->packageFor(clientVersion.empty() ? kBaseResourceVersion
                                                                                 : clientVersion)) {
      versionUrl = server.updateUrl(p->versionFile);
      zipUrl = server.updateUrl(p->zipFile);
    }
  }
  return {{"payurl", ""},
          {"currentVersion", current},
          {"updateVersion", versionUrl},
          {"updateZip", zipUrl},
          {"news", newsText()},
          {"serverlist", worldList(server)},
          {"gap", kWorldGroupSize},
          {"allsid", allsid},
          {"noOpenCDK", server.options.giftCodesClosed}};
}

util::Json serverNews(const ServerContext& server, const std::string& sid) {
  // This text goes out as it stands, without jsonText, so the option must already hold the
  // rich-text JSON.
  if (!server.options.news.empty()) return {{"news", server.options.news}};
  // Stays empty when sid is not exactly an index, as with "" or "01"; the news then speaks of all
  // worlds.
  std::string world;
  for (const World& w : kWorlds)
    if (std::to_string(w.index) == sid) world = w.name;
  util::Json news = util::Json::array({
      {{"text", "이번 주 소식"}, {"size", 30}, {"color", {255, 255, 0}}},
      {{"text", "\n" + (world.empty() ? std::string("모든 월드") : world) + ": 주말 동안 경험치 2배 이벤트가 진행됩니다."},
       {"size", 25},
       {"color", {255, 255, 255}}},
      {{"text", "\n" + util::numText(server.options.offlineMinutes) +
                    "분 이상 접속하지 않으면 오프라인 전투 보고를 받을 수 있습니다."},
       {"size", 25},
       {"color", {0, 255, 0}}},
  });
  return {{"news", jsonText(news)}};
}

util::Json serverListDetail(const ServerContext& server, const std::string& sids) {
  std::set<int> wanted;
  for (const std::string& s : util::split(sids, ",")) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole piece: "11" counts, while "", "11x" and " 11" are skipped
    // without an error.
    if (ec == std::errc() && p == s.data() + s.size()) wanted.insert(v);
  }
  util::Json list = util::Json::array();
  // Walking the table, not the request, gives table order and no repeats: "12,1,1" yields worlds 1
  // and 12.
  for (const World& w : kWorlds)
    if (wanted.count(w.index)) list.push_back(entry(w, server));
  return {{"serverlist", list}};
}

}  // namespace devserver
