-- The player's favourites and plays live in a file of their own (player.sqlite), which took them
-- over from this one as it opened: they leave the cache.
DROP TABLE IF EXISTS favourites;
DROP TABLE IF EXISTS plays;
