-- Accepted missions kept in the database, so that they survive a restart.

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

-- undo
DROP TABLE vexa_active_missions;
