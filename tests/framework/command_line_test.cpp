/*
 * Checks how arguments become either a Config to run with or an Exit that carries a code and the
 * text to print. Most tests walk a table: Parse runs each line, the test asserts which of the two
 * came back, and then compares it with what the row expects. Good lines are described as changes
 * to the default config, bad ones by the exact message they give. The last tests cover a page as
 * host, where some options are refused, and the step that turns an address query into the same
 * kind of arguments.
 */
#include "command_line.h"
#include "query_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<const char*>;

// The arguments start after the program's name, so the first element is already an option. The
// span borrows the vector's pointers for the length of the call.
std::variant<framework::Config, framework::Exit> Parse(
    const Args& args, framework::Host host = framework::Host::kProcess) {
  return framework::ParseCommandLine(std::span<const char* const>(args.data(), args.size()), host);
}

// The brackets make an empty argument or one with spaces at its ends visible in a failure message,
// as in [--dpi] [ 96].
std::string Joined(const Args& args) {
  std::string joined;
  for (const char* arg : args) joined += std::string("[") + arg + "] ";
  return joined;
}

// A line that must parse, with its effect told as a change, so that a row names just the fields
// its options touch.
struct Good {
  Args args;
  std::function<void(framework::Config&)> change;  // from the defaults to the expected config
};

TEST(CommandLine, GoodLinesGiveTheirConfig) {
  // A value is the next argument or whatever follows the first '=', so --display=a=b names the
  // display a=b. Numbers are decimal even with leading zeros, and 0096 is 96. When an option is
  // repeated the last one counts. The ends of the ranges are valid: 24 and 2400 for the dpi, 1 and
  // 16384 for each side, 0 and 1000000 for the quota.
  const Good kCases[] = {
      {{}, [](framework::Config&) {}},
      {{"--show", "normal"}, [](framework::Config& c) { c.show = 1; }},
      {{"--show=minimized"}, [](framework::Config& c) { c.show = 2; }},
      {{"--show", "maximized"}, [](framework::Config& c) { c.show = 3; }},
      {{"--show", "minimized", "--show=normal"}, [](framework::Config& c) { c.show = 1; }},
      {{"--dpi", "24"}, [](framework::Config& c) { c.display.dpi = 24; }},
      {{"--dpi=2400"}, [](framework::Config& c) { c.display.dpi = 2400; }},
      {{"--dpi", "0096"}, [](framework::Config& c) { c.display.dpi = 96; }},
      {{"--dpi=96", "--dpi", "192"}, [](framework::Config& c) { c.display.dpi = 192; }},
      {{"--size", "1x1"},
       [](framework::Config& c) {
         c.display.size = {1, 1};
       }},
      {{"--size=16384x16384"},
       [](framework::Config& c) {
         c.display.size = {16384, 16384};
       }},
      {{"--size", "640x480", "--size", "800x600"},
       [](framework::Config& c) {
         c.display.size = {800, 600};
       }},
      {{"--display", ":1"}, [](framework::Config& c) { c.display.name = ":1"; }},
      {{"--display=host:0.0"}, [](framework::Config& c) { c.display.name = "host:0.0"; }},
      {{"--display=a=b"}, [](framework::Config& c) { c.display.name = "a=b"; }},
      {{"--offscreen"},
       [](framework::Config& c) { c.display.backend = display::Backend::kOffscreen; }},
      {{"--offscreen", "--offscreen"},
       [](framework::Config& c) { c.display.backend = display::Backend::kOffscreen; }},
      {{"--backend", "auto"}, [](framework::Config&) {}},
      {{"--backend=wayland"},
       [](framework::Config& c) { c.display.backend = display::Backend::kWayland; }},
      {{"--backend", "x11"},
       [](framework::Config& c) { c.display.backend = display::Backend::kX11; }},
      {{"--backend", "offscreen"},
       [](framework::Config& c) { c.display.backend = display::Backend::kOffscreen; }},
      // The last word counts, whichever of the two spellings it is.
      {{"--offscreen", "--backend", "wayland"},
       [](framework::Config& c) { c.display.backend = display::Backend::kWayland; }},
      {{"--backend", "x11", "--offscreen"},
       [](framework::Config& c) { c.display.backend = display::Backend::kOffscreen; }},
      {{"--screenshot", "out.png"}, [](framework::Config& c) { c.screenshot = "out.png"; }},
      {{"--screenshot=/tmp/a b.png"}, [](framework::Config& c) { c.screenshot = "/tmp/a b.png"; }},
      // The next argument is the value, whatever it looks like.
      {{"--screenshot", "-"}, [](framework::Config& c) { c.screenshot = "-"; }},
      {{"--screenshot", "--trace"}, [](framework::Config& c) { c.screenshot = "--trace"; }},
      {{"--trace"}, [](framework::Config& c) { c.trace = true; }},
      {{"--object-quota", "0"}, [](framework::Config& c) { c.objectQuota = 0; }},
      {{"--object-quota=1000000"}, [](framework::Config& c) { c.objectQuota = 1000000; }},
      {{"--trace", "--"}, [](framework::Config& c) { c.trace = true; }},
      {{"--offscreen", "--size", "2000x1500", "--dpi=192", "--screenshot", "shot.png", "--trace",
        "--object-quota", "12", "--show", "maximized", "--display", ":0"},
       [](framework::Config& c) {
         // This line sets every field that is compared below, with both spellings of a value
         // mixed, so an option that disturbed another's field would show.
         c.display.backend = display::Backend::kOffscreen;
         c.display.size = {2000, 1500};
         c.display.dpi = 192;
         c.screenshot = "shot.png";
         c.trace = true;
         c.objectQuota = 12;
         c.show = 3;
         c.display.name = ":0";
       }},
  };
  for (const Good& good : kCases) {
    SCOPED_TRACE(Joined(good.args));
    // The show and quota defaults are pinned by number here. The other fields start from Config's
    // own defaults, so a change to one of those would not fail this test.
    framework::Config want;
    want.show = 10;  // SW_SHOWDEFAULT
    want.objectQuota = 10000;
    good.change(want);

    auto result = Parse(good.args);
    // The test must stop here on the wrong alternative, since std::get would throw.
    ASSERT_TRUE(std::holds_alternative<framework::Config>(result));
    const auto& got = std::get<framework::Config>(result);
    // The fields are compared one at a time, so a field added to Config goes unchecked until it
    // gets a line here.
    EXPECT_EQ(got.show, want.show);
    EXPECT_EQ(got.display.backend, want.display.backend);
    EXPECT_EQ(got.display.name, want.display.name);
    EXPECT_EQ(got.display.dpi, want.display.dpi);
    EXPECT_EQ(got.display.size.width, want.display.size.width);
    EXPECT_EQ(got.display.size.height, want.display.size.height);
    EXPECT_EQ(got.screenshot, want.screenshot);
    EXPECT_EQ(got.trace, want.trace);
    EXPECT_EQ(got.objectQuota, want.objectQuota);
  }
}

