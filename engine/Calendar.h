// The record calendar: months of 31, 28 (29 in every year divisible by 4, no century rule), 31, 30, ...
// days, and absolute time stamps in minutes.
#ifndef SEDSIM_CALENDAR_H
#define SEDSIM_CALENDAR_H

#include <cstdint>
#include <string>

namespace sedsim {

struct CalendarDate {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
};

class Calendar {
public:
    static constexpr int64_t kMinutesPerDay = 1440;

    // True for every year divisible by 4 (1900 and 2000 alike).
    static bool isLeapYear(int year);
    // Days in `month` (1-12) of `year`; 0 for a month outside 1-12.
    static int daysInMonth(int year, int month);
    // Day of year: days of the preceding months plus `day`.
    static int dayOfYear(int year, int month, int day);
    // Days from the start of year 0 to the given date (continuous over year ends). Absolute minutes are
    // 1440 x this + minute of the day; unlike 525600 x year + 1440 x day of year, they never repeat or run
    // backwards over the end of a leap year.
    static int64_t dayNumber(int year, int month, int day);
    // Inverse of dayNumber.
    static CalendarDate dateOfDayNumber(int64_t dayNumber);
    // Absolute minute of a date and minute of its day (0-1440; 1440 is the end of the day).
    static int64_t absoluteMinute(int year, int month, int day, int minuteOfDay);
    // "yyyy/mm/dd hh:mm" of an absolute minute (hour 24 of a day is written as 00:00 of the next day).
    static std::string timeStamp(int64_t absoluteMinute);
    // Months elapsed from (year1, month1) to (year2, month2), across year ends.
    static int monthsBetween(int year1, int month1, int year2, int month2);
    // English month name ("January"...); "" outside 1-12.
    static const char* monthName(int month);
};

} // namespace sedsim

#endif
