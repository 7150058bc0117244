-- Installation database Sizing.db, built from this file at build time (tools/MakeSizingDb.cpp through
-- install/CMakeLists.txt). SQLite; statements end in ";"; "--" starts a comment.
--
-- Tables: the station catalogue "rainfall" and the device dimension tables "dimQuarnell$", "dimDostra",
-- "dimPellory$" and "dimQlt$" (a trailing "$" is part of the name), read by position by the dimension
-- window, except "dimDostra", read by field name.

PRAGMA user_version = 1;

-- ---------------------------------------------------------------------------------------------------
-- Station catalogue: one row per record file in Rainfall/ (see Rainfall/SOURCES.md).
-- Positions: 0 entry (row number), 1 stateName, 2 id, 3 Location, 4 NYRS, 5 elev (ft), 6 coordinates,
-- 7 timestep (min), 8 State (code, the file name's prefix), 9 styr, 10 endyr; then filename (record file
-- name without ".ndc", used by the "Dostra" edition) and stateid (the identifier again, for deletion).
-- NYRS is the period of record in years to one decimal: the months from the first record's month to the
-- last record's, divided by 12 (NC0301: January 1998 to January 2000, 25 months, 2.1 years).
-- "id" is the 4-digit station number of the NCDC record (columns 6-9); with INTEGER affinity "0301" is
-- stored as 301, as a number field would hold it. Record file = State + id padded to 4 + ".ndc".
-- Names come from the sources (else blank); no source gives elevations or coordinates (blank).
-- ---------------------------------------------------------------------------------------------------
CREATE TABLE rainfall (
    entry       INTEGER PRIMARY KEY,
    stateName   TEXT,
    id          INTEGER,
    Location    TEXT,
    NYRS        REAL,
    elev        REAL,
    coordinates TEXT,
    timestep    INTEGER,
    State       TEXT,
    styr        INTEGER,
    endyr       INTEGER,
    filename    TEXT,
    stateid     INTEGER
);
CREATE INDEX rainfall_id ON rainfall (id);

INSERT INTO rainfall (stateName, id, Location, NYRS, elev, coordinates, timestep, State, styr, endyr, filename, stateid) VALUES
    ('Colorado',       3005, '',                   31.0, NULL, '', 60, 'CO', 1949, 1979, 'CO3005', 3005),
    ('North Carolina', 0301, 'ASHEVILLE',           2.1, NULL, '', 60, 'NC', 1998, 2000, 'NC0301', 0301),
    ('Pennsylvania',   6889, 'PHILADELPHIA INTL AP', 9.1, NULL, '', 60, 'PA', 1988, 1997, 'PA6889', 6889),
    ('Colorado',       1443, '',                    1.0, NULL, '', 15, 'CO', 2013, 2013, 'CO1443', 1443),
    ('California',     5242, '',                    1.0, NULL, '', 15, 'CA', 2013, 2013, 'CA5242', 5242),
    ('Illinois',       6157, '',                    1.0, NULL, '', 15, 'IL', 2013, 2013, 'IL6157', 6157),
    ('Texas',          5193, '',                    1.0, NULL, '', 15, 'TX', 2013, 2013, 'TX5193', 5193);

-- ---------------------------------------------------------------------------------------------------
-- Dimension tables. Every value derives from the engine's per-model tables of the main line (model 1
-- to 12, metric):
--   chamber diameter D (m), settling depth H0 (m), chamber volume V0 (L), settling area Ap (m2),
--   sediment-full depth Hmin (m);
--   sediment capacity (m3) = Ap x (H0 - Hmin): the settling area times the depth of sediment the chamber
--   holds before it is full;
--   depth = H0; total volume = V0; diameter = D.
-- The values are written as the expressions they come from, so each row shows its derivation.
-- No source gives the oil capacity: the oil column is NULL (shown blank).
-- Ap  = 1.167, 2.627, 2.627, 2.627, 4.670, 4.670, 7.297, 7.297, 10.507, 14.594, 14.594, 21.014
-- Hmin= 0.41, 0.71, 0.71, 0.71, then 1.42
-- CHAMBERS (last field, read by name): the chambers in series. The three largest models of each line
-- (models 10 to 12) are two chambers: their settling area is twice that of one chamber of the models
-- below (14.594 = 2 x 7.297, 21.014 = 2 x 10.507), so the diameter listed is that of each chamber
-- (that of models 7/8 and 9), while the sediment capacity and the total volume are of both together.
-- ---------------------------------------------------------------------------------------------------

