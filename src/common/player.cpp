/*
 * Translates between client numbers, character names and save-file names by asking the host.
 * isPlayerInGame is the gate for the scans over clients in nameReference and
 * clientOfCharacterFile; characterReference tries the file first and falls back to the name.
 * ClientsByCharacterFile replaces repeated scans with one map that is filled once and not
 * refreshed, so an object should live no longer than one pass.
 */
#include "common/player.h"

#include "db/db_text.h"
#include "platform/game.h"

bool isPlayerInGame(uint clientID, bool characterRequired) {
  // The range is tested first, so the host is not asked about a number outside it.
  if (clientID < 1 || clientID > MAX_CLIENT_ID || !HkIsValidClientID(clientID)) return false;
  if (!characterRequired) return true;
  if (HkIsInCharSelectMenu(clientID)) return false;
  std::wstring fileName;
  return HkGetCharFileName(clientReference(clientID), fileName) == HKE_OK;
}

std::wstring activeCharacterName(uint clientID) {
  const wchar_t* name = Players.GetActiveCharacterName(clientID);
  return name ? name : L"";
}

namespace {

std::string fileOfReference(const std::wstring& reference) {
  std::wstring fileName;
  if (HkGetCharFileName(reference, fileName) != HKE_OK) return "";
  return dbText(fileName);
}

}  // namespace

std::string activeCharacterFile(uint clientID) {
  if (clientID < 1 || clientID > MAX_CLIENT_ID) return "";
  return fileOfReference(clientReference(clientID));
}

std::optional<std::wstring> nameReference(const std::wstring& name) {
  if (!readsAsClientReference(name)) return name;
  const std::wstring wanted = ToLower(name);
  for (uint client = 1; client <= MAX_CLIENT_ID; ++client)
    if (isPlayerInGame(client, true) && ToLower(activeCharacterName(client)) == wanted)
      return clientReference(client);
  // The name itself is no fallback here, because the host could take it for a client reference and
  // pick another player's character.
  return std::nullopt;
}

std::optional<std::wstring> characterReference(const std::string& charfile, const std::wstring& name) {
  if (const uint clientID = clientOfCharacterFile(charfile)) return clientReference(clientID);
  return nameReference(name);
}

std::string characterFileOf(const std::wstring& charName) {
  const std::optional<std::wstring> reference = nameReference(charName);
  return reference ? fileOfReference(*reference) : "";
}

uint clientOfCharacterFile(const std::string& charfile) {
  // An empty key would otherwise match a client whose file name came back empty.
  if (charfile.empty()) return 0;
  for (uint client = 1; client <= MAX_CLIENT_ID; ++client)
    if (isPlayerInGame(client, true) && activeCharacterFile(client) == charfile) return client;
  return 0;
}

uint ClientsByCharacterFile::clientOf(const std::string& charfile) {
  if (!clients_) {
    // The map exists from here on even if nobody is in game, so an empty result is not scanned for
    // again.
    clients_.emplace();
    for (uint client = 1; client <= MAX_CLIENT_ID; ++client) {
      if (!HkIsValidClientID(client) || HkIsInCharSelectMenu(client)) continue;
      std::string file = activeCharacterFile(client);
      if (!file.empty()) clients_->emplace(std::move(file), client);
    }
  }
  const auto found = clients_->find(charfile);
  return found == clients_->end() ? 0 : found->second;
}

std::list<GROUP_MEMBER> groupOf(uint clientID) {
  std::list<GROUP_MEMBER> members;
  if (isPlayerInGame(clientID, false) && !HkIsInCharSelectMenu(clientID))
    HkGetGroupMembers(clientReference(clientID), members);
  return members;
}
