-- The player's own, by the emulator's path and the set, whatever build of the emulator.
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS favourites (emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, added INTEGER NOT NULL,
    PRIMARY KEY (emulator_path, set_name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS plays (id INTEGER PRIMARY KEY, emulator_path TEXT NOT NULL, set_name TEXT NOT NULL,
    started INTEGER NOT NULL, seconds INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS plays_by_set ON plays (emulator_path, set_name);
