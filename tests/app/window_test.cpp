// The program in a real window: under a virtual X server (Xvfb, one per test,
// on a display number it finds free itself) with SDL's X11 video driver, the
// path a player's window takes. The scripted run taps through the window's
// events; its picture, read back from the window's renderer, must match the
// offscreen picture of the same frame (scaled to the window) within a small
// tolerance.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace window_test {

namespace fs = std::filesystem;

namespace {

// A picture as 0xAARRGGBB pixels.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

bool loadPicture(const std::string& file, Picture& out) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return false;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  out.w = c->w;
  out.h = c->h;
  out.px.resize(static_cast<size_t>(c->w) * c->h);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&out.px[static_cast<size_t>(y) * c->w], static_cast<uint8_t*>(c->pixels) + y * c->pitch, c->w * 4);
  SDL_FreeSurface(c);
  return true;
}

struct Difference {
  double mean = 0;     // mean absolute difference per colour channel (0-255)
  double far = 0;      // share of pixels where some channel differs by more than 64
  double worstBlock = 0;  // the same mean over the worst 32 x 32 square (at steps of 16)
};

// The window's picture against the design-size picture sampled (bilinearly)
// at the window's pixel centres.
Difference compare(const Picture& window, const Picture& design) {
  Difference d;
  const double kx = static_cast<double>(design.w) / window.w, ky = static_cast<double>(design.h) / window.h;
  double sum = 0;
  size_t farCount = 0;
  std::vector<double> perPixel(static_cast<size_t>(window.w) * window.h);
  for (int y = 0; y < window.h; ++y) {
    for (int x = 0; x < window.w; ++x) {
      double sx = std::clamp((x + 0.5) * kx - 0.5, 0.0, design.w - 1.0);
      double sy = std::clamp((y + 0.5) * ky - 0.5, 0.0, design.h - 1.0);
      int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
      int x1 = std::min(x0 + 1, design.w - 1), y1 = std::min(y0 + 1, design.h - 1);
      double fx = sx - x0, fy = sy - y0;
      uint32_t w = window.at(x, y);
      int worst = 0;
      for (int shift : {16, 8, 0}) {
        auto ch = [&](uint32_t p) { return static_cast<double>((p >> shift) & 0xFF); };
        double top = ch(design.at(x0, y0)) * (1 - fx) + ch(design.at(x1, y0)) * fx;
        double bottom = ch(design.at(x0, y1)) * (1 - fx) + ch(design.at(x1, y1)) * fx;
        double diff = std::fabs(ch(w) - (top * (1 - fy) + bottom * fy));
        sum += diff;
        perPixel[static_cast<size_t>(y) * window.w + x] += diff / 3;
        worst = std::max(worst, static_cast<int>(diff));
      }
      if (worst > 64) ++farCount;
    }
  }
  const double pixels = static_cast<double>(window.w) * window.h;
  d.mean = sum / (pixels * 3);
  d.far = farCount / pixels;
  // A text a pixel apart spreads thin; a wrong blend or a misplaced picture fills a square.
  constexpr int kBlock = 32;
  for (int by = 0; by + kBlock <= window.h; by += kBlock / 2)
    for (int bx = 0; bx + kBlock <= window.w; bx += kBlock / 2) {
      double block = 0;
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x) block += perPixel[static_cast<size_t>(y) * window.w + x];
      d.worstBlock = std::max(d.worstBlock, block / (kBlock * kBlock));
    }
  return d;
}

std::string readAll(const std::string& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A virtual X server of its own, stopped when the test ends.
class VirtualScreen {
 public:
  // Screen size in pixels; false (and why) when it did not start within 20 s.
  bool start(int w, int h, const std::string& logFile, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no pipe";
      return false;
    }
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    const std::string fd = std::to_string(fds[1]);
    // -displayfd: the server takes the first free display number and writes it there.
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                          "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = -1;
      why = "Xvfb cannot be started (bash scripts/deps.sh installs it): " + std::string(strerror(rc));
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
      char buf[16];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      why = "Xvfb named no display: " + readAll(logFile);
      return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  const std::string& display() const { return display_; }
  ~VirtualScreen() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(100000);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ab_window_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the window tour in a window on a virtual screen of w x h pixels; the
  // window's and the offscreen pictures of its last frame.
  void tour(int w, int h, Picture& window, Picture& offscreen) {
    VirtualScreen screen;
    std::string why;
    ASSERT_TRUE(screen.start(w, h, dir_ + "/xvfb.log", why)) << why;
    const std::string script = std::string(AB_TEST_DIR) + "/app/scripts/window_tour.txt";
    // No --headless: the window on the X11 driver. The X client libraries keep
    // memory for the process's life, which a leak check would report.
    std::string cmd = "cd '" + dir_ + "' && DISPLAY=" + screen.display() +
                      " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\""
                      " timeout 240 '" AB_APP_BINARY "' --fast --battle-seed 1 --data-dir '" + dir_ + "/data' --script '" + script +
                      "' >'" + dir_ + "/run.log' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string log = readAll(dir_ + "/run.log");
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    ASSERT_NE(log.find("window on the x11 video driver ("), std::string::npos) << log.substr(0, 2000);
    ASSERT_TRUE(loadPicture(dir_ + "/window.png", window)) << IMG_GetError();
    ASSERT_TRUE(loadPicture(dir_ + "/offscreen.png", offscreen)) << IMG_GetError();
  }
  std::string dir_;
};

}  // namespace

// A 640 x 960 window (the screen has room for it): the window's renderer draws
// the frame the offscreen renderer draws.
TEST_F(RealWindow, TheWindowShowsTheOffscreenFrame) {
  Picture window, offscreen;
  tour(1280, 1024, window, offscreen);
  if (HasFatalFailure()) return;
  ASSERT_EQ(window.w, 640);
  ASSERT_EQ(window.h, 960);
  ASSERT_EQ(offscreen.w, 640);
  ASSERT_EQ(offscreen.h, 960);
  Difference d = compare(window, offscreen);
  std::cout << "window against offscreen: mean difference " << d.mean << ", far pixels " << d.far * 100
            << " %, worst square " << d.worstBlock << "\n";
  // Text may land a pixel apart (here 0.47, 0.2 % and a worst square of 17-19);
  // the hero's glow drawn with a blending the offscreen renderer does not use
  // gave 0.63, 0.22 % and a square of 37.
  EXPECT_LT(d.mean, 1.0);
  EXPECT_LT(d.far, 0.005);
  EXPECT_LT(d.worstBlock, 28);
}

// A screen 760 pixels high gives a window of three quarters (480 x 720): the
// column is scaled whole, the script's taps land on the scaled widgets (its
// expects after each tap hold), and the picture is the offscreen one scaled.
TEST_F(RealWindow, AScaledWindowShowsTheColumnAndTakesTapsWhereItsWidgetsAre) {
  Picture window, offscreen;
  tour(1024, 760, window, offscreen);
  if (HasFatalFailure()) return;
  ASSERT_EQ(window.w, 480);
  ASSERT_EQ(window.h, 720);
  ASSERT_EQ(offscreen.w, 640);
  ASSERT_EQ(offscreen.h, 960);
  Difference d = compare(window, offscreen);
  std::cout << "scaled window against offscreen: mean difference " << d.mean << ", far pixels " << d.far * 100
            << " %, worst square " << d.worstBlock << "\n";
  // Scaled by the window's renderer piece by piece, not as one picture: 0.7 and 0.14 % here.
  EXPECT_LT(d.mean, 1.5);
  EXPECT_LT(d.far, 0.005);
  EXPECT_LT(d.worstBlock, 24);
}

}  // namespace window_test
