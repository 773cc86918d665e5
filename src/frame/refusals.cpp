#include "frame/refusals.h"

#include "channel/bounty_hunt.h"
#include "common/player.h"
#include "db/db_text.h"
#include "db/store_writes.h"
#include "db/write_behind.h"
#include "platform/host.h"
#include "progression/bounty_payout.h"
#include "progression/skills.h"
#include "util/console.h"

namespace {

struct RefusalRow {
  WriteKind kind;
  RefusalHandler handler;
};

// The writes whose refusal the player must learn of, or be paid back for, as
// in the modes that wait for the database.
constexpr RefusalRow kRefusalTable[] = {
    {WriteKind::bountyOrder, refundRefusedBountyOrder},
    {WriteKind::skillPurchase, answerRefusedSkillPurchase},
};

// Every other refused write is named on the console with its character's
// name (that of the pilot in game who plays it, when the write did not say)
// and its amount.
void nameRefusedWrite(const WriteRecord& record) {
  WriteRecord named = record;
  if (named.about.charname.empty())
    if (const uint clientID = clientOfCharacterFile(named.about.charfile))
      named.about.charname = dbText(activeCharacterName(clientID));
  consoleError(refusedWriteLine(named));
}

}  // namespace

void installRefusalHandlers() {
  for (const RefusalRow& row : kRefusalTable) setRefusalHandler(row.kind, row.handler);
  setDefaultRefusalHandler(nameRefusedWrite);
  // Claims whose answer an outage kept back are paid once it is over.
  setDatabaseBackHandler(payOpenBountyClaims);
}