-- "dimPellory$": main line of the "Brennex" and "Pellory" editions, models of "Canada", metric units:
-- position 0 model (not shown), 1 sediment (m3), 2 oil (L), 3 total volume (L), 4 diameter (mm),
-- 5 depth (m), 6 chambers. D and V0 of the "Pellory"/"Brennex" tables (D = 1.219 ... 3.658 m a chamber;
-- V0 = 1775 ... 66410 L),
-- H0 of the main table (1.52 ... 3.70 m).
CREATE TABLE "dimPellory$" ("MODEL" TEXT, "SEDIMENT M3" REAL, "OIL L" REAL, "TOTAL VOLUME L" REAL, "DIAMETER MM" REAL, "DEPTH M" REAL, "CHAMBERS" INTEGER);
INSERT INTO "dimPellory$" VALUES
    ('BRX 300', ROUND(1.167 * (1.52 - 0.41), 3), NULL, 1775, ROUND(1.219 * 1000), 1.52, 1),
    ('BRX 750', ROUND(2.627 * (1.57 - 0.71), 3), NULL, 4070, ROUND(1.829 * 1000), 1.57, 1),
    ('BRX 1000', ROUND(2.627 * (1.87 - 0.71), 3), NULL, 4871, ROUND(1.829 * 1000), 1.87, 1),
    ('BRX 1500', ROUND(2.627 * (2.79 - 0.71), 3), NULL, 7270, ROUND(1.829 * 1000), 2.79, 1),
    ('BRX 2000', ROUND(4.67 * (2.79 - 1.42), 3), NULL, 11000, ROUND(2.438 * 1000), 2.79, 1),
    ('BRX 3000', ROUND(4.67 * (3.7 - 1.42), 3), NULL, 15270, ROUND(2.438 * 1000), 3.7, 1),
    ('BRX 4000', ROUND(7.297 * (3.4 - 1.42), 3), NULL, 20255, ROUND(3.048 * 1000), 3.4, 1),
    ('BRX 5000', ROUND(7.297 * (4.01 - 1.42), 3), NULL, 24710, ROUND(3.048 * 1000), 4.01, 1),
    ('BRX 6000', ROUND(10.507 * (3.7 - 1.42), 3), NULL, 31285, ROUND(3.658 * 1000), 3.7, 1),
    ('BRX 9000', ROUND(14.594 * (3.4 - 1.42), 3), NULL, 44355, ROUND(3.048 * 1000), 3.4, 2),
    ('BRX 10000', ROUND(14.594 * (4.01 - 1.42), 3), NULL, 48791, ROUND(3.048 * 1000), 4.01, 2),
    ('BRX 14000', ROUND(21.014 * (3.7 - 1.42), 3), NULL, 66410, ROUND(3.658 * 1000), 3.7, 2);

