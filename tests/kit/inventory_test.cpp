// The inventory on a bare client: the kit and the layers below it only (this
// area links no subsystem), the shell's counters and marks a recording double,
// so grants, costs, counts and pieces are seen without any bag tab.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/director.h"
#include "engine/drawables.h"
#include "engine/scene.h"
#include "game/core/client.h"
#include "game/core/service_registry.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/guide.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "tests/data/tables_fixture.h"
#include "util/clock.h"

namespace inventory_test {

namespace {

using util::Json;
using K = game::InventoryChange::Kind;

// The shell as the inventory sees it: its counters and the bottom bar's marks, recorded.
class RecordingShell final : public game::ShellService {
 public:
  // The guide needs an owner lookup and a number source; here the lookup finds no owner and the
  // number is 0.
  explicit RecordingShell(game::Client& c) : client(c), hints(c, [](game::GuideOwnerKind) { return nullptr; }, [] { return 0; }) {}
  void switchTo(const std::string&, const util::Json*) override {}
  void initUI(const std::string&) override {}
  const std::string& getCurUIName() const override { return tab; }
  void setMainHeaderVisible(bool) override {}
  void loadUinfo() override {}
  void onLoadUinfo(const util::Json&) override {}
  void addUserCoin(double n) override { client.user().ucoin += n; }
  void addUserUg(double n) override { client.user().ug += n; }
  void addUserExp(double n) override { exp += n; }
  void addUserSeniorExp(double) override {}
  // Goes back through the inventory as item 3, so the client must have its inventory installed
  // before this is called.
  void addUserJinghua(double n) override { client.inventory().addItem(3, util::Json(n)); }
  void showBuff() override {}
  const util::Json& myClub() const override { return none; }
  void enterClub(bool) override {}
  // Worked out anew on each call, so the mark is cleared as well as set. With a bag of 3, two
  // unworn pieces give false and three give true.
  void checkMaxBag() override { fullMark = client.inventory().bagNum >= client.user().bag; }
  void setNewEquip(int) override {}
  void setNewPartnerEquip(int) override {}
  void addNewEquipNum(int n) override { newPieces += n; }
  game::Guide& guide() override { return hints; }
  std::weak_ptr<bool> stayToken() const override { return stay; }
  bool entered() const override { return true; }
  double mainShownAt() const override { return 0; }
  void doExitGame() override {}

  game::Client& client;
  game::Guide hints;
  std::string tab = "mainUI";
  // A member because myClub returns a reference, which must outlive the call; the same holds for
  // tab.
  util::Json none;
  // Callers get a weak pointer to this, so their token expires together with the shell.
  std::shared_ptr<bool> stay = std::make_shared<bool>(true);
  double exp = 0;
  int newPieces = 0;
  bool fullMark = false;
};

class InventoryTest : public ::testing::Test {
 protected:
  // The order matters: the message manager and inventory are built from the client, the shell
  // refers to it too, and the tables go in before any piece or item is looked up. The listener is
  // subscribed last, so seen starts without anything the setup caused.
  void SetUp() override {
    director.setWinSize({640, 960});
    client = std::make_unique<game::Client>(game::ClientServices{
        director, clock, http, store, files, audio, phone, nullptr, game::TargetPlatform::Other, {}, {}});
    if (!director.getRunningScene()) director.runWithScene(engine::Scene::create());
    director.tick();  // the scene runs from the first frame: the floating messages go on it
    game::ClientParts parts;
    parts.messages = std::make_shared<game::MessageManager>(*client);
    parts.inventory = std::make_shared<game::Inventory>(*client);
    client->install(std::move(parts));
    shell = std::make_unique<RecordingShell>(*client);
    client->serviceRegistry().provide<game::ShellService>(*shell);
    Json t = testdata::emptyTables();
    t["cfg_item"].push_back({{"itemid", 3}, {"name", "강화석"}, {"type", 1}});
    t["cfg_item"].push_back({{"itemid", 7}, {"name", "명예"}, {"type", 1}});
    t["cfg_item"].push_back({{"itemid", 12}, {"name", "보석 상자"}, {"type", 1}});
    t["cfg_item"].push_back({{"itemid", 18}, {"name", "용광로"}, {"type", 1}});
    t["cfg_item"].push_back({{"itemid", 40}, {"name", "경험 물약"}, {"type", 4}});
    t["cfg_equip"].push_back({{"eid", 1050}, {"ename", "가죽 갑옷"}, {"lv", 1}, {"picindex", 9}});
    client->configData().loadCfgData(t.dump(), client->user());
    // A small capacity, so the third unworn piece already fills the bag.
    client->user().bag = 3;
    client->user().ucoin = 1000;
    client->user().ug = 100;
    subscription = inv().subscribe([this](const game::InventoryChange& c) {
      // Marked changes are left out of the record; the expected lists in the tests name the other
      // kinds alone.
      if (c.kind != K::Marked) seen.push_back({c.kind, c.itemid, c.eid});
    });
  }
  void TearDown() override {
    // Withdrawn while the shell still exists, so the registry is not left with a dead service. The
    // shell goes before the client because it holds a reference to it.
    client->serviceRegistry().withdraw<game::ShellService>(*shell);
    shell.reset();
    client.reset();
    std::filesystem::remove_all(downloads);
  }
  game::Inventory& inv() { return client->inventory(); }
  game::User& user() { return client->user(); }
  // A server record of a piece. An euser of 0 means it lies in the bag, any other value that it is
  // worn; ceid 1050 matches the table row from SetUp, which supplies the name.
  static Json piece(long long eid, long long euser = 0, int lv = 5, int star = 1) {
    return {{"eid", eid}, {"ceid", 1050}, {"etype", 5}, {"euser", euser}, {"lv", lv}, {"star", star}};
  }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& n : client->messageManager().messageList()) collect(*n, out);
    return out;
  }
  // Walks the tree depth first and stops at the first node that carries text, so the inner nodes
  // of a label or rich text are not collected a second time. Messages therefore come out in list
  // order, one string for each text node.
  static void collect(engine::Node& n, std::vector<std::string>& out) {
    if (auto* l = dynamic_cast<engine::Label*>(&n)) return out.push_back(l->getString());
    if (auto* t = dynamic_cast<ui::Text*>(&n)) return out.push_back(t->getString());
    if (dynamic_cast<ui::RichText*>(&n)) return out.push_back(game::richTextPlain(n));
    for (const auto& c : n.getChildren()) collect(*c, out);
  }
  struct Seen {
    K kind;
    int itemid;
    long long eid;
    // Lets whole vectors of changes be compared at once, so order and number of changes are
    // checked too.
    bool operator==(const Seen&) const = default;
  };

