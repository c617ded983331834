// Dates and times as the framework keeps them (days since 30 December 1899,
// the time as the fraction of a day) and their text forms in the locale.
#pragma once

#include <QDateTime>
#include <string>

using TDateTime = double;

// Date and time formats in the framework's syntax (d, dd, m, mm, mmm, yy,
// yyyy; h, hh, n, nn, s, ss, am/pm), taken from the locale.
struct TFormatSettings {
  std::string ShortDateFormat;
  std::string LongTimeFormat;
  std::string ShortTimeFormat;
  char DateSeparator = '/';
  char TimeSeparator = ':';
};

extern TFormatSettings FormatSettings;
// Fills FormatSettings from a locale (the application's default locale when none is given).
void LoadFormatSettings(const QLocale& locale);
void LoadFormatSettings();

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
TDateTime Now();
TDateTime Date();
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);

// Formats with the framework's format syntax.
std::string FormatDateTime(const std::string& format, TDateTime value);
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
// Parse by the order of day, month and year in ShortDateFormat (two-digit
// years fall in the current century); false when the text is no date (time).
bool TryStrToDate(const std::string& text, TDateTime& value);
bool TryStrToTime(const std::string& text, TDateTime& value);
