/*
 * Selects the connection mode before dropping caches, after the database set-up.
 */
#include "store_modes.h"

#include "db/store_memory.h"

void useStoreMode(StoreMode mode) {
  useConnectionMode(mode);
  forgetStoreCaches();
}

void StoreModesTest::SetUp() {
  DbTest::SetUp();
  useStoreMode(GetParam());
}
