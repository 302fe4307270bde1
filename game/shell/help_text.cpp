/*
 * Builds the in-game help pages and the credits page as flat lists of rich-text elements:
 * coloured, sized pieces of text with explicit line breaks between them. The small element makers
 * fix the look of a title, a rule, a coloured span and a break; `build` strings them into the
 * common layout of title, sections and rules. Pages that need colour changes inside a line, or
 * content that depends on the platform or on a data file, push their elements by hand. A static
 * table ties page names to methods, and both the list of names and the lookup by name read that
 * table. Nothing is cached but the table and the names, so asking for a page puts it together
 * afresh.
 */
#include "game/shell/help_text.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "game/core/client.h"
#include "util/log.h"
#include "game/core/platform_bridge.h"
#include "game/data/colors.h"
#include "platform/file_utils.h"

namespace game {

namespace {
// The page colours in one place. Besides titles, `kHeading` also tints a phrase inside a rule on
// the gem upgrade page, so changing it recolours that text too.
constexpr engine::Color3 kHeading = colors::Green;
constexpr engine::Color3 kPara = colors::White;
// Serves the contact line of the main page and the spacer line under it.
constexpr engine::Color3 kContact = colors::Cyan;
}  // namespace

// Adds no line break of its own: the caller pushes `br()` after it or puts "\n" into the text.
RichElement HelpText::heading(const std::string& t) const { return client_.RTE(t, 30, kHeading); }
// The only thing that ends a line between elements, unless the text itself holds "\n". A second
// one in a row gives a blank line. It passes no size or colour, so the defaults of `RTE` apply.
RichElement HelpText::br() const { return client_.RTE("\n"); }
RichElement HelpText::para(const std::string& t) const { return client_.RTE(t, 25, kPara); }
// Same size as `para`, so a coloured phrase can stand between two white pieces on one line.
RichElement HelpText::span(const std::string& t, engine::Color3 c) const { return client_.RTE(t, 25, c); }

// Every rule is followed by one break, and one more break closes the page. `breakInTitle` yields
// the same text either way, but the title takes one element instead of two, which shifts the index
// of everything behind it; a page that edits the result by position depends on this. `spaced` puts
// a blank line between the rules of a section. Each rule becomes a single white element, so a rule
// with mixed colours cannot go through here.
HelpPage HelpText::build(const std::string& title, bool breakInTitle, const std::vector<Section>& sections,
                         bool spaced) const {
  HelpPage p;
  if (breakInTitle) {
    // Title and break travel as one element here, so the first section starts at index 1, not 2.
    p.push_back(heading(title + "\n"));
  } else {
    p.push_back(heading(title));
    p.push_back(br());
  }
  for (size_t s = 0; s < sections.size(); ++s) {
    // The last rule of the section before has already ended its line, so this break shows as a
    // blank line between sections. The first section gets none.
    if (s > 0) p.push_back(br());
    // An empty heading means a section without a heading line; its rules then follow straight on.
    if (!sections[s].heading.empty()) {
      p.push_back(heading(sections[s].heading));
      p.push_back(br());
    }
    for (size_t i = 0; i < sections[s].rules.size(); ++i) {
      // Skipped for the first rule, so the blank line falls between rules and never between a
      // heading and its first rule.
      if (spaced && i > 0) p.push_back(br());
      p.push_back(para(sections[s].rules[i]));
      p.push_back(br());
    }
  }
  // Added even when there are no sections. A page that wants to continue after its last rule has
  // to take this element off first, as `helpTower` does.
  p.push_back(br());
  return p;
}

// One section without a heading and two rules. `build` returns seven elements: title, break, rule,
// break, rule, break and the closing break.
HelpPage HelpText::helpChuancheng() const {
  return build("계승 도움말", false,
               {{"", {"● 신화 장비의 신화 속성을 같은 부위의 다른 장비로 옮길 수 있습니다.",
                      "● 계승에는 금화가 필요하며, 장비 레벨이 높을수록 비용이 늘어납니다."}}});
}
HelpPage HelpText::helpQianghua() const {
  return build("강화 도움말", false,
               {{"", {"● 강화석과 금화로 장비의 기본 속성을 올립니다.", "● 강화석은 BOSS 전투에서 얻을 수 있습니다.",
                      "● 강화한 장비를 팔거나 분해하면 사용한 강화석을 돌려받습니다."}}});
}
HelpPage HelpText::helpEnchant() const {
  return build("게임 도움말", false,
               {{"", {"● 부위마다 한 가지 인챈트를 할 수 있으며, 새 인챈트는 이전 것을 대신합니다.",
                      "● 인챈트 품질은 네 단계이며 단계마다 금화와 인챈트 가루가 듭니다.",
                      "● 장비를 팔거나 분해하면 인챈트 가루를 돌려받습니다. 가루는 분해와 이벤트에서 얻습니다."}}});
}
HelpPage HelpText::helpFriendShre() const {
  return build("친구 보상 도움말", false,
               {{"", {"● 초대 코드로 친구를 맺으면 두 사람 모두 보상을 받습니다.",
                      "● 친구가 충전하면 일부를 돌려받으며, 충전 이벤트에도 참여할 수 있습니다.",
                      "● 하루 한 번 친구와 금화를 나눌 기회가 있습니다."}}});
}
// Takes the common layout and then widens the gap under the title, which `build` has no option
// for.
HelpPage HelpText::helpRonglian() const {
  HelpPage p = build("용광로 분해와 제작", false,
                     {{"", {"● 필요 없는 장비를 분해하면 더 좋은 장비를 얻을 확률이 있고, 아니면 제작 포인트를 얻습니다.",
                            "● 명성이 필요 없는 세 가지 제작은 무료 갱신과 유료 갱신을 함께 씁니다.",
                            "● 전설 제작과 신화 제작에는 제작 포인트가 듭니다."}}});
  // Index 2 is the place after the title and its break, ahead of the first rule. This holds only
  // because `breakInTitle` is false; with true, index 2 would be the break after the first rule
  // and the spacer would land behind that rule. The nine elements of the three-rule page become
  // ten.
  p.insert(p.begin() + 2, client_.RTE(" \n"));
  return p;
}
// The title carries its own break, so these two rules make six elements where `helpChuancheng` has
// seven.
HelpPage HelpText::helpDaZao() const {
  return build("제작 도움말", true,
               {{"", {"● 제작 포인트로 제시된 장비를 만듭니다. 신화, 전설, 일반 탭이 있습니다.",
                      "● 무료 횟수가 끝나면 갱신과 제작에 젬이 듭니다. 모든 제시는 자정에 새로 바뀝니다."}}});
}
HelpPage HelpText::helpTunshi() const {
  return build("흡수 도움말", false,
               {{"", {"● 어느 부위든 신화 장비를 흡수하여 신화 속성의 레벨을 올립니다.",
                      "● 흡수한 장비만큼 경험치를 얻고, 경험치가 가득 차면 등급이 오릅니다."}}});
}
HelpPage HelpText::helpXilian() const {
  return build("제련 도움말", false,
               {{"", {"● 장비의 추가 속성 네 가지를 다시 나눕니다. 합계와 개수는 그대로입니다.",
                      "● 고급 제련은 더 좋은 결과가 나올 확률이 높습니다."}}});
}
HelpPage HelpText::helpSkill() const {
  return build("용병 스킬", false,
               {{"", {"● 배운 스킬 중에서 장착할 스킬을 고릅니다. 스킬은 정한 순서대로 쓰이며 사이에 일반 공격이 들어갑니다.",
                      "● 스킬에는 마나가 필요하고 명중과 치명타 규칙을 따릅니다.",
                      "● 네 가지 스킬 세트를 사냥, 아레나, 서버대전, BOSS 전투에 맞게 정하세요."}}});
}

// Written by hand because the contact line depends on the platform and the grade list changes
// colour within a line. The two lambdas below append to the same page, so the order of the calls
// is the order on screen.
HelpPage HelpText::helpMain() const {
  HelpPage p;
  // Asked anew each time the page is built. Elsewhere the contact line and its break are left out
  // and the page opens with the spacer line.
  if (Platform::platformIsNormal()) {
    p.push_back(client_.RTE("궁금한 점은 공식 커뮤니티 카페로 보내주세요.", 30, kContact));
    p.push_back(br());
  }
  // Stands outside the condition, so the first heading has a gap above it on every platform.
  p.push_back(client_.RTE(" \n", 30, kContact));
  // Runs `body` at once, between the heading and the closing blank line. The bodies capture locals
  // by reference, which is sound because the function object does not outlive this call. `last`
  // drops the blank line after the final section.
  auto section = [&](const std::string& h, std::function<void()> body, bool last = false) {
    p.push_back(heading(h));
    p.push_back(br());
    body();
    if (!last) p.push_back(br());
  };
  // A rule with its line end, the same pair that `build` emits. It must be declared before the
  // sections, since their bodies capture it.
  auto rule = [&](const std::string& t) {
    p.push_back(para(t));
    p.push_back(br());
  };
  section("사냥과 레벨링", [&] {
    rule("● 사냥은 자동으로 진행되며 게임을 꺼도 계속됩니다. 다시 접속하면 오프라인 수익을 받습니다.");
    rule("● 자동 전투에는 최대 시간이 있으며, 가방이 가득 차면 장비가 자동으로 판매됩니다.");
    rule("● 지역의 BOSS를 처치하면 다음 지역이 열립니다.");
  });
  section("직업 소개", [&] {
    rule("Quorvel에는 전사, 사냥꾼, 마법사 세 가지 직업이 있습니다.");
    rule("● 전사: 검과 방패를 쓰며 주 속성은 힘입니다.");
    rule("● 사냥꾼: 활과 화살통을 쓰며 주 속성은 민첩입니다.");
    rule("● 마법사: 지팡이와 마법서를 쓰며 주 속성은 지능입니다.");
  });
  section("장비 시스템 소개", [&] {
    rule("장비는 무기, 방어구, 장신구 등 여러 부위에 착용합니다.");
    // Starts a line that the six spans below continue. No break may come between them; the one
    // after the last span ends the whole line, so a grade added to the list has to go before that
    // break.
    p.push_back(para("장비는 색으로 구분되는 여섯 등급이 있습니다: "));
    p.push_back(span("흰색（일반）", colors::HelpGradeWhite));
    p.push_back(span("→녹색（고급）", colors::HelpGradeGreen));
    p.push_back(span("→파랑（희귀）", colors::HelpGradeBlue));
    p.push_back(span("→보라（영웅）", colors::HelpGradePurple));
    p.push_back(span("→주황（전설）", colors::HelpGradeOrange));
    p.push_back(span("→빛（신화）", colors::HelpGradeOrange));
    p.push_back(br());
    rule("● 장비에는 추가 속성이 붙습니다.");
    rule("● 신화 장비에는 특별한 신화 속성이 있습니다.");
    rule("● 강화로 기본 속성을 올립니다.");
    rule("● 제련으로 추가 속성을 다시 나눕니다.");
    rule("● 계승으로 신화 속성을 다른 장비에 옮깁니다.");
    rule("● 흡수로 신화 속성의 레벨을 올립니다.");
    rule("● 용광로에서 장비를 분해하고 새 장비를 만듭니다.");
  });
  section("용병 스킬", [&] { rule("레벨이 오르면 새 스킬을 배울 수 있습니다."); });
  section("용병", [&] {
    rule("일정 레벨이 되면 용병을 고용할 수 있습니다.");
    rule("● 용병의 레벨은 영웅과 같습니다.");
    rule("● 용병도 장비를 착용하고 스킬을 씁니다.");
    rule("● 용병의 스킬은 무작위로 발동됩니다.");
    rule("● 속성 수련으로 용병을 강하게 만드세요.");
  });
  section("상점", [&] {
    rule("상점에서는 장비와 아이템을 살 수 있습니다.");
    rule("● 화면마다 상품이 있으며 VIP 등급에 따라 늘어납니다.");
    rule("● 모두 사면 상품이 새로 갱신됩니다.");
    rule("● 신화 조각도 판매합니다.");
  });
  // Passes true for `last`, so the page ends with the break of its final rule. A section added
  // after this one needs the flag moved to it, or the two would stand without a blank line between
  // them.
  section(
      "아레나 순위",
      [&] {
        rule("● 자신보다 높은 순위에 도전할 수 있습니다.");
        rule("● 상대 세 명이 제시되며 변경 버튼으로 바꿀 수 있습니다.");
        rule("● 매일 순위에 따라 보상을 받습니다.");
      },
      true);
  return p;
}

// Reads the file each time the page is opened. Whatever the file holds, the result is a page that
// can be shown: a missing or unreadable summary leads to a short notice instead of an error.
HelpPage HelpText::credits() const {
  HelpPage p;
  p.push_back(br());
  p.push_back(heading("그림과 소리의 출처"));
  p.push_back(br());
  // The import writes its summary as data beside the per-file list (credits.txt).
  std::optional<std::string> text = client_.files().readText("credits.json");
  // Without a file this is a default Json, which is no object, so a missing file and a broken one
  // take the same branch below.
  util::Json summary = text ? util::parseOrDiscarded(*text) : util::Json();
  if (!summary.is_object()) {
    // Only a file that exists but does not yield an object is logged; a missing file is treated as
    // a normal state and passes silently.
    if (text) util::logWarn("credits.json cannot be read; the credits page shows none");
    p.push_back(para("가져온 그림과 소리가 없습니다. 그림은 자리 표시로 그려집니다."));
    p.push_back(br());
    return p;
  }
  const util::Json& packages = util::field(summary, "packages");
  // If the packages are not an array, their block is skipped, but the two counts and the closing
  // line still follow.
  if (packages.is_array()) {
    for (const util::Json& pkg : packages) {
      // Each package takes three lines: name, version and file count; then the licence; then the
      // authors. The indent of the second and third line is made of spaces in the text.
      p.push_back(para("● " + util::toText(util::field(pkg, "name")) + " " + util::toText(util::field(pkg, "version")) +
                       ": 파일 " + util::numText(util::toNumber(util::field(pkg, "files"))) + "개"));
      p.push_back(br());
      p.push_back(para("   라이선스: " + util::toText(util::field(pkg, "licence")) + " (" +
                       util::toText(util::field(pkg, "licenceText")) + ")"));
      p.push_back(br());
      p.push_back(para("   만든 이: " + util::toText(util::field(pkg, "authors"))));
      p.push_back(br());
    }
  }
  double standins = util::toNumber(util::field(summary, "standins"));
  // A count of zero adds no line, so the page does not report "0" substitutes. The same goes for
  // the placeholders below.
  if (standins > 0) {
    p.push_back(para("● 패키지에 없는 그림 " + util::numText(standins) + "개는 비슷한 그림으로 대신했습니다."));
    p.push_back(br());
  }
  double placeholders = util::toNumber(util::field(summary, "placeholders"));
  if (placeholders > 0) {
    p.push_back(para("● 가져오지 못한 그림 " + util::numText(placeholders) + "개는 자리 표시로 그려집니다."));
    p.push_back(br());
  }
  p.push_back(para("● 파일별 출처와 변경 내용: 그림 폴더의 credits.txt"));
  p.push_back(br());
  return p;
}

HelpPage HelpText::helpGemEmbed() const {
  return build("보석 장착 도움말", true,
               {{"", {"● 장비 하나에는 같은 색 보석을 하나만 장착할 수 있습니다.",
                      "● 장비 품질에 따라 홈의 수가 다르며, 금화와 망치로 홈을 엽니다.",
                      "● 망치는 용광로 제작과 이벤트에서 얻습니다."}}});
}
// Made by hand since two of its rules change colour in mid-line. It keeps the shape `build` gives
// with `breakInTitle`: the title holds its own "\n", each rule ends with a break, and a second
// break closes the page.
HelpPage HelpText::helpGemUp() const {
  HelpPage p;
  p.push_back(heading("보석 승급 도움말\n"));
  p.push_back(para("● 금화와 하위 보석으로 보석을 승급합니다."));
  p.push_back(br());
  // Coloured like a title but at the size of a rule, so it joins the white text that follows on
  // the same line. That text begins with a space to keep the two apart.
  p.push_back(span("● 7단계 보석부터는", kHeading));
  p.push_back(para(" 하위 보석도 함께 필요합니다."));
  p.push_back(br());
  p.push_back(para("● 승급은 "));
  p.push_back(span("실패", colors::Red));
  p.push_back(para("할 수 있으며, 실패하면 행운 포인트가 쌓입니다."));
  p.push_back(br());
  p.push_back(para("● 행운이 가득 차면 반드시 성공하고, 성공하면 행운이 초기화됩니다."));
  p.push_back(br());
  p.push_back(br());
  return p;
}
HelpPage HelpText::helpGvg() const {
  return build("팀 대전 도움말", true,
               {{"", {"● 팀에 가입하거나 팀을 만드세요. 팀원은 무작위로 매칭됩니다.",
                      "● 팀장은 팀원을 교체할 수 있으며, 대전은 토너먼트로 진행됩니다.",
                      "● 레벨에 따라 금화 보상이 있고, 우승 팀은 요일에 따라 색이 다른 보석을 받습니다."}}});
}
// The later headings begin with "\n", which adds to the break `build` puts between sections. The
// gap is therefore two blank lines, where `helpClubPvp`, with a plain heading, has one.
HelpPage HelpText::helpClub() const {
  return build("길드 도움말", true,
               {{"", {"● 매일 출석하고 공헌으로 교환하세요. 길드를 떠날 수 있으며, 오래 접속하지 않은 길드장은 교체됩니다."}},
                {"\n BOSS 난입 이벤트 도움말", {"● 길드 BOSS 이벤트에서는 피해 순위에 따라 공헌을 나눠 받습니다."}},
                {"\n 길드관리 도움말", {"● 임명, 공지, 가입 전투력 조건을 정할 수 있습니다."}}});
}
HelpPage HelpText::helpClubPvp() const {
  return build("길드전 도움말", true,
               {{"", {"● 주간 길드전은 참가 조건을 갖춘 길드가 단계와 시간에 맞춰 싸웁니다.",
                      "● 전열과 후열을 정하고, 응원 버프와 전투 보고를 확인하세요."}},
                {"길드전 보상 설정", {"● 단계별로 길드장과 길드원의 보상이 정해져 있습니다."}}});
}
HelpPage HelpText::helpClubSkill() const {
  return build("길드 스킬 도움말", true,
               {{"", {"● 공헌과 금화로 길드 스킬을 배웁니다. 배울 수 있는 스킬은 학원 등급에 따릅니다.",
                      "● 길드를 떠나면 길드 스킬이 초기화됩니다."}}});
}
HelpPage HelpText::helpClubBuild() const {
  return build("길드 창설 도움말", true,
               {{"", {"● 길드장은 길드 자금으로 학원과 상점을 키웁니다. 자금은 길드원의 기부에서 나옵니다.",
                      "● 길드장과 부길드장은 명성 보너스를 받으며, 새 길드원은 출석을 마친 뒤 기부할 수 있습니다."}}});
}
HelpPage HelpText::helpClubExchange() const {
  return build("공헌 교환 도움말", true,
               {{"", {"● 공헌으로 아이템을 교환합니다. 한 주 동안 교환할수록 가격이 오르고 매주 초기화됩니다.",
                      "● 상점 레벨이 높으면 할인됩니다."}}});
}
HelpPage HelpText::helpTeShuDaZao() const {
  return build("특수 제작 시스템", false,
               {{"", {"● 신화 장비와 듀얼 신화 장비를 만듭니다. 듀얼 신화 제작에는 명성이 듭니다.",
                      "● 명성은 아레나에서 얻습니다."}}});
}
HelpPage HelpText::helpHonorExchange() const {
  return build("명예 교환", false,
               {{"", {"● 아레나에서 명예를 얻고 아이템으로 교환합니다.", "● 모두 교환하면 새 아이템이 나옵니다."}}});
}
HelpPage HelpText::helpPartnerZhuanjing() const {
  return build("용병 마스터리 ", false,
               {{"", {"● 다섯 가지 마스터리는 용병의 속성이나 레벨과 성장 포인트를 보너스로 바꿉니다.",
                      "● 마스터리를 잠그면 수련할 때 바뀌지 않습니다."}}});
}
HelpPage HelpText::helpPartnerSkill() const {
  return build("스킬 갱신 도움말", false,
               {{"", {"● 용병의 스킬을 갱신합니다. 잠금에는 추가 비용이 듭니다.",
                      "● 매일 무료 갱신이 있으며, 스킬은 순서대로 마나를 써서 발동됩니다."}}});
}
// The last rule names two titles in orange, so `build` makes the first three rules and the rest is
// appended by hand.
HelpPage HelpText::helpTower() const {
  HelpPage p = build("하늘성 도움말", false,
                     {{"", {"● 일정 레벨이 되면 하늘성이 열립니다. 층마다 BOSS가 있습니다.",
                            "● 실패하면 잠시 기다려야 하며 젬으로 건너뛸 수 있습니다.",
                            "● 첫 돌파와 이후 돌파에 보상이 있고, 소탕할 수 있습니다. 하루 한 번 처치할 수 있으며 VIP는 초기화할 수 있습니다."}}});
  // Removes the closing break of `build`. What is left ends with the break of the third rule, so
  // the next text starts on the very next line. Nine elements become eight, and the five pieces
  // and two breaks below bring them to fifteen.
  p.pop_back();
  p.push_back(para("● 서버에서 가장 어려운 두 난이도를 처음 돌파한 플레이어는 "));
  p.push_back(span("하늘성 개척자", colors::OrangeE));
  p.push_back(para("와 "));
  p.push_back(span("하늘성 정복자", colors::OrangeE));
  p.push_back(para(" 칭호를 받습니다."));
  // The first break ends the sentence, the second restores the closing one taken off above.
  p.push_back(br());
  p.push_back(br());
  return p;
}
// The final true asks for blank lines between rules. Three rules then make eleven elements instead
// of nine, as two extra breaks come in.
HelpPage HelpText::InfluenceHelp() const {
  return build("진영 열람", false,
               {{"", {"● 세 진영에는 황제 길드와 가신 길드가 있습니다.",
                      "● 사냥과 소탕으로 영지 창고가 채워지고, 매일 국고에 공물을 바칩니다.",
                      "● 진영 보너스와 유지비가 있습니다."}}},
               true);
}
HelpPage HelpText::InfluenceSetInfoHelp() const {
  return build("진영 관리 도움말", false,
               {{"", {"● 황제는 진영 공지와 보너스 비율을 정합니다.",
                      "● 국고 수입과 비율에 따른 유지비가 있으며, 변경은 다음 날 적용됩니다."}}},
               true);
}
HelpPage HelpText::InfluenceGrpClashHelp() const {
  return build("제왕 쟁탈전 도움말", false,
               {{"", {"● 가신 쟁탈전과 황제 쟁탈전은 정해진 요일과 시간에 참가비를 내고 참가합니다.",
                      "● 토너먼트로 진행되며 결승은 3판 2선승제입니다."}}},
               true);
}
HelpPage HelpText::InfluenceGrpClashInfoHelp() const {
  return build("필드 전장 서포트", false,
               {{"", {"● 정해진 시간에 진영끼리 필드 전투를 벌입니다. 참가 자격, 공격과 방어, 승리 조건이 있습니다.",
                      "● 진 진영은 버프를 받고, 전리품과 부활 규칙이 있습니다."}}},
               true);
}
// Prices and odds are literal text, read from no game data, so a change of the rules has to be
// made here as well. Ten single purchases at 280 gems would cost 2800 against 2500 for the bundle,
// and five runes at 20% each add up to 100%. The first rule is written as two adjacent literals
// that the language joins; a comma between them would split it into two bullets.
HelpPage HelpText::SkillUpgradeHelp() const {
  return build("룬 스킬 도움말", false,
               {{"", {"● 젬으로 룬을 1회(280젬) 또는 10회(2500젬) 구매합니다. 첫 1회 구매는 무료, 첫 10회 구매는 1500젬이며 "
                      "10회 구매에는 룬 하나가 더 들어 있습니다.",
                      "● 같은 등급의 룬을 최대 5개 넣어 융합하면 다음 등급의 룬이 됩니다. 룬 하나마다 성공률이 20%씩 오릅니다.",
                      "● 융합에 실패하거나 5등급 룬을 융합하면 룬 파편을 얻습니다. 파편으로 교환에서 2~5등급 룬을 고를 수 있습니다.",
                      "● 룬을 사용하면 그 스킬을 룬의 등급으로 배웁니다."}}});
}
HelpPage HelpText::Activity31Help() const {
  return build("월드 레벨", false,
               {{"", {"● 월드 레벨보다 크게 낮은 플레이어는 추가 경험치를 받습니다.",
                      "● 매시간 보상을 받을 수 있으며, 무료, 금화, 젬 보상에는 레벨 제한이 있습니다."}}},
               true);
}
// As on the rune page, the figures are fixed text and the first rule is joined from two literals.
// With 25 levels and an extra effect at every fifth, the text promises five such effects; the
// crystal exchange is two for one.
HelpPage HelpText::helpPowerEle() const {
  return build("나의 원소", false,
               {{"", {"● 화염, 흙, 바람, 물 네 가지 원소의 힘은 결정과 금화로 한 단계씩 올리며, 단계마다 능력치가 오르고 "
                      "5단계마다 추가 효과가 열립니다.",
                      "● 올릴 수 있는 단계는 캐릭터 레벨에 따라 정해지며 최고 25단계입니다.",
                      "● 결정 5000개를 다른 원소의 결정 2500개로 바꿀 수 있습니다."}},
                {"원소 연구", {"● 하루 무료 연구 횟수는 VIP 레벨에 따라 늘어나며, 젬 연구는 횟수가 늘수록 비싸집니다.",
                               "● 대성공하면 더 많은 결정을 얻습니다."}}});
}
HelpPage HelpText::helpActivity34() const {
  return build("이벤트 도움", false,
               {{"", {"● 누적 충전 금액에 따라 보상을 받습니다."}}, {"순위 보상 설명", {"● 충전 순위에 따라 순위 보상을 받습니다."}}});
}
// Level 80 is written out here and again in `SeniorNext`; nothing ties the two texts together.
HelpPage HelpText::SeniorStart() const {
  return build("직업승급 도움말", false,
               {{"", {"● 캐릭터 80레벨부터 직업승급을 할 수 있으며, 직업마다 두 가지 상위 직업 중 하나를 고릅니다.",
                      "● 상위 직업을 고르면 승급 미션 세 가지가 시작되고, 미션은 동시에 진행할 수 있습니다.",
                      "● 세 미션을 모두 마치면 승급하여 승급훈장을 얻습니다. 미션을 초기화하면 진행도가 사라지고 상위 직업을 다시 고를 수 있습니다."}}});
}
HelpPage HelpText::SeniorNext() const {
  return build("승급훈장 도움말", false,
               {{"", {"● 승급훈장 경험은 80레벨 이상 전투지역 클리어와 빠른 전투에서 얻으며, 신비물약으로 빠르게 올릴 수 있습니다.",
                      "● 훈장 경험이 차면 별등급을 올리고, 별마다 상위 직업 스킬 하나를 골라 훈장효과를 얻습니다.",
                      "● 훈장 5성을 달성하면 모든 훈장효과가 2배가 되며, 남는 경험치로 진급 스킬을 5단계까지 올릴 수 있습니다."}}});
}
HelpPage HelpText::AbyssHelp() const {
  return build("무한의 심연 도움말", false,
               {{"", {"● 입장 레벨이 있으며 플레이어마다 BOSS가 무작위로 나옵니다.",
                      "● 무료 도전과 구매 도전이 있고, 실패할수록 BOSS가 약해집니다."}}},
               true);
}
// Each section has a single rule, so `spaced` changes nothing yet; the gap between the sections
// comes from `build`. It takes effect once a section gets a second rule.
HelpPage HelpText::MeltHelp() const {
  return build("장비 연마 도움말", false,
               {{"", {"● 주황 장비를 연마합니다. 연마사의 경험치와 레벨이 있으며, 결과는 값에 연마 계수를 곱한 것입니다."}},
                {"연마유형 소개", {"● 세 가지 연마 유형마다 비용, 경험치, 제한이 다릅니다."}}},
               true);
}
HelpPage HelpText::SeniorChange() const {
  return build("승급 직업전직 도움말", false,
               {{"", {"● 젬으로 상위 직업을 바꾸고 스킬을 다시 고릅니다.", "● 훈장 경험치는 상한까지 돌려받습니다."}}});
}
HelpPage HelpText::SuitHelp() const {
  return build("세트제조 도움말", false,
               {{"", {"● 설계도, 재료, 바칠 장비와 젬으로 세트 장비를 만듭니다.",
                      "● 착용한 세트 수에 따라 보너스가 있고, 신화 값은 고정됩니다.", "● 별이 높은 장비를 바치면 보너스 아이템을 받습니다."}}},
               true);
}
// The closing rule about one job at a time is the same sentence as in `ManorTrain`, so a new
// wording belongs in both.
HelpPage HelpText::ManorMine() const {
  return build("광산 도움말", false,
               {{"", {"● 광산을 짓고 용병을 보냅니다. 생산물과 희귀 광맥이 있으며 용병의 직업에 따라 전리품이 다릅니다.",
                      "● 한 번에 하나의 작업만 할 수 있고 젬으로 시간을 줄일 수 있습니다."}}},
               true);
}
HelpPage HelpText::ManorSmithy() const {
  return build("철공소 도움말", false,
               {{"", {"● 철공소에서 장비를 분해하고 제작합니다.", "● 철공소 레벨이 오르면 결과가 좋아집니다."}}}, true);
}
HelpPage HelpText::ManorMarket() const {
  return build("시장 도움말", false,
               {{"", {"● 젬, 명성, 명예로 특별한 상품을 삽니다.", "● 시장 레벨에 따라 할인과 재고가 달라집니다."}}}, true);
}
HelpPage HelpText::ManorMajor() const {
  return build("로비 도움말", false,
               {{"", {"● 본성에서 진행 중인 작업과 가속을 한눈에 봅니다.",
                      "● 본성 레벨은 다른 건물의 상한이며, 훈련장과 광산을 지을 수 있는 때를 정합니다."}}},
               true);
}
HelpPage HelpText::ManorTrain() const {
  return build("훈련장 도움말", false,
               {{"", {"● 훈련장을 지으면 스킬 레벨의 상한이 훈련장 레벨이 됩니다.",
                      "● 한 번에 하나의 작업만 할 수 있고 젬으로 시간을 줄일 수 있습니다."}}},
               true);
}

namespace {
using PageFn = HelpPage (HelpText::*)() const;
// The single place where a page gets its name: an entry here makes it known to both `pageNames`
// and `page`. Callers look pages up by these strings, so renaming a key changes what they must ask
// for, while renaming a method alone does not. `credits` has no entry and is reached only through
// its method.
const std::vector<std::pair<std::string, PageFn>>& pages() {
  // Built at the first call and kept for the whole run, so the references handed out stay valid.
  static const std::vector<std::pair<std::string, PageFn>> p = {
      {"helpChuancheng", &HelpText::helpChuancheng}, {"helpQianghua", &HelpText::helpQianghua},
      {"helpEnchant", &HelpText::helpEnchant}, {"helpFriendShre", &HelpText::helpFriendShre},
      {"helpRonglian", &HelpText::helpRonglian}, {"helpDaZao", &HelpText::helpDaZao},
      {"helpTunshi", &HelpText::helpTunshi}, {"helpXilian", &HelpText::helpXilian},
      {"helpSkill", &HelpText::helpSkill}, {"helpMain", &HelpText::helpMain},
      {"helpGemEmbed", &HelpText::helpGemEmbed}, {"helpGemUp", &HelpText::helpGemUp},
      {"helpGvg", &HelpText::helpGvg}, {"helpClub", &HelpText::helpClub},
      {"helpClubPvp", &HelpText::helpClubPvp}, {"helpClubSkill", &HelpText::helpClubSkill},
      {"helpClubBuild", &HelpText::helpClubBuild}, {"helpClubExchange", &HelpText::helpClubExchange},
      {"helpTeShuDaZao", &HelpText::helpTeShuDaZao}, {"helpHonorExchange", &HelpText::helpHonorExchange},
      {"helpPartnerZhuanjing", &HelpText::helpPartnerZhuanjing}, {"helpPartnerSkill", &HelpText::helpPartnerSkill},
      {"helpTower", &HelpText::helpTower}, {"InfluenceHelp", &HelpText::InfluenceHelp},
      {"InfluenceSetInfoHelp", &HelpText::InfluenceSetInfoHelp},
      {"InfluenceGrpClashHelp", &HelpText::InfluenceGrpClashHelp},
      {"InfluenceGrpClashInfoHelp", &HelpText::InfluenceGrpClashInfoHelp},
      {"SkillUpgradeHelp", &HelpText::SkillUpgradeHelp}, {"Activity31Help", &HelpText::Activity31Help},
      {"helpPowerEle", &HelpText::helpPowerEle}, {"helpActivity34", &HelpText::helpActivity34},
      {"SeniorStart", &HelpText::SeniorStart}, {"SeniorNext", &HelpText::SeniorNext},
      {"AbyssHelp", &HelpText::AbyssHelp}, {"MeltHelp", &HelpText::MeltHelp},
      {"SeniorChange", &HelpText::SeniorChange}, {"SuitHelp", &HelpText::SuitHelp},
      {"ManorMine", &HelpText::ManorMine}, {"ManorSmithy", &HelpText::ManorSmithy},
      {"ManorMarket", &HelpText::ManorMarket}, {"ManorMajor", &HelpText::ManorMajor},
      {"ManorTrain", &HelpText::ManorTrain}};
  return p;
}
}  // namespace

const std::vector<std::string>& HelpText::pageNames() {
  // Copied once from the table, in its order. Since the table never changes after it is built, the
  // two cannot drift apart.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, fn] : pages()) n.push_back(name);
    return n;
  }();
  return names;
}

// Searches the table from the front and calls the method of the first match on this object, so the
// page is built with this object's client. For example, "helpTower" runs `helpTower()`.
HelpPage HelpText::page(const std::string& name) const {
  for (const auto& [n, fn] : pages())
    if (n == name) return (this->*fn)();
  // An unknown name, the empty one included, is an error here. A caller that cannot be sure of the
  // name checks `pageNames` first, as `ShellHelpPages::page` does to return an empty message
  // instead.
  throw std::runtime_error("HelpText: no page " + name);
}

}  // namespace game
