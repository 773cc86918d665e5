#include "common/player.h"

#include "db/db_text.h"
#include "platform/game.h"
#include "util/text_format.h"

bool isPlayerInGame(uint clientID, bool characterRequired) {
  if (clientID < 1 || clientID > MAX_CLIENT_ID || !HkIsValidClientID(clientID)) return false;
  if (!characterRequired) return true;
  if (HkIsInCharSelectMenu(clientID)) return false;
  std::wstring fileName;
  return HkGetCharFileName(formatText(L"id {}", clientID), fileName) == HKE_OK;
}

std::wstring activeCharacterName(uint clientID) {
  const wchar_t* name = Players.GetActiveCharacterName(clientID);
  return name ? name : L"";
}

std::string characterFileOf(const std::wstring& charName) {
  std::wstring fileName;
  if (HkGetCharFileName(charName, fileName) != HKE_OK) return "";
  return dbText(fileName);
}

std::string activeCharacterFile(uint clientID) {
  return characterFileOf(activeCharacterName(clientID));
}

uint clientOfCharacterFile(const std::string& charfile) {
  if (charfile.empty()) return 0;
  for (uint client = 1; client <= MAX_CLIENT_ID; ++client)
    if (isPlayerInGame(client, true) && activeCharacterFile(client) == charfile) return client;
  return 0;
}
