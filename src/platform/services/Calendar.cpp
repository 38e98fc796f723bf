/*
 * Converts between calendar dates, day counts and ISO texts in integer arithmetic. Formatting adds
 * the offset to the UTC seconds, then splits them into a day and a time of day; parsing checks
 * every field first and subtracts the offset last. Both day conversions use years that start in
 * March, which puts the leap day at the very end.
 */
#include "platform/services/Calendar.h"

#include <cstdio>

namespace pm {

namespace {
// Rounds down where C++ division rounds toward zero: -1 second over 86400 gives day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Reads `n` digits at `at`; false when any is not a digit.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}
}  // namespace

// Howard Hinnant's days-from-civil and its inverse.
int64_t DaysFromCivil(CivilDate d) {
  // January and February count as months of the year before.
  int64_t y = d.year - (d.month <= 2);
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;
  int64_t mp = (d.month + 9) % 12;
  // March is month 0, and 153 is the length of five months from March to July. April 1 gives (153
  // + 2) / 5 + 1 - 1 = 31 days after March 1.
  int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make a 400-year era. For 1970-01-01, era 4 gives 584388 and `doe` is 135080; their
  // sum is 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing. On an era's last day, 146096, this is 145999 / 365 =
  // 399; without the last term it would reach 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  return {year, month, day};
}

CivilDate DateAt(int64_t utcSeconds, int64_t offsetSeconds) {
  return CivilFromDays(FloorDiv(utcSeconds + offsetSeconds, 86400));
}

std::string FormatDate(CivilDate d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string FormatDateTime(int64_t utcSeconds, int64_t offsetSeconds) {
  int64_t local = utcSeconds + offsetSeconds;
  // Floor division keeps this within 0 to 86399 before 1970 too.
  int64_t secs = local - FloorDiv(local, 86400) * 86400;
  std::string out = FormatDate(DateAt(utcSeconds, offsetSeconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  out += buf;
  if (offsetSeconds == 0) return out + "Z";
  int64_t off = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', static_cast<int>(off / 3600),
                static_cast<int>(off / 60 % 60));
  return out + buf;
}

std::optional<int64_t> ParseDateTime(std::string_view s) {
  CivilDate d;
  int hh, mm, ss;
  // The length test must precede the direct indexing, which Digits does not guard.
  if (!Digits(s, 0, 4, d.year) || s.size() < 20 || s[4] != '-' || !Digits(s, 5, 2, d.month) || s[7] != '-' ||
      !Digits(s, 8, 2, d.day) || s[10] != 'T' || !Digits(s, 11, 2, hh) || s[13] != ':' || !Digits(s, 14, 2, mm) ||
      s[16] != ':' || !Digits(s, 17, 2, ss))
    return std::nullopt;
  // The month is checked before DaysInMonth uses it as an index. A leap second (:60) is refused.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || hh > 23 || mm > 59 || ss > 59)
    return std::nullopt;
  int64_t offset = 0;
  std::string_view zone = s.substr(19);
  if (zone != "Z") {
    int oh, om;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, oh) || zone[3] != ':' ||
        !Digits(zone, 4, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offset = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
  }
  // A zone ahead of UTC is subtracted: 09:05 at +01:00 is 08:05 UTC.
  return DaysFromCivil(d) * 86400 + hh * 3600 + mm * 60 + ss - offset;
}

}  // namespace pm
