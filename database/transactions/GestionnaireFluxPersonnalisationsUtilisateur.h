// The per-user customisation store of a base: beside the base file B, in the folder
// "<folder of B><name of B without extension, trimmed>/UTILISATEURS", one file "GG_IIIIIIII_CC.util"
// per user genre, user ident and client kind (upper-case hexadecimal), and an optional file of
// imported customisations with the extension ".imp".
//
// RecupererFlux gives the customisation file's bytes, followed, when the imported file exists, by
// "FimP", its UInt32 length and its bytes; nothing when there is no customisation file. SauverFlux
// replaces the customisation file (the folder made when missing) and removes the imported file,
// whose content is then part of what was saved. File errors pass on.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/rtl/String.h"

namespace orv {

class TGestionnaireFluxPersonnalisationsUtilisateur {
public:
  static constexpr uint32_t cMarqueImport = 0x506D6946;  // "FimP" little-endian

  // The base file's folder joined with its name without extension, trimmed of spaces and controls.
  static std::filesystem::path RacineBase(StringView ANomBase);
  static std::filesystem::path DossierUtilisateurs(StringView ANomBase);
  // The mask of every customisation file of the base ("*.*" in the folder).
  static std::filesystem::path MasqueFichiers(StringView ANomBase);
  // AImport: the imported-customisation file (".imp") instead of the customisation file (".util").
  static std::filesystem::path NomFichier(StringView ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                          uint8_t AGenreClient, bool AImport);

  TBytes RecupererFlux(StringView ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                       uint8_t AGenreClient);
  void SauverFlux(const TBytes& AFlux, StringView ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                  uint8_t AGenreClient);
};

}  // namespace orv
