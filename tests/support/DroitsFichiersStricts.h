// File modes that hold even for root: while a TDroitsFichiersStricts lives, the calling thread
// loses the capabilities that let it write into a read-only folder or read a closed file, so that a
// test of a refused write means the same under root as under a plain user. The thread gets them
// back when it goes out of scope (they stay permitted).
#pragma once

namespace orv::test {

class TDroitsFichiersStricts {
public:
  TDroitsFichiersStricts();
  ~TDroitsFichiersStricts();
  TDroitsFichiersStricts(const TDroitsFichiersStricts&) = delete;
  TDroitsFichiersStricts& operator=(const TDroitsFichiersStricts&) = delete;

private:
  bool FRetires = false;
};

}  // namespace orv::test
