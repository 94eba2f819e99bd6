// Outside text in one-line messages.
#include <gtest/gtest.h>

#include <string>

#include "base/printable.h"

namespace {

// Each row pairs raw text with what Printable must return. Valid UTF-8 passes unchanged, while
// control characters, broken sequences and invisible line or direction marks become an escape for
// each byte, so one character can give several. The "next to them" row holds neighbours just
// outside the hidden ranges, to catch a range one too wide. The nul row states its length, 6,
// since a plain literal would end at the zero byte.
TEST(Printable, KeepsPrintableUtf8AndShowsEverythingElseByteByByte) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain /tmp/a b.png", "plain /tmp/a b.png"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
      {"line\nbreak\ttab\x7f", "line\\x0abreak\\x09tab\\x7f"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"C1 \xc2\x9b and NEL \xc2\x85", "C1 \\xc2\\x9b and NEL \\xc2\\x85"},
      {"lone \xff and cut \xe2\x82", "lone \\xff and cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"separators \xe2\x80\xa8\xe2\x80\xa9", "separators \\xe2\\x80\\xa8\\xe2\\x80\\xa9"},
      {"override \xe2\x80\xae and marks \xe2\x80\x8e\xe2\x80\x8f",
       "override \\xe2\\x80\\xae and marks \\xe2\\x80\\x8e\\xe2\\x80\\x8f"},
      {"isolates \xe2\x81\xa6\xe2\x81\xa9", "isolates \\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
      {"embedding \xe2\x80\xaa", "embedding \\xe2\\x80\\xaa"},
      {"next to them \xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
       "next to them \xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      {std::string("nul\0in", 6), "nul\\x00in"},
  };
  for (const auto& c : cases) EXPECT_EQ(base::Printable(c.text), c.shown) << c.shown;
}

}  // namespace
