// Phone bridge, credential store, audio, analytics and voice.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "tests/platform/fixtures.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/credential_store.h"
#include "platform/phone_bridge.h"
#include "platform/voice_service.h"

namespace services_test {

using nlohmann::json;
using platform::PhoneBridge;
namespace fs = std::filesystem;

namespace {

// The short signatures use S for a string, which becomes Ljava/lang/String; while I, V and the
// parentheses are copied through. So (SII)V turns into (Ljava/lang/String;II)V, and an empty
// signature stays empty instead of gaining parentheses.
TEST(PhoneBridge, SignaturesWriteOutTheTextType) {
  EXPECT_EQ(PhoneBridge::createParamType("()V"), "()V");
  EXPECT_EQ(PhoneBridge::createParamType("(I)V"), "(I)V");
  EXPECT_EQ(PhoneBridge::createParamType("(SII)V"), "(Ljava/lang/String;II)V");
  EXPECT_EQ(PhoneBridge::createParamType("(SIIISI)V"), "(Ljava/lang/String;IIILjava/lang/String;I)V");
  EXPECT_EQ(PhoneBridge::createParamType(""), "");
}

TEST(DesktopPhoneBridge, AnswersTheDeviceCallsWithoutPhoneCode) {
  platform::DesktopPhoneBridge bridge;
  struct Case {
    const char *cls, *method, *sig;
    // Braced args become a JSON array, even with a single string in them, while answer is built
    // from a bare value: "" is an empty JSON string and nullptr is JSON null, and the comparison
    // below tells the two apart.
    json args, answer;
  };
  const Case cases[] = {
      {"AppUtils", "getClipText", "()S", json::array(), ""},
      {"AppUtils", "openUrl", "(S)V", {"https://example.org"}, 0},
      {"AppUtils", "getNetState", "()I", json::array(), 1},
      {"AppUtils", "getRemoteFileSize", "(S)I", {"https://example.org/f"}, 0},
      {"AppUtils", "openUrlPost", "(SS)V", {"https://example.org", "a=1"}, 0},
      {"AppUpdate", "callUpdate", "(SII)V", {"https://example.org/app", 1, PhoneBridge::callbackArg(0)}, nullptr},
  };
  for (const auto& c : cases) {
    bool continued = false;
    // The same callback is handed to all the cases, though only callUpdate refers to it, through
    // callbackArg(0). The flag must still be false when call returns, so an update request is
    // answered with null and its continuation does not run.
    json got = bridge.call(c.cls, c.method, c.args, c.sig, {[&](const std::string&) { continued = true; }});
    EXPECT_EQ(got, c.answer) << c.cls << "." << c.method;
    EXPECT_FALSE(continued);
  }
}

TEST(DesktopPhoneBridge, AnyOtherCallIsANativeCallError) {
  platform::DesktopPhoneBridge bridge;
  struct Case {
    const char *cls, *method, *sig, *text;
  };
  // The error text joins class, method, the literal aaa and the signature with colons. The
  // signature appears in its expanded form, as PlatformPay shows, and an empty one drops its colon
  // too, so getPlatformName ends in aaa.
  const Case cases[] = {
      {"MyPlatform", "PlatformLogin", "(I)V", "native call error:MyPlatform:PlatformLogin:aaa:(I)V"},
      {"MyPlatform", "PlatformPay", "(SIIISI)V",
       "native call error:MyPlatform:PlatformPay:aaa:(Ljava/lang/String;IIILjava/lang/String;I)V"},
      {"PushNotification", "showLocalNotification", "()V",
       "native call error:PushNotification:showLocalNotification:aaa:()V"},
      {"MyPlatform", "getPlatformName", "", "native call error:MyPlatform:getPlatformName:aaa"},
  };
  for (const auto& c : cases) {
    try {
      bridge.call(c.cls, c.method, json::array(), c.sig);
      // Reached only if call returned normally. ADD_FAILURE does not leave the function, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error for " << c.method;
    } catch (const platform::NativeCallError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

TEST(RecordingPhoneBridge, RecordsAnswersAndPlaysThePhoneCallingBack) {
  platform::RecordingPhoneBridge bridge;
  bridge.setAnswer("AppUtils", "getClipText", "GIFT-CODE");
  bridge.setFailure("MyPlatform", "PlatformCenterShow");
  EXPECT_EQ(bridge.call("AppUtils", "getClipText", json::array(), "()S"), "GIFT-CODE");
  // A method with no prepared answer yields null rather than an error; only setFailure makes a
  // call throw.
  EXPECT_EQ(bridge.call("AppUtils", "getNetState", json::array(), "()I"), nullptr);
  EXPECT_THROW(bridge.call("MyPlatform", "PlatformCenterShow", json::array(), "(SSS)V"), platform::NativeCallError);

  std::string paid;
  // The callback writes to paid by reference and the bridge keeps it after call returns, so paid
  // is declared outside the call and must live until fireLast has run.
  bridge.call("MyPlatform", "PlatformPay", {"T1", 5500, 30, PhoneBridge::callbackArg(0), 2, 300}, "(SIIISI)V",
              {[&](const std::string& r) { paid = r; }});
  const auto* call = bridge.lastCall("MyPlatform", "PlatformPay");
  // Fatal on purpose: the lines below dereference the pointer.
  ASSERT_NE(call, nullptr);
  // The recorded arguments keep the callback marker at its position, and the signature is kept in
  // the short form the caller passed, not the expanded one.
  EXPECT_EQ(call->args[3], PhoneBridge::callbackArg(0));
  EXPECT_EQ(call->signature, "(SIIISI)V");
  EXPECT_TRUE(bridge.fireLast("MyPlatform", "PlatformPay", "success|T1"));
  EXPECT_EQ(paid, "success|T1");
  EXPECT_FALSE(bridge.fireLast("MyPlatform", "PlatformPay", "x", 1));  // no second callback
  EXPECT_FALSE(bridge.fireLast("AppUtils", "nothing", "x"));
  // Four calls: getClipText, getNetState, PlatformCenterShow and PlatformPay. The one that threw
  // is counted as well, while fireLast adds nothing.
  EXPECT_EQ(bridge.calls().size(), 4u);
}

TEST(CredentialStore, WithoutAKeyRingNothingIsRemembered) {
  // A session bus that does not exist: the key ring cannot be reached.
  const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied before setenv, because the pointer from getenv may no longer be valid once the variable
  // changes.
  std::string saved = old ? old : "";
  fixtures::TempDir dir;
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus")).c_str(), 1);
  auto store = platform::createCredentialStore();
  EXPECT_FALSE(store->set("player", "hunter2"));
  EXPECT_EQ(store->get("player"), "");
  // Erasing reports success even though set failed: no password is left behind, which is all the
  // caller asked for.
  EXPECT_TRUE(store->erase("player"));
  if (old) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

// The environment's bus variables set as a case wants, and put back after.
class BusEnvironment {
 public:
  BusEnvironment() {
    for (const char* n : kNames) {
      const char* v = getenv(n);
      // An empty optional means the variable was not set, which differs from set but empty. The
      // value is copied before unsetenv takes it away.
      saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n);
    }
  }
  // Runs at the end of each pass through the table below, so one case's variables do not reach the
  // next.
  ~BusEnvironment() {
    for (auto& [n, v] : saved_) {
      if (v) {
        setenv(n, v->c_str(), 1);
      } else {
        unsetenv(n);
      }
    }
  }
  // Only these names are cleared and put back. A case that sets another variable must add it here,
  // or the value leaks into later cases.
  static constexpr const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                           "HOME", "DISPLAY"};

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(CredentialStore, ASessionBusIsLookedForWhereTheBusLibraryLooks) {
  fixtures::TempDir dir;
  for (auto sub : {"run", "cache", "home/.cache", "empty"}) fs::create_directories(dir / sub);
  // Ordinary empty files stand in for the sockets, so the lookup must go by the existence of the
  // path and not connect to it. The folder named empty gets none.
  for (auto sub : {"run", "cache", "home/.cache"}) std::ofstream(dir / sub + "/bus");
  const std::string run = dir / "run", cache = dir / "cache", home = dir / "home", empty = dir / "empty";
  struct Case {
    std::map<std::string, std::string> env;
    bool mayExist;
  } cases[] = {
      {{{"HOME", empty}}, false},
      {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere"}}, true},
      {{{"DBUS_SESSION_BUS_ADDRESS", ""}, {"HOME", empty}}, false},
      {{{"XDG_RUNTIME_DIR", run}}, true},
      {{{"XDG_RUNTIME_DIR", empty}, {"HOME", home}}, false},  // a runtime folder set hides the cache's bus
      {{{"XDG_CACHE_HOME", cache}}, true},
      {{{"XDG_CACHE_HOME", empty}, {"HOME", home}}, false},
      {{{"HOME", home}}, true},
      {{{"DISPLAY", ":0"}}, true},
      {{{"DISPLAY", ""}, {"HOME", empty}}, false},
  };
  for (const auto& c : cases) {
    BusEnvironment env;
    std::string text;
    for (const auto& [n, v] : c.env) {
      setenv(n.c_str(), v.c_str(), 1);
      text += n + "=" + v + " ";
    }
    std::string why;
    EXPECT_EQ(platform::sessionBusMayExist(why), c.mayExist) << text;
    // The reason is filled in exactly when the answer is no, so a caller can log it without
    // checking anything else.
    EXPECT_EQ(why.empty(), c.mayExist) << text;
  }
}

TEST(CredentialStore, WithNoSessionBusTheKeyRingIsNeverLoaded) {
  // Each test runs in a process of its own: nothing else opened the key ring.
  BusEnvironment env;
  fixtures::TempDir dir;
  setenv("HOME", dir.path().c_str(), 1);  // no bus socket in its cache folder
  auto store = platform::createCredentialStore();
  EXPECT_FALSE(store->set("player", "hunter2"));
  EXPECT_EQ(store->get("player"), "");
  EXPECT_TRUE(store->erase("player"));
  // Linux lists the files mapped into the process here, so a loaded library would show up by name.
  // It is read after set, get and erase, to cover a load by any of them.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    EXPECT_EQ(line.find("libsecret"), std::string::npos) << line;
    EXPECT_EQ(line.find("libgio"), std::string::npos) << line;
  }
}

TEST(MemoryCredentialStore, KeepsOnePasswordPerAccount) {
  platform::MemoryCredentialStore store;
  store.set("a", "1");
  store.set("b", "2");
  store.set("a", "3");
  EXPECT_EQ(store.get("a"), "3");
  EXPECT_EQ(store.get("b"), "2");
  store.erase("a");
  EXPECT_EQ(store.get("a"), "");
  // The second set of a replaced its value instead of adding an entry, so erasing a leaves just b.
  EXPECT_EQ(store.size(), 1u);
}

// A short silent WAV file.
std::string wav() {
  // At 22050 samples a second this is 0.1 s of sound; 16-bit mono takes 2 bytes a sample, 4410 in
  // all.
  const uint32_t samples = 2205, bytes = samples * 2;
  std::string w = "RIFF";
  // Copies the number in the machine's own byte order, which fits WAV's little-endian fields on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out the first 8 bytes of the file: 36 + 4410 = 4446, for a file of 4454
  // bytes.
  u32(36 + bytes);
  w += "WAVEfmt ";
  // A 16-byte format block: PCM, one channel, 22050 Hz, 44100 bytes a second (22050 * 2), 2 bytes
  // a frame, 16 bits a sample. Changing one of these means changing the values derived from it.
  u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
  w += "data";
  u32(bytes);
  w.append(bytes, '\0');
  return w;
}

TEST(Audio, HeadlessIsSilent) {
  auto audio = platform::createAudio(true);
  EXPECT_NE(dynamic_cast<platform::SilentAudio*>(audio.get()), nullptr);
  audio->playMusic("/nowhere/bg.mp3", true);
  audio->stopMusic(true);
}

TEST(SdlAudio, PlaysFilesAndSkipsMissingOnes) {
  // The last argument 0 keeps a driver already chosen in the environment. This must come before
  // the device is opened, since SDL reads the variable then.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto audio = platform::SdlAudio::open();
  if (!audio) GTEST_SKIP() << "no audio device, not even the dummy one";
  fixtures::TempDir dir;
  fixtures::writeFile(dir / "click.wav", wav());
  audio->playEffect(dir / "missing.wav");  // logged, nothing plays
  audio->playMusic(dir / "missing.mp3", true);
  EXPECT_FALSE(audio->musicPlaying());
  audio->playEffect(dir / "click.wav");
  audio->playEffect(dir / "click.wav");
  audio->stopAllEffects();
  audio->playMusic(dir / "click.wav", true);
  EXPECT_TRUE(audio->musicPlaying());
  audio->stopMusic(true);
  EXPECT_FALSE(audio->musicPlaying());
}

TEST(Audio, AWindowOpensTheDeviceAtTheFirstSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The checks below watch the subsystem go from closed to open and back, which means nothing if
  // it was open beforehand.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "the audio subsystem is already open";
  fixtures::TempDir dir;
  fixtures::writeFile(dir / "click.wav", wav());
  auto audio = platform::createAudio(false);
  EXPECT_EQ(dynamic_cast<platform::SilentAudio*>(audio.get()), nullptr);
  // Stopping what never played opens nothing.
  audio->stopMusic(true);
  audio->stopAllEffects();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  audio->playEffect(dir / "click.wav");
  // The effect above should have opened the device. If the flag is still clear, the machine has
  // none to open and the rest cannot be checked.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) GTEST_SKIP() << "no audio device, not even the dummy one";
  audio->playMusic(dir / "click.wav", true);
  audio->stopMusic(true);
  // Destroying the audio object is what shuts the subsystem down again, so the check has to follow
  // the reset.
  audio.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(RecordingAudio, RecordsCalls) {
  platform::RecordingAudio audio;
  audio.playMusic("res/sound/bg2.mp3", true);
  EXPECT_EQ(audio.currentMusic(), "res/sound/bg2.mp3");
  audio.playEffect("res/sound/click.mp3");
  audio.stopMusic(true);
  audio.stopAllEffects();
  EXPECT_EQ(audio.calls(), (std::vector<std::string>{"music res/sound/bg2.mp3 loop", "effect res/sound/click.mp3",
                                                     "stopMusic release", "stopAllEffects"}));
  // Stopping the music also clears the current track, although the call list still remembers it.
  EXPECT_EQ(audio.currentMusic(), "");
}

TEST(Analytics, TheDesktopSendsNothingAndTheDoubleRecords) {
  platform::NullAnalytics none;
  none.setLevel(3);
  platform::RecordingAnalytics rec;
  rec.setAccount("kr_123");
  rec.setGameServer("1서버");
  rec.setLevel(12);
  rec.doChargeRequest("T9", "300젬", 3300, 300, "kr");
  // An event is the method name followed by its arguments in call order, separated by spaces, with
  // numbers in decimal.
  EXPECT_EQ(rec.events(), (std::vector<std::string>{"setAccount kr_123", "setGameServer 1서버", "setLevel 12",
                                                    "doChargeRequest T9 300젬 3300 300 kr"}));
  platform::NullVoiceService voice;
  bool answered = false;
  platform::VoiceAnswers answers;
  answers.onLogin = [&](int) { answered = true; };
  voice.init("key", "app.voice", answers);
  voice.login(1);
  voice.stopTalk();
  // The silent voice service accepts init, login and stopTalk but does not report a login, so code
  // waiting for onLogin gets no answer from these calls.
  EXPECT_FALSE(answered);
}

}  // namespace

}  // namespace services_test
