-- One bounty row per character: bountyhunt gets a primary key and a unique
-- key on charfile, after the rows a character has twice are merged.

-- The primary key: InnoDB reads a table along it, so the rows keep coming in
-- the order they were inserted (the bounty list shows them in that order)
-- and an update keeps a row's place. The rows the table holds get their ids
-- in the order it gives them now, which is that same order.
ALTER TABLE bountyhunt ADD COLUMN id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST;

-- A character with more than one row (two bounty orders at once, each
-- finding no row and inserting one) keeps its first row, with that row's
-- charname and the highest of the credits of its rows. A bounty order writes
-- the new sum into every row of the character, so its rows normally hold the
-- same sum: adding them up would count the same bounty twice, the highest
-- never pays more than was ordered.
UPDATE bountyhunt AS kept
  JOIN (SELECT MIN(id) AS id, MAX(credits) AS credits FROM bountyhunt GROUP BY charfile HAVING COUNT(*) > 1)
    AS merged ON merged.id = kept.id
  SET kept.credits = merged.credits;
DELETE later FROM bountyhunt AS later
  JOIN bountyhunt AS kept ON kept.charfile = later.charfile AND kept.id < later.id;

ALTER TABLE bountyhunt DROP KEY ix_bountyhunt_charfile, ADD UNIQUE KEY uq_bountyhunt_charfile (charfile);

-- undo
ALTER TABLE bountyhunt DROP COLUMN id;
-- The merge has no undo: the rows it took away are gone. Should the key fail
-- after it, version 3 goes on with one row per character, which is what its
-- bounty orders mean to keep (they read a character's first row and write
-- the new sum into all of them).
DO 0;
DO 0;
ALTER TABLE bountyhunt DROP KEY uq_bountyhunt_charfile, ADD KEY ix_bountyhunt_charfile (charfile);
