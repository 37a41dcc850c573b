-- Each game's refresh rate ("video ( … freq 60.606060 )"), which makes the emulator's frames a
-- second a share of full speed: empty until the information is read again.
ALTER TABLE games ADD COLUMN refresh REAL;
