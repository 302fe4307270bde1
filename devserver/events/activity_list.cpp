// The event list: "getGiftActivity" (the running events), "getGiftActivity2"
// (the special events) and "checkActOpen2" (whether an event can be opened
// now). The events run in windows of the server's days, so every list names
// the same times on every call of a day.
#include <string>
#include <vector>

#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/server_context.h"

namespace devserver {
namespace {

// The text checkActOpen2 sends beside the 0, both for an event outside its window and for a number
// that kEvents doesn't list.
const char* const kMsgClosed = "이벤트 기간이 아닙니다.";
// Seconds in a day. It turns the day counts of an Event into seconds and also finds the day
// boundary for rows that start tomorrow.
constexpr long long kDay = 86400;

// One row of the event table. A row holds no absolute times: eventRecord works them out from the
// clock on each request, so the same rows serve one run after another without being edited.
struct Event {
  // The event's number, which checkActOpen2 looks up. It must stay unique in kEvents, since it
  // also ends the banner key and is what tells two events of the same look apart.
  long long said;
  const char* imgs;  // the look of its banner; the banner sent is "LOOK_SAID", which carries the event's name
  const char* note;
  const char* timenote;
  // A start of 0 with 30 days fills the whole run. Any negative start is treated as "from
  // tomorrow", whatever its size, so a negative value can't be used to place an event before the
  // run.
  long long startDay, days;  // from the start of the current 30-day run (-1: from tomorrow), and its length
  // Picks which of the two lists carries the row. It has no effect on the times or on
  // checkActOpen2, which searches special and ordinary rows alike.
  bool special;
};

// said 10000 + N opens "Activity"+N, 20000 + n "ActLevel_"+n; up to 10000 an information-only event.
const Event kEvents[] = {
    {10061, "61", "VIP 특권", "VIP 등급별 특권과 패키지 (상시 진행)", 0, 30, false},
    {10023, "61", "월간 카드", "월간 카드 보유 시 매일 젬을 수령할 수 있습니다.", 0, 30, false},
    {20001, "l1", "레벨 이벤트", "레벨 달성 패키지: 이벤트 기간 동안 구매할 수 있습니다.", 0, 30, false},
    {5, "05", "주말 경험치", "주말 동안 경험치 2배 이벤트가 진행됩니다.", 0, 30, false},
    {10003, "03", "추석 미스터리 선물", "카드를 뒤집어 미스터리 선물을 확인하세요.", 0, 30, true},
    {10009, "09", "카드 오픈", "매일 무료로 카드를 열어 보상을 확인하세요.", 0, 30, true},
    {10049, "49", "훈장 할인", "훈장 경험치 아이템을 할인 가격으로 구매하세요.", 0, 30, true},
    {10046, "46", "특가 상점", "매일 무료로 상품을 갱신하고 특가로 구매하세요.", 0, 30, true},
    {10005, "05", "보석 패키지 카드", "카드를 뒤집어 보석 패키지를 확인하세요.", 0, 30, true},
    {7, "07", "스페셜 이벤트", "스페셜 이벤트는 곧 공개됩니다.", -1, 7, true},
    {10024, "l1", "성장기금", "성장기금: 한 번 구매하면 레벨마다 젬을 받습니다.", 0, 30, true},
    {10021, "21_01", "기간 한정 보상", "기간 한정 보상: 이벤트 종료 시 소멸됩니다.", 0, 30, false},
    {10033, "l1", "한정 패키지", "한정 패키지: 이벤트 기간 동안 구매할 수 있습니다.", 0, 30, false},
    {10035, "05", "출석 이벤트", "출석 이벤트: 매일 한 번 출석할 수 있습니다.", 0, 30, false},
    {10038, "07", "빨간 주머니", "빨간 주머니: 매일 하나씩 열 수 있습니다.", 0, 30, false},
    {10039, "21_01", "충전 안내", "이벤트 기간 동안 충전 시 추가 혜택이 있습니다.", 0, 30, false},
    {10044, "61", "이벤트 안내", "이벤트 안내: 자세한 내용은 공지를 확인해주세요.", 0, 30, false},
    {10012, "05", "매일 누적 충전", "매일 누적 충전: 충전량에 따라 보상을 받습니다.", 0, 30, false},
    {10020, "07", "누적 충전", "누적 충전 보상: 이벤트 기간 동안 충전량에 따라 보상을 받습니다.", 0, 30, true},
    {10028, "21_01", "충전 보상", "충전 보상: 다섯 단계의 보상을 받을 수 있습니다.", 0, 30, false},
    {10048, "61", "충전 달성 보상", "충전 달성 보상: 단계마다 젬을 받습니다.", 0, 30, false},
    {10050, "l1", "누적 충전 달성", "누적 충전 달성 보상: 이벤트 기간 동안 받을 수 있습니다.", 0, 30, true},
    {12030, "05", "충전 달성 안내", "충전 달성 보상 안내: 누적 충전에 따라 보상이 지급됩니다.", 0, 30, false},
    {12130, "07", "충전 보상 안내", "충전 보상 안내: 누적 충전에 따라 보상이 지급됩니다.", 0, 30, false},
    {10030, "61", "충전 이벤트 안내", "충전 이벤트 안내: 누적 충전에 따라 보상이 지급됩니다.", 0, 30, false},
    {10045, "21_01", "장미 증정", "장미 증정: 누적 충전에 따라 장미가 발송됩니다.", 0, 30, false},
    {10031, "05", "월드 레벨", "월드 레벨 보너스: 월드 레벨보다 낮은 영웅은 추가 경험치를 받습니다.", 0, 30, false},
    {10040, "40", "전속 장비", "전속 장비 한정 판매 (이벤트 기간 동안)", 0, 30, false},
    {10041, "41", "설날 패키지", "설날 패키지와 젬 소비 빨간 주머니 (이벤트 기간 동안)", 0, 30, false},
    {10051, "51", "성장 이벤트", "성장치를 모아 버프 단계를 달성하세요 (이벤트 기간 동안)", 0, 30, false},
    {10006, "06", "명절 음식 수집", "명절 음식을 모아 보상으로 교환하세요 (이벤트 기간 동안)", 0, 30, true},
    {10008, "08", "건국기념일 수집", "건국기념일 수집품을 모아 보상으로 교환하세요 (이벤트 기간 동안)", 0, 30, true},
    {10015, "15", "할로윈 호박", "할로윈 협곡의 호박을 모아 교환하세요 (이벤트 기간 동안)", 0, 30, true},
    {10016, "16", "마령 소환", "캔디로 마령을 소환하세요 (이벤트 기간 동안)", 0, 30, true},
    {10037, "37", "커플 기원", "기원하고 심지를 모으세요 (이벤트 기간 동안)", 0, 30, false},
    {10001, "01", "보물 탐색", "젬 탐색과 금화 탐색 (이벤트 기간 동안)", 0, 30, false},
    {10064, "64", "잭팟 뽑기", "젬으로 뽑고 잭팟에 도전하세요 (이벤트 기간 동안)", 0, 30, false},
    {10034, "34", "팥죽 나눔", "팥죽을 끓여 나누고 순위에 도전하세요 (이벤트 기간 동안)", 0, 30, false},
    {10069, "69", "충전 패키지", "충전 100젬마다 패키지 1개 (이벤트 기간 동안)", 0, 30, false},
    {10056, "56", "놀러가기", "놀러가서 쿠폰을 모아 보상을 교환하세요.", 0, 30, false},
    {10002, "02", "노움의 눈물", "노움의 눈물로 보상을 교환하세요.", 0, 30, false},
    {10029, "29", "크리스마스 교환", "크리스마스 교환권으로 보상과 패키지를 교환하세요.", 0, 30, false},
    {10036, "36", "장미꽃 교환", "장미꽃으로 일곱 가지 보상을 교환하세요.", 0, 30, false},
    {10011, "11", "서버 오픈 할인", "서버 오픈 할인 패키지를 기간 한정으로 판매합니다.", 0, 30, false},
    {10017, "17", "솔로 데이", "선택으로 게이지를 채우고 카드를 뒤집으세요.", 0, 30, false},
    {10032, "32", "세계 여행", "열두 나라를 여행하고 기념품을 받으세요 (이벤트 기간 동안)", 0, 30, false},
    {10042, "42", "세계 탐색", "열두 나라를 탐색하고 기념품을 받으세요 (이벤트 기간 동안)", 0, 30, false},
    {20004, "l1", "레벨 탐색", "레벨 이벤트: 열두 나라를 탐색하고 기념품을 받으세요.", 0, 30, false},
    {10013, "13", "행운의 룰렛", "무료 룰렛과 레어 테이블, 룰렛 메달 교환 (이벤트 기간 동안)", 0, 30, false},
    {12001, "2001", "룬 룰렛", "룰렛을 돌려 램프를 밝히고 룬 파편을 모으세요 (이벤트 기간 동안)", 0, 30, false},
    {10019, "19", "행운의 숫자", "카드를 골라 행운의 숫자를 모으세요 (이벤트 기간 동안)", 0, 30, false},
    {10047, "05", "누적 충전 일수", "하루 900젬 이상 충전한 날마다 보상을 받으세요 (이벤트 기간 동안)", 0, 30, false},
    {10004, "07", "충전 일수 보상", "충전한 날을 모아 보상을 받으세요 (이벤트 기간 동안)", 0, 30, false},
    {10027, "21_01", "레벨 달성 보상", "레벨을 달성하고 한정 수량 보상을 받으세요 (이벤트 기간 동안)", 0, 30, false},
    {10010, "l1", "레벨 보상", "10레벨부터 5레벨마다 보상을 받으세요 (이벤트 기간 동안)", 0, 30, false},
    {10043, "21_01", "누적 소비 달성", "소비한 젬에 따라 보상 (이벤트 기간 동안)", 0, 30, false},
    {10007, "05", "매일 누적 소비", "매일 누적 소비: 오늘 소비한 젬에 따라 보상을 받습니다.", 0, 30, true},
    {10014, "07", "충전 포인트 패키지", "충전 포인트로 매일 패키지 하나 (이벤트 기간 동안)", 0, 30, true},
};

// Each event its own banner picture, with its name on it: the art mapping's generator
// (tools/gen_art_mapping.py) composes one for every row of kEvents from the picture of its look.
std::string bannerKey(const Event& e) { return std::string(e.imgs) + "_" + std::to_string(e.said); }

// Builds what the client gets for one row. Both lists and checkActOpen2 go through here, so the
// times shown in a list and the times an opening is checked against come from the same sums.
util::Json eventRecord(const CommandContext& c, const Event& e) {
  const long long now = c.server.nowSeconds();
  // Tomorrow is the next multiple of 86400 after now. With now = 200000 the remainder is 27200, so
  // the start is 200000 - 27200 + 86400 = 259200, and a 7-day event ends at 864000. At an exact
  // multiple the start is still a full day ahead. Because it moves along with the clock, such a
  // row stays in the future on every request.
  const long long start = e.startDay < 0 ? now - now % kDay + kDay : runStart(c) + e.startDay * kDay;
  // gid is the remainder of said, so 10061 gives 61 and 12030 gives 2030. It doesn't identify a
  // row by itself: 5 and 10005 both give 5. endts is the first second after the event, so a 30-day
  // row ends 2592000 seconds after its start.
  return {{"said", e.said},   {"gid", e.said % 10000}, {"imgs", bannerKey(e)}, {"vers", 30412}, {"iosvers", 30412},
          {"note", e.note},   {"timenote", e.timenote}, {"startts", start}, {"endts", start + e.days * kDay},
          {"actvalue", 0}};
}

// Collects the rows of one kind in table order, so moving a row in kEvents moves it in the
// client's list. The window isn't tested here: a row that starts tomorrow is listed already, with
// its future startts.
util::Json listOf(const CommandContext& c, bool special) {
  // Starting from an explicit array makes the answer hold [] rather than null if no row is of the
  // wanted kind.
  util::Json list = util::Json::array();
  for (const Event& e : kEvents)
    if (e.special == special) list.push_back(eventRecord(c, e));
  return util::Json::array({1, list});
}

util::Json getGiftActivity(CommandContext& c) { return listOf(c, false); }
util::Json getGiftActivity2(CommandContext& c) { return listOf(c, true); }

// [said] -> [1] while the event runs; [0, message] before, after, or for an event not listed.
util::Json checkActOpen2(CommandContext& c) {
  // Arguments are read by position from 1, so this index must match the place of "said" in the
  // registration below.
  const long long said = c.args.whole(1);
  const long long now = c.server.nowSeconds();
  for (const Event& e : kEvents) {
    if (e.said != said) continue;
    // The record is built just to read its two times back, which keeps the window rule in
    // eventRecord alone.
    util::Json r = eventRecord(c, e);
    // The start second counts as open and the end second as closed, so an event ending at 864000
    // can be opened at 863999 and is refused at 864000.
    if (now >= util::toInt(r["startts"]) && now < util::toInt(r["endts"])) return util::Json::array({1});
  }
  // A listed event outside its window lands here too: the loop runs on after the failed test and
  // finds no second row with that number.
  return util::Json::array({0, kMsgClosed});
}

}  // namespace

// Called from registerEventsCommands. Both list commands take no arguments, and checkActOpen2
// takes the event's number.
void registerActivityListCommands(CommandGroup& g) {
  g.add({"getGiftActivity", getGiftActivity, {},
         "[1, ActivityInfo list (`said, gid, imgs, vers, iosvers, note, timenote, startts, endts, actvalue`)]: the "
         "running events of the current 30-day run"});
  g.add({"getGiftActivity2", getGiftActivity2, {}, "[1, ActivityInfo list]: the special events"});
  g.add({"checkActOpen2", checkActOpen2, {whole("said")},
         "[1] while the event runs; [0, message] before its start, after its end or for an event not listed"});
}

}  // namespace devserver
