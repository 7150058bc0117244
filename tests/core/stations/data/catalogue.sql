-- A small station catalogue for the station rules. Table order matters: the first row's state
-- ("Yukon") occurs nowhere else, so the state list passes it over.
CREATE TABLE rainfall (entry INTEGER PRIMARY KEY, stateName TEXT, id INTEGER, Location TEXT, NYRS INTEGER,
    elev REAL, coordinates TEXT, timestep INTEGER, State TEXT, styr INTEGER, endyr INTEGER, filename TEXT,
    stateid INTEGER);
INSERT INTO rainfall (stateName, id, Location, NYRS, elev, coordinates, timestep, State, styr, endyr, filename, stateid) VALUES
    ('Yukon',   11, 'WHITEHORSE', 30, 2300.4, '60°43''0"N, 135°4''0"W', 60, 'YT', 1970, 1999, 'YT0011', 11),
    ('Ontario', 42, 'TORONTO',    30, 1234,   '43°40''0"N , 79°23''0"W', 60, 'ON', 1970, 1999, 'toronto_city', 42),
    ('Alberta',  7, 'CALGARY',    20, NULL,   'no comma here', 15, 'AB', 1980, 1999, '', 7),
    ('',        99, 'NOWHERE',     1, 10,     '', 60, 'NW', 2000, 2000, 'NW0099', 99),
    ('Ontario',  5, 'OTTAWA',     10, 0,      '', 60, 'ON', 1990, 1999, '../../../etc/passwd', 5),
    ('Alberta', 12, 'EDMONTON',   10, 2200,   '', 60, 'AB', NULL, 1999, 'AB0012', 12);
