/*
 * Holds the process-wide FormatSettings and converts between TDateTime values, QDateTime and text.
 * A TDateTime counts days from kEpoch, with the time of day as the fraction. LoadFormatSettings
 * derives format strings and separators from a QLocale, and FormatDateTime renders values with
 * them. TryStrToDate and TryStrToTime split text into numbers and words and read them in the short
 * date format's field order.
 */
#include "platform/SysUtils.h"

#include <QLocale>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Classes.h"

namespace paramcontrols {

TFormatSettings FormatSettings;

namespace {

// Day 0 of TDateTime: the value 1.5 is noon of the day after.
const QDate kEpoch(1899, 12, 30);

// Qt's date/time pattern letters to the framework's: M -> m, m -> n, H -> h, AP -> AM/PM.
std::string FromQtFormat(const QString& qt, bool time) {
  std::string out;
  const QString f = qt;
  for (int i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == '\'') {  // quoted literal
      int j = i + 1;
      while (j < f.size() && f[j] != '\'') out += f[j++].toLatin1();
      i = j;
      continue;
    }
    // Date formats keep only M, d and y, with M becoming m: Qt's "dd/MM/yyyy" gives "dd/mm/yyyy".
    if (!time && c == 'M') out += 'm';
    else if (!time && c == 'd') out += 'd';
    else if (!time && c == 'y') out += 'y';
    else if (time && (c == 'H' || c == 'h')) out += 'h';
    else if (time && c == 'm') out += 'n';
    else if (time && c == 's') out += 's';
    else if (time && (c == 'A' || c == 'a')) {
      if (i + 1 < f.size() && (f[i + 1] == 'P' || f[i + 1] == 'p')) ++i;
      out += "AM/PM";
    } else if (time && (c == 't' || c == 'z')) {
      continue;  // time zones and milliseconds are not shown
    } else if (c.isLetter()) {
      continue;  // day names and other fields the framework's short formats do not use
    } else {
      out += c.toLatin1();
    }
  }
  // Trim separators left at the ends by dropped fields.
  while (!out.empty() && (out.back() == ' ' || out.back() == ',')) out.pop_back();
  while (!out.empty() && (out.front() == ' ' || out.front() == ',')) out.erase(out.begin());
  return out;
}

char FirstSeparator(const std::string& format, const char* fields) {
  for (char c : format)
    if (!std::strchr(fields, std::tolower(static_cast<unsigned char>(c))) && c != ' ') return c;
  return ' ';
}

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void LoadFormatSettings(const QLocale& locale) {
  // The C locale has no numeric short date; use the framework's own default.
  if (locale.language() == QLocale::C) {
    FormatSettings.ShortDateFormat = "m/d/yyyy";
    FormatSettings.LongTimeFormat = "h:nn:ss";
    FormatSettings.ShortTimeFormat = "h:nn";
  } else {
    FormatSettings.ShortDateFormat = FromQtFormat(locale.dateFormat(QLocale::ShortFormat), false);
    FormatSettings.LongTimeFormat = FromQtFormat(locale.timeFormat(QLocale::LongFormat), true);
    FormatSettings.ShortTimeFormat = FromQtFormat(locale.timeFormat(QLocale::ShortFormat), true);
  }
  FormatSettings.DateSeparator = FirstSeparator(FormatSettings.ShortDateFormat, "dmy");
  FormatSettings.TimeSeparator = FirstSeparator(FormatSettings.LongTimeFormat, "hnsamp/");
}

void LoadFormatSettings() { LoadFormatSettings(QLocale()); }

TDateTime EncodeDate(int year, int month, int day) { return static_cast<double>(kEpoch.daysTo(QDate(year, month, day))); }

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  // Example: EncodeTime(18, 0, 0, 0) is 64800000 / 86400000 = 0.75.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  // floor keeps negative values on the right day: -0.25 is six in the evening of the day before
  // kEpoch.
  const QDate d = kEpoch.addDays(static_cast<qint64>(std::floor(value)));
  year = d.year();
  month = d.month();
  day = d.day();
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  long long ms = std::llround((value - std::floor(value)) * 86400000.0);
  // Rounding a fraction just under 1 can reach a whole day; the clamp keeps the hour at 23 instead
  // of 24.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

QDateTime ToQDateTime(TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(value, y, mo, d);
  DecodeTime(value, h, mi, s, ms);
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TDateTime FromQDateTime(const QDateTime& value) {
  const QTime t = value.time();
  return EncodeDate(value.date().year(), value.date().month(), value.date().day()) +
         EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }
TDateTime Date() { return std::floor(Now()); }

std::string FormatDateTime(const std::string& format, TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(value, y, mo, d);
  DecodeTime(value, h, mi, s, ms);
  const bool ampm = UpperCase(format).find("AM/PM") != std::string::npos;
  std::string out;
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < format.size() && std::tolower(static_cast<unsigned char>(format[i + n])) == c) ++n;
    return n;
  };
  while (i < format.size()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    size_t n = 0;
    if (c == 'd') {
      n = run('d');
      out += n >= 2 ? Pad(d, 2) : std::to_string(d);
    } else if (c == 'm') {
      n = run('m');
      // Here m is always the month: m gives 3, mm gives 03, and mmm or longer gives Mar.
      out += n >= 3 ? kShortMonths[mo - 1] : n == 2 ? Pad(mo, 2) : std::to_string(mo);
    } else if (c == 'y') {
      n = run('y');
      // One or two y give the year modulo 100 in two digits; three or more give four digits.
      out += n <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
    } else if (c == 'h') {
      n = run('h');
      int hh = h;
      // With AM/PM anywhere in the format, hour 0 shows as 12 and 13 as 1: "h:nn AM/PM" at 13:05
      // gives "1:05 PM" when TimeSeparator is ':'.
      if (ampm) hh = h % 12 == 0 ? 12 : h % 12;
      out += n >= 2 ? Pad(hh, 2) : std::to_string(hh);
    } else if (c == 'n') {
      n = run('n');
      out += n >= 2 ? Pad(mi, 2) : std::to_string(mi);
    } else if (c == 's') {
      n = run('s');
      out += n >= 2 ? Pad(s, 2) : std::to_string(s);
    } else if (c == 'a' && UpperCase(format.substr(i, 5)) == "AM/PM") {
      n = 5;
      out += h < 12 ? "AM" : "PM";
    } else if (format[i] == '/') {
      n = 1;
      // '/' and ':' stand for the separators in FormatSettings, not for themselves.
      out += FormatSettings.DateSeparator;
    } else if (format[i] == ':') {
      n = 1;
      out += FormatSettings.TimeSeparator;
    } else {
      n = 1;
      out += format[i];
    }
    i += n;
  }
  return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime(FormatSettings.ShortDateFormat, value); }
