// Rewriting a whole file so that a crash never leaves it half written: the
// new content goes to a temporary file beside it, which replaces the file
// only once it is complete and on disk. Readers see the old file or the new
// one, never a mixture.
#pragma once

#include "platform/rtl/FileStream.h"

namespace orv {

class TFluxRemplacementFichier : public THandleStream {
public:
  // Creates the temporary file in the folder of AFichier (which must exist).
  // Raises EFCreateError naming AFichier and the system's reason.
  explicit TFluxRemplacementFichier(const String& AFichier);
  // Without Valider, the temporary file is removed and the file stays as it was.
  ~TFluxRemplacementFichier() override;

  // Flushes the content to disk and puts it in place of the file. Raises
  // EWriteError with the system's reason; the file then stays as it was.
  void Valider();

private:
  String FFichier;
  std::string FTemporaire;
  bool FValide = false;
};

}  // namespace orv
