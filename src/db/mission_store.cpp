/*
 * Keeps a character's trade mission and PvE mission as two halves of one table row. Storing a half
 * inserts the row or overwrites that half's columns; clearing a half resets its columns and
 * removes the row once both are blank. An empty trade_good or pve_holder marks a half as absent,
 * and both deleting and loading depend on that. Changes are submitted as write records whose
 * values follow the statements' placeholders, while loading runs directly as a store operation.
 */
#include "db/mission_store.h"

#include "db/connection.h"
#include "db/store_operation.h"

namespace {

// The statements of the mission store.
namespace statements {
// The update list names only trade columns, so storing a trade mission leaves the PvE half of an
// existing row alone. The charfile needs a unique key for this to update instead of adding a
// second row. The ten placeholders are filled in the order in which storeTradeMission lists its
// values.
constexpr const char* kStoreTrade =
    "INSERT INTO vexa_active_missions (charfile, trade_good, trade_offering_base_id, "
    "trade_destination_base_id, trade_destination_system_id, trade_destination_base, trade_jumps, "
    "trade_reward, trade_amount, trade_delivered) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON DUPLICATE KEY UPDATE trade_good = VALUES(trade_good), "
    "trade_offering_base_id = VALUES(trade_offering_base_id), "
    "trade_destination_base_id = VALUES(trade_destination_base_id), "
    "trade_destination_system_id = VALUES(trade_destination_system_id), "
    "trade_destination_base = VALUES(trade_destination_base), trade_jumps = VALUES(trade_jumps), "
    "trade_reward = VALUES(trade_reward), trade_amount = VALUES(trade_amount), "
    "trade_delivered = VALUES(trade_delivered)";
// Resets the columns instead of deleting the row, which may still hold a PvE mission. The empty
// trade_good is what marks the half as absent; a new trade column has to be added here as well as
// to the store statement.
constexpr const char* kClearTrade =
    "UPDATE vexa_active_missions SET trade_good = '', trade_offering_base_id = 0, "
    "trade_destination_base_id = 0, trade_destination_system_id = 0, trade_destination_base = '', "
    "trade_jumps = 0, trade_reward = 0, trade_amount = 0, trade_delivered = 0 WHERE charfile = ?";
// Mirrors the trade statement for the PvE half: 28 columns, 28 placeholders, and an update list
// without the trade columns. A column added to one of these lists must be added to the others and
// to the values in storePveMission, at the same position.
constexpr const char* kStorePve =
    "INSERT INTO vexa_active_missions (charfile, pve_holder, pve_kind, pve_system_id, pve_x, pve_y, pve_z, "
    "pve_orientation_11, pve_orientation_12, pve_orientation_13, pve_orientation_21, pve_orientation_22, "
    "pve_orientation_23, pve_orientation_31, pve_orientation_32, pve_orientation_33, pve_enemy_faction, "
    "pve_loadout, pve_ship_archetype, pve_pilot, pve_state_graph, pve_level, pve_npc_class, "
    "pve_trigger_distance, pve_npcs_per_wave, pve_waves, pve_reward, pve_offering_base_id) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON DUPLICATE KEY UPDATE pve_holder = VALUES(pve_holder), pve_kind = VALUES(pve_kind), "
    "pve_system_id = VALUES(pve_system_id), pve_x = VALUES(pve_x), pve_y = VALUES(pve_y), "
    "pve_z = VALUES(pve_z), pve_orientation_11 = VALUES(pve_orientation_11), "
    "pve_orientation_12 = VALUES(pve_orientation_12), pve_orientation_13 = VALUES(pve_orientation_13), "
    "pve_orientation_21 = VALUES(pve_orientation_21), pve_orientation_22 = VALUES(pve_orientation_22), "
    "pve_orientation_23 = VALUES(pve_orientation_23), pve_orientation_31 = VALUES(pve_orientation_31), "
    "pve_orientation_32 = VALUES(pve_orientation_32), pve_orientation_33 = VALUES(pve_orientation_33), "
    "pve_enemy_faction = VALUES(pve_enemy_faction), pve_loadout = VALUES(pve_loadout), "
    "pve_ship_archetype = VALUES(pve_ship_archetype), pve_pilot = VALUES(pve_pilot), "
    "pve_state_graph = VALUES(pve_state_graph), pve_level = VALUES(pve_level), "
    "pve_npc_class = VALUES(pve_npc_class), pve_trigger_distance = VALUES(pve_trigger_distance), "
    "pve_npcs_per_wave = VALUES(pve_npcs_per_wave), pve_waves = VALUES(pve_waves), "
    "pve_reward = VALUES(pve_reward), pve_offering_base_id = VALUES(pve_offering_base_id)";
constexpr const char* kClearPve =
    "UPDATE vexa_active_missions SET pve_holder = '', pve_kind = '', pve_system_id = 0, pve_x = 0, "
    "pve_y = 0, pve_z = 0, pve_orientation_11 = 0, pve_orientation_12 = 0, pve_orientation_13 = 0, "
    "pve_orientation_21 = 0, pve_orientation_22 = 0, pve_orientation_23 = 0, pve_orientation_31 = 0, "
    "pve_orientation_32 = 0, pve_orientation_33 = 0, pve_enemy_faction = '', pve_loadout = '', "
    "pve_ship_archetype = '', pve_pilot = '', pve_state_graph = '', pve_level = '', pve_npc_class = '', "
    "pve_trigger_distance = 0, pve_npcs_per_wave = 0, pve_waves = 0, pve_reward = 0, "
    "pve_offering_base_id = 0 WHERE charfile = ?";
// Tests the same two markers that loadStoredMissions uses, so a row is removed only when loading
// would find no mission in it.
constexpr const char* kDeleteIfEmpty =
    "DELETE FROM vexa_active_missions WHERE charfile = ? AND trade_good = '' AND pve_holder = ''";
constexpr const char* kDelete = "DELETE FROM vexa_active_missions WHERE charfile = ?";
// The readers fetch columns by name, so the order of the table's columns does not matter to them.
constexpr const char* kLoad = "SELECT * FROM vexa_active_missions WHERE charfile = ?";
}  // namespace statements

// The orientation columns, row by row.
constexpr const char* kOrientationColumns[3][3] = {
    {"pve_orientation_11", "pve_orientation_12", "pve_orientation_13"},
    {"pve_orientation_21", "pve_orientation_22", "pve_orientation_23"},
    {"pve_orientation_31", "pve_orientation_32", "pve_orientation_33"}};

// Read through 64 bits because an id may exceed the signed 32-bit range: 3000000000 does not fit
// an int32_t but survives this path unchanged.
uint unsignedColumn(sql::ResultSet& row, const char* column) {
  return static_cast<uint>(row.getInt64(column));
}

// The connector delivers floating-point columns as double; the cast narrows to the float that
// positions and orientations use.
float floatColumn(sql::ResultSet& row, const char* column) {
  return static_cast<float>(row.getDouble(column));
}

// Expects the result set to stand on a row already: it neither advances it nor checks whether the
// half is present, which loadStoredMissions does first.
StoredTradeMission readTrade(sql::ResultSet& row) {
  StoredTradeMission mission;
  mission.good = row.getString("trade_good");
  mission.offeringBaseId = unsignedColumn(row, "trade_offering_base_id");
  mission.destinationBaseId = unsignedColumn(row, "trade_destination_base_id");
  mission.destinationSystemId = unsignedColumn(row, "trade_destination_system_id");
  mission.destinationBaseNickname = row.getString("trade_destination_base");
  mission.jumps = row.getInt("trade_jumps");
  mission.reward = row.getInt("trade_reward");
  mission.amount = row.getInt("trade_amount");
  mission.delivered = row.getInt("trade_delivered");
  return mission;
}

// Like readTrade, works on the current row and leaves the test of pve_holder to the caller.
StoredPveMission readPve(sql::ResultSet& row) {
  StoredPveMission mission;
  mission.holderName = row.getString("pve_holder");
  mission.kind = row.getString("pve_kind");
  mission.systemId = unsignedColumn(row, "pve_system_id");
  mission.position = {floatColumn(row, "pve_x"), floatColumn(row, "pve_y"), floatColumn(row, "pve_z")};
  // Indices count from 0 and column names from 1, so data[1][2] comes from pve_orientation_23.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mission.orientation.data[i][j] = floatColumn(row, kOrientationColumns[i][j]);
  mission.enemyFaction = row.getString("pve_enemy_faction");
  // A reference, so the assignments below fill the mission's own archetype.
  NpcShipArch& arch = mission.npcArchetype;
  arch.loadout = row.getString("pve_loadout");
  arch.ship_archetype = row.getString("pve_ship_archetype");
  arch.pilot = row.getString("pve_pilot");
  arch.state_graph = row.getString("pve_state_graph");
  arch.level = row.getString("pve_level");
  arch.npc_class = row.getString("pve_npc_class");
  mission.triggerDistance = static_cast<double>(row.getDouble("pve_trigger_distance"));
  mission.npcsPerWave = row.getInt("pve_npcs_per_wave");
  mission.waves = row.getInt("pve_waves");
  mission.reward = row.getInt("pve_reward");
  mission.offeringBaseId = unsignedColumn(row, "pve_offering_base_id");
  return mission;
}

// One part forgotten, and the row with it once both parts are.
void clearPart(const StoreSession& db, const char* clear, const std::string& charfile) {
  // The reset must come first, since the delete looks for the blank marker it leaves. With both
  // missions stored, clearing the trade half leaves pve_holder filled and the delete matches
  // nothing; clearing the PvE half afterwards removes the row.
  db.update(clear, {charfile});
  db.update(statements::kDeleteIfEmpty, {charfile});
}

// Value 0 is the charfile, the only value storeTradeMission puts into a clearing record.
void runClearTrade(const StoreSession& db, const WriteRecord& record) {
  clearPart(db, statements::kClearTrade, textValue(record, 0));
}

void runClearPve(const StoreSession& db, const WriteRecord& record) {
  clearPart(db, statements::kClearPve, textValue(record, 0));
}

// A kind that needs one fixed statement names its text; the two clearing kinds need two statements
// in sequence and name a function instead.
constexpr WriteStatement kWrites[] = {
    {WriteKind::tradeMission, statements::kStoreTrade, nullptr},
    {WriteKind::tradeMissionCleared, nullptr, runClearTrade},
    {WriteKind::pveMission, statements::kStorePve, nullptr},
    {WriteKind::pveMissionCleared, nullptr, runClearPve},
    {WriteKind::missionsDeleted, statements::kDelete, nullptr},
};

}  // namespace

