#include "accounts/account_characters.h"

#include <optional>

#include "common/player.h"
#include "common/plugin_state.h"
#include "db/account_store.h"
#include "db/db_text.h"
#include "platform/game.h"

namespace {

// Two slots in a row without a name end the walk.
constexpr int kEmptySlotsThatEnd = 2;

}  // namespace

AccountCharacters collectAccountCharacters(uint clientID) {
  AccountCharacters characters;
  const CAccount* account = Players.FindAccountFromClientID(clientID);
  if (!account || !account->pFirstListNode) return characters;
  // The slots form a ring. The walk ends when it meets the first name taken
  // again, after two empty slots in a row, or at the latest when it is back
  // at the slot it began with.
  const CAccountListNode* const start = account->pFirstListNode;
  const CAccountListNode* node = start;
  std::wstring firstTaken;
  int emptyInRow = 0;
  do {
    const std::wstring& name = node->wszCharname;
    if (name.empty()) {
      if (++emptyInRow == kEmptySlotsThatEnd) break;
    } else {
      emptyInRow = 0;
      // A name is taken as the player chose it, control characters and all.
      if (name == firstTaken) break;
      if (firstTaken.empty()) firstTaken = name;
      characters.names.push_back(dbText(name));
      characters.files.push_back(characterFileOf(name));
    }
    node = node->next;
  } while (node && node != start);
  return characters;
}

std::map<std::string, int32_t> collectCharacterCredits(const std::vector<std::string>& names) {
  std::map<std::string, int32_t> credits;
  for (const std::string& name : names) {
    int cash = 0;
    const std::optional<std::wstring> reference = nameReference(wideFromDb(name));
    if (!reference || HkGetCash(*reference, cash) != HKE_OK) cash = 0;
    credits[name] = cash;
  }
  return credits;
}

void syncAccountCharacters(uint clientID) {
  pluginReturnCode = DEFAULT_RETURNCODE;
  const CAccount* account = Players.FindAccountFromClientID(clientID);
  if (!account) return;
  const std::string accountName = dbText(HkGetAccountDirName(account));
  const AccountCharacters characters = collectAccountCharacters(clientID);
  syncCharacters(accountName, characters.names, characters.files);
  updateCharacterCredits(collectCharacterCredits(characters.names));
}
