#pragma once
// The titles of the design summary's three result graphs (series 1 "Flow", 2 "Rainfall",
// 3 "Cumulative Runoff Volume" of the run's "temp.tsf").
#include "core/run/DesignSummary.h"

namespace tarnsize {

struct Project;

// Button `series` (1 to 3): 1 "Inflow hydrograph to " + brand + "® unit: " + S and "Modeled years " +
// StartYear + " - " + EndYear; 2 "Rainfall over study area: " + S and the same years; 3 the
// cumulative runoff titles of the run (CumulativeRunoffGraphTitles). S is the trimmed station
// location, ", ", the trimmed code and, in brackets, code and identifier ("CEDAR CREEK, ON (ON42)").
GraphTitles ResultGraphTitles(const Project& project, const QString& brandName, int series);

// The captions of the three buttons, by series number (1 to 3).
QString ResultGraphCaption(int series);

} // namespace tarnsize
