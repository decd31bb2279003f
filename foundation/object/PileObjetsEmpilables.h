// Intrusive first-in first-out queue of objects that carry their own link (the
// command queues of the communication threads and of the e-mail sending
// thread). Despite its name it is not a stack: Empiler appends at the tail and
// TryDepiler takes from the head. It has no lock: its users hold their own.
#pragma once

#include <memory>

namespace orv {

class TPileObjetsEmpilables;

// An object that a queue can hold: the link to the next one is its own field.
class TObjetEmpilable {
public:
  TObjetEmpilable() = default;
  virtual ~TObjetEmpilable() = default;
  TObjetEmpilable(const TObjetEmpilable&) = delete;
  TObjetEmpilable& operator=(const TObjetEmpilable&) = delete;

private:
  friend class TPileObjetsEmpilables;
  TObjetEmpilable* FSuivant = nullptr;
};

class TPileObjetsEmpilables {
public:
  TPileObjetsEmpilables() = default;
  // Frees the objects still queued.
  ~TPileObjetsEmpilables();
  TPileObjetsEmpilables(const TPileObjetsEmpilables&) = delete;
  TPileObjetsEmpilables& operator=(const TPileObjetsEmpilables&) = delete;

  // Appends at the tail; the queue owns the object until it is taken out. Nil is ignored.
  void Empiler(std::unique_ptr<TObjetEmpilable> AObjetEmpilable);
  // Takes the head out. False (AObjetEmpilable unchanged) when the queue is
  // empty or when its head is APasLui.
  bool TryDepiler(std::unique_ptr<TObjetEmpilable>& AObjetEmpilable, const TObjetEmpilable* APasLui = nullptr);
  // Empties the queue, freeing the objects from the head on. (The queue owns
  // what it holds, so there is no variant that only unlinks them.)
  void Vider();
  bool EstVide() const { return FPremierObjetEmpilable == nullptr; }
  // Appends the whole content of APile, in its order, and leaves it empty.
  void TransfererDepuis(TPileObjetsEmpilables& APile);

private:
  TObjetEmpilable* FPremierObjetEmpilable = nullptr;
  TObjetEmpilable* FDernierObjetEmpilable = nullptr;
};

}  // namespace orv
