/*
 * Follows a jump patched in at the check's offset and otherwise tests the flag bit itself; bytes
 * that are neither original nor a known jump are logged as an error but still get that built-in
 * answer.
 */
#include "game/common_check.h"

#include "game/modules.h"
#include "output/transcript.h"
#include "platform/game.h"

namespace sim {

bool commonFlagCheck(uint flags, uint word) {
  const ModuleImage& common = commonModule();
  if (void* entry = jumpTarget(common, offsets::kCommonFlagTest))
    return reinterpret_cast<GameCode::CommonFlagEntry>(entry)(flags, word);
  if (!holdsOriginalCode(common, offsets::kCommonFlagTest))
    transcript().add("error", "common.dll+0x576CB holds neither the game's code nor a jump to known code");
  return (flags & 0x10000000u) == 0;
}

}  // namespace sim
