#include "platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "tests/platform/fixtures.h"

namespace key_value_store_test {

using platform::SqliteStore;
namespace fs = std::filesystem;

namespace {

TEST(SqliteStore, EveryWriteIsKeptAcrossReopen) {
  fixtures::TempDir dir;
  const std::string file = dir / "data/store.db";  // the folder is made on demand
  const std::string tricky = "'; DROP TABLE kv; --";
  {
    SqliteStore s(file);
    ASSERT_TRUE(s.onDisk());
    EXPECT_EQ(s.get("music"), "");
    EXPECT_TRUE(s.set("music", "1"));
    EXPECT_TRUE(s.set("music", "0"));  // overwrite
    EXPECT_TRUE(s.set("login_name", "용사"));
    EXPECT_TRUE(s.set(tricky, tricky));
    EXPECT_TRUE(s.set("empty", ""));
    EXPECT_TRUE(s.set("gone", "x"));
    EXPECT_TRUE(s.remove("gone"));
    EXPECT_TRUE(s.remove("never-there"));
  }
  SqliteStore s(file);
  EXPECT_EQ(s.get("music"), "0");
  EXPECT_EQ(s.get("login_name"), "용사");
  EXPECT_EQ(s.get(tricky), tricky);
  EXPECT_EQ(s.get("empty"), "");
  EXPECT_EQ(s.get("gone"), "");
  EXPECT_TRUE(s.setAsidePath().empty());
}

// A child writes and acknowledges each write through a pipe; it is killed
// without warning at an arbitrary point. Every acknowledged write survives.
TEST(SqliteStore, AProcessKilledMidRunLosesNoAcknowledgedWrite) {
  fixtures::TempDir dir;
  const std::string file = dir / "store.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    SqliteStore s(file);
    for (int i = 0;; ++i) {
      if (!s.set("k" + std::to_string(i), "v" + std::to_string(i))) _exit(3);
      int ack = i;
      if (write(fds[1], &ack, sizeof ack) != sizeof ack) _exit(4);
    }
  }
  ::close(fds[1]);
  int last = -1, ack = 0;
  while (last < 200 && read(fds[0], &ack, sizeof ack) == sizeof ack) last = ack;
  kill(child, SIGKILL);  // while it keeps writing
  int status = 0;
  waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 200);

  SqliteStore s(file);
  EXPECT_TRUE(s.setAsidePath().empty());
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(s.get("k" + std::to_string(i)), "v" + std::to_string(i)) << "write " << i << " was lost";
  }
}

