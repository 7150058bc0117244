#pragma once
// Splits one line of a time-series file into fields: the line is trimmed of blanks (spaces; a tab
// is not a blank), a field is the text before the next delimiter trimmed of blanks, and after each
// field the rest of the line loses its leading blanks (so with the space delimiter a run of spaces
// is one delimiter, while two tabs or commas in a row give an empty field). The end of the line
// counts as a delimiter when the line does not end with one.
#include <string_view>

namespace tsf {

class FieldSplitter {
public:
    FieldSplitter(std::string_view line, char delimiter);

    // True when no field is left (the line is used up).
    bool atEnd() const { return rest_.empty(); }
    // The next field (empty when the line is used up).
    std::string_view next();
    // The part of the line not yet split into fields.
    std::string_view rest() const { return rest_; }

    // The text without leading and trailing spaces.
    static std::string_view trimBlanks(std::string_view text);

private:
    std::string_view rest_;
    char delimiter_;
};

} // namespace tsf
