// The event list: "getGiftActivity" (the running events), "getGiftActivity2"
// (the special events) and "checkActOpen2" (whether an event can be opened
// now). The events run in windows of the server's days, so every list names
// the same times on every call of a day.
#include <vector>

#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/server_context.h"

namespace devserver {
namespace {

const char* const kMsgClosed = "이벤트 기간이 아닙니다.";
constexpr long long kDay = 86400;

struct Event {
  long long said;
  const char* imgs;
  const char* note;
  const char* timenote;
  long long startDay, days;  // from the start of the current 30-day run (-1: from tomorrow), and its length
  bool special;
};

// said 10000 + N opens "Activity"+N, 20000 + n "ActLevel_"+n; up to 10000 an information-only event.
const Event kEvents[] = {
    {10061, "61", "VIP 특권", "VIP 등급별 특권과 패키지 (상시 진행)", 0, 30, false},
    {20001, "l1", "레벨 이벤트", "레벨 달성 패키지: 이벤트 기간 동안 구매할 수 있습니다.", 0, 30, false},
    {5, "05", "주말 경험치", "주말 동안 경험치 2배 이벤트가 진행됩니다.", 0, 30, false},
    {10003, "03", "추석 미스터리 선물", "카드를 뒤집어 미스터리 선물을 확인하세요.", 0, 30, true},
    {10009, "09", "카드 오픈", "매일 무료로 카드를 열어 보상을 확인하세요.", 0, 30, true},
    {10049, "49", "훈장 할인", "훈장 경험치 아이템을 할인 가격으로 구매하세요.", 0, 30, true},
    {10046, "46", "특가 상점", "매일 무료로 상품을 갱신하고 특가로 구매하세요.", 0, 30, true},
    {10005, "05", "보석 패키지 카드", "카드를 뒤집어 보석 패키지를 확인하세요.", 0, 30, true},
    {7, "07", "스페셜 이벤트", "스페셜 이벤트는 곧 공개됩니다.", -1, 7, true},
    {10056, "56", "놀러가기", "놀러가서 쿠폰을 모아 보상을 교환하세요.", 0, 30, false},
    {10002, "02", "노움의 눈물", "노움의 눈물로 보상을 교환하세요.", 0, 30, false},
    {10029, "29", "크리스마스 교환", "크리스마스 교환권으로 보상과 패키지를 교환하세요.", 0, 30, false},
    {10036, "36", "장미꽃 교환", "장미꽃으로 일곱 가지 보상을 교환하세요.", 0, 30, false},
    {10011, "11", "서버 오픈 할인", "서버 오픈 할인 패키지를 기간 한정으로 판매합니다.", 0, 30, false},
    {10017, "17", "솔로 데이", "선택으로 게이지를 채우고 카드를 뒤집으세요.", 0, 30, false},
};

// The start of the current 30-day run of events (server seconds).
long long runStart(const CommandContext& c) {
  const long long now = c.server.nowSeconds();
  return now - now % (30 * kDay);
}

util::Json record(const CommandContext& c, const Event& e) {
  const long long now = c.server.nowSeconds();
  const long long start = e.startDay < 0 ? now - now % kDay + kDay : runStart(c) + e.startDay * kDay;
  return {{"said", e.said},   {"gid", e.said % 10000}, {"imgs", e.imgs}, {"vers", 30412}, {"iosvers", 30412},
          {"note", e.note},   {"timenote", e.timenote}, {"startts", start}, {"endts", start + e.days * kDay},
          {"actvalue", 0}};
}

util::Json listOf(const CommandContext& c, bool special) {
  util::Json list = util::Json::array();
  for (const Event& e : kEvents)
    if (e.special == special) list.push_back(record(c, e));
  return util::Json::array({1, list});
}

util::Json getGiftActivity(CommandContext& c) { return listOf(c, false); }
util::Json getGiftActivity2(CommandContext& c) { return listOf(c, true); }

// [said] -> [1] while the event runs; [0, message] before, after, or for an event not listed.
util::Json checkActOpen2(CommandContext& c) {
  const long long said = c.args.whole(1);
  const long long now = c.server.nowSeconds();
  for (const Event& e : kEvents) {
    if (e.said != said) continue;
    util::Json r = record(c, e);
    if (now >= util::toInt(r["startts"]) && now < util::toInt(r["endts"])) return util::Json::array({1});
  }
  return util::Json::array({0, kMsgClosed});
}

}  // namespace

void registerActivityListCommands(CommandGroup& g) {
  g.add({"getGiftActivity", getGiftActivity, {},
         "[1, ActivityInfo list (`said, gid, imgs, vers, iosvers, note, timenote, startts, endts, actvalue`)]: the "
         "running events of the current 30-day run"});
  g.add({"getGiftActivity2", getGiftActivity2, {}, "[1, ActivityInfo list]: the special events"});
  g.add({"checkActOpen2", checkActOpen2, {whole("said")},
         "[1] while the event runs; [0, message] before its start, after its end or for an event not listed"});
}

}  // namespace devserver
