// The registry of typed-reply decoders by command name: complete against the
// decoders the reply headers declare, and every decoder takes a refusal, a
// payload of the wrong shape and the deepest payload the parser lets in
// without a crash or an escaping exception.
#include "game/wiring/reply_decoders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/core/core_fixture.h"

namespace reply_decoders_test {

namespace {

using util::Json;

TEST(ReplyDecoders, EveryDeclaredDecoderIsRegisteredByName) {
  std::set<std::string> registered;
  for (const auto& e : game::replyDecoders()) {
    EXPECT_FALSE(std::string(e.func).empty()) << e.decoder;
    registered.insert(e.decoder);
  }
  const std::regex declared(R"(^Decoder<.+?> ([A-Za-z0-9_]+)\([^)]*\);)", std::regex::multiline);
  size_t seen = 0;
  for (const auto& dir : std::filesystem::directory_iterator(std::string(AB_TEST_DIR) + "/../game")) {
    if (!dir.is_directory()) continue;
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
      const std::string file = f.path().filename().string();
      if (file.size() < 12 || file.substr(file.size() - 10) != "_replies.h") continue;
      std::ifstream in(f.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it) {
        ++seen;
        EXPECT_TRUE(registered.count((*it)[1].str())) << (*it)[1].str() << " of " << file << " is not registered";
      }
    }
  }
  EXPECT_GT(seen, 100u);
}

TEST(ReplyDecoders, EveryDecoderTakesRefusalsWrongShapesAndDeepPayloads) {
  coretest::LogCapture quiet;
  std::string deep = std::string(util::kMaxJsonDepth - 1, '[') + std::string(util::kMaxJsonDepth - 1, ']');
  const std::string payloads[] = {
      R"([0, "거절되었습니다"])", "null", "{}", R"("text")", "12", "[]", "[1]",
      R"([1, null, null, null, null, null, null])", R"([1, "x", "y", {}, [], -1e308, 1e308])",
      R"([1, [{"id": "x", "count": -1}], {"1": [1, 2]}, [[[]]], "", 0])", "[1, " + deep + "]",
  };
  for (const auto& e : game::replyDecoders()) {
    for (const auto& text : payloads) {
      Json payload = util::parseOrDiscarded(text);
      ASSERT_FALSE(payload.is_discarded()) << text.substr(0, 40);
      // Some decoders hand the code on as data (a notice's code and text, a
      // battle's result); what counts is that none fails outside a refusal.
      EXPECT_NO_THROW(e.decode(payload)) << e.func << " " << e.decoder << " " << text.substr(0, 40);
    }
  }
}

}  // namespace

}  // namespace reply_decoders_test
