/*
 * Takes the plugin back to its unstarted state in three nested steps: the widest calls the middle
 * one, which calls the narrowest amid its own resets. The state itself stays with the modules that
 * own it, each clearing its own.
 */
#include "frame/plugin_reset.h"

#include "accounts/character_deletion.h"
#include "channel/client_channel.h"
#include "channel/standing_buoys.h"
#include "common/guards.h"
#include "common/ledger.h"
#include "common/plugin_state.h"
#include "db/connection.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "frame/refusals.h"
#include "frame/settings.h"
#include "frame/timers.h"
#include "gamedata/game_data.h"
#include "gamedata/resource_strings.h"
#include "missions/encounter_cooldown.h"
#include "missions/mission_state.h"
#include "missions/pve_presence.h"
#include "missions/stored_missions.h"
#include "navigation/waypoints.h"
#include "npc/npc_config.h"
#include "npc/npc_registry.h"
#include "npc/standing_stations.h"
#include "progression/pvp_xp_guards.h"
#include "trade/trade_log.h"
#include "util/seed_buffer.h"

void resetPluginRegistries() {
  resetNpcRegistry();
  resetMissionState();
  resetStoredMissions();
  resetWaypoints();
  resetClientChannel();
  resetStandingBuoys();
  resetStandingStations();
  resetTimers();
  resetLastWaveMembers();
  resetEncounterCooldowns();
  resetPvpXpCooldowns();
  resetCharacterDeletions();
}

void resetPluginKeepingGameData() {
  // Both writers stop before the settings below are cleared, so what is queued is still written
  // with the database settings it was made under.
  stopTradeLog();
  stopWriteBehind();
  closeWriteJournal();
  forgetStoreCaches();
  resetStoreCacheTimer();
  // The handlers are put back, not removed: a reset plugin can answer refused writes without
  // another start-up.
  installRefusalHandlers();
  resetPluginRegistries();
  resetPluginState();
  resetGuards();
  resetLedger();
  resetSettings();
  resetDatabaseSettings();
  closeKeptConnection();
  clearNpcConfig();
  resetSeedBuffer();
}

void resetPlugin() {
  resetPluginKeepingGameData();
  resetGameData();
  resetResourceDlls();
}
