// Chat commands over the command protocol: the summaries of recent speakers
// that the chat's "recent" dialog shows ("getChatRecent").
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/state.h"
#include "util/field_table.h"
#include "util/text.h"

namespace devserver {
namespace {

// At most this many summaries: the client keeps 12 recent speakers.
constexpr size_t kMaxSpeakers = 12;
constexpr size_t kMaxIdsBytes = 4096;

// What the dialog shows of a speaker, from the speaker's player record.
struct Speaker {
  long long uid = 0;
  std::string uname;
  long long ulv = 0, ujob = 0, sex = 0, senior = 0;
};

const util::FieldTable<Speaker>& speakerFields() {
  static const auto t = util::FieldTable<Speaker>()
                            .field("uid", &Speaker::uid)
                            .field("uname", &Speaker::uname)
                            .field("ulv", &Speaker::ulv)
                            .field("ujob", &Speaker::ujob)
                            .field("sex", &Speaker::sex)
                            .field("senior", &Speaker::senior);
  return t;
}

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
    Speaker s = speakerFields().read(*p);
    s.uid = uid;
    out.push_back(speakerFields().write(s));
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
