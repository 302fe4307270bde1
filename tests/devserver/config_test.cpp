// The server-configuration endpoint.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/devserver/helpers.h"

namespace config_test {

using namespace dstest;

// Posts requests to the configuration endpoint and compares the answers with what the server
// object says of its own URLs and ports. The tests on the fixture use its running server, while
// the DevServerStart tests build their own to check when start() fails and what it leaves behind.
// The listening test also depends on order: the callback runs inside start(), and its request is
// answered only after the callback has returned.
TEST_F(DevServerTest, ServerListPointsEveryWorldAtThisServer) {
  for (bool test : {false, true}) {
    std::string url = server->configUrl(test);
    // The path is cut from the server's own URL, so both variants are asked for exactly where
    // configUrl points.
    std::string path = url.substr(url.find("/p11/"));
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port) + path);
    HttpAnswer a = post(port, path + "?func=serverlist&platform=local&channel=0&ver=3.4.12&installedVersion=3.4.12"
                                     "&recsid=0%2C0%2C0",
                        "");
    ASSERT_EQ(a.status, 200);
    Json info = util::parseOrDiscarded(a.body);
    ASSERT_TRUE(info.is_object()) << a.body;
    for (const char* f : {"payurl", "currentVersion", "updateVersion", "updateZip", "news", "serverlist", "gap",
                          "allsid", "noOpenCDK"})
      EXPECT_TRUE(info.contains(f)) << f;
    EXPECT_EQ(info["currentVersion"], "3.4.12");  // the client is current: nothing to update
    EXPECT_EQ(info["gap"], 10);
    // The news is rich text as data, in JSON text.
    Json news = util::parseOrDiscarded(info["news"].get<std::string>());
    ASSERT_TRUE(news.is_array());
    ASSERT_FALSE(news.empty());
    EXPECT_TRUE(news[0]["text"].is_string());

    const Json& list = info["serverlist"];
    ASSERT_GE(list.size(), 3u);
    std::set<long long> groups, states;
    std::string allsid;
    for (const Json& w : list) {
      EXPECT_EQ(w["url"], server->commandUrl());
      EXPECT_EQ(w["chatserver"], "127.0.0.1:" + std::to_string(server->chatPort()));
      EXPECT_FALSE(w["name"].get<std::string>().empty());
      long long st = w["state"].get<long long>();
      EXPECT_TRUE(st >= 1 && st <= 5);
      states.insert(st);
      // Worlds are grouped by tens of their index: 1 to 10 give 0, 11 to 20 give 1.
      groups.insert((w["index"].get<long long>() - 1) / 10);
      // Rebuilds the comma-separated ids in list order, so allsid must name the same worlds in the
      // same order.
      allsid += (allsid.empty() ? "" : ",") + std::to_string(w["index"].get<long long>());
    }
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_GE(states.size(), 3u);
    EXPECT_EQ(info["allsid"], allsid);
  }
}

TEST_F(DevServerTest, ServerListDetailGivesTheAskedWorlds) {
  // "%2C" is a comma once decoded; unknown and malformed ids are left out.
  HttpAnswer a = post(port, "/p11/serverconfig.php?func=serverlistdetail&platform=local&sids=1%2C11,x,999", "");
  Json r = util::parseOrDiscarded(a.body);
  ASSERT_TRUE(r["serverlist"].is_array()) << a.body;
  // Of 1, 11, x and 999 only the first two remain, in the order asked.
  ASSERT_EQ(r["serverlist"].size(), 2u);
  EXPECT_EQ(r["serverlist"][0]["index"], 1);
  EXPECT_EQ(r["serverlist"][1]["index"], 11);
  EXPECT_EQ(r["serverlist"][1]["url"], server->commandUrl());
  // An empty sids asks for no world and gets an empty list, not the full one.
  Json none = util::parseOrDiscarded(post(port, "/p11/serverconfig.php?func=serverlistdetail&sids=", "").body);
  EXPECT_TRUE(none["serverlist"].empty());
}

TEST_F(DevServerTest, ErrorLogIsKeptDecoded) {
  // The text holds &, = and +, which mean something in a form body: without encoding, & would end
  // the field and + would turn into a space.
  std::string log = R"({"error":"unzip failed","code":3,"detail":"a&b=c+d"})";
  HttpAnswer a = post(port, "/p11/serverconfig.php?func=errorLog&platform=local&ver=3.4.12&installedVersion=3.4.12",
                      "msg=" + util::urlEncode(log));
  EXPECT_EQ(a.status, 200);
  auto kept = server->state().reports("errorLog");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], log);
}

