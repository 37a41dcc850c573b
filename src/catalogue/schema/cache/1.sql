-- The cache of what Kivrel learns, first version: one row for each build of the emulator, its
-- games in the order of its information (each game's ROM files in one value), what each set's
-- archive and folder looked like at the last check and its result; and, in this version only, the
-- player's favourites and plays.
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS emulators (id INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL,
    modified INTEGER NOT NULL, info_source INTEGER, info_read INTEGER, UNIQUE (path, size, modified));
CREATE TABLE IF NOT EXISTS games (emulator INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
    description TEXT, year TEXT, manufacturer TEXT, cloneof TEXT, romof TEXT, is_bios INTEGER NOT NULL,
    driver_status TEXT, roms BLOB, PRIMARY KEY (emulator, position)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS archives (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, zip_size INTEGER,
    zip_time INTEGER, folder_size INTEGER, folder_files INTEGER, folder_time INTEGER,
    PRIMARY KEY (emulator, set_name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS checks (emulator INTEGER NOT NULL, set_name TEXT NOT NULL, status INTEGER NOT NULL,
    problems BLOB, PRIMARY KEY (emulator, set_name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS favourites (emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, added INTEGER NOT NULL,
    PRIMARY KEY (emulator_path, set_name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS plays (id INTEGER PRIMARY KEY, emulator_path TEXT NOT NULL, set_name TEXT NOT NULL,
    started INTEGER NOT NULL, seconds INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS plays_by_set ON plays (emulator_path, set_name);