  // Members are built in this order: director takes clock, and files takes downloads, so each
  // source must stand before its user. The client comes after all the services it is given.
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string downloads = (std::filesystem::temp_directory_path() / "ab-kit-inventory").string();
  platform::FileUtils files{AB_ASSET_DIR, downloads};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;
  std::unique_ptr<RecordingShell> shell;
  std::vector<Seen> seen;
  int subscription = 0;
};

TEST_F(InventoryTest, EachGrantOrCostLandsWhereItsIdSaysAndNamesItsChange) {
  // Each row gives the complete state expected after one grant, not just the value that moves, so
  // a grant that lands in a second place fails as well. Gold of 250 on the starting 1000 gives
  // 1250. The cost of 500 from an empty stack leaves 0 and still reports an Item change.
  struct Case {
    const char* what;
    int itemid;
    double count;
    double ucoin, ug, exp, stones, honour, timed;
    bool furnace;
    std::vector<Seen> changes;
  } cases[] = {
      {"gold", 1, 250, 1250, 100, 0, 0, 0, 0, false, {{K::Currency, 1, 0}}},
      {"gems spent", 2, -100, 1000, 0, 0, 0, 0, 0, false, {{K::Currency, 2, 0}}},
      {"experience", 5, 40, 1000, 100, 40, 0, 0, 0, false, {{K::Currency, 5, 0}}},
      {"stones", 3, 40, 1000, 100, 0, 40, 0, 0, false, {{K::Item, 3, 0}}},
      {"a cost above the stack stops at 0", 7, -500, 1000, 100, 0, 0, 0, 0, false, {{K::Item, 7, 0}}},
      {"the furnace's mark, no stack", 18, 1, 1000, 100, 0, 0, 0, 0, true, {}},
      {"a timed item waits for the timed list", 40, 2, 1000, 100, 0, 0, 0, 0, false, {}},
      {"id 0 is ignored", 0, 9, 1000, 100, 0, 0, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    // Back to the same start for each row; otherwise the gold of the first row would show in the
    // next ones.
    user().ucoin = 1000;
    user().ug = 100;
    user().userItems.clear();
    shell->exp = 0;
    inv().furnaceNeedRefresh = false;
    seen.clear();
    // The count goes in as JSON because the same call also takes a whole piece record, as it does
    // for id 6.
    inv().addItem(c.itemid, Json(c.count));
    EXPECT_EQ(user().ucoin, c.ucoin) << c.what;
    EXPECT_EQ(user().ug, c.ug) << c.what;
    EXPECT_EQ(shell->exp, c.exp) << c.what;
    EXPECT_EQ(inv().getItemCount(3), c.stones) << c.what;
    EXPECT_EQ(inv().getItemCount(7), c.honour) << c.what;
    EXPECT_EQ(inv().getItemCount(40), c.timed) << c.what;
    // Looks at the map itself, as a count of 0 could not tell a missing stack from an empty one.
    EXPECT_EQ(user().userItems.count(18), 0u) << c.what;
    EXPECT_EQ(inv().furnaceNeedRefresh, c.furnace) << c.what;
    EXPECT_EQ(seen, c.changes) << c.what;
    EXPECT_FALSE(inv().needRefresh) << c.what << ": a single grant marks nothing";
  }
  // The pool of stones counts with the stack; timed stacks add up whatever their end times.
  user().userItems[3] = 40;
  // The 40 on the stack and the 60 here make 100.
  user().s1 = 60;
  // Two stacks of one item with different end times count as 2 + 3 = 5.
  user().userTimeItems = {game::TimedItem{40, 2, 100}, game::TimedItem{40, 3, 200}};
  EXPECT_EQ(inv().getItemCount(3), 100);
  EXPECT_EQ(inv().getItemCount(40), 5);
  // Takes 5 from the stack of 3 that ends at 200. It stops at 0, so the other stack's 2 remain; a
  // carry-over of the missing 2 would leave 0.
  inv().addTimeItem(40, 200, -5);
  EXPECT_EQ(inv().getItemCount(40), 2) << "only the stack of that end time, not below 0";
  EXPECT_EQ(inv().getItemCount(99), 0) << "no table row";
}

TEST_F(InventoryTest, PiecesCountAgainstTheCapacityAndTheFullMarkFollows) {
  inv().addEquipToBag(game::EquipRecord::fromJson(piece(1)), true);
  inv().addEquipToBag(game::EquipRecord::fromJson(piece(2, 1)), true);  // worn: not counted
  inv().addEquipToBag(game::EquipRecord::fromJson(piece(3)), true);
  // Pieces 1 and 3 count; piece 2 has a wearer and is stored without taking room.
  EXPECT_EQ(inv().bagNum, 2);
  EXPECT_FALSE(shell->fullMark);
  EXPECT_EQ(shell->newPieces, 2) << "only the unworn new pieces";
  // The JSON carries no name, so this one was filled in from the equipment table by ceid.
  EXPECT_EQ(user().userEquips.at(1).ename, "가죽 갑옷");
  // For id 6 the count is the piece itself, not a number.
  inv().addItem(6, piece(4));
  EXPECT_EQ(inv().bagNum, 3);
  EXPECT_TRUE(shell->fullMark) << "the third unworn piece fills a bag of 3";
  // The server's newer copy of a stored piece replaces it: no second count.
  inv().addItem(6, piece(4, 0, 10));
  EXPECT_EQ(inv().bagNum, 3);
  EXPECT_EQ(user().userEquips.at(4).lv, 10);
  // A cost of id 6 names the piece to take by the same kind of record.
  inv().reduceItem(6, piece(4));
  EXPECT_EQ(inv().bagNum, 2);
  EXPECT_FALSE(shell->fullMark) << "one below the capacity clears the mark";
  EXPECT_FALSE(user().userEquips.count(4));
  // Swapping a stored unworn piece for a newer copy leaves the count at 2, since one goes out and
  // one comes in.
  inv().updateEquip(game::EquipRecord::fromJson(piece(3, 0, 15)), true);
  EXPECT_EQ(inv().bagNum, 2);
  inv().updateEquip(game::EquipRecord::fromJson(piece(77)), true);  // not stored: nothing changes
  EXPECT_FALSE(user().userEquips.count(77));
  inv().removeEquipFromBag(77);
  EXPECT_EQ(inv().bagNum, 2);
  EXPECT_TRUE(inv().needRefresh);
  // A newer copy through addItem is reported as a removal and then an addition, while updateEquip
  // reports a removal and then a replacement. A listener must therefore expect to see a piece
  // leave for a moment. Piece 77, which is not stored, reports nothing for either call.
  EXPECT_EQ(seen, (std::vector<Seen>{{K::EquipAdded, 0, 1},
                                     {K::EquipAdded, 0, 2},
                                     {K::EquipAdded, 0, 3},
                                     {K::EquipAdded, 0, 4},
                                     {K::EquipRemoved, 0, 4},
                                     {K::EquipAdded, 0, 4},
                                     {K::EquipRemoved, 0, 4},
                                     {K::EquipRemoved, 0, 3},
                                     {K::EquipReplaced, 0, 3}}));
}

TEST_F(InventoryTest, AWearerChangeCountsOnlyWhenAPieceLeavesOrEntersTheBag) {
  for (long long eid : {1, 2}) inv().addEquipToBag(game::EquipRecord::fromJson(piece(eid)), false);
  ASSERT_EQ(inv().bagNum, 2);
  struct Case {
    const char* what;
    long long eid, euser;
    // The rows build on each other, each starting from the wearer the last one set. For piece 1
    // the wearer goes 0, 1, 7, 7, 0, and the count moves just at the steps from and to 0: 2 to 1,
    // then back to 2.
    int bagNum;
  } cases[] = {
      {"worn by the hero", 1, 1, 1},
      {"moved to a partner", 1, 7, 1},
      {"worn again by the same", 1, 7, 1},
      {"taken off", 1, 0, 2},
      {"a piece not stored", 99, 1, 2},
  };
  for (const Case& c : cases) {
    inv().setWearer(c.eid, c.euser);
    EXPECT_EQ(inv().bagNum, c.bagNum) << c.what;
  }
  EXPECT_EQ(user().userEquips.at(1).euser, 0);
}

TEST_F(InventoryTest, AGrantListCreditsEachEntryAndShowsOneMessageEach) {
  // Three shapes of count in one list: a number, a number as text, and a piece record for id 6.
  inv().addItemArr(Json::array({{{"itemid", 3}, {"count", 40}},
                                {{"itemid", 12}, {"count", "2"}},
                                {{"itemid", 6}, {"count", piece(9, 0, 57, 3)}}}));
  EXPECT_EQ(inv().getItemCount(3), 40);
  EXPECT_EQ(inv().getItemCount(12), 2) << "a count as text is a number";
  EXPECT_TRUE(user().userEquips.count(9));
  EXPECT_TRUE(inv().needRefresh);
  std::vector<std::string> shown = messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "획득: 강화석*40");
  EXPECT_EQ(shown[1], "획득: 보석 상자*2");
  EXPECT_EQ(shown[2], game::equipGrantText(client->configData(), game::EquipRecord::fromJson(piece(9, 0, 57, 3))).text);
  // The level is shown rounded down, 57 as 55. A result of 0 from rfind with start 0 means the
  // text begins with this prefix.
  EXPECT_EQ(shown[2].rfind("55Lv ", 0), 0u);
  // Silent, and a reply that is not a list credits nothing.
  client->messageManager().purgeMessages();
  // The false turns off the messages but not the credit: 40 + 5 = 45. The bare object after it has
  // the same fields but is not an array; crediting it would give 50.
  inv().addItemArr(Json::array({{{"itemid", 3}, {"count", 5}}}), false);
  inv().addItemArr(Json({{"itemid", 3}, {"count", 5}}));
  EXPECT_EQ(inv().getItemCount(3), 45);
  EXPECT_TRUE(messages().empty());
}