-- "dimQuarnell$": main line of the "Quarnell" edition, models of "United States", stored in US units
-- (the window converts to metric): position 0 model (not shown), 1 sediment (ft3), 2 oil (gal),
-- 3 total volume (gal), 4 diameter (in), 5 depth (in), 6 chambers. D of a chamber (1.2 ... 3.6 m), H0 and V0 of
-- the "United States"/"Quarnell" tables. 0.028316846592 m3/ft3, 3.785411784 L/gal, 0.0254 m/in.
CREATE TABLE "dimQuarnell$" ("MODEL" TEXT, "SEDIMENT FT3" REAL, "OIL GAL" REAL, "TOTAL VOLUME GAL" REAL, "DIAMETER IN" REAL, "DEPTH IN" REAL, "CHAMBERS" INTEGER);
INSERT INTO "dimQuarnell$" VALUES
    ('BRX 450i', ROUND(1.167 * (1.52 - 0.41) / 0.028316846592, 1), NULL, ROUND(1775 / 3.785411784, 1), ROUND(1.2 / 0.0254, 1), ROUND(1.52 / 0.0254, 1), 1),
    ('BRX 900', ROUND(2.627 * (1.37 - 0.71) / 0.028316846592, 1), NULL, ROUND(3600 / 3.785411784, 1), ROUND(1.8 / 0.0254, 1), ROUND(1.37 / 0.0254, 1), 1),
    ('BRX 1200', ROUND(2.627 * (1.78 - 0.71) / 0.028316846592, 1), NULL, ROUND(4670 / 3.785411784, 1), ROUND(1.8 / 0.0254, 1), ROUND(1.78 / 0.0254, 1), 1),
    ('BRX 1800', ROUND(2.627 * (2.64 - 0.71) / 0.028316846592, 1), NULL, ROUND(6935 / 3.785411784, 1), ROUND(1.8 / 0.0254, 1), ROUND(2.64 / 0.0254, 1), 1),
    ('BRX 2400', ROUND(4.67 * (2.36 - 1.42) / 0.028316846592, 1), NULL, ROUND(9320 / 3.785411784, 1), ROUND(2.4 / 0.0254, 1), ROUND(2.36 / 0.0254, 1), 1),
    ('BRX 3600', ROUND(4.67 * (3.38 - 1.42) / 0.028316846592, 1), NULL, ROUND(14060 / 3.785411784, 1), ROUND(2.4 / 0.0254, 1), ROUND(3.38 / 0.0254, 1), 1),
    ('BRX 4800', ROUND(7.297 * (3.23 - 1.42) / 0.028316846592, 1), NULL, ROUND(19150 / 3.785411784, 1), ROUND(3 / 0.0254, 1), ROUND(3.23 / 0.0254, 1), 1),
    ('BRX 6000', ROUND(7.297 * (3.78 - 1.42) / 0.028316846592, 1), NULL, ROUND(23225 / 3.785411784, 1), ROUND(3 / 0.0254, 1), ROUND(3.78 / 0.0254, 1), 1),
    ('BRX 7200', ROUND(10.507 * (3.38 - 1.42) / 0.028316846592, 1), NULL, ROUND(28085 / 3.785411784, 1), ROUND(3.6 / 0.0254, 1), ROUND(3.38 / 0.0254, 1), 1),
    ('BRX 11000', ROUND(14.594 * (3.23 - 1.42) / 0.028316846592, 1), NULL, ROUND(42370 / 3.785411784, 1), ROUND(3 / 0.0254, 1), ROUND(3.23 / 0.0254, 1), 2),
    ('BRX 13000', ROUND(14.594 * (3.78 - 1.42) / 0.028316846592, 1), NULL, ROUND(50525 / 3.785411784, 1), ROUND(3 / 0.0254, 1), ROUND(3.78 / 0.0254, 1), 2),
    ('BRX 16000', ROUND(21.014 * (3.38 - 1.42) / 0.028316846592, 1), NULL, ROUND(60255 / 3.785411784, 1), ROUND(3.6 / 0.0254, 1), ROUND(3.38 / 0.0254, 1), 2);

