// The chat's hot paths: a line added to a full log (the oldest dropped, the
// others moved, only the new line laid out) and frames cut from a read.
#include <benchmark/benchmark.h>

#include <string>

#include "game/chat/chat_protocol.h"
#include "game/kit/rich_text_scroll.h"
#include "ui/scroll_view.h"

namespace {

std::vector<game::LogElement> line(const std::string& name) {
  game::RichElement who, colon, msg;
  who.text = name;
  colon.text = "：";
  msg.text = "오늘 보스 같이 잡으실 분 계신가요? 길드원 모집합니다";
  return {game::LogElement::ofText(who), game::LogElement::ofText(colon), game::LogElement::ofText(msg)};
}

void BM_AppendToFullLog(benchmark::State& state) {
  auto view = ui::ScrollView::create();
  view->setContentSize({600, 532});
  game::RichTextScroll log(view, true, {});
  const util::Json record = util::Json::object();
  // Filled to the limit before timing starts; otherwise the first timed lines would only lengthen
  // the log and cost less than the rest.
  for (size_t i = 0; i < game::RichTextScroll::kMaxLines; ++i)
    log.appendText(record, line("player" + std::to_string(i)));
  size_t n = 0;
  // Names repeat after 100 lines, speaker0 to speaker99. Building the name and the three elements
  // is inside the timed loop as well.
  for (auto _ : state) log.appendText(record, line("speaker" + std::to_string(n++ % 100)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendToFullLog);

void BM_CutFramesFromARead(benchmark::State& state) {
  std::string read;
  const std::string body = R"({"content":[{"msg":"안녕하세요 반갑습니다"}],"ts":1798761600})";
  // The size is tested before a whole frame is added, so the read ends on a frame boundary, at
  // 65,536 bytes or up to one frame more.
  while (read.size() < 64 * 1024) {
    read += game::frameChatPayload(game::ChatWriter(game::kChatTextLine)
                                       .putInt(1001)
                                       .putString("홍길동")
                                       .putString(body)
                                       .putInt(1)
                                       .payload());
  }
  size_t frames = 0;
  for (auto _ : state) {
    // A new reader each pass, so nothing is carried over and each pass cuts the same frames.
    game::ChatFrameReader reader;
    reader.append(read);
    game::ChatFrame f;
    // Any result other than Frame ends the loop, including the one given when the bytes run out.
    while (reader.next(f) == game::ChatFrameReader::Result::Frame) {
      benchmark::DoNotOptimize(game::decodeChatTextLine(f.fields));
      ++frames;
    }
  }
  // frames adds up over all passes, so the item rate is frames per second, not reads.
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * read.size()));
}
BENCHMARK(BM_CutFramesFromARead);

}  // namespace

BENCHMARK_MAIN();
