// The fight-log view: one fought battle written out as coloured lines.
#include "game/arena/arena_dialogs.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {

// Turns one fought battle into coloured text and shows it in a dialog. The parsed log passes
// through collectNames and then writeAction, which makes one line or nothing out of an action
// string; writeBattleLog puts a blank line before these and the outcome after them.
// PvfResult::onShow keeps the record, draws both leaders and pours the lines into the scroll view.
// Its button then adds the record to the battle tab or, when a friend's uid was given, mails the
// result. getFriendBattleLog fetches a log by id and opens the same dialog.
constexpr float kSize = 25;
constexpr engine::Color3 kTurn = colors::DeepOrange;
constexpr engine::Color3 kSide1 = colors::Lavender;
constexpr engine::Color3 kSide2 = colors::Blue2;
constexpr engine::Color3 kSkill = colors::Olive;
constexpr engine::Color3 kAmount = colors::Red;
constexpr engine::Color3 kText = colors::Black;
constexpr engine::Color3 kResultWhite = colors::White;

RichElement el(std::string text, engine::Color3 colour = kText) {
  RichElement e;
  e.text = std::move(text);
  e.color = colour;
  e.size = kSize;
  return e;
}


// Fighter names by id (side x 10 + slot); an id outside the sides has no name.
struct Names {
  std::map<long long, std::string> byId;
  std::string operator()(long long id) const {
    auto it = byId.find(id);
    return it == byId.end() ? "" : it->second;
  }
};

// Builds the id table that the action strings refer to. Slots count from 0, so side 1's fighters
// are 10 and 11 and side 2's begin at 20. Side 1 contributes at most two names, side 2 its whole
// list.
Names collectNames(const PvfLog& log) {
  Names n;
  for (size_t s = 1; s <= 2; ++s) {
    const std::vector<PvfFighter>& list = log.sides[s - 1];
    const size_t count = s == 1 ? std::min<size_t>(list.size(), 2) : list.size();
    for (size_t slot = 0; slot < count; ++slot)
      n.byId[static_cast<long long>(s * 10 + slot)] = list[slot].name;
  }
  return n;
}

// Reads "code,actor,arg,target,kind,amount". For example "1,10,1,20,2,350" in turn 3 gives [3],
// the name of fighter 10, the ordinary attack, the name of fighter 20 and 350 as critical damage.
// Nothing is returned for an action that has no text.
std::optional<RichMessage> writeAction(const ConfigData& cfg, const Names& names, int turn,
                                       const std::string& text) {
  const auto f = util::split(text, ",");
  // A short string is accepted: a missing number reads as 0, and a missing code therefore ends in
  // no line at all.
  auto field = [&](size_t i) { return i < f.size() ? util::toInt(util::Json(f[i])) : 0; };
  const long long code = field(0), actor = field(1), arg = field(2), target = field(3), kind = field(4);
  const std::string amount = f.size() > 5 ? f[5] : "";
  if (code == 0 || code == 1001) return std::nullopt;
  // Integer division by ten recovers the side from the fighter id: 21 / 10 is 2. Any other
  // quotient gets side 1's colour.
  const engine::Color3 actorColour = actor / 10 == 2 ? kSide2 : kSide1;
  const engine::Color3 otherColour = actor / 10 == 2 ? kSide1 : kSide2;
  RichElement T = el("[" + std::to_string(turn) + "]", kTurn);
  RichElement A = el(names(actor), actorColour);
  RichElement V = el(code == 1 ? "사용" : (arg == 1 || arg == 2 ? "에" : ""));
  // The meaning of arg depends on code. With code 1 it is a skill id, where 1, 11 and 12 are the
  // ordinary attack and an id missing from the configuration is printed as a number. With other
  // codes 1 means stunned and 2 frozen.
  std::string skill;
  if (code == 1) {
    if (arg == 1 || arg == 11 || arg == 12)
      skill = "일반 공격 ";
    else if (const SkillRecord* s = cfg.skill(static_cast<int>(arg)))
      skill = s->sname + " ";
    else
      skill = "언노운 스킬" + std::to_string(arg);
  } else {
    skill = arg == 1 ? "스턴 상태, 턴 넘김." : arg == 2 ? "동결 상태, 턴 넘김" : "";
  }
  RichElement S = el(skill, kSkill);
  // These defaults word a plain hit, and the switch replaces only what differs. Kind 4 turns
  // damage into healing but keeps the target; kinds 5, 7, 8 and 17 drop the target and its
  // particle.
  std::string R = "입혔습니다.", P = "에게", K = " 피해를";
  std::string G = target == actor ? "자신" : names(target), N = amount;
  switch (kind) {
    case 2: K = " 피해(치명타)를"; break;
    case 3: K = " 피해(회피)"; break;
    case 4:
      R = "회복";
      K = "체력";
      break;
    case 5:
      R = "받은";
      P = "";
      G = "";
      break;
    case 6:
      R = "";
      N = "";
      K = "";
      break;
    case 7:
      R = "회신";
      P = "";
      G = "";
      K = "마력";
      break;
    case 8:
      R = "마법 방패 흡수 발생";
      P = "";
      G = "";
      break;
    case 17:
      R = "감소";
      P = "";
      G = "";
      K = "마력";
      break;
    default: break;
  }
  RichMessage line;
  // The order of these tests matters: the drain codes and code 2 are settled before kind is looked
  // at. A drain shows just the actor and the amount, and code 2 has a line only for stun and
  // freeze.
  if (code == 203 || code == 504 || code == 902) {
    line = {T, A, el("탈취"), el(N, kAmount), el("체력")};
  } else if (code == 2) {
    if (arg != 1 && arg != 2) return std::nullopt;
    line = {T, A, V, S};
  } else if (kind == 6) {
    line = {T, A, el(P), el(G, otherColour), V, S};
  } else {
    line = {T, A, V, S, el(P), el(G, otherColour), el(R), el(N, kAmount), el(K)};
  }
  line.push_back(el("\n"));
  return line;
}

}  // namespace

