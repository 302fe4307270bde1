// Libraries opened while the program runs: a library or a function that is
// not there is an error naming it, never a crash at the first call.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace shared_library_test {

namespace {

TEST(SharedLibrary, FindsFunctionsAndNamesWhatIsMissing) {
  std::string error;
  platform::SharedLibrary none;
  EXPECT_FALSE(none.open("libab-not-there.so.0", error));
  EXPECT_FALSE(none.isOpen());
  EXPECT_NE(error.find("libab-not-there.so.0"), std::string::npos) << error;
  size_t (*len)(const char*) = nullptr;
  error.clear();
  EXPECT_FALSE(none.bind(len, "strlen", error));
  EXPECT_EQ(len, nullptr);
  EXPECT_NE(error.find("strlen"), std::string::npos) << error;

  platform::SharedLibrary libc;
  ASSERT_TRUE(libc.open("libc.so.6", error)) << error;
  ASSERT_TRUE(libc.bind(len, "strlen", error)) << error;
  EXPECT_EQ(len("네 글자"), std::strlen("네 글자"));
  int (*nothing)() = nullptr;
  error.clear();
  EXPECT_FALSE(libc.bind(nothing, "ab_no_such_function", error));
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(error, "libc.so.6 has no ab_no_such_function");
}

}  // namespace

}  // namespace shared_library_test
