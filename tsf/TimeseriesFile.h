#pragma once
// The in-memory form of a time-series file (".tsf"): the file path and its series, numbered from 1
// in the order in which each series first occurs in the file. Filled by ReadTimeseriesFile
// (tsf/TimeseriesReader.h).
//
// Series numbers of a run's "temp.tsf" once the derived curves are appended: 1 "Flow",
// 2 "Rainfall", 3 "Cumulative Runoff Volume", 4 "Cumulative TSS Removal", 5 "Runoff Volume",
// 6 "Long Term Pollutant Load", 7 "Annual Mass Transported", 8 "Frequency of Occurence", then one
// "Cumulative TSS removal (<model>)" per main-line model, then one per oil-line model.
#include "tsf/Timeseries.h"

#include <string>
#include <vector>

namespace tsf {

struct TimeseriesFile {
    std::string FilePath;
    std::vector<Timeseries> Series; // series number k is Series[k - 1]
};

} // namespace tsf
