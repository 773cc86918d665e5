-- The ledger of every change of credits or XP.

-- The ledger: one row for every change of credits or XP the plugin made to a
-- character while [Audit] Ledger is true (credits and xp signed, negative
-- for what the character lost). Rows are only ever added; operators prune
-- old ones by logged_at.
CREATE TABLE vexa_ledger (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at DATETIME NOT NULL,
  charfile VARCHAR(255) NOT NULL,
  charname VARCHAR(255) NOT NULL DEFAULT '',
  kind VARCHAR(32) NOT NULL,
  credits BIGINT NOT NULL DEFAULT 0,
  xp BIGINT NOT NULL DEFAULT 0,
  detail VARCHAR(255) NOT NULL DEFAULT '',
  KEY ix_vexa_ledger_charfile (charfile, id),
  KEY ix_vexa_ledger_logged_at (logged_at)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- undo
DROP TABLE vexa_ledger;
