#include "frame/refusals.h"

#include "channel/bounty_hunt.h"
#include "db/store_writes.h"
#include "progression/skills.h"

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

}  // namespace

void installRefusalHandlers() {
  for (const RefusalRow& row : kRefusalTable) setRefusalHandler(row.kind, row.handler);
}
