/*
 * Drives the in-memory stores together: dropping them, filling them early and re-reading them on a
 * timer. The periodic service delivers finished queue results first, in every mode, and goes on to
 * the timer only in write-behind mode.
 */
#include "db/store_caches.h"

#include <optional>

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/progress_store.h"
#include "db/system_store.h"
#include "db/write_behind.h"
#include "platform/game.h"

namespace {

constexpr int64_t kRefreshIntervalMs = 30000;
std::optional<int64_t> lastRefreshMs;  // none before the first service

}  // namespace

void forgetStoreCaches() {
  forgetProgressCache();
  forgetBounties();
  forgetSystemTaxes();
  forgetDiscordLinks();
}

void preloadStoreCaches() {
  if (!writeBehindActive()) return;
  // Called only for the read it causes; the answer is dropped, as are the taxes below.
  hasBounty("");
  for (const Universe::ISystem* system = Universe::GetFirstSystem(); system != nullptr;
       system = Universe::GetNextSystem())
    getSystemTax(system->id);
}

void refreshStoreCaches() {
  refreshSkillCosts();
  refreshBounties();
  refreshSystemTaxes();
  refreshDiscordLinks();
}

void serviceStoreCaches(int64_t nowMs) {
  runWriteBehindResults();
  if (!writeBehindActive()) return;
  // The first service only starts the clock: begun at 1000, the first refresh comes at 31000 or
  // later.
  if (!lastRefreshMs) {
    lastRefreshMs = nowMs;
    return;
  }
  if (nowMs - *lastRefreshMs < kRefreshIntervalMs) return;
  lastRefreshMs = nowMs;
  refreshStoreCaches();
}

void resetStoreCacheTimer() {
  lastRefreshMs.reset();
}