-- "dimDostra": the "Dostra" edition and the regions "Australia" and "Asia" (the first 9 rows), models of
-- "Australia", read by field name: "SEDVOL CU-M" sediment (m3), "OILVOL L" oil (L), "TOTVOL L" total
-- capacity (L), "DIAM MM" diameter (mm), "CDEPTH M" depth (m), "CHAMBERS"; the units are those the field
-- names state. D of a chamber (1.2 ... 3.6 m), H0 and V0 of the "Australia"/"Asia" tables.
CREATE TABLE "dimDostra" ("MODEL" TEXT, "SEDVOL CU-M" REAL, "OILVOL L" REAL, "TOTVOL L" REAL, "DIAM MM" REAL, "CDEPTH M" REAL, "CHAMBERS" INTEGER);
INSERT INTO "dimDostra" VALUES
    ('BRX 2', ROUND(1.167 * (1.7 - 0.41), 3), NULL, 1740, ROUND(1.2 * 1000), 1.7, 1),
    ('BRX 3', ROUND(2.627 * (1.68 - 0.71), 3), NULL, 3410, ROUND(1.8 * 1000), 1.68, 1),
    ('BRX 5', ROUND(2.627 * (2.13 - 0.71), 3), NULL, 4550, ROUND(1.8 * 1000), 2.13, 1),
    ('BRX 7', ROUND(2.627 * (3.03 - 0.71), 3), NULL, 6820, ROUND(1.8 * 1000), 3.03, 1),
    ('BRX 9', ROUND(4.67 * (2.69 - 1.42), 3), NULL, 9090, ROUND(2.4 * 1000), 2.69, 1),
    ('BRX 14', ROUND(4.67 * (3.69 - 1.42), 3), NULL, 13640, ROUND(2.4 * 1000), 3.69, 1),
    ('BRX 18', ROUND(7.297 * (3.44 - 1.42), 3), NULL, 18180, ROUND(3 * 1000), 3.44, 1),
    ('BRX 23', ROUND(7.297 * (4.04 - 1.42), 3), NULL, 22730, ROUND(3 * 1000), 4.04, 1),
    ('BRX 27', ROUND(10.507 * (3.84 - 1.42), 3), NULL, 27270, ROUND(3.6 * 1000), 3.84, 1),
    ('BRX 40', ROUND(14.594 * (3.44 - 1.42), 3), NULL, 42370, ROUND(3 * 1000), 3.44, 2),
    ('BRX 50', ROUND(14.594 * (4.04 - 1.42), 3), NULL, 50525, ROUND(3 * 1000), 4.04, 2),
    ('BRX 60', ROUND(21.014 * (3.84 - 1.42), 3), NULL, 60255, ROUND(3.6 * 1000), 3.84, 2);

-- "dimQlt$": the oil/sediment line (shown by the "Brennex" and "Pellory" editions), read from its second
-- record on; the first record states the units. Columns as "dimPellory$". The engine's tables give the
-- oil line only its treatment rates, so each oil-line model takes the dimensions of the main-line model
-- of the same number ("QLT 300" those of "BRX 300", ..., "QLT 14000" those of "BRX 14000"), in the
-- "Pellory"/"Brennex" values of "dimPellory$".
CREATE TABLE "dimQlt$" ("MODEL" TEXT, "SEDIMENT M3" REAL, "OIL L" REAL, "TOTAL VOLUME L" REAL, "DIAMETER MM" REAL, "DEPTH M" REAL, "CHAMBERS" INTEGER);
INSERT INTO "dimQlt$" VALUES
    ('units', 'm3', 'L', 'L', 'mm', 'm', 'count'),
    ('QLT 300', ROUND(1.167 * (1.52 - 0.41), 3), NULL, 1775, ROUND(1.219 * 1000), 1.52, 1),
    ('QLT 750', ROUND(2.627 * (1.57 - 0.71), 3), NULL, 4070, ROUND(1.829 * 1000), 1.57, 1),
    ('QLT 2000', ROUND(4.67 * (2.79 - 1.42), 3), NULL, 11000, ROUND(2.438 * 1000), 2.79, 1),
    ('QLT 4000', ROUND(7.297 * (3.4 - 1.42), 3), NULL, 20255, ROUND(3.048 * 1000), 3.4, 1),
    ('QLT 6000', ROUND(10.507 * (3.7 - 1.42), 3), NULL, 31285, ROUND(3.658 * 1000), 3.7, 1),
    ('QLT 9000', ROUND(14.594 * (3.4 - 1.42), 3), NULL, 44355, ROUND(3.048 * 1000), 3.4, 2),
    ('QLT 14000', ROUND(21.014 * (3.7 - 1.42), 3), NULL, 66410, ROUND(3.658 * 1000), 3.7, 2);
