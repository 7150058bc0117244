/*
 * Converts record-calendar dates to a continuous day count and back, and minutes to time stamps.
 * dayNumber rests on dayOfYear, and dateOfDayNumber undoes it by whole four-year cycles, then
 * single years, then months. absoluteMinute and timeStamp build on the two with 1440 minutes per
 * day.
 */
#include "engine/Calendar.h"

#include <cstdio>

namespace sedsim {
namespace {
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysPerFourYears = 4 * 365 + 1;
} // namespace

bool Calendar::isLeapYear(int year) { return year % 4 == 0; }

int Calendar::daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return kDaysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

int Calendar::dayOfYear(int year, int month, int day) {
    int days = day;
    // Only the months before `month` are added, and never more than twelve: dayOfYear(2024, 3, 1)
    // is 31 + 29 + 1 = 61.
    for (int m = 1; m < month && m <= 12; ++m) days += daysInMonth(year, m);
    return days;
}

int64_t Calendar::dayNumber(int year, int month, int day) {
    // Days before 1 January of `year`, counting year 0 as a leap year.
    const int64_t y = year;
    // (y + 3) / 4 counts the leap years 0, 4, ... below y. For year 5 that is 2, giving 1825 + 2 =
    // 1827.
    const int64_t before = y * 365 + (y + 3) / 4;
    return before + dayOfYear(year, month, day) - 1;
}

CalendarDate Calendar::dateOfDayNumber(int64_t n) {
    CalendarDate d;
    // Every 1461-day cycle begins with a leap year, so at most three single years are stepped off
    // after it. Day 1461 is 1 January of year 4.
    int64_t cycles = n / kDaysPerFourYears;
    int64_t rest = n % kDaysPerFourYears;
    int year = static_cast<int>(cycles * 4);
    while (true) {
        const int len = isLeapYear(year) ? 366 : 365;
        if (rest < len) break;
        rest -= len;
        ++year;
    }
    int month = 1;
    while (rest >= daysInMonth(year, month)) {
        rest -= daysInMonth(year, month);
        ++month;
    }
    d.year = year;
    d.month = month;
    d.day = static_cast<int>(rest) + 1;
    return d;
}

int64_t Calendar::absoluteMinute(int year, int month, int day, int minuteOfDay) {
    return dayNumber(year, month, day) * kMinutesPerDay + minuteOfDay;
}

std::string Calendar::timeStamp(int64_t minute) {
    // Minute 1440 of a day arrives here as minute 0 of the next day.
    const int64_t dayNo = minute / kMinutesPerDay;
    const int minuteOfDay = static_cast<int>(minute % kMinutesPerDay);
    const CalendarDate d = dateOfDayNumber(dayNo);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d", d.year, d.month, d.day, minuteOfDay / 60,
                  minuteOfDay % 60);
    return buf;
}

int Calendar::monthsBetween(int year1, int month1, int year2, int month2) {
    return (year2 - year1) * 12 + (month2 - month1);
}

const char* Calendar::monthName(int month) {
    static const char* const kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

} // namespace sedsim
