-- Each game's controls, screen and history text beside its other information: empty until the
-- information is read again.
ALTER TABLE games ADD COLUMN players INTEGER;
ALTER TABLE games ADD COLUMN control TEXT;
ALTER TABLE games ADD COLUMN buttons INTEGER;
ALTER TABLE games ADD COLUMN coins INTEGER;
ALTER TABLE games ADD COLUMN screen TEXT;
ALTER TABLE games ADD COLUMN orientation TEXT;
ALTER TABLE games ADD COLUMN history TEXT;