// A line that must fail, with its message as it stands between the program's name and the hint to
// try --help.
struct Bad {
  Args args;
  std::string what;
};

constexpr const char* kHuge = "99999999999999999999";  // more than 64 bits hold

TEST(CommandLine, BadLinesExitTwoWithTwoLines) {
  // These tails follow the quoted value in a message. They spell out the ranges, so changing a
  // limit in the parser means changing the text here and the rows on either side of that limit.
  const std::string dpi = " for --dpi: expected a whole number from 24 to 2400";
  const std::string size = " for --size: expected WxH, each from 1 to 16384";
  const std::string show = " for --show: expected normal, minimized or maximized";
  // One quota row gives 18446744073709551616, which is 2^64. A parser that let it wrap in 64 bits
  // would read 0, a valid quota, so overflow has to be caught and not just the range.
  const std::string quota = " for --object-quota: expected a whole number from 0 to 1000000";
  const std::string backend = " for --backend: expected auto, wayland, x11 or offscreen";
  // An unknown option is named up to its '=', so --foo=bar reports --foo, while an argument with a
  // single dash is quoted whole, as in '-h=1'. In the shown text a control character or a byte
  // that is not part of valid UTF-8 becomes a backslash, x and two lower-case hex digits: a
  // newline between 9 and 6 shows as 9\x0a6. Escaping goes byte by byte, so after a lone lead byte
  // the '(' that follows stays as it is.
  const Bad kCases[] = {
      {{"--show"}, "option '--show' needs a value"},
      {{"--show", "Normal"}, "invalid value 'Normal'" + show},
      {{"--show", "1"}, "invalid value '1'" + show},
      {{"--show="}, "invalid value ''" + show},
      {{"--show", "hidden"}, "invalid value 'hidden'" + show},

      {{"--dpi"}, "option '--dpi' needs a value"},
      {{"--trace", "--dpi"}, "option '--dpi' needs a value"},
      {{"--dpi", "abc"}, "invalid value 'abc'" + dpi},
      {{"--dpi="}, "invalid value ''" + dpi},
      {{"--dpi", ""}, "invalid value ''" + dpi},
      {{"--dpi", "23"}, "invalid value '23'" + dpi},
      {{"--dpi=2401"}, "invalid value '2401'" + dpi},
      {{"--dpi", "0"}, "invalid value '0'" + dpi},
      {{"--dpi", kHuge}, "invalid value '99999999999999999999'" + dpi},
      {{"--dpi", "4294967392"}, "invalid value '4294967392'" + dpi},  // 2^32 + 96
      {{"--dpi", "-96"}, "invalid value '-96'" + dpi},
      {{"--dpi", "+96"}, "invalid value '+96'" + dpi},
      {{"--dpi", " 96"}, "invalid value ' 96'" + dpi},
      {{"--dpi", "96 "}, "invalid value '96 '" + dpi},
      {{"--dpi", "0x60"}, "invalid value '0x60'" + dpi},
      {{"--dpi", "96.0"}, "invalid value '96.0'" + dpi},
      {{"--dpi", "1e2"}, "invalid value '1e2'" + dpi},
      {{"--dpi", "--trace"}, "invalid value '--trace'" + dpi},

      {{"--size"}, "option '--size' needs a value"},
      {{"--size", "1024"}, "invalid value '1024'" + size},
      {{"--size", "1024x"}, "invalid value '1024x'" + size},
      {{"--size", "x768"}, "invalid value 'x768'" + size},
      {{"--size", "x"}, "invalid value 'x'" + size},
      {{"--size="}, "invalid value ''" + size},
      {{"--size", "1024*768"}, "invalid value '1024*768'" + size},
      {{"--size", "1024X768"}, "invalid value '1024X768'" + size},
      {{"--size", "1024 x 768"}, "invalid value '1024 x 768'" + size},
      {{"--size", "1024x768x2"}, "invalid value '1024x768x2'" + size},
      {{"--size", "+1x+1"}, "invalid value '+1x+1'" + size},
      {{"--size", "-1x5"}, "invalid value '-1x5'" + size},
      {{"--size", "0x768"}, "invalid value '0x768'" + size},
      {{"--size", "1024x0"}, "invalid value '1024x0'" + size},
      {{"--size=16385x768"}, "invalid value '16385x768'" + size},
      {{"--size", "1024x16385"}, "invalid value '1024x16385'" + size},
      {{"--size", "99999999999999999999x1"}, "invalid value '99999999999999999999x1'" + size},
      {{"--size", "1x99999999999999999999"}, "invalid value '1x99999999999999999999'" + size},

      {{"--backend"}, "option '--backend' needs a value"},
      {{"--backend", "X11"}, "invalid value 'X11'" + backend},
      {{"--backend", ""}, "invalid value ''" + backend},
      {{"--backend=x"}, "invalid value 'x'" + backend},
      {{"--backend", "wayland-0"}, "invalid value 'wayland-0'" + backend},

      {{"--display"}, "option '--display' needs a value"},
      {{"--display", ""}, "invalid value '' for --display: expected a non-empty display name"},
      {{"--display="}, "invalid value '' for --display: expected a non-empty display name"},

      {{"--screenshot"}, "option '--screenshot' needs a value"},
      {{"--screenshot", ""}, "invalid value '' for --screenshot: expected a non-empty file name"},
      {{"--screenshot="}, "invalid value '' for --screenshot: expected a non-empty file name"},

      {{"--object-quota"}, "option '--object-quota' needs a value"},
      {{"--object-quota", "many"}, "invalid value 'many'" + quota},
      {{"--object-quota="}, "invalid value ''" + quota},
      {{"--object-quota", "1000001"}, "invalid value '1000001'" + quota},
      {{"--object-quota", "-1"}, "invalid value '-1'" + quota},
      {{"--object-quota", kHuge}, "invalid value '99999999999999999999'" + quota},
      {{"--object-quota", "18446744073709551616"}, "invalid value '18446744073709551616'" + quota},

      {{"--offscreen=1"}, "option '--offscreen' takes no value"},
      {{"--trace="}, "option '--trace' takes no value"},
      {{"--help=x"}, "option '--help' takes no value"},
      {{"--version=yes"}, "option '--version' takes no value"},

      {{"--foo"}, "unknown option '--foo'"},
      {{"--foo=bar"}, "unknown option '--foo'"},
      {{"--DPI", "96"}, "unknown option '--DPI'"},
      {{"--dp", "96"}, "unknown option '--dp'"},  // no abbreviations
      {{"---dpi", "96"}, "unknown option '---dpi'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"-hh"}, "unexpected argument '-hh'"},
      {{"-h=1"}, "unexpected argument '-h=1'"},
      {{"-"}, "unexpected argument '-'"},
      {{"foo"}, "unexpected argument 'foo'"},
      {{""}, "unexpected argument ''"},
      {{"--trace", "--", "foo"}, "unexpected argument 'foo'"},
      {{"--", "--trace"}, "unexpected argument '--trace'"},

      // The first fault is the one reported; a later --help does not hide it.
      {{"--foo", "--dpi", "x"}, "unknown option '--foo'"},
      {{"--dpi", "5", "--help"}, "invalid value '5'" + dpi},

      // Nothing shown may break the line or reach the terminal raw.
      {{"--dpi", "9\n6"}, "invalid value '9\\x0a6'" + dpi},
      {{"--dpi=\r\t\x1b[2J\x7f"}, "invalid value '\\x0d\\x09\\x1b[2J\\x7f'" + dpi},
      {{"--fo\no"}, "unknown option '--fo\\x0ao'"},
      {{"line\none"}, "unexpected argument 'line\\x0aone'"},
      {{"caf\xc3\xa9"}, "unexpected argument 'caf\xc3\xa9'"},  // é is printable
      {{"\xe2\x82\xac\xf0\x9f\x98\x80"}, "unexpected argument '\xe2\x82\xac\xf0\x9f\x98\x80'"},
      {{"a\xc2\x85z"}, "unexpected argument 'a\\xc2\\x85z'"},                // NEL, a C1 control
      {{"\xff\xfe"}, "unexpected argument '\\xff\\xfe'"},                    // not UTF-8
      {{"\xc3"}, "unexpected argument '\\xc3'"},                             // cut short
      {{"\xc3("}, "unexpected argument '\\xc3('"},                           // bad continuation
      {{"\xc0\xaf"}, "unexpected argument '\\xc0\\xaf'"},                    // overlong '/'
      {{"\xe0\x80\xaf"}, "unexpected argument '\\xe0\\x80\\xaf'"},           // overlong '/'
      {{"\xed\xa0\x80"}, "unexpected argument '\\xed\\xa0\\x80'"},           // a surrogate
      {{"\xf4\x90\x80\x80"}, "unexpected argument '\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
      {{"\xfc\x80\x80\x80"}, "unexpected argument '\\xfc\\x80\\x80\\x80'"},  // no such lead
      {{"\xf8\x88\x80\x80\x80"}, "unexpected argument '\\xf8\\x88\\x80\\x80\\x80'"},  // 5 bytes
  };
  for (const Bad& bad : kCases) {
    SCOPED_TRACE(Joined(bad.args));
    auto result = Parse(bad.args);
    ASSERT_TRUE(std::holds_alternative<framework::Exit>(result));
    const auto& exit = std::get<framework::Exit>(result);
    // Exit code 2 goes with an empty standard output text, so a script reading the output never
    // takes an error for a result.
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.out, "");
    // The whole text is compared, both newlines included, so an unescaped line break in a value
    // would fail here.
    EXPECT_EQ(exit.err, "varnholt-demo: " + bad.what + "\nTry 'varnholt-demo --help'.\n");
  }
}

// Arguments are read from left to right and --help ends the reading, so `--help --dpi 5` succeeds
// although 5 is out of range. In the other order the bad value is met first and the exit code is
// 2.
TEST(CommandLine, HelpListsEveryOptionOnItsOwnLine) {
  // An option added to the parser has to be added here as well, or its missing help line would
  // pass unnoticed.
  const char* const kOptions[] = {"--show",         "--dpi",       "--size",       "--backend",
                                  "--display",      "--offscreen", "--screenshot", "--trace",
                                  "--object-quota", "--help",      "--version"};
  // --help wins when it comes, whatever follows.
  for (const Args& args :
       {Args{"--help"}, Args{"--trace", "--dpi=96", "--help", "--foo"}, Args{"--help", "--version"},
        Args{"--help", "--dpi", "5"}, Args{"-h"}, Args{"--trace", "-h", "--foo"}}) {
    SCOPED_TRACE(Joined(args));
    auto result = Parse(args);
    ASSERT_TRUE(std::holds_alternative<framework::Exit>(result));
    const auto& exit = std::get<framework::Exit>(result);
    EXPECT_EQ(exit.code, 0);
    EXPECT_EQ(exit.err, "");
    EXPECT_TRUE(exit.out.starts_with("Usage: varnholt-demo "));
    ASSERT_TRUE(exit.out.ends_with("\n"));

    std::vector<std::string> lines;
    std::istringstream in(exit.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The limit is 80 bytes, which is 80 columns as long as the help text is plain ASCII.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    for (std::string option : kOptions) {
      // "  --name", its value if any, then a description after a gap;
      // --help has its one-letter form before it.
      const std::string letter = option == "--help" ? "-h, " : "";
      // The whole line must match: two spaces, the option, at most one value word, then at least
      // two spaces before the description. A line such as `  --dpi N  text` fits, while a value
      // with a space in it or a gap of one space does not.
      const std::regex entry("  " + letter + option + "( [^ ]+)?  +[^ ].*");
      auto found = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::regex_match(line, entry);
      });
      // Exactly one line may match, so an option listed twice fails just as a missing one does.
      EXPECT_EQ(found, 1) << option;
    }
  }
}

