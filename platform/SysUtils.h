/// @file
/// Dates and times as the framework keeps them (days since 30 December 1899,
/// the time as the fraction of a day) and their text forms in the locale.
#pragma once

#include <QDateTime>
#include <string>

/// Days since 30 December 1899, the time of day as the fraction.
using TDateTime = double;

/// Date and time formats in the framework's syntax (d, dd, m, mm, mmm, yy,
/// yyyy; h, hh, n, nn, s, ss, am/pm), taken from the locale.
struct TFormatSettings {
  /// Numeric date, as in "m/d/yyyy".
  std::string ShortDateFormat;
  /// Time with seconds, as in "h:nn:ss".
  std::string LongTimeFormat;
  /// Time without seconds, as in "h:nn".
  std::string ShortTimeFormat;
  /// What "/" stands for in a date format.
  char DateSeparator = '/';
  /// What ":" stands for in a time format.
  char TimeSeparator = ':';
};

/// The formats in use; LoadFormatSettings fills them.
extern TFormatSettings FormatSettings;
/// Fills FormatSettings from a locale (the application's default locale when none is given).
void LoadFormatSettings(const QLocale& locale);
/// LoadFormatSettings with the application's default locale.
void LoadFormatSettings();

/// The TDateTime of a calendar date, at midnight.
TDateTime EncodeDate(int year, int month, int day);
/// A time of day as a fraction of a day.
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
/// The calendar date of value.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
/// The time of day of value, to the millisecond.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
/// The current local date and time.
TDateTime Now();
/// Today, at midnight.
TDateTime Date();
/// value as a Qt local date and time.
QDateTime ToQDateTime(TDateTime value);
/// The TDateTime of a Qt date and time.
TDateTime FromQDateTime(const QDateTime& value);

/// Formats with the framework's format syntax.
std::string FormatDateTime(const std::string& format, TDateTime value);
/// The date of value in ShortDateFormat.
std::string DateToStr(TDateTime value);
/// The time of value in LongTimeFormat.
std::string TimeToStr(TDateTime value);
/// Parses a date by the order of day, month and year in ShortDateFormat (two-digit
/// years fall in the current century, no year means this year); false when the text is no date.
bool TryStrToDate(const std::string& text, TDateTime& value);
/// Parses "h[:n[:s]]" with an optional AM or PM; false when the text is no time.
bool TryStrToTime(const std::string& text, TDateTime& value);
