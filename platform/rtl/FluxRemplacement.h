// Rewriting a whole file so that a crash never leaves it half written: the
// new content goes to a temporary file beside it, which replaces the file
// only once it is complete and on disk. Readers see the old file or the new
// one, never a mixture. Every writer that replaces a file goes through it
// (the registry store, zip extraction, resource modules, journals).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rtl/FileStream.h"

namespace orv {

class TFluxRemplacementFichier : public THandleStream {
public:
  // The mode of a file created anew: what the process's umask leaves of 0666.
  static constexpr uint32_t kModeSelonMasque = 0xFFFFFFFF;

  // Creates the temporary file ".~<name>.XXXXXX" in the folder of AFichier
  // (which must exist). The new file takes the mode of the one it replaces,
  // or AModeNouveau when there is none. Raises EFCreateError naming AFichier
  // and the system's reason.
  explicit TFluxRemplacementFichier(const String& AFichier, uint32_t AModeNouveau = kModeSelonMasque);
  // Without Valider, the temporary file is removed and the file stays as it was.
  ~TFluxRemplacementFichier() override;

  // Flushes the content to disk and puts it in place of the file. Raises
  // EWriteError with the system's reason; the file then stays as it was.
  void Valider();

  // Gives the new content this mode whatever the replaced file had (a private key file keeps
  // 0600 even where an older copy was laxer). Before Valider; false when the system refuses.
  bool DefinirMode(uint32_t AMode);
  // Gives the new content the group AGid (the owner must be root or a member). Before Valider;
  // false when the system refuses.
  bool DefinirGroupe(uint32_t AGid);

  // The whole content in one call, for writers whose results are error
  // numbers (the registry store): 0, or the errno of the failure, the file
  // then left as it was. AAvantRemplacement runs once the new content is on
  // disk, just before it takes the file's place.
  static int Remplacer(const String& AFichier, std::string_view AContenu, uint32_t AModeNouveau = kModeSelonMasque,
                       void (*AAvantRemplacement)() = nullptr);

  // Removes the temporary files that writers of AFichier left when they died.
  // Only under a lock that keeps every other writer of the file out.
  static void SupprimerTemporairesAbandonnes(const String& AFichier);

private:
  String FFichier;
  std::string FTemporaire;
  bool FValide = false;
};

}  // namespace orv