// --version ends the reading as --help does: the unknown --foo after it is not reported, and of
// --version and --help the one that comes first wins.
TEST(CommandLine, VersionPrintsNameAndVersion) {
  for (const Args& args : {Args{"--version"}, Args{"--offscreen", "--version", "--foo"},
                           Args{"--version", "--help"}}) {
    SCOPED_TRACE(Joined(args));
    auto result = Parse(args);
    ASSERT_TRUE(std::holds_alternative<framework::Exit>(result));
    const auto& exit = std::get<framework::Exit>(result);
    EXPECT_EQ(exit.code, 0);
    EXPECT_EQ(exit.out, "varnholt-demo 1.0.0\n");
    EXPECT_EQ(exit.err, "");
  }
}

// A page has no file to write and no display to choose; what it can do, it
// reads as a process does.
TEST(CommandLine, APageRefusesWhatItCannotDoInOneLine) {
  // The refused name is given without its value, as the message shows it. `--backend auto` is
  // refused too, although for a process it changes nothing: it is the option that a page lacks,
  // not the value.
  const struct {
    Args args;
    std::string refused;
  } kCases[] = {
      {{"--screenshot", "shot.png"}, "--screenshot"},
      {{"--screenshot=-"}, "--screenshot"},
      {{"--backend", "auto"}, "--backend"},
      {{"--dpi=144", "--backend=offscreen"}, "--backend"},
      {{"--display", ":0"}, "--display"},
      {{"--offscreen"}, "--offscreen"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    // The same line must parse for a process first, which proves that the refusal comes from the
    // host and not from a fault in the line.
    ASSERT_TRUE(std::holds_alternative<framework::Config>(Parse(c.args)));
    const auto result = Parse(c.args, framework::Host::kPage);
    ASSERT_TRUE(std::holds_alternative<framework::Exit>(result));
    const auto& exit = std::get<framework::Exit>(result);
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.err, "varnholt-demo: option '" + c.refused +
                            "' is not available in a page\nTry 'varnholt-demo --help'.\n");
  }
  // The options a page does support keep both spellings and give the same fields as for a process.
  const auto page = Parse({"--dpi=144", "--trace", "--size", "10x20", "--show=maximized"},
                          framework::Host::kPage);
  ASSERT_TRUE(std::holds_alternative<framework::Config>(page));
  const auto& config = std::get<framework::Config>(page);
  EXPECT_EQ(config.display.dpi, 144);
  EXPECT_TRUE(config.trace);
  EXPECT_EQ(config.display.size, (display::Size{10, 20}));
  EXPECT_EQ(config.show, 3);
}

