// The help pages of every feature: each page operation builds a new list of
// rich-text elements for one showing in the help dialog.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/rich_element.h"

namespace game {

class Client;

using HelpPage = RichMessage;

class HelpText {
 public:
  explicit HelpText(Client& client) : client_(client) {}

  HelpPage helpChuancheng() const;
  HelpPage helpQianghua() const;
  HelpPage helpEnchant() const;
  HelpPage helpFriendShre() const;
  HelpPage helpRonglian() const;
  HelpPage helpDaZao() const;
  HelpPage helpTunshi() const;
  HelpPage helpXilian() const;
  HelpPage helpSkill() const;
  HelpPage helpMain() const;
  // Where the pictures and sounds come from: the summary of the credits the
  // art import wrote (credits.txt beside the imported files), and where the
  // full per-file list is.
  HelpPage credits() const;
  HelpPage helpGemEmbed() const;
  HelpPage helpGemUp() const;
  HelpPage helpGvg() const;
  HelpPage helpClub() const;
  HelpPage helpClubPvp() const;
  HelpPage helpClubSkill() const;
  HelpPage helpClubBuild() const;
  HelpPage helpClubExchange() const;
  HelpPage helpTeShuDaZao() const;
  HelpPage helpHonorExchange() const;
  HelpPage helpPartnerZhuanjing() const;
  HelpPage helpPartnerSkill() const;
  HelpPage helpTower() const;
  HelpPage InfluenceHelp() const;
  HelpPage InfluenceSetInfoHelp() const;
  HelpPage InfluenceGrpClashHelp() const;
  HelpPage InfluenceGrpClashInfoHelp() const;
  HelpPage SkillUpgradeHelp() const;
  HelpPage Activity31Help() const;
  HelpPage helpPowerEle() const;
  HelpPage helpActivity34() const;
  HelpPage SeniorStart() const;
  HelpPage SeniorNext() const;
  HelpPage AbyssHelp() const;
  HelpPage MeltHelp() const;
  HelpPage SeniorChange() const;
  HelpPage SuitHelp() const;
  HelpPage ManorMine() const;
  HelpPage ManorSmithy() const;
  HelpPage ManorMarket() const;
  HelpPage ManorMajor() const;
  HelpPage ManorTrain() const;

  // Every page by its operation's name, in the module's order.
  static const std::vector<std::string>& pageNames();
  HelpPage page(const std::string& name) const;

 private:
  struct Section {
    std::string heading;  // empty: the page's first section has no heading
    std::vector<std::string> rules;
  };
  // Title, its break (inside the title's text or as its own element), the
  // sections with an empty line between them, and an empty line at the end.
  HelpPage build(const std::string& title, bool breakInTitle, const std::vector<Section>& sections,
                 bool spaced = false) const;
  RichElement heading(const std::string& t) const;
  RichElement br() const;
  RichElement para(const std::string& t) const;
  RichElement span(const std::string& t, engine::Color3 c) const;
  Client& client_;
};

// The pages as the subsystems below the shell find them (kit/help_pages.h).
class HelpPages;
std::unique_ptr<HelpPages> makeShellHelpPages(Client& client);

}  // namespace game
