-- The VEXA database: every table and column the plugin's statements use.
-- The plugin creates nothing itself; an operator loads this file once into
-- the empty schema named in config.cfg ([SQL] SQLServerDatabase). It is the
-- schema that every migration of db/migrations makes, and it records them, so
-- that vexa-db migrate takes the database on from here.
--
-- Text columns are utf8mb4 with a binary collation, so that names compare
-- exactly as the game spells them (the plugin finds rows by equality).
-- The plugin talks to the server in UTF-8 (utf8mb4), so every name is stored
-- as the characters it has, also those outside any single-byte code page.

-- Probed by the plugin's connection test at start-up.
CREATE TABLE con_test (
  id INT NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- One row per game account.
CREATE TABLE mp_ids (
  mp_id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_name VARCHAR(255) NOT NULL,
  discord_account VARCHAR(255) NOT NULL DEFAULT '',
  UNIQUE KEY uq_mp_ids_id_name (id_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The registration PIN of an account; one row per account.
CREATE TABLE mpid_connect (
  id_name VARCHAR(255) NOT NULL,
  PIN VARCHAR(64) NOT NULL DEFAULT '',
  UNIQUE KEY uq_mpid_connect_id_name (id_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- One row per character; mp_id holds the account name (mp_ids.id_name).
-- id is renumbered from 1 at every start of the plugin.
CREATE TABLE mp_chars (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  charfile VARCHAR(255) NOT NULL,
  mp_id VARCHAR(255) NOT NULL,
  charname VARCHAR(255) NOT NULL,
  credits INT NOT NULL DEFAULT 0,
  skilltree VARCHAR(32) NOT NULL DEFAULT '',
  KEY ix_mp_chars_charfile (charfile),
  KEY ix_mp_chars_mp_id (mp_id),
  KEY ix_mp_chars_charname (charname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Kill and death counters and experience points per character.
CREATE TABLE mp_kills (
  charfile VARCHAR(255) NOT NULL,
  pve INT NOT NULL DEFAULT 0,
  pvp INT NOT NULL DEFAULT 0,
  pvp_deaths INT NOT NULL DEFAULT 0,
  pve_deaths INT NOT NULL DEFAULT 0,
  xp BIGINT NOT NULL DEFAULT 0,
  UNIQUE KEY uq_mp_kills_charfile (charfile)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Skill levels per character.
CREATE TABLE skills (
  charfile VARCHAR(255) NOT NULL,
  tradecreditsboost INT NOT NULL DEFAULT 0,
  autotradewaypoint INT NOT NULL DEFAULT 0,
  pvekillreward INT NOT NULL DEFAULT 0,
  waypointbot INT NOT NULL DEFAULT 0,
  KEY ix_skills_charfile (charfile)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- XP cost of each level of each skill; maintained by the operators.
CREATE TABLE skills_settings (
  skillname VARCHAR(64) NOT NULL PRIMARY KEY,
  lvl1 INT NOT NULL DEFAULT 0,
  lvl2 INT NOT NULL DEFAULT 0,
  lvl3 INT NOT NULL DEFAULT 0,
  lvl4 INT NOT NULL DEFAULT 0,
  lvl5 INT NOT NULL DEFAULT 0,
  lvl6 INT NOT NULL DEFAULT 0,
  lvl7 INT NOT NULL DEFAULT 0,
  lvl8 INT NOT NULL DEFAULT 0,
  lvl9 INT NOT NULL DEFAULT 0,
  lvl10 INT NOT NULL DEFAULT 0,
  required_skill VARCHAR(64) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Open bounties on characters, one row per character. The table is read
-- along id, so the rows come in the order they were inserted.
CREATE TABLE bountyhunt (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  charfile VARCHAR(255) NOT NULL,
  credits BIGINT NOT NULL DEFAULT 0,
  charname VARCHAR(255) NOT NULL DEFAULT '',
  UNIQUE KEY uq_bountyhunt_charfile (charfile)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Star systems with their display names and area tax (a decimal integer as
-- text; empty for none). The tax is set by the operators.
CREATE TABLE vexa_systems (
  system_id INT UNSIGNED NOT NULL,
  nickname VARCHAR(255) NOT NULL DEFAULT '',
  tax VARCHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uq_vexa_systems_system_id (system_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The accepted trade and PvE mission of each character, kept so that they
-- survive a restart of the server. An empty trade_good means no trade
-- mission, an empty pve_holder no PvE mission; a row with neither is deleted.
-- The good's market line and the wave progress are not kept: the good is
-- looked up in the market of trade_offering_base_id again, and a PvE mission
-- starts again from its first wave.
CREATE TABLE vexa_active_missions (
  charfile VARCHAR(255) NOT NULL PRIMARY KEY,
  trade_good VARCHAR(255) NOT NULL DEFAULT '',
  trade_offering_base_id INT UNSIGNED NOT NULL DEFAULT 0,
  trade_destination_base_id INT UNSIGNED NOT NULL DEFAULT 0,
  trade_destination_system_id INT UNSIGNED NOT NULL DEFAULT 0,
  trade_destination_base VARCHAR(255) NOT NULL DEFAULT '',
  trade_jumps INT NOT NULL DEFAULT 0,
  trade_reward INT NOT NULL DEFAULT 0,
  trade_amount INT NOT NULL DEFAULT 0,
  trade_delivered INT NOT NULL DEFAULT 0,
  pve_holder VARCHAR(255) NOT NULL DEFAULT '',
  pve_kind VARCHAR(32) NOT NULL DEFAULT '',
  pve_system_id INT UNSIGNED NOT NULL DEFAULT 0,
  pve_x DOUBLE NOT NULL DEFAULT 0,
  pve_y DOUBLE NOT NULL DEFAULT 0,
  pve_z DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_11 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_12 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_13 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_21 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_22 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_23 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_31 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_32 DOUBLE NOT NULL DEFAULT 0,
  pve_orientation_33 DOUBLE NOT NULL DEFAULT 0,
  pve_enemy_faction VARCHAR(255) NOT NULL DEFAULT '',
  pve_loadout VARCHAR(255) NOT NULL DEFAULT '',
  pve_ship_archetype VARCHAR(255) NOT NULL DEFAULT '',
  pve_pilot VARCHAR(255) NOT NULL DEFAULT '',
  pve_state_graph VARCHAR(255) NOT NULL DEFAULT '',
  pve_level VARCHAR(255) NOT NULL DEFAULT '',
  pve_npc_class VARCHAR(255) NOT NULL DEFAULT '',
  pve_trigger_distance DOUBLE NOT NULL DEFAULT 0,
  pve_npcs_per_wave INT NOT NULL DEFAULT 0,
  pve_waves INT NOT NULL DEFAULT 0,
  pve_reward INT NOT NULL DEFAULT 0,
  pve_offering_base_id INT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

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

-- The highest sequence number of the queued writes each game server has
-- applied: written in the same transaction as the writes themselves, and read
-- by the server's write queue before it tries again after a connection was
-- lost, so that a write whose commit went through unanswered is skipped.
CREATE TABLE vexa_applied_writes (
  server VARCHAR(255) NOT NULL PRIMARY KEY,
  sequence BIGINT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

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

-- The migrations of db/migrations applied to this database; written by
-- vexa-db migrate. The plugin reads the highest version at start-up.
CREATE TABLE vexa_schema_migrations (
  version INT NOT NULL PRIMARY KEY,
  name VARCHAR(255) NOT NULL,
  applied_at DATETIME NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

INSERT INTO vexa_schema_migrations (version, name, applied_at) VALUES
  (1, 'first_tables', NOW()),
  (2, 'active_missions', NOW()),
  (3, 'ledger', NOW()),
  (4, 'bountyhunt_key', NOW()),
  (5, 'applied_writes', NOW()),
  (6, 'bounty_claims', NOW());