TEST_F(DevServerTest, UnknownOrUndecodableConfigurationRequestsAreAnsweredNotCrashed) {
  EXPECT_EQ(post(port, "/p11/serverconfig.php?func=whatever", "").status, 404);
  // %zz is no valid escape, so the request is malformed (400), unlike an unknown func (404). The
  // request after it shows the server still answers.
  EXPECT_EQ(post(port, "/p11/serverconfig.php?func=serverlist&ver=%zz", "").status, 400);
  EXPECT_EQ(post(port, "/p11/serverconfig.php?func=serverlist", "").status, 200);
}

TEST(DevServerStart, RefusesNonLoopbackHosts) {
  // Every interface, a private network address and text that is no address: start() must refuse
  // them all.
  for (const char* host : {"0.0.0.0", "192.168.1.10", "not-an-address"}) {
    devserver::Options o;
    o.host = host;
    devserver::DevServer s(o);
    EXPECT_FALSE(s.start()) << host;
  }
}

TEST(DevServerStart, ReportsAPortInUse) {
  devserver::DevServer first(devserver::Options{});
  ASSERT_TRUE(first.start());
  devserver::Options o;
  o.httpPort = first.httpPort();
  devserver::DevServer second(o);
  EXPECT_FALSE(second.start());
  devserver::Options c;
  // Only the chat port clashes here, so the third server has already bound an HTTP port of its own
  // when its start fails.
  c.chatPort = first.chatPort();
  devserver::DevServer third(c);
  EXPECT_FALSE(third.start());
  // The HTTP port it had bound is closed again: a connection is refused, not left waiting.
  ASSERT_GT(third.httpPort(), 0);
  EXPECT_EQ(connectTo(third.httpPort()), -1);
}

// The address is told once the socket listens, before the state is opened: a
// request sent at that moment waits and is answered once the server serves.
// A start that fails after it (a state folder that cannot be made) still
// fails, and its port is closed again.
TEST(DevServerStart, TheAddressIsToldOnceTheSocketListens) {
  struct Case {
    const char* name;
    bool stateUsable;
  };
  for (const Case& c : {Case{"a start that succeeds", true}, Case{"a state folder that cannot be made", false}}) {
    SCOPED_TRACE(c.name);
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string dir = testing::TempDir() + "listening_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // server starts.
    if (!c.stateUsable) std::ofstream(dir) << "a file where the folder should be";
    devserver::Options o;
    o.stateDir = c.stateUsable ? dir + "/state" : dir;
    // The callback needs the server, but the options must be complete before the server is built.
    // The pointer is therefore set between construction and start().
    devserver::DevServer* self = nullptr;
    int told = 0, toldPort = 0;
    std::string toldUrl;
    std::thread early;
    HttpAnswer answer;
    o.onListening = [&] {
      ++told;
      toldPort = self->httpPort();
      toldUrl = self->configUrl();
      // The request needs its own thread: the callback runs inside start(), so waiting here for
      // the answer would keep the server from ever giving it. The port is copied, while the answer
      // is written to the variable outside.
      early = std::thread([&answer, port = toldPort] {
        answer = post(port, "/p11/serverconfig.php?func=serverlist&platform=local&channel=0&ver=3.4.12", "");
      });
    };
    devserver::DevServer srv(o);
    self = &srv;
    const bool started = srv.start();
    EXPECT_EQ(started, c.stateUsable);
    EXPECT_EQ(told, 1);
    EXPECT_GT(toldPort, 0);
    // The join must come before the answer is read. The thread is joinable only if the callback
    // ran, and destroying it unjoined would end the program.
    if (early.joinable()) early.join();
    if (c.stateUsable) {
      EXPECT_EQ(toldUrl, srv.configUrl());
      ASSERT_EQ(answer.status, 200) << answer.body;
      EXPECT_TRUE(util::parseOrDiscarded(answer.body).contains("serverlist")) << answer.body;
    } else {
      EXPECT_FALSE(answer.transportOk);  // the port closed with the failed start
      EXPECT_EQ(connectTo(toldPort), -1);
    }
    srv.stop();
    // The folder goes only after stop(), when the server no longer uses it.
    std::filesystem::remove_all(dir);
  }
}

TEST_F(DevServerTest, TheGiftCodesAreOfferedUnlessTheSettingClosesThem) {
  // Reads the fixture's port at each call, so after the restart below it asks the new server.
  auto noOpenCdk = [this] {
    HttpAnswer a = post(port, "/p11/serverconfig.php?func=serverlist&platform=local&channel=0&ver=3.4.12", "");
    Json info = util::parseOrDiscarded(a.body);
    EXPECT_TRUE(info.is_object()) << a.body;
    // An answer that is no object gives null, which equals neither false nor true, so the
    // comparison fails as well.
    return info.is_object() ? info["noOpenCDK"] : Json();
  };
  EXPECT_EQ(noOpenCdk(), false) << "off by default";
  devserver::Options o = memoryOptions();
  o.giftCodesClosed = true;
  startWith(o);
  EXPECT_EQ(noOpenCdk(), true);
}

}  // namespace config_test
