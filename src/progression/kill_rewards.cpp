/*
 * A destroyed ship is sorted by its owner: a player's ship goes to the player path, one without a
 * player to the NPC path. Both find the killer through the ship that dealt the blow, then update
 * counters before XP and money, keyed by character file. The entry function opens one ledger batch
 * around either path and catches what they throw, so a failed read skips the steps after it but
 * does not undo those before it.
 */
#include "progression/kill_rewards.h"

#include <string>

#include "common/callback_boundary.h"
#include "common/ledger.h"
#include "common/payout.h"
#include "common/player.h"
#include "common/plugin_state.h"
#include "db/db_text.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "npc/npc_registry.h"
#include "progression/bounty_payout.h"
#include "progression/pvp_xp_guards.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

void playerDestroyed(const DamageList* blow, uint victimID) {
  consoleDebug(L"a player was killed\n");
  if (!blow) return;
  const DamageList damage = *blow;
  // Without a cause no death is counted, not even as one by an NPC.
  if (damage.get_cause() == DC_NONE) return;
  // The inflictor is a ship; the result is 0 when no player flies it.
  const uint killerID = HkGetClientIDByShip(damage.get_inflictor_id());
  const std::wstring victimName = activeCharacterName(victimID);
  const std::string victimFile = activeCharacterFile(victimID);
  // A player's own blow earns him nothing: his death counts as one not
  // caused by another player.
  if (killerID == 0 || killerID == victimID) {
    addPveDeath(victimFile);
    return;
  }
  const std::wstring killerName = activeCharacterName(killerID);
  const std::string killerFile = activeCharacterFile(killerID);
  addPvpDeath(victimFile);
  addPvpKill(killerFile);
  // The guard covers only this block: the counters above and the bounty below do not depend on it.
  // The message spells out 500, so it has to change together with kPvpKillXp.
  if (pvpKillEarnsXp(killerID, killerFile, victimID, victimFile)) {
    grantXp(killerFile, killerName, kPvpKillXp, "kill of " + dbText(victimName));
    PrintUserCmdText(killerID, formatText(L"Earned 500 XP! Current XP: {}", getXp(killerFile).value_or(0)));
  }
  // A bounty that cannot be read counts as none here, so no claim is started.
  if (hasBounty(victimFile).value_or(false)) claimBountyFor(killerFile, killerName, victimFile, victimName);
}

void npcDestroyed(const DamageList* blow, CShip* ship) {
  consoleDebug(L"a npc was killed\n");
  if (!blow) return;
  const DamageList damage = *blow;
  if (damage.get_cause() != DC_NONE) {
    const uint killerID = HkGetClientIDByShip(damage.get_inflictor_id());
    if (killerID == 0) {
      consoleDebug(L"by an npc\n");
    } else {
      consoleDebug(L"by a player\n");
      const std::wstring killerName = activeCharacterName(killerID);
      const std::string killerFile = activeCharacterFile(killerID);
      addPveKill(killerFile);
      const int32_t level = valueOrEnd(getSkills(killerFile)).pvekillreward;
      const int32_t xpAmount = npcKillXp(level);
      grantXp(killerFile, killerName, xpAmount, "npc kill");
      const int64_t xp = getXp(killerFile).value_or(0);
      std::wstring message = formatText(L"Earned {} XP! Current XP: {}.", xpAmount, xp);
      // Each level adds 1000 credits: level 3 gives 3000, level 0 nothing.
      const int32_t bonus = level > 0 ? level * 1000 : 0;
      if (bonus > 0)
        message += formatText(L" Additional {} Credits earned from PVE Kill Reward Boost Skill Level {}.",
                              bonus, level);
      PrintUserCmdText(killerID, message);
      const int64_t paid = payCredits(killerID, bonus);
      // The ledger gets what was really paid, which payCredits returns, not the bonus that was
      // announced.
      if (paid > 0) recordLedger(killerFile, killerName, LedgerKind::KillBonus, paid, 0, "npc kill");
    }
  }
  // Reached for kills by players, by NPCs and without a cause alike, since the registry follows
  // the ship and not the reward.
  onNpcDestroyed(ship->get_id());
}

}  // namespace

// Levels below 7 stay at 50 XP. From 7 on each level adds 50: 7 gives (7 - 5) * 50 = 100, and 10
// gives 250.
int32_t npcKillXp(int32_t level) {
  return level < 7 ? 50 : (level - 5) * 50;
}

void handleShipDestroyed(const DamageList* damage, CShip* ship, uint killed) {
  // Set before the early return, so ignored events leave the default code too.
  pluginReturnCode = DEFAULT_RETURNCODE;
  if (killed != 1 || !ship) return;
  try {
    const LedgerBatch ledgerLines;  // the kill's XP and credits in one write
    const uint victimID = ship->GetOwnerPlayer();
    if (victimID != 0) {
      playerDestroyed(damage, victimID);
    } else {
      npcDestroyed(damage, ship);
    }
  } catch (...) {
    // A failed store read ends the handling quietly; an NPC whose reward
    // failed stays registered until the next clean-up. Only an unexpected
    // error is reported.
    noteCaughtError("OnShipDestroyed");
  }
}