TEST_F(InventoryTest, AReloadReplacesEveryContainerAndAListenerMayLeaveWhileCalled) {
  inv().addEquipToBag(game::EquipRecord::fromJson(piece(1)), false);
  user().userItems[3] = 9;
  int once = 0;
  int id = 0;
  // The id is captured by reference because subscribe returns it after the lambda is made. Leaving
  // from inside the callback must not disturb the round of calls in progress.
  id = inv().subscribe([&](const game::InventoryChange&) {
    ++once;
    inv().unsubscribe(id);
  });
  game::BagContents bag;
  bag.equips = {game::EquipRecord::fromJson(piece(5)), game::EquipRecord::fromJson(piece(6, 1))};
  bag.items = {game::ItemRecord::fromJson({{"itemid", 12}, {"count", 4}})};
  inv().applyBag(bag);
  // The reload sends at least Reloaded and Redraw, so a listener that had stayed subscribed would
  // have counted more than one.
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(user().userEquips.count(1));
  // The slot is the piece's etype, 5, and holds the eid of the worn piece, 6.
  EXPECT_EQ(user().userEquip.at(5), 6) << "the worn piece is in its slot";
  // Piece 1 is gone and piece 6 is worn, which leaves piece 5 as the one that counts.
  EXPECT_EQ(inv().bagNum, 1);
  EXPECT_EQ(inv().getItemCount(3), 0);
  EXPECT_EQ(inv().getItemCount(12), 4);
  EXPECT_EQ(shell->newPieces, 0) << "the bag request's pieces are not new";
  ASSERT_GE(seen.size(), 4u);
  // Entry 0 is piece 1 being added at the start of the test. Reloaded comes before everything else
  // the reload reports and Redraw closes it.
  EXPECT_EQ(seen[1], (Seen{K::Reloaded, 0, 0}));
  EXPECT_EQ(seen.back(), (Seen{K::Redraw, 0, 0}));
}

}  // namespace

}  // namespace inventory_test
