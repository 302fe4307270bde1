#include "platform/credential_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "util/log.h"

#ifdef AB_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include "platform/shared_library.h"
#endif

namespace platform {

#ifdef AB_HAVE_LIBSECRET
namespace {

// The key ring's functions and the few of GLib's that talking to it takes,
// from the library opened at the first use of the store (it brings GLib, GIO
// and libgcrypt; most runs never open the key ring).
struct KeyRing {
  decltype(&secret_password_lookup_sync) lookup;
  decltype(&secret_password_store_sync) store;
  decltype(&secret_password_clear_sync) clear;
  decltype(&secret_password_free) freePassword;
  decltype(&g_error_free) errorFree;
  decltype(&g_clear_error) clearError;
  decltype(&g_bus_get_sync) busGet;
  decltype(&g_dbus_connection_call_sync) call;
  decltype(&g_variant_new) variantNew;
  decltype(&g_variant_get) variantGet;
  decltype(&g_variant_unref) variantUnref;
  decltype(&g_variant_iter_loop) iterLoop;
  decltype(&g_variant_iter_free) iterFree;
  decltype(&g_object_unref) objectUnref;
};

// The functions, or null with the reason in `why`. GLib's come through the
// key-ring library, which depends on it.
const KeyRing* keyRing(std::string& why) {
  static std::string error;
  static const KeyRing* loaded = []() -> const KeyRing* {
    static SharedLibrary lib;
    static KeyRing k;
    bool ok =
        lib.open(AB_LIBSECRET_SONAME, error) && lib.bind(k.lookup, "secret_password_lookup_sync", error) &&
        lib.bind(k.store, "secret_password_store_sync", error) &&
        lib.bind(k.clear, "secret_password_clear_sync", error) &&
        lib.bind(k.freePassword, "secret_password_free", error) &&
        lib.bind(k.errorFree, "g_error_free", error) && lib.bind(k.clearError, "g_clear_error", error) &&
        lib.bind(k.busGet, "g_bus_get_sync", error) &&
        lib.bind(k.call, "g_dbus_connection_call_sync", error) &&
        lib.bind(k.variantNew, "g_variant_new", error) && lib.bind(k.variantGet, "g_variant_get", error) &&
        lib.bind(k.variantUnref, "g_variant_unref", error) &&
        lib.bind(k.iterLoop, "g_variant_iter_loop", error) &&
        lib.bind(k.iterFree, "g_variant_iter_free", error) &&
        lib.bind(k.objectUnref, "g_object_unref", error);
    return ok ? &k : nullptr;
  }();
  if (!loaded) why = error;
  return loaded;
}

const SecretSchema* schema() {
  static const SecretSchema s = {"autobattle.DesktopLogin",
                                 SECRET_SCHEMA_NONE,
                                 {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// A GVariant type from its type string (what G_VARIANT_TYPE does without its check).
const GVariantType* variantType(const char* text) { return reinterpret_cast<const GVariantType*>(text); }

std::string takeError(const KeyRing& k, GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) k.errorFree(error);
  return text;
}

// Whether a Secret Service answers on the session bus (running, or startable
// by the bus); asking without one would wait for a bus time-out.
bool keyRingReachable(const KeyRing& k, std::string& why) {
  GError* error = nullptr;
  GDBusConnection* bus = k.busGet(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    why = "no session bus: " + takeError(k, error);
    return false;
  }
  bool found = false;
  GVariant* owned = k.call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", k.variantNew("(s)", "org.freedesktop.secrets"), variantType("(b)"),
                           G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
  if (owned) {
    gboolean has = FALSE;
    k.variantGet(owned, "(b)", &has);
    found = has;
    k.variantUnref(owned);
  } else {
    k.clearError(&error);
  }
  if (!found) {
    GVariant* names = k.call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "ListActivatableNames", nullptr, variantType("(as)"), G_DBUS_CALL_FLAGS_NONE,
                             2000, nullptr, &error);
    if (names) {
      GVariantIter* it = nullptr;
      const gchar* name = nullptr;
      k.variantGet(names, "(as)", &it);
      while (k.iterLoop(it, "&s", &name)) {
        if (std::string(name) == "org.freedesktop.secrets") found = true;
      }
      k.iterFree(it);
      k.variantUnref(names);
    } else {
      k.clearError(&error);
    }
  }
  k.objectUnref(bus);
  if (!found) why = "no Secret Service on the session bus";
  return found;
}

class SecretCredentialStore final : public CredentialStore {
 public:
  explicit SecretCredentialStore(const KeyRing& k) : k_(k) {}
  std::string get(const std::string& account) override {
    GError* error = nullptr;
    gchar* pw = k_.lookup(schema(), nullptr, &error, "account", account.c_str(), nullptr);
    if (error) {
      util::logLine("CredentialStore: key ring lookup failed: " + takeError(k_, error));
      return {};
    }
    std::string out = pw ? pw : "";
    if (pw) k_.freePassword(pw);
    return out;
  }
  bool set(const std::string& account, const std::string& password) override {
    GError* error = nullptr;
    std::string label = "autobattle desktop login (" + account + ")";
    gboolean ok = k_.store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                           &error, "account", account.c_str(), nullptr);
    if (error) util::logLine("CredentialStore: key ring store failed: " + takeError(k_, error));
    return ok;
  }
  bool erase(const std::string& account) override {
    GError* error = nullptr;
    k_.clear(schema(), nullptr, &error, "account", account.c_str(), nullptr);
    if (error) {
      util::logLine("CredentialStore: key ring clear failed: " + takeError(k_, error));
      return false;
    }
    return true;
  }

 private:
  const KeyRing& k_;
};

}  // namespace
#endif

namespace {

const char* envText(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The key ring, or no store (with a log line) when it is out of reach.
std::unique_ptr<CredentialStore> openKeyRing() {
#ifdef AB_HAVE_LIBSECRET
  std::string why;
  // Loading the key ring maps GIO, GObject, libgcrypt and more of GLib for
  // the rest of the run (about 3 MB resident) only to learn that no bus answers.
  if (!sessionBusMayExist(why)) {
    util::logLine("CredentialStore: no session bus: " + why + "; the password is not remembered");
    return std::make_unique<NoCredentialStore>();
  }
  const KeyRing* k = keyRing(why);
  if (k && keyRingReachable(*k, why)) return std::make_unique<SecretCredentialStore>(*k);
  util::logLine("CredentialStore: " + why + "; the password is not remembered");
#else
  util::logLine("CredentialStore: built without key ring support; the password is not remembered");
#endif
  return std::make_unique<NoCredentialStore>();
}

// Reaches the key ring at its first use: loading its library and asking the
// session bus would otherwise hold up every start, also those that never log in
// with a password.
class DeferredCredentialStore final : public CredentialStore {
 public:
  std::string get(const std::string& account) override { return store().get(account); }
  bool set(const std::string& account, const std::string& password) override {
    return store().set(account, password);
  }
  bool erase(const std::string& account) override { return store().erase(account); }

 private:
  CredentialStore& store() {
    if (!real_) real_ = openKeyRing();
    return *real_;
  }
  std::unique_ptr<CredentialStore> real_;
};

}  // namespace

bool sessionBusMayExist(std::string& why) {
  // Where the bus library looks, in its order: the address in the
  // environment, the bus socket in the user's runtime folder (the cache
  // folder standing in for it when none is set), then a bus started for the
  // X display.
  if (envText("DBUS_SESSION_BUS_ADDRESS")) return true;
  std::string runtime;
  if (const char* r = envText("XDG_RUNTIME_DIR")) {
    runtime = r;
  } else if (const char* c = envText("XDG_CACHE_HOME")) {
    runtime = c;
  } else if (const char* h = envText("HOME")) {
    runtime = std::string(h) + "/.cache";
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    runtime = std::string(pw->pw_dir) + "/.cache";  // as the bus library finds the home without HOME
  }
  if (!runtime.empty() && exists(runtime + "/bus")) return true;
  if (envText("DISPLAY")) return true;
  why = "no bus address, no bus socket in the runtime folder and no X display";
  return false;
}

std::unique_ptr<CredentialStore> createCredentialStore() {
  return std::make_unique<DeferredCredentialStore>();
}

std::string MemoryCredentialStore::get(const std::string& account) {
  auto it = passwords_.find(account);
  return it == passwords_.end() ? std::string() : it->second;
}

bool MemoryCredentialStore::set(const std::string& account, const std::string& password) {
  passwords_[account] = password;
  return true;
}

bool MemoryCredentialStore::erase(const std::string& account) {
  passwords_.erase(account);
  return true;
}

}  // namespace platform
