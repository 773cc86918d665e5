-- The bounties a game server has claimed and not yet paid to their hunters.

-- A bounty is paid in two steps, each of which happens once: the claim takes
-- the bounty's row and records its sum here, in one transaction, so that a
-- bounty is claimed by one kill on one server only; the server that claimed
-- it then pays the hunter and removes the claim. A claim still here after a
-- crash or a lost answer is paid by its server at its next read of them.
CREATE TABLE vexa_bounty_claims (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  server VARCHAR(255) NOT NULL,
  charfile VARCHAR(255) NOT NULL,
  charname VARCHAR(255) NOT NULL DEFAULT '',
  hunter_charfile VARCHAR(255) NOT NULL,
  hunter_name VARCHAR(255) NOT NULL DEFAULT '',
  credits BIGINT NOT NULL,
  claimed_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY ix_vexa_bounty_claims_server (server, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- undo
DROP TABLE vexa_bounty_claims;
