#pragma once
// The check of step 6 when it is left: each parameter box of the chosen loading function must hold a
// number within the range the loading functions can use (a target EMC of 0 or "abc" would make a run
// that removes nothing). A refused box is named with its range.
#include "core/common/Message.h"
#include "core/project/Project.h"

#include <QString>

#include <optional>

namespace tarnsize {

// The range of one loading parameter.
struct LoadingParameterRange {
    float Project::*field;
    const char* name;   // as the page's caption names it, without its default
    double lowest;      // the smallest value, or the bound the value must exceed
    bool lowestAllowed; // whether `lowest` itself is accepted
    double highest;     // the largest value accepted
    const char* unit;   // "" when the parameter has none
};

// The range of `field` (a loading parameter of the project), or null for another field.
const LoadingParameterRange* LoadingRangeOf(float Project::*field);

// Nothing when `text` is a number within `range`; else the message naming the parameter and its range
// (title "Error entering the TSS loading parameters").
std::optional<Message> CheckLoadingParameter(const LoadingParameterRange& range, const QString& text);

// The message when a minus sign is typed into the parameter's box: the value cannot be negative
// (with its range; same title).
Message NegativeLoadingParameter(const LoadingParameterRange& range);

} // namespace tarnsize
