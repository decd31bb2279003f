// An object made at the address of the one freed just before it: what an allocator that hands a freed
// block back at once often does, made certain. The sanitizers' allocator keeps freed blocks aside for
// a while, so that a list which takes a new object for a freed one because they share an address
// passes under it and fails in the console's own build; with this class it fails in both.
#pragma once

#include <cstddef>
#include <new>

namespace orv::test {

// T built as it is (same constructors); one MemeAdresse<T> at a time sits in a single slot, the
// others, while the slot is taken, wherever the allocator puts them.
template <class T>
class MemeAdresse : public T {
public:
  using T::T;

  static void* operator new(std::size_t ATaille) {
    if (ATaille <= sizeof(FPlace) && !FOccupe) {
      FOccupe = true;
      return FPlace;
    }
    return ::operator new(ATaille);
  }
  static void operator delete(void* AObjet) {
    if (AObjet == FPlace)
      FOccupe = false;
    else
      ::operator delete(AObjet);
  }
  // Where the object in the slot lives.
  static const void* Place() { return FPlace; }

private:
  alignas(std::max_align_t) static inline unsigned char FPlace[sizeof(T) + alignof(std::max_align_t)];
  static inline bool FOccupe = false;
};

}  // namespace orv::test
