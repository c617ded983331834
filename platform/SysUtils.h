/// @file
/// Dates and times as the framework keeps them (days since 30 December 1899,
/// the time as the fraction of a day) and their text forms in the locale.
#pragma once

#include "paramcontrols_export.h"

#include <QDateTime>
#include <string>

namespace paramcontrols {

/// Days since 30 December 1899, the time of day as the fraction.
using TDateTime = double;

/// Date and time formats in the framework's syntax (d, dd, m, mm, mmm, yy,
/// yyyy; h, hh, n, nn, s, ss, am/pm), taken from the locale.
struct PARAMCONTROLS_EXPORT TFormatSettings {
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
PARAMCONTROLS_EXPORT extern TFormatSettings FormatSettings;
/// Fills FormatSettings from a locale (the application's default locale when none is given).
PARAMCONTROLS_EXPORT void LoadFormatSettings(const QLocale& locale);
/// LoadFormatSettings with the application's default locale.
PARAMCONTROLS_EXPORT void LoadFormatSettings();

/// The TDateTime of a calendar date, at midnight.
PARAMCONTROLS_EXPORT TDateTime EncodeDate(int year, int month, int day);
/// A time of day as a fraction of a day.
PARAMCONTROLS_EXPORT TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
/// The calendar date of value.
PARAMCONTROLS_EXPORT void DecodeDate(TDateTime value, int& year, int& month, int& day);
/// The time of day of value, to the millisecond.
PARAMCONTROLS_EXPORT void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
/// The current local date and time.
PARAMCONTROLS_EXPORT TDateTime Now();
/// Today, at midnight.
PARAMCONTROLS_EXPORT TDateTime Date();
/// value as a Qt local date and time.
PARAMCONTROLS_EXPORT QDateTime ToQDateTime(TDateTime value);
/// The TDateTime of a Qt date and time.
PARAMCONTROLS_EXPORT TDateTime FromQDateTime(const QDateTime& value);

/// Formats with the framework's format syntax.
PARAMCONTROLS_EXPORT std::string FormatDateTime(const std::string& format, TDateTime value);
/// The date of value in ShortDateFormat.
PARAMCONTROLS_EXPORT std::string DateToStr(TDateTime value);
/// The time of value in LongTimeFormat.
PARAMCONTROLS_EXPORT std::string TimeToStr(TDateTime value);
/// Parses a date by the order of day, month and year in ShortDateFormat (two-digit
/// years fall in the current century, no year means this year); false when the text is no date.
PARAMCONTROLS_EXPORT bool TryStrToDate(const std::string& text, TDateTime& value);
/// Parses "h[:n[:s]]" with an optional AM or PM; false when the text is no time.
PARAMCONTROLS_EXPORT bool TryStrToTime(const std::string& text, TDateTime& value);

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TDateTime;
using paramcontrols::TFormatSettings;
