#pragma once
// The entries of a month list of the wizard: index 0 is no month (0 in the project), 1 to 12 the
// months January to December.
#include <QLocale>
#include <QStringList>

namespace tarnsize {

inline QStringList MonthListTexts() {
    QStringList texts{QStringLiteral("(none)")};
    for (int month = 1; month <= 12; ++month) texts << QLocale::c().monthName(month);
    return texts;
}

} // namespace tarnsize
