-- The writes a game server's queue has applied, so that none is applied twice.

-- The highest sequence number of the queued writes each game server has
-- applied: written in the same transaction as the writes themselves, and read
-- by the server's write queue before it tries again after a connection was
-- lost, so that a write whose commit went through unanswered is skipped.
CREATE TABLE vexa_applied_writes (
  server VARCHAR(255) NOT NULL PRIMARY KEY,
  sequence BIGINT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- undo
DROP TABLE vexa_applied_writes;
