#include "accounts/character_deletion.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "accounts/account_characters.h"
#include "db/character_deletion_store.h"
#include "db/db_text.h"
#include "missions/stored_missions.h"

namespace {

// A character of the client's account that the client asked to delete.
struct NotedDeletion {
  std::string charfile;  // as the database's text
  std::string charname;
};

std::map<uint, NotedDeletion> notedDeletions;

// The save-file name the request names, as the database's text, without its
// extension.
std::string requestedFile(const CHARACTER_ID& character) {
  const char* const name = character.szCharFilename;
  std::string file(name, std::find(name, name + std::size(character.szCharFilename), '\0'));
  constexpr std::string_view kExtension = ".fl";
  if (file.size() > kExtension.size() && ToLower(file.substr(file.size() - kExtension.size())) == kExtension)
    file.resize(file.size() - kExtension.size());
  return dbText(stows(file));
}

// True when both name one file: the server's file names are case-blind.
bool sameFile(const std::string& a, const std::string& b) {
  return !a.empty() && ToLower(a) == ToLower(b);
}

// The place of the file among the account's characters; npos when none.
std::size_t placeOnAccount(const AccountCharacters& characters, const std::string& charfile) {
  for (std::size_t i = 0; i < characters.files.size(); ++i)
    if (sameFile(characters.files[i], charfile)) return i;
  return std::string::npos;
}

}  // namespace

void noteCharacterDeletion(const CHARACTER_ID& character, uint clientID) {
  notedDeletions.erase(clientID);
  const AccountCharacters characters = collectAccountCharacters(clientID);
  const std::size_t place = placeOnAccount(characters, requestedFile(character));
  if (place == std::string::npos) return;
  notedDeletions[clientID] = {characters.files[place], characters.names[place]};
}

void completeCharacterDeletion(const CHARACTER_ID& character, uint clientID) {
  const auto noted = notedDeletions.find(clientID);
  if (noted == notedDeletions.end()) return;
  const NotedDeletion deletion = noted->second;
  notedDeletions.erase(noted);
  if (!sameFile(deletion.charfile, requestedFile(character))) return;
  if (placeOnAccount(collectAccountCharacters(clientID), deletion.charfile) != std::string::npos) return;
  deleteCharacterRows(deletion.charfile, deletion.charname);
  forgetCharacterMissions(deletion.charfile);
}

void forgetCharacterDeletion(uint clientID) {
  notedDeletions.erase(clientID);
}

void resetCharacterDeletions() {
  notedDeletions.clear();
}
