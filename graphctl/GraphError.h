#pragma once
// The error the graph control raises to its caller: a series number outside the file, a failure
// while drawing the time-series chart, or an image export that failed (number 51).
#include <QString>
#include <stdexcept>

namespace plotmere {

inline constexpr int kGraphErrorBadIndex = 9;      // series number outside the cached file
inline constexpr int kGraphErrorDrawing = 5;       // the series cannot be drawn
inline constexpr int kGraphErrorExportFailed = 51; // an image or SVG export failed

class GraphError : public std::runtime_error {
public:
    GraphError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace plotmere
