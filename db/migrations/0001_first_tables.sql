-- The first tables: accounts, characters, kills and experience points,
-- skills and their costs, bounties, and the systems with their area tax.
--
-- Text columns are utf8mb4 with a binary collation, so that names compare
-- exactly as the game spells them (the plugin finds rows by equality).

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

-- Open bounties on characters.
CREATE TABLE bountyhunt (
  charfile VARCHAR(255) NOT NULL,
  credits BIGINT NOT NULL DEFAULT 0,
  charname VARCHAR(255) NOT NULL DEFAULT '',
  KEY ix_bountyhunt_charfile (charfile)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Star systems with their display names and area tax (a decimal integer as
-- text; empty for none). The tax is set by the operators.
CREATE TABLE vexa_systems (
  system_id INT UNSIGNED NOT NULL,
  nickname VARCHAR(255) NOT NULL DEFAULT '',
  tax VARCHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY uq_vexa_systems_system_id (system_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- undo
DROP TABLE con_test;
DROP TABLE mp_ids;
DROP TABLE mpid_connect;
DROP TABLE mp_chars;
DROP TABLE mp_kills;
DROP TABLE skills;
DROP TABLE skills_settings;
DROP TABLE bountyhunt;
DROP TABLE vexa_systems;