std::vector<RichMessage> writeBattleLog(const ConfigData& cfg, const PvfLog& log) {
  std::vector<RichMessage> out;
  const Names names = collectNames(log);
  out.push_back({el("\n")});
  int turn = 0;
  for (const auto& entries : log.turns) {
    // Counted even if the turn yields no line, so the printed number stays the turn's position in
    // the log, starting at 1.
    ++turn;
    for (const auto& actions : entries)
      for (const auto& a : actions)
        if (auto line = writeAction(cfg, names, turn, a)) out.push_back(std::move(*line));
  }
  // Result 1 means side 1 won and 0 means side 2 won; any other value is an end without a winner.
  // winnerLine and the result marks follow the same mapping.
  if (log.result == 1 || log.result == 0)
    out.push_back({el(log.leader(log.result == 1 ? 1 : 2).name + "\n전투 승리\n")});
  else
    out.push_back({el("전투종료\n")});
  return out;
}

std::vector<RichMessage> writeBattleLog(const ConfigData& cfg, const util::Json& log) {
  return writeBattleLog(cfg, PvfLog::fromJson(log));
}

std::string winnerLine(const PvfLog& log, const std::string& mode) {
  // Only a finished fight has a winner.
  if (log.result != 0 && log.result != 1) return "";
  return log.leader(log.result == 1 ? 1 : 2).name + " " + mode + "에서 승리";
}

std::string winnerLine(const util::Json& log, const std::string& mode) { return winnerLine(PvfLog::fromJson(log), mode); }

void PvfResult::onLoad() {
  for (size_t s = 0; s < 2; ++s) {
    names_[s] = child<ui::Text>("lbl_name_" + std::to_string(s + 1));
    heads_[s] = child<ui::ImageView>("img_head_" + std::to_string(s + 1));
    marks_[s] = child<ui::ImageView>("img_result_" + std::to_string(s + 1));
  }
  result_ = child<ui::Text>("lbl_result");
  button_ = child<ui::Button>("btn_ok");
  view_ = child<ui::ScrollView>("sv_log");
  onClick(button_, [this] { pressButton(); });
  onClick("btn_close", [this] { close(); });
}

void PvfResult::onShow(const util::Json& record, const util::Json& friendUid, const std::string& modeName) {
  // Cleared at each opening, so a mail sent for an earlier record does not block this one.
  mailed = 0;
  data = record;
  fuid = util::toInt(friendUid);
  sendMode = fuid != 0;
  button_->setTitleText(sendMode ? "발송결과" : "확인");
  const std::string mode = modeName.empty() ? "연마" : modeName;
  const PvfLog log = PvfLog::fromJson(util::field(data, "log"));
  for (size_t s = 0; s < 2; ++s) {
    const PvfFighter& c = log.leader(static_cast<int>(s) + 1);
    names_[s]->setString("Lv." + std::to_string(c.lv) + " " + c.name);
    const std::string pic =
        getUserHeadImg(static_cast<int>(c.job), static_cast<int>(c.sex), static_cast<int>(c.senior));
    if (!pic.empty()) heads_[s]->loadTexture(pic);
  }
  const long long result = log.result;
  const std::string winner = winnerLine(log, mode);
  result_->setString(winner);
  marks_[0]->setVisible(result == 0 || result == 1);
  marks_[1]->setVisible(result == 0 || result == 1);
  marks_[0]->loadTexture(result == 1 ? "res/ui/images/img_301.png" : "res/ui/images/img_302.png");
  marks_[1]->loadTexture(result == 1 ? "res/ui/images/img_302.png" : "res/ui/images/img_301.png");
  lines = writeBattleLog(client().configData(), log);
  RichMessage all;
  // Each action line carries its own newline element, so joining them into one message keeps them
  // on separate rows.
  for (const auto& l : lines) all.insert(all.end(), l.begin(), l.end());
  fillTextView(client(), *view_, all);
  view_->jumpToTop();
}

void PvfResult::pressButton() {
  // The client is taken first, so the calls after closeAllDialog no longer go through this dialog.
  Client& c = client();
  if (!sendMode) {
    battleUI(c).addBattleRecord(data);
    c.dialogManager().closeAllDialog();
    c.shellService().switchTo("battleUI");
    return;
  }
  if (mailed == 1) return c.messageManager().show("우편 발송 완료");
  c.alertManager().yesno(
      "발송확인", {c.RTE("우편을 통해 전투결과를 친구에게 발송하시겠습니까?", 25, kResultWhite)}, [this] {
        // mailed is set only when the server accepts, so a failed mail can be tried again.
        call<Done>(client(), "mailToFriendBattleLog", util::Json::array({fuid, util::field(data, "logid")}),
                   client().shellService().stayToken(), doneResult(), [this](const Reply<Done>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     client().messageManager().show("발송 성공");
                     mailed = 1;
                   });
      });
}

void getFriendBattleLog(Client& client, long long logid) {
  call<FightLog>(client, "getFriendBattleLog", util::Json::array({logid}), client.shellService().stayToken(),
                 fightLogReply(), [&client](const Reply<FightLog>& r) {
                   if (!r) return client.messageManager().show(r.text());
                   // The record holds the log alone. The friend uid of 0 keeps the dialog out of
                   // send mode, the only path that reads a logid.
                   util::Json record = {{"log", r->log}};
                   client.dialogManager().showDialog<PvfResult>("PvfResult", record, util::Json(0),
                                                                std::string());
                 });
}

}  // namespace game