WriteOutcome storeTradeMission(const std::string& charfile,
                               const std::optional<StoredTradeMission>& mission) {
  // No mission means forgetting the stored one: a record of another kind, which carries just the
  // charfile.
  if (!mission) return submitWrite({WriteKind::tradeMissionCleared, {charfile}, aboutCharacter(charfile)});
  const StoredTradeMission& m = *mission;
  // The values are matched to the placeholders by position alone, so their order must stay that of
  // the column list in kStoreTrade.
  return submitWrite({WriteKind::tradeMission,
                      {charfile, m.good, m.offeringBaseId, m.destinationBaseId, m.destinationSystemId,
                       m.destinationBaseNickname, m.jumps, m.reward, m.amount, m.delivered},
                      aboutCharacter(charfile)});
}

WriteOutcome storePveMission(const std::string& charfile, const std::optional<StoredPveMission>& mission) {
  if (!mission) return submitWrite({WriteKind::pveMissionCleared, {charfile}, aboutCharacter(charfile)});
  const StoredPveMission& m = *mission;
  const auto& o = m.orientation.data;
  const NpcShipArch& a = m.npcArchetype;
  // Widening a float to double is exact, so binding the coordinates this way adds no rounding of
  // its own.
  auto d = [](float value) { return static_cast<double>(value); };
  // The order is that of the columns in kStorePve: the position takes values 5 to 7, the
  // orientation values 8 to 16 row by row, and the offering base comes last as value 28.
  return submitWrite(
      {WriteKind::pveMission,
       {charfile,         m.holderName, m.kind,        m.systemId,      d(m.position.x), d(m.position.y),
        d(m.position.z),  d(o[0][0]),   d(o[0][1]),    d(o[0][2]),      d(o[1][0]),      d(o[1][1]),
        d(o[1][2]),       d(o[2][0]),   d(o[2][1]),    d(o[2][2]),      m.enemyFaction,  a.loadout,
        a.ship_archetype, a.pilot,      a.state_graph, a.level,         a.npc_class,     m.triggerDistance,
        m.npcsPerWave,    m.waves,      m.reward,      m.offeringBaseId},
       aboutCharacter(charfile)});
}

