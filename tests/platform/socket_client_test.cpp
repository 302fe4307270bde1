#include "platform/socket_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/fixtures.h"

namespace socket_client_test {

using platform::TcpSocketClient;

namespace {

// Records the events in order; "data" events are joined into received.
struct Events {
  std::vector<std::string> seen;
  std::string received;
  platform::SocketHandlers handlers() {
    return {[this] { seen.push_back("connected"); }, [this] { seen.push_back("close"); },
            [this] { seen.push_back("closed"); }, [this] { seen.push_back("connect failure"); },
            [this](const std::string& b) { received += b; }};
  }
};

class SocketClientTest : public ::testing::Test {
 protected:
  // One owner tick: the clock moves 0.05 s, then update().
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.advanceBy(0.05);
      client.update();
    }
  }
  // update() without moving the clock until pred holds: lets the kernel
  // finish a loopback connect or deliver bytes.
  template <typename Pred>
  bool settle(Pred pred) {
    for (int i = 0; i < 2000 && !pred(); ++i) {
      client.update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  util::ManualClock clock;
  TcpSocketClient client{clock};
  Events ev;
  int port = fixtures::freePort();
};

TEST_F(SocketClientTest, NoServerMeansCloseAndConnectFailureAfterThreeSecondsThenARetryFiveSecondsLater) {
  client.setHandlers(ev.handlers());
  client.create("127.0.0.1", port, true);
  tick(59);  // 2.95 s of refused attempts
  EXPECT_TRUE(ev.seen.empty());
  tick(1);
  EXPECT_EQ(ev.seen, (std::vector<std::string>{"close", "connect failure"}));
  EXPECT_FALSE(client.isConnected());
  EXPECT_FALSE(client.send("lost"));

  fixtures::Listener server(port);  // comes up during the pause
  tick(98);                         // 4.9 s: still waiting
  EXPECT_EQ(ev.seen.size(), 2u);
  tick(2);
  ASSERT_TRUE(settle([&] { return client.isConnected(); }));
  EXPECT_EQ(ev.seen.back(), "connected");
}

TEST_F(SocketClientTest, DataBothWaysAndReconnectionAfterTheServerRestarts) {
  fixtures::Listener server(port);
  client.setHandlers(ev.handlers());
  client.create("127.0.0.1", port, true);
  ASSERT_TRUE(settle([&] { return client.isConnected(); }));
  ASSERT_TRUE(server.accept());
  EXPECT_EQ(ev.seen, (std::vector<std::string>{"connected"}));

  std::string frame("\0\0\0\x08\0\0\x03\xed\0\0\0\x01", 12);  // bytes with NULs pass unchanged
  ASSERT_TRUE(server.sendToPeer(frame));
  ASSERT_TRUE(settle([&] { return ev.received.size() == frame.size(); }));
  EXPECT_TRUE(ev.received == frame);

  EXPECT_TRUE(client.send("hello"));
  std::string got;
  for (int i = 0; i < 2000 && got.size() < 5; ++i) {
    got += server.readFromPeer();
    client.update();
  }
  EXPECT_EQ(got, "hello");

  server.shut();  // the server goes away
  ASSERT_TRUE(settle([&] { return ev.seen.size() >= 3; }));
  EXPECT_EQ(ev.seen, (std::vector<std::string>{"connected", "close", "closed"}));
  EXPECT_FALSE(client.isConnected());

  ASSERT_TRUE(server.open());  // back up at once, but the client waits its 5 s
  tick(99);
  EXPECT_FALSE(client.isConnected());
  tick(1);
  ASSERT_TRUE(settle([&] { return client.isConnected(); }));
  EXPECT_EQ(ev.seen.back(), "connected");
  EXPECT_EQ(ev.seen.size(), 4u);
}

// An idle connection of a hand-advanced clock is not read at every update,
// but what the peer sends unasked still arrives within a quarter second of
// game time, however little real time passes.
TEST_F(SocketClientTest, WhatThePeerSendsUnaskedArrivesWithinAQuarterSecondOfGameTime) {
  fixtures::Listener server(port);
  client.setHandlers(ev.handlers());
  client.create("127.0.0.1", port, true);
  ASSERT_TRUE(settle([&] { return client.isConnected(); }));
  ASSERT_TRUE(server.accept());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    tick();  // a read that finds nothing: the connection is idle
    ev.received.clear();
    ASSERT_TRUE(server.sendToPeer("news"));  // on the loopback at once; a few ticks take microseconds
    int ticks = 0;
    while (ev.received.size() < 4 && ticks < 5) {
      tick();
      ++ticks;
    }
    EXPECT_EQ(ev.received, "news");
  }
}

TEST_F(SocketClientTest, CloseRaisesCloseOnlyAndStopsReconnecting) {
  fixtures::Listener server(port);
  client.setHandlers(ev.handlers());
  client.create("127.0.0.1", port, true);
  ASSERT_TRUE(settle([&] { return client.isConnected(); }));
  client.close();
  EXPECT_EQ(ev.seen, (std::vector<std::string>{"connected", "close"}));
  tick(400);  // 20 s
  EXPECT_EQ(ev.seen.size(), 2u);
  EXPECT_FALSE(client.isConnected());
  client.close();  // a second close says nothing more
  EXPECT_EQ(ev.seen.size(), 2u);
}

TEST_F(SocketClientTest, WithoutAutoReconnectALostConnectionStaysLost) {
  fixtures::Listener server(port);
  client.setHandlers(ev.handlers());
  client.create("127.0.0.1", port, false);
  ASSERT_TRUE(settle([&] { return client.isConnected(); }));
  ASSERT_TRUE(server.accept());
  server.dropPeer();
  ASSERT_TRUE(settle([&] { return ev.seen.size() >= 3; }));
  tick(200);
  EXPECT_EQ(ev.seen, (std::vector<std::string>{"connected", "close", "closed"}));
}

TEST_F(SocketClientTest, AHandlerMayDestroyTheClient) {
  fixtures::Listener server(port);
  auto owned = std::make_unique<TcpSocketClient>(clock);
  owned->setHandlers({[&] { owned.reset(); }, {}, {}, {}, {}});
  owned->create("127.0.0.1", port, true);
  for (int i = 0; i < 2000 && owned; ++i) {
    owned->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(owned, nullptr);
}

TEST(FakeSocketClient, RaisesTheEventsTheTestAsksFor) {
  platform::FakeSocketClient fake;
  Events ev;
  fake.setHandlers(ev.handlers());
  fake.create("chat.local", 9000, true);
  EXPECT_FALSE(fake.send("early"));
  fake.connect();
  EXPECT_TRUE(fake.send("auth"));
  fake.receive("abc");
  fake.loseConnection();
  fake.failToConnect();
  EXPECT_EQ(ev.seen, (std::vector<std::string>{"connected", "close", "closed", "close", "connect failure"}));
  EXPECT_EQ(fake.sent(), (std::vector<std::string>{"auth"}));
  EXPECT_EQ(ev.received, "abc");
}

}  // namespace

}  // namespace socket_client_test
