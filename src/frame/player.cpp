/*
 * Range-checks a client ID before any host call sees it, then optionally demands a character whose
 * file name resolves.
 */
#include "frame/player.h"

bool isPlayerInGame(uint clientID, bool characterRequired) {
  if (clientID < 1 || clientID > MAX_CLIENT_ID || !HkIsValidClientID(clientID)) return false;
  if (!characterRequired) return true;
  if (HkIsInCharSelectMenu(clientID)) return false;
  std::wstring fileName;
  return HkGetCharFileName(L"id " + std::to_wstring(clientID), fileName) == HKE_OK;
}
