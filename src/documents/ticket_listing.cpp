/*
 * Builds the text lines of the two ticket listings, one tagged line per listed position, from the
 * race's ticket lists. ListedPairCount and ListedTripleCount turn the registered runner count into
 * how many pair and triple positions are listed. CondensedTicketLines and TierTicketLines then
 * call AddLine once per position with the items that position shows. AddLine tags the line by tier
 * and point, and drops the whole line, recording a failure, when any item cannot be formatted. The
 * race number decides whether triple lines show trifecta orders or the plain trio.
 */
#include "documents/ticket_listing.h"

#include <functional>

#include "common/tagged_line.h"
#include "documents/formatters.h"

namespace radadovur::documents {
namespace {

using common::Status;

// Comparison is by text, so it follows numeric order only for fields of the same width, such as
// the two-digit counts and race numbers.
bool Between(std::string_view text, std::string_view low, std::string_view high) { return text >= low && text <= high; }

// Tag of position p (from 1) in a list whose tiers are `tier_size` long.
std::string Tag(std::string_view stem, int p, int tier_size) {
  static constexpr char kTierLetters[] = {'H', 'J', 'F'};
  // Example: stem "MS", p 9, tier_size 7 gives tier 1, letter 'J', point 2, tag "MSJ2". The listed
  // counts reach at most 18 pairs and 21 triples, three tiers of 6 and 7, so tier stays 0 to 2.
  const int tier = (p - 1) / tier_size;
  return std::string(stem) + kTierLetters[tier] + std::to_string(p - tier * tier_size);
}

// The entry at position p (from 1); empty when the list has none there.
std::string_view Entry(std::span<const std::string> list, int p) {
  // Position p maps to list[p - 1]. A position past the list's end yields an empty entry, which
  // AddLine writes as an empty item.
  return static_cast<size_t>(p) <= list.size() ? std::string_view(list[p - 1]) : std::string_view();
}

// One item of a listing line: the text of `format` on `entry`, or the empty text when there is
// no ticket at the position.
using ItemFormat = std::function<Status(std::string_view, std::string*)>;
// `entry` is a view into the caller's ticket list, so an Item must not outlive that list.
struct Item {
  std::string_view entry;
  ItemFormat format;
};

// Writes the line of position p, or reports why it cannot.
void AddLine(std::string_view stem, int p, int tier_size, std::initializer_list<Item> items,
             std::vector<std::string>& lines, common::StepFailures& failures) {
  // The line starts with the position number, and the items follow in the order given.
  common::TaggedLine line(Tag(stem, p, tier_size));
  line.Text(std::to_string(p));
  for (const Item& item : items) {
    std::string text;
    // An empty entry is not formatted but still written as an empty item, so later items keep
    // their places on the line.
    if (!item.entry.empty()) {
      const Status status = item.format(item.entry, &text);
      if (!status.ok()) {
        failures.Add(
            Status::InvalidArgument("買い目一覧", "買い目一覧 " + Tag(stem, p, tier_size) + ": " + status.ToString()));
        // Returning before push_back drops the whole line, so the listing lacks this position
        // rather than showing a line with missing items.
        return;
      }
    }
    line.Text(text);
  }
  lines.push_back(line.Str());
}

// Joined({0, 2}, "-") reads the horse numbers at characters 0 and 2 of the entry. Joined({2, 0},
// kArrow) reads them the other way round. The starts are copied into a vector captured by value
// because the initializer_list's array ends with this call.
ItemFormat Joined(std::initializer_list<size_t> starts, std::string_view separator) {
  std::vector<size_t> parts(starts);
  return [parts, separator](std::string_view entry, std::string* out) {
    if (parts.size() == 2) return JoinHorseNumbers(entry, {parts[0], parts[1]}, separator, out);
    return JoinHorseNumbers(entry, {parts[0], parts[1], parts[2]}, separator, out);
  };
}

ItemFormat BaseTrioOrder(int order) {
  return [order](std::string_view entry, std::string* out) { return FormatBaseTrioOrder(order, entry, out); };
}

constexpr int kPairTier = 6;
constexpr int kTripleTier = 7;

}  // namespace

// Example: "03" lists 6 pairs (one tier), "06" lists 12, and "07", an empty field or any other
// text lists 18.
int ListedPairCount(std::string_view registered_count) {
  if (Between(registered_count, "00", "05")) return 6;
  if (registered_count == "06") return 12;
  return 18;
}

// Example: "04" lists 4 triples, "05" lists 7, "06" lists 14, and anything else lists 21.
int ListedTripleCount(std::string_view registered_count) {
  if (Between(registered_count, "00", "04")) return 4;
  if (registered_count == "05") return 7;
  if (registered_count == "06") return 14;
  return 21;
}

std::vector<std::string> CondensedTicketLines(const ListingInput& in, common::StepFailures& failures) {
  std::vector<std::string> lines;
  const TicketLists& t = in.tickets;
  for (int p = 1; p <= ListedPairCount(in.registered_count); ++p)
    AddLine("MU", p, kPairTier, {{Entry(t.umatan, p), Joined({0, 2}, "-")}}, lines, failures);

  // Predicted order in races "01" to "12", except the 伏兵 of races "01" to "08": ascending.
  for (int p = 1; p <= ListedTripleCount(in.registered_count); ++p) {
    // Example: in race "05", positions 1 to 14 show the trifecta base and 15 to 21 the trio. Race
    // "10" shows the base at every position. Race "13" shows the trio at every position.
    const bool predicted_order =
        p <= 2 * kTripleTier ? Between(in.race_num, "01", "12") : Between(in.race_num, "09", "12");
    const Item item = predicted_order ? Item{Entry(t.sanrentan, p), FormatBaseTrio}
                                      : Item{Entry(t.sanrenpuku, p), Joined({0, 2, 4}, "-")};
    AddLine("MS", p, kTripleTier, {item}, lines, failures);
  }
  return lines;
}

std::vector<std::string> TierTicketLines(const ListingInput& in, common::StepFailures& failures) {
  std::vector<std::string> lines;
  const TicketLists& t = in.tickets;
  for (int p = 1; p <= ListedPairCount(in.registered_count); ++p) {
    AddLine("PU", p, kPairTier,
            {{Entry(t.umaren, p), Joined({0, 2}, "-")},
             {Entry(t.umatan, p), Joined({0, 2}, kArrow)},
             {Entry(t.umatan, p), Joined({2, 0}, kArrow)}},
            lines, failures);
  }
  // Outside races "01" to "12", each triple line carries only the trio item.
  const bool with_trifecta = Between(in.race_num, "01", "12");
  for (int p = 1; p <= ListedTripleCount(in.registered_count); ++p) {
    const std::string_view trio = Entry(t.sanrenpuku, p);
    const std::string_view base = Entry(t.sanrentan, p);
    if (!with_trifecta) {
      AddLine("PS", p, kTripleTier, {{trio, Joined({0, 2, 4}, "-")}}, lines, failures);
      continue;
    }
    // The trio comes first, then the six orders of the base triple, which makes eight items after
    // the position number.
    AddLine("PS", p, kTripleTier,
            {{trio, Joined({0, 2, 4}, "-")},
             {base, BaseTrioOrder(1)},
             {base, BaseTrioOrder(2)},
             {base, BaseTrioOrder(3)},
             {base, BaseTrioOrder(4)},
             {base, BaseTrioOrder(5)},
             {base, BaseTrioOrder(6)}},
            lines, failures);
  }
  return lines;
}

}  // namespace radadovur::documents
