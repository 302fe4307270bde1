// The local server's command bodies: form decoding, the request's fields, and
// the parameters checked against the declaration of the command they name,
// then read as declared. A body may be refused; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const devserver::CommandTable table = devserver::allCommands();
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::multimap<std::string, std::string> form;
  devserver::decodeForm(body, form);
  devserver::CommandRequest request;
  std::string why;
  if (!devserver::decodeCommandBody(body, request, why)) return 0;
  const devserver::Command* command = table.find(request.func);
  if (!command) return 0;
  if (!devserver::paramProblem(request.params, command->params).empty()) return 0;
  devserver::Params args(request.params, command->params);
  for (size_t i = 1; i <= command->params.size(); ++i) {  // positions are 1-based
    if (!args.has(i)) continue;
    switch (command->params[i - 1].kind) {
      case devserver::ParamKind::Whole: args.whole(i); break;
      case devserver::ParamKind::Number: args.number(i); break;
      case devserver::ParamKind::Text: args.text(i); break;
      case devserver::ParamKind::Json: args.json(i); break;
    }
  }
  return 0;
}
