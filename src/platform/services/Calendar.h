#pragma once
// Calendar dates and ISO 8601 texts for facts kept across runs (first login,
// login days, event times): whole dates compare across month and year ends.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

struct CivilDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01 (negative before), proleptic Gregorian calendar.
int64_t DaysFromCivil(CivilDate d);
CivilDate CivilFromDays(int64_t days);
// The calendar date at `utcSeconds` for a clock `offsetSeconds` ahead of UTC.
CivilDate DateAt(int64_t utcSeconds, int64_t offsetSeconds);
// "2026-01-31".
std::string FormatDate(CivilDate d);
// "2026-01-31T09:05:00+01:00" (or "...Z" at offset 0): the local time and its offset.
std::string FormatDateTime(int64_t utcSeconds, int64_t offsetSeconds);
// The UTC seconds of "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM";
// nothing for any other text (or an impossible date).
std::optional<int64_t> ParseDateTime(std::string_view text);

}  // namespace pm
