#include "platform/credential_store.h"

#include "util/log.h"

#ifdef AB_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace platform {

#ifdef AB_HAVE_LIBSECRET
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {"autobattle.DesktopLogin",
                                 SECRET_SCHEMA_NONE,
                                 {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

std::string takeError(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

// Whether a Secret Service answers on the session bus (running, or startable
// by the bus); asking without one would wait for a bus time-out.
bool keyRingReachable(std::string& why) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    why = "no session bus: " + takeError(error);
    return false;
  }
  bool found = false;
  GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", "org.freedesktop.secrets"),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
                                                &error);
  if (owned) {
    gboolean has = FALSE;
    g_variant_get(owned, "(b)", &has);
    found = has;
    g_variant_unref(owned);
  } else {
    g_clear_error(&error);
  }
  if (!found) {
    GVariant* names = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                                  G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000,
                                                  nullptr, &error);
    if (names) {
      GVariantIter* it = nullptr;
      const gchar* name = nullptr;
      g_variant_get(names, "(as)", &it);
      while (g_variant_iter_loop(it, "&s", &name)) {
        if (std::string(name) == "org.freedesktop.secrets") found = true;
      }
      g_variant_iter_free(it);
      g_variant_unref(names);
    } else {
      g_clear_error(&error);
    }
  }
  g_object_unref(bus);
  if (!found) why = "no Secret Service on the session bus";
  return found;
}

class SecretCredentialStore final : public CredentialStore {
 public:
  std::string get(const std::string& account) override {
    GError* error = nullptr;
    gchar* pw = secret_password_lookup_sync(schema(), nullptr, &error, "account", account.c_str(), nullptr);
    if (error) {
      util::logLine("CredentialStore: key ring lookup failed: " + takeError(error));
      return {};
    }
    std::string out = pw ? pw : "";
    if (pw) secret_password_free(pw);
    return out;
  }
  bool set(const std::string& account, const std::string& password) override {
    GError* error = nullptr;
    std::string label = "autobattle desktop login (" + account + ")";
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                             password.c_str(), nullptr, &error, "account", account.c_str(),
                                             nullptr);
    if (error) util::logLine("CredentialStore: key ring store failed: " + takeError(error));
    return ok;
  }
  bool erase(const std::string& account) override {
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "account", account.c_str(), nullptr);
    if (error) {
      util::logLine("CredentialStore: key ring clear failed: " + takeError(error));
      return false;
    }
    return true;
  }
};

}  // namespace
#endif

std::unique_ptr<CredentialStore> createCredentialStore() {
#ifdef AB_HAVE_LIBSECRET
  std::string why;
  if (keyRingReachable(why)) return std::make_unique<SecretCredentialStore>();
  util::logLine("CredentialStore: " + why + "; the password is not remembered");
#else
  util::logLine("CredentialStore: built without key ring support; the password is not remembered");
#endif
  return std::make_unique<NoCredentialStore>();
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
