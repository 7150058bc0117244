#pragma once
// The station editor's coordinates: a latitude and a longitude, each typed as a direction letter,
// degrees, minutes and seconds, shown while typed, stored in the catalogue's field "coordinates" as
// "40°52'0"N, 75°14'0"W", and split back into their parts when a station is opened for editing.
#include <QString>

#include <utility>

namespace tarnsize {

struct CoordinateParts {
    QString direction; // "N"/"S" or "E"/"W"
    QString degrees, minutes, seconds;

    bool isEmpty() const { return direction.isEmpty() && degrees.isEmpty() && minutes.isEmpty() && seconds.isEmpty(); }
    bool operator==(const CoordinateParts&) const = default;
};

// The limits of one box: at most `digits` digits, a whole number from 0 to `maximum`.
struct CoordinateLimit {
    int digits;
    int maximum;
};
inline constexpr CoordinateLimit kLatitudeDegrees{2, 90};
inline constexpr CoordinateLimit kLongitudeDegrees{3, 360};
inline constexpr CoordinateLimit kMinutesOrSeconds{2, 60};

class StationCoordinates {
public:
    // What the preview box beside a coordinate row shows: direction + degrees + "°" + minutes + "'" +
    // seconds + '"', each part only when its box is not empty.
    static QString Preview(const CoordinateParts& parts);
    // The field "coordinates": latitude degrees°minutes'seconds"DIRECTION, ", " and the longitude
    // likewise, directions in upper case; "" when every part of both is empty.
    static QString Text(const CoordinateParts& latitude, const CoordinateParts& longitude);
    // Splits a "coordinates" text back (both empty for an empty text): at ", " into latitude and
    // longitude; the direction is a part's last character, the text before the double quote splits at
    // "°" into the degrees and the rest, the rest at "'" into minutes and seconds.
    static std::pair<CoordinateParts, CoordinateParts> Split(const QString& text);
    // The key filter of a degree, minute or second box: `digit` appended to `text` is accepted when the
    // result is a whole number of at most limit.digits digits within 0..limit.maximum.
    static bool AcceptsDigit(const QString& text, QChar digit, CoordinateLimit limit);
};

} // namespace tarnsize