// A file that is not our store is moved aside (not deleted) and the store
// starts empty and usable.
TEST(SqliteStore, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"garbage", [](const std::string& f) { fixtures::writeFile(f, std::string(8192, '\x5a')); }},
      {"torn database",
       [](const std::string& f) {
         {
           SqliteStore s(f);
           for (int i = 0; i < 500; ++i) s.set("key" + std::to_string(i), std::string(200, 'v'));
         }
         std::string bytes = fixtures::readFile(f);
         for (size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = '\x7f';  // pages after the first
         fixtures::writeFile(f, bytes);
         std::filesystem::remove(f + "-wal");
       }},
      {"foreign table",
       [](const std::string& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv (a INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::TempDir dir;
    const std::string file = dir / "store.db";
    fixtures::writeFile(dir / "store.db.corrupt-1", "an earlier casualty");
    c.damage(file);
    const std::string damaged = fixtures::readFile(file);
    {
      SqliteStore s(file);
      EXPECT_TRUE(s.onDisk());
      EXPECT_EQ(s.setAsidePath(), file + ".corrupt-2");  // the earlier one is not overwritten
      EXPECT_TRUE(fixtures::readFile(file + ".corrupt-2") == damaged);  // moved, not altered
      EXPECT_EQ(fixtures::readFile(file + ".corrupt-1"), "an earlier casualty");
      EXPECT_EQ(s.get("key1"), "");
      EXPECT_TRUE(s.set("music", "1"));
    }
    SqliteStore again(file);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.get("music"), "1");
  }
}

// A disk that takes no more bytes is an I/O error, not damage: the healthy
// store is neither moved aside nor deleted; the run goes on without saving,
// and the next run finds every value. The full disk is a file-size limit of
// 0 bytes, in a child process so the limit ends with it.
TEST(SqliteStore, AFullDiskLeavesAHealthyStoreWhereItIs) {
  fixtures::TempDir dir;
  const std::string file = dir / "store.db";
  {
    SqliteStore s(file);
    ASSERT_TRUE(s.set("music", "1"));
  }
  const std::string before = fixtures::readFile(file);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    SqliteStore s(file);
    int failures = 0;
    failures += s.onDisk() ? 1 : 0;                   // it says so: nothing is saved this run
    failures += s.setAsidePath().empty() ? 0 : 2;     // not taken for damage
    failures += s.set("effect", "0") ? 0 : 4;         // the run goes on, in memory
    failures += s.get("effect") == "0" ? 0 : 8;
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
  EXPECT_TRUE(fixtures::readFile(file) == before);
  SqliteStore again(file);
  EXPECT_TRUE(again.onDisk());
  EXPECT_EQ(again.get("music"), "1");
}

TEST(SqliteStore, AnUnusableFolderKeepsValuesInMemoryForTheRun) {
  fixtures::TempDir dir;
  fixtures::writeFile(dir / "notafolder", "x");  // the data folder's name is taken by a file
  SqliteStore s(dir / "notafolder/store.db");
  EXPECT_FALSE(s.onDisk());
  EXPECT_TRUE(s.set("a", "1"));
  EXPECT_EQ(s.get("a"), "1");
  EXPECT_EQ(fixtures::readFile(dir / "notafolder"), "x");
}

// The threaded store: what a read answers at once, on a new file and on one
// with values from an earlier run, and what the file holds once the store is
// gone right after its writes (its destructor waits for them).
TEST(ThreadedSqliteStore, AReadAnswersTheLastWriteAtOnceAndTheFileHoldsItAfterwards) {
  using Step = std::function<void(platform::ThreadedSqliteStore&)>;
  struct Case {
    const char* name;
    bool earlierRun;  // the file holds a=old, b=old, c=old first
    std::vector<Step> steps;
    std::map<std::string, std::string> expected;  // read at once and from the file afterwards
  };
  auto set = [](std::string k, std::string v) -> Step { return [=](auto& s) { s.set(k, v); }; };
  auto remove = [](std::string k) -> Step { return [=](auto& s) { s.remove(k); }; };
  const Case cases[] = {
      {"a new file, read before anything is written", false, {}, {{"a", ""}, {"b", ""}}},
      {"a new file, overwritten and removed", false,
       {set("a", "1"), set("a", "2"), set("b", "x"), remove("b"), set("c", "용사"), remove("c"), set("c", "3")},
       {{"a", "2"}, {"b", ""}, {"c", "3"}}},
      {"the earlier run's values", true, {}, {{"a", "old"}, {"b", "old"}, {"c", "old"}}},
      {"the earlier run's values, changed", true, {set("a", "new"), remove("b"), set("d", "")},
       {{"a", "new"}, {"b", ""}, {"c", "old"}, {"d", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::TempDir dir;
    const std::string file = dir / "data/store.db";
    if (c.earlierRun) {
      SqliteStore before(file);
      for (const char* k : {"a", "b", "c"}) ASSERT_TRUE(before.set(k, "old"));
    }
    {
      platform::ThreadedSqliteStore s(file);
      EXPECT_TRUE(s.persistent());
      for (const Step& step : c.steps) step(s);
      for (const auto& [k, v] : c.expected) EXPECT_EQ(s.get(k), v) << k << ", at once";
    }  // gone right after its writes
    {
      SqliteStore after(file);
      EXPECT_TRUE(after.setAsidePath().empty());
      for (const auto& [k, v] : c.expected) EXPECT_EQ(after.get(k), v) << k << ", from the file";
    }
    platform::ThreadedSqliteStore again(file);
    EXPECT_TRUE(again.onDisk());
    for (const auto& [k, v] : c.expected) EXPECT_EQ(again.get(k), v) << k << ", in the next run";
  }
}

// A child makes writes and dies at once, without the store's destructor:
// with no flush, with one halfway, with one after the last write. The file
// stays a valid store, and what it holds is the writes in the order asked,
// cut at one point: a write is never kept while one asked before it is lost,
// and none asked before a flush is lost.
TEST(ThreadedSqliteStore, AProcessKilledRightAfterItsWritesKeepsAnUnbrokenPrefix) {
  constexpr int kWrites = 40;
  for (int flushAfter : {-1, kWrites / 2, kWrites}) {
    SCOPED_TRACE("flushed after write " + std::to_string(flushAfter));
    fixtures::TempDir dir;
    const std::string file = dir / "store.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto* s = new platform::ThreadedSqliteStore(file);  // never destroyed: the process dies first
      for (int i = 0; i < kWrites; ++i) {
        s->set("k" + std::to_string(i), "v" + std::to_string(i));
        s->set("last", std::to_string(i));
        if (i + 1 == flushAfter) s->flush();
      }
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStore s(file);
    ASSERT_TRUE(s.onDisk());
    EXPECT_TRUE(s.setAsidePath().empty());  // not damaged
    int kept = 0;
    while (kept < kWrites && s.get("k" + std::to_string(kept)) == "v" + std::to_string(kept)) ++kept;
    for (int i = kept; i < kWrites; ++i) EXPECT_EQ(s.get("k" + std::to_string(i)), "") << "write " << i;
    // "last" is written after each k: it names the last k kept, or the one before it.
    auto named = [](int i) { return i < 0 ? std::string() : std::to_string(i); };
    const std::string last = s.get("last");
    EXPECT_TRUE(last == named(kept - 1) || last == named(kept - 2)) << last << " after " << kept;
    if (flushAfter > 0) {
      EXPECT_GE(kept, flushAfter);
      if (kept == flushAfter) {
        EXPECT_EQ(last, named(flushAfter - 1));
      }
    }
  }
}

// A stop signal waits for the writes asked before it, then ends the process
// as it would have (here by default: killed by the signal); an ignored
// signal stays ignored.
TEST(ThreadedSqliteStore, AStopSignalWaitsForTheWritesAskedBeforeIt) {
  constexpr int kWrites = 30;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    fixtures::TempDir dir;
    const std::string file = dir / "store.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(sig, SIG_DFL);
      platform::ThreadedSqliteStore::keepWritesOnStopSignals();
      auto* s = new platform::ThreadedSqliteStore(file);  // never destroyed: the signal ends the process
      for (int i = 0; i < kWrites; ++i) s->set("k" + std::to_string(i), "v" + std::to_string(i));
      raise(sig);
      _exit(7);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    SqliteStore s(file);
    for (int i = 0; i < kWrites; ++i) ASSERT_EQ(s.get("k" + std::to_string(i)), "v" + std::to_string(i)) << i;
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    platform::ThreadedSqliteStore::keepWritesOnStopSignals();
    raise(SIGHUP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A file that cannot be made: the store says so once it knows, and the run
// goes on with its values in memory.
TEST(ThreadedSqliteStore, AnUnusableFolderKeepsValuesInMemoryForTheRun) {
  fixtures::TempDir dir;
  fixtures::writeFile(dir / "notafolder", "x");
  platform::ThreadedSqliteStore s(dir / "notafolder/store.db");
  EXPECT_TRUE(s.set("a", "1"));
  EXPECT_EQ(s.get("a"), "1");
  s.flush();
  EXPECT_FALSE(s.onDisk());
  EXPECT_FALSE(s.persistent());
  EXPECT_EQ(s.get("a"), "1");
  EXPECT_TRUE(s.remove("a"));
  s.flush();
  EXPECT_EQ(s.get("a"), "");
  EXPECT_EQ(fixtures::readFile(dir / "notafolder"), "x");
}

TEST(MemoryStore, GetSetRemove) {
  platform::MemoryStore s;
  EXPECT_EQ(s.get("x"), "");
  s.set("x", "1");
  EXPECT_EQ(s.get("x"), "1");
  s.remove("x");
  EXPECT_EQ(s.get("x"), "");
}

}  // namespace

}  // namespace key_value_store_test
