// A program holding several fuzz targets: each is reached through a link to
// the program named fuzz_<target>, and the program runs the target its name
// gives. The build writes each program's table of targets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::fuzz {

struct TCibleFuzz {
  const char* Nom;
  int (*Tester)(const uint8_t* AOctets, size_t ATaille);
  // The target's own start-up, when it has one.
  int (*Initialiser)(int* AArgc, char*** AArgv);
};

// Ends with an entry without a name.
extern const TCibleFuzz CiblesDuProgramme[];

}  // namespace orv::fuzz