std::string TimeToStr(TDateTime value) { return FormatDateTime(FormatSettings.LongTimeFormat, value); }

namespace {
// Splits text into numbers and words and skips everything else. Digits give their value, a word
// starting with a month's short name gives minus that month's number, and AM and PM only set their
// flags. Example: "5 Mar 7" gives {5, -3, 7}. ok turns false for an unknown word or for a run of
// more than six digits.
std::vector<int> Numbers(const std::string& text, bool& ok, bool& pm, bool& am) {
  std::vector<int> nums;
  ok = true;
  pm = am = false;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      // No field of a date or time has more than six digits: a longer run is
      // no number of ours and is not accumulated (it would overflow).
      int v = 0;
      size_t digits = 0;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (++digits > 6)
          ok = false;
        else
          v = v * 10 + (text[i] - '0');
        ++i;
      }
      nums.push_back(ok ? v : 0);
    } else if (std::isalpha(c)) {
      std::string word;
      while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
      if (word == "PM") pm = true;
      else if (word == "AM") am = true;
      else {
        int month = 0;
        for (int m = 0; m < 12; ++m)
          if (word.size() >= 3 && UpperCase(kShortMonths[m]) == word.substr(0, 3)) month = m + 1;
        if (!month) ok = false;
        nums.push_back(-month);  // a month by name
      }
    } else {
      ++i;
    }
  }
  return nums;
}
}  // namespace

bool TryStrToDate(const std::string& text, TDateTime& value) {
  bool ok, pm, am;
  std::vector<int> nums = Numbers(text, ok, pm, am);
  if (!ok || nums.size() < 2 || nums.size() > 3 || pm || am) return false;
  // The order of the fields in the short date format.
  std::string order;
  for (char c : FormatSettings.ShortDateFormat) {
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The field order is each letter's first appearance: "dd/mm/yyyy" gives dmy.
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  if (order.size() != 3) order = "mdy";
  int y = 0, m = 0, d = 0;
  int year, month, day;
  DecodeDate(Date(), year, month, day);
  if (nums.size() == 2) {  // no year: this year
    // With two numbers the year leaves the order, so "5/3" under mdy reads month 5, day 3 of the
    // current year.
    order.erase(order.find('y'), 1);
    y = year;
  }
  for (size_t k = 0; k < nums.size(); ++k) {
    int v = nums[k];
    // Only the month position accepts a month name; a name anywhere else rejects the text.
    if (order[k] == 'm') m = v < 0 ? -v : v;
    else if (v < 0) return false;
    else if (order[k] == 'd') d = v;
    else if (order[k] == 'y') y = v;
  }
  // A year below 100 given as a third number gets the current century added: when year / 100 * 100
  // is 2000, 7 becomes 2007.
  if (nums.size() == 3 && y < 100) y += year / 100 * 100;
  // The framework's dates run from year 1 to 9999.
  if (y < 1 || y > 9999 || !QDate::isValid(y, m, d)) return false;
  value = EncodeDate(y, m, d);
  return true;
}

bool TryStrToTime(const std::string& text, TDateTime& value) {
  bool ok, pm, am;
  std::vector<int> nums = Numbers(text, ok, pm, am);
  if (!ok || nums.empty() || nums.size() > 3) return false;
  // Month names have no place in a time.
  for (int n : nums)
    if (n < 0) return false;
  int h = nums[0], mi = nums.size() > 1 ? nums[1] : 0, s = nums.size() > 2 ? nums[2] : 0;
  if (pm || am) {
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
    h = h % 12 + (pm ? 12 : 0);
  }
  // Missing minutes and seconds count as 0, so "7" alone is 7:00:00.
  if (h > 23 || mi > 59 || s > 59) return false;
  value = EncodeTime(h, mi, s);
  return true;
}

}  // namespace paramcontrols
