/*
 * Carries out the admin commands that list or clear bounties and set a system's area tax. Each
 * command checks its arguments and, where it changes something, the change right, then calls the
 * store and reports through AdminReply. A path ends either in an error reply or in ok() after its
 * lines, so a new branch must return right after reporting an error.
 */
#include "channel/bounty_tax_admin.h"

#include <optional>
#include <string>
#include <vector>

#include "common/admin_numbers.h"
#include "db/bounty_store.h"
#include "db/db_text.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "db/write_behind.h"
#include "gamedata/resource_strings.h"
#include "gamedata/universe.h"
#include "util/text_format.h"

namespace {

constexpr const wchar_t* kBountyUsage = L"usage: vexa bounty list | vexa bounty NAME clear";
constexpr const wchar_t* kTaxUsage = L"usage: vexa tax SYSTEM CREDITS";

void listBounties(AdminReply& reply) {
  std::optional<std::vector<BountySum>> bounties;
  // A database known to be away is not asked at all; bounties then stays unset, just as after a
  // failed read, and both cases reach the fallback below.
  if (!databaseKnownAway()) bounties = listBountySums();
  // In write-behind mode memory answers while the database does not.
  if (!bounties && answersFromMemory()) {
    bounties = rememberedBountySums();
    if (bounties) reply.fromMemory();
  }
  if (!bounties) return reply.databaseError();
  if (bounties->empty()) reply.line(L"no open bounties");
  for (const BountySum& bounty : *bounties)
    reply.line(formatText(L"{} (file {}): {}", wideFromDb(bounty.charname), wideFromDb(bounty.charfile),
                          bounty.credits));
  reply.ok();
}

void clearBountyOn(AdminReply& reply, const std::wstring& name) {
  if (!reply.requireChangeRight()) return;
  const std::optional<std::string> charfile = findCharacterFile(reply, name);
  if (!charfile) return;
  const StoreRead<ClearedBounty> cleared = clearBounty(*charfile);
  // An unset result means the store failed, while found == false means it answered and there was
  // nothing to clear; the admin gets a different error for each.
  if (!cleared) return reply.databaseError();
  if (!cleared->found) return reply.error(formatText(L"no bounty on {}", name));
  reply.line(formatText(L"bounty on {} cleared: {} credits, not refunded", name, cleared->credits));
  reply.ok();
}

// The catalogue's system whose nickname is `typed` in any letter case.
std::optional<std::pair<uint, const SystemDef*>> findSystem(const std::wstring& typed) {
  const std::string wanted = ToLower(wstos(typed));
  // The returned pointer refers into systemById itself, so it must not be kept beyond a change to
  // that map.
  for (const auto& [id, system] : systemById)
    if (ToLower(system.nickname) == wanted) return std::pair{id, &system};
  return std::nullopt;
}

}  // namespace

void bountyAdminCommand(AdminReply& reply, AdminArguments arguments) {
  // The argument count tells the two forms apart, so a character called "list" can still be
  // cleared with "list clear".
  if (arguments.size() == 1 && ToLower(arguments[0]) == L"list") return listBounties(reply);
  if (arguments.size() == 2 && ToLower(arguments[1]) == L"clear") return clearBountyOn(reply, arguments[0]);
  reply.error(kBountyUsage);
}

void taxAdminCommand(AdminReply& reply, AdminArguments arguments) {
  if (!reply.requireChangeRight()) return;
  if (arguments.size() != 2) return reply.error(kTaxUsage);
  const std::optional<int64_t> tax = parseWholeNumber(arguments[1]);
  if (!tax) return reply.error(kTaxUsage);
  const auto system = findSystem(arguments[0]);
  if (!system) return reply.error(L"system not found");
  const auto [systemID, def] = *system;
  // The stored row also takes the system's name from the resource strings, whereas the reply shows
  // the nickname.
  if (!kept(setSystemTax(systemID, dbText(resourceString(def->strid_name)), *tax)))
    return reply.databaseError();
  reply.line(formatText(L"area tax of {}: {}", stows(def->nickname), *tax));
  reply.ok();
}
