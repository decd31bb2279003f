/*
 * Owns a descriptor: both replacement and destruction go through SetHandle, which closes the old
 * one.
 */
#include "system/windows/Handle.h"

#include "platform/rtl/FichiersSysteme.h"

namespace orv {

TObjHandle::~TObjHandle() { SetHandle(INVALID_HANDLE_VALUE); }

void TObjHandle::SetHandle(int AHandle) {
  int ancien = FHandle;
  // Stored before the close, so FHandle does not name a descriptor already closed here.
  FHandle = AHandle;
  if (ancien != AHandle && ancien != INVALID_HANDLE_VALUE) CloseHandle(ancien);
}

Ref<IHandle> CreerHandle(int AHandle) { return Ref<IHandle>(Creer<TObjHandle>(AHandle)); }

}  // namespace orv
