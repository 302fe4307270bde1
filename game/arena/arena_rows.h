// What every player list of the competitions shares: the `RankEntry` row's
// fields as numbers and texts, the name with its "[NPC]" or guild mark, the
// arena reward text, the portrait (which opens the other player's card, or
// answers an NPC's touch), the level label and the job icon.
#pragma once
#include <memory>
#include <string>

#include "util/json.h"

namespace ui {
class Widget;
}

namespace game {

class Client;
class ConfigData;
class DialogModule;

inline constexpr long long kFirstPlayerUid = 10000;  // below: a computer-controlled player
inline constexpr const char* kNpcTouched = "NPC는 여기있어요. 저를 터치하지 말아주세요 !";

long long rowInt(const util::Json& row, const char* key);
std::string rowText(const util::Json& row, const char* key);
bool isNpc(const util::Json& row);

// uname, then "[NPC]" for an NPC, else "[cname]" when the row has a guild.
std::string rowName(const util::Json& row);

// The awards whose item id and count are both above 0, each as `form`
// (before: " name*count"; after: "name*count "); an honour award (item 7) is
// followed by item 8 with the same count.
enum class AwardForm { BlankBefore, BlankAfter };
std::string awardsText(const ConfigData& cfg, const util::Json& awards, AwardForm form);

// A row's widgets made from its layout; throws when the layout's root is not a widget.
std::shared_ptr<ui::Widget> rowOf(Client& client, const char* layout);

// A resource name with one number filled in ("res/ui/images/img_%d.png").
std::string numberedPicture(const char* pattern, int n);

// Portrait, "Lv." label and job icon of a player row ("img_head", "lbl_lv",
// "img_job"); the medal and group pictures hidden.
void drawPlayerRow(Client& client, ui::Widget& row, const util::Json& entry, bool levelLabel = true);

// A touch on a listed player's portrait: the NPC message, or the card
// ("PvpDetail") with the uid, as a sub-dialog of `parent` when given.
void openPlayerCard(Client& client, const util::Json& entry, DialogModule* parent = nullptr);

}  // namespace game
