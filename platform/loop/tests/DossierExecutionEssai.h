// For tests of the local channel: a fresh private folder (0700), made the
// user's runtime folder ($XDG_RUNTIME_DIR) while the object lives, removed
// with its content afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace orv::test {

class DossierExecutionEssai {
public:
  DossierExecutionEssai() {
    char modele[] = "/tmp/orv-canal-XXXXXX";
    Chemin = mkdtemp(modele);
    const char* ancien = getenv("XDG_RUNTIME_DIR");
    if (ancien) FAncien = ancien;
    FAvaitAncien = ancien != nullptr;
    setenv("XDG_RUNTIME_DIR", Chemin.c_str(), 1);
  }
  ~DossierExecutionEssai() {
    if (FAvaitAncien)
      setenv("XDG_RUNTIME_DIR", FAncien.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(Chemin, ec);
  }
  DossierExecutionEssai(const DossierExecutionEssai&) = delete;
  DossierExecutionEssai& operator=(const DossierExecutionEssai&) = delete;

  std::string Chemin;

private:
  std::string FAncien;
  bool FAvaitAncien = false;
};

}  // namespace orv::test
