-- The samples each game plays and the set whose samples it shares, beside its other information:
-- empty until the information is read again.
ALTER TABLE games ADD COLUMN sampleof TEXT;
ALTER TABLE games ADD COLUMN samples TEXT;