// The page's address query, as the command line's arguments.
TEST(QueryArguments, AreTheCommandLinesNamesAndValues) {
  // The leading '?' may be absent, empty parts between '&' are dropped, and each remaining part
  // gets "--" in front. '+' becomes a space and %2F a slash, but %zz and %4 are not valid escapes
  // and stay as written. %00 also stays as text, since a real zero byte would end the argument
  // early when read as a C string. `trace=` keeps its '=', so the parser can still refuse it as a
  // value given to an option that takes none.
  const struct {
    std::string query;
    std::vector<std::string> args;
  } kCases[] = {
      {"", {}},
      {"?", {}},
      {"?dpi=144&trace", {"--dpi=144", "--trace"}},
      {"dpi=144", {"--dpi=144"}},
      {"?trace=", {"--trace="}},
      {"?&&trace&", {"--trace"}},
      {"?size=640x480&show=minimized", {"--size=640x480", "--show=minimized"}},
      {"?screenshot=a%2Fb+c.png", {"--screenshot=a/b c.png"}},
      {"?a%3Db=c=d", {"--a=b=c=d"}},
      {"?show=%zz&dpi=%4", {"--show=%zz", "--dpi=%4"}},
      {"?x=%00%ff%E2%80%A8", {"--x=%00\xff\xe2\x80\xa8"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.query);
    // Order counts in this comparison, and it matters to the parser too, where the last of a
    // repeated option wins.
    EXPECT_EQ(framework::QueryArguments(c.query), c.args);
  }
}

}  // namespace
