-- How fast a play ran, when the emulator said it (by the play's id): the share of the game's
-- refresh rate it reached, and the DOSBox settings it ran with (cycles "max", "auto" or a number;
-- the core; the emulator's frameskip, -1 for its own).
CREATE TABLE IF NOT EXISTS speeds (play INTEGER PRIMARY KEY, share REAL NOT NULL, cycles TEXT NOT NULL,
    core TEXT NOT NULL, frameskip INTEGER NOT NULL);
-- The DOSBox settings the player gave a set for one build (its emulator's path).
CREATE TABLE IF NOT EXISTS tunings (emulator_path TEXT NOT NULL, set_name TEXT NOT NULL, cycles TEXT NOT NULL,
    core TEXT NOT NULL, frameskip INTEGER NOT NULL, PRIMARY KEY (emulator_path, set_name)) WITHOUT ROWID;