StoreRead<StoredMissions> loadStoredMissions(const std::string& charfile) {
  // The default-made result is the one for an operation that fails; a successful read is built
  // from a StoredMissions, even an empty one, so callers can tell "no missions" from "not read".
  return runStoreOperation(StoreRead<StoredMissions>(), [&](StoreSession& db) {
    return db.query(statements::kLoad, {charfile}, [](sql::ResultSet& rows) {
      StoredMissions stored;
      // A character without a row is a successful read with neither mission set.
      if (!rows.next()) return StoreRead<StoredMissions>(stored);
      // Each half is filled only when its marker column is not empty; a cleared half holds blanks
      // and zeros that must not appear as a mission.
      if (!std::string(rows.getString("trade_good")).empty()) stored.trade = readTrade(rows);
      if (!std::string(rows.getString("pve_holder")).empty()) stored.pve = readPve(rows);
      return StoreRead<StoredMissions>(stored);
    });
  });
}

// Removes the whole row with both halves at once, so the markers need no check.
WriteOutcome deleteStoredMissions(const std::string& charfile) {
  return submitWrite({WriteKind::missionsDeleted, {charfile}, aboutCharacter(charfile)});
}

std::span<const WriteStatement> missionWrites() {
  // The span refers to the constant table above, which lives as long as the program, so callers
  // may keep it.
  return kWrites;
}
