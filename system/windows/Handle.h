// An owned system handle (a file descriptor, a pidfd...) shared by interface: closed with its
// last reference, or when another handle replaces it.
#pragma once

#include "foundation/object/ObjetInterfacable.h"

namespace orv {

constexpr int INVALID_HANDLE_VALUE = -1;

class IHandle : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2031357B-8F52-44BA-B38C-33BDB59D2EAD}");
  virtual int GetHandle() = 0;
  // Closes the previous handle unless it is the same one or the invalid value.
  virtual void SetHandle(int AHandle) = 0;
};

class TObjHandle : public TObjetInterfacable, public IHandle {
  ORV_CLASSE(TObjHandle, TObjetInterfacable, IHandle)
public:
  explicit TObjHandle(int AHandle) : TObjetInterfacable(true), FHandle(AHandle) {}
  ~TObjHandle() override;

  int GetHandle() override { return FHandle; }
  void SetHandle(int AHandle) override;

private:
  int FHandle;
};

// Wraps a handle so that it is closed with its last reference.
Ref<IHandle> CreerHandle(int AHandle);

}  // namespace orv
