#pragma once
// Ticks that fall on round values whatever range an axis shows (the full extent or a zoomed area):
// value ticks at whole multiples of 1, 2 or 5 times a power of ten, date/time ticks on whole years,
// months, days, hours or minutes, each labelled once.
#include <QList>
#include <QString>

class QCategoryAxis;
class QValueAxis;

namespace plotmere {

// The tick interval for a value axis spanning `span`: 1, 2 or 5 times a power of ten, the smallest
// that gives at most `maxTicks` ticks. 1 for a span that is not positive.
double RoundTickInterval(double span, int maxTicks);

struct DateTick {
    double axisValue; // milliseconds since the epoch, local time (as QDateTime shows it)
    QString label;
};

// The ticks of a date/time axis shown from minMs to maxMs (milliseconds since the epoch, read in
// local time): the smallest round step (years, months, days, hours, minutes) that gives at most
// `maxTicks` ticks within the range, each labelled in the format of its step ("1962", "Mar 1962",
// "1962/03/05", "1962/03/05 06:00"). Labels are unique.
QList<DateTick> RoundDateTicks(double minMs, double maxMs, int maxTicks);

// Sets the value axis to the smallest range that holds [min, max] and begins and ends on a round
// tick (the full extent of data whose limits were not given).
void SetRoundRange(QValueAxis* axis, double min, double max, int maxTicks);

// Keeps the value axis' ticks round: now and whenever its range changes (a zoom).
void KeepValueTicksRound(QValueAxis* axis, int maxTicks);

// Keeps the date/time axis (a category axis over milliseconds since the epoch) labelled with
// RoundDateTicks: now and whenever its range changes (a zoom).
void KeepDateTicksRound(QCategoryAxis* axis, int maxTicks);

} // namespace plotmere
