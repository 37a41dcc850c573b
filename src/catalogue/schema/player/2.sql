-- The build (its emulator's path) the player chose for a set.
CREATE TABLE IF NOT EXISTS pins (set_name TEXT PRIMARY KEY, emulator_path TEXT NOT NULL) WITHOUT ROWID;
