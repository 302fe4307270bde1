/*
 * Keeps the game commands in the order they were added, finds them by name and prints them as
 * tab-separated lines or Markdown tables. CommandTable::add checks each command on entry, so the
 * two printers can write names, parameters and results without checking them again.
 */
#include "devserver/command_table.h"

#include <stdexcept>

namespace devserver {
namespace {

// A tab or line break inside a field would split a row of the listing or of a Markdown table.
bool oneLine(const std::string& s) { return s.find_first_of("\t\r\n") == std::string::npos; }

// An unescaped bar would end the Markdown cell early.
std::string cell(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '|') out += '\\';
    out += ch;
  }
  return out;
}

}  // namespace

// refuse throws, so the first failed check ends the call and the table stays unchanged.
void CommandTable::add(Command c) {
  auto refuse = [&](const std::string& why) { throw std::logic_error("command " + c.name + ": " + why); };
  if (c.name.empty()) refuse("no name");
  if (!c.handler) refuse("no handler");
  if (c.subsystem.empty()) refuse("no subsystem");
  if (find(c.name)) refuse("added twice");
  if (!oneLine(c.name) || !oneLine(c.result) || c.result.empty()) refuse("the result form must be one line");
  bool optionalSeen = false;
  for (const ParamSpec& p : c.params) {
    if (!oneLine(p.name) || p.name.empty()) refuse("a parameter without a one-line name");
    if (optionalSeen && !p.optional) refuse("a required parameter after an optional one");
    optionalSeen = optionalSeen || p.optional;
  }
  commands_.push_back(std::move(c));
}

// The pointer refers into the vector, so a later add can invalidate it.
const Command* CommandTable::find(const std::string& name) const {
  for (const Command& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

// Overwrites whatever subsystem the command came with.
void CommandGroup::add(Command c) {
  c.subsystem = subsystem_;
  table_.add(std::move(c));
}

const char* accessName(Access a) { return a == Access::Account ? "account" : "player"; }

std::string commandListing(const CommandTable& t) {
  std::string out;
  for (const Command& c : t.commands())
    out += c.name + "\t" + c.subsystem + "\t" + accessName(c.access) + "\t" + paramForm(c.params) + "\t" +
           c.result + "\n";
  return out;
}

std::string commandTablesMarkdown(const CommandTable& t, const std::vector<Subsystem>& list) {
  std::string out;
  for (const Subsystem& s : list) {
    std::string rows;
    for (const Command& c : t.commands()) {
      if (c.subsystem != s.name) continue;
      std::string access = c.access == Access::Account ? "account (cmd=g)" : "player";
      rows += "| " + cell(c.name) + " | " + access + " | " + cell(paramForm(c.params)) + " | " + cell(c.result) +
              " |\n";
    }
    // A subsystem without commands gets neither heading nor table.
    if (rows.empty()) continue;
    if (!out.empty()) out += "\n";
    out += std::string("`") + s.name + "/`: " + s.covers + ".\n\n";
    out += "| command | access | params | result |\n|---|---|---|---|\n" + rows;
  }
  return out;
}

}  // namespace devserver
