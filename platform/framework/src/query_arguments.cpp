/*
 * Splits a query at '&' and makes one argument of each non-empty piece. Decoding comes after the
 * splitting, so an escaped '&' does not end a piece.
 */
#include "query_arguments.h"

#include <optional>
#include <utility>

namespace framework {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
      continue;
    }
    // Needs two characters after the '%', so a final "%4" is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = HexDigit(text[i + 1]);
      const auto low = HexDigit(text[i + 2]);
      // "%41" gives 4 * 16 + 1 = 65, 'A'. The OR is zero only for "%00".
      if (high && low && (*high | *low) != 0) {
        out += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> QueryArguments(std::string_view query) {
  if (query.starts_with('?')) query.remove_prefix(1);
  std::vector<std::string> args;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view piece = query.substr(0, end);
    // Without the test, npos + 1 would wrap to 0 and the loop would take the same text for ever.
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    std::string arg = "--" + Decoded(piece.substr(0, equals));
    if (equals != std::string_view::npos) arg += "=" + Decoded(piece.substr(equals + 1));
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace framework
