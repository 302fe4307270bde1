// Chat commands over the command protocol: the summaries of recent speakers
// that the chat's "recent" dialog shows ("getChatRecent").
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// At most this many summaries: the client keeps 12 recent speakers.
constexpr size_t kMaxSpeakers = 12;
constexpr size_t kMaxIdsBytes = 4096;

// ["id,id,..."] -> [1, [{uid, uname, ulv, ujob, sex, senior}]] in the order
// asked; ids that name nobody (the system speaker "0" among them) are left out.
util::Json getChatRecent(CommandContext& c) {
  std::string ids = c.args.text(1);
  util::Json out = util::Json::array();
  for (const std::string& part : util::split(ids, ",")) {
    if (out.size() >= kMaxSpeakers) break;
    long long uid = util::toInt(util::Json(part));
    if (uid <= 0) continue;
    auto p = c.state.player(uid);
    if (!p) continue;
    const util::Json& info = *p;
    out.push_back({{"uid", uid},
                   {"uname", util::toText(util::field(info, "uname"))},
                   {"ulv", util::toInt(util::field(info, "ulv"))},
                   {"ujob", util::toInt(util::field(info, "ujob"))},
                   {"sex", util::toInt(util::field(info, "sex"))},
                   {"senior", util::toInt(util::field(info, "senior"))}});
  }
  return util::Json::array({1, out});
}

}  // namespace

void registerChatCommands(CommandGroup& g) {
  g.add({"getChatRecent", getChatRecent, {text("ids", kMaxIdsBytes)},
         "[1, [{uid, uname, ulv, ujob, sex, senior}]] of the ids (\"id,id,...\") that name a player, in the order "
         "asked, at most 12"});
}

}  // namespace devserver
