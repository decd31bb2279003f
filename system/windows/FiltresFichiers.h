// The filters of the open and save dialogs: each a title and an extension, optionally in a group
// of extensions, and the set of them with or without an entry for all files, turned into the
// dialog's filter string "Titre (*.ext)|*.ext|...".
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TousLesFichiers = u"Tous les fichiers";

struct TypeDefinitionFiltre {
  String Titre;
  String Extension;          // with its dot: ".csv"
  String TitreRegroupement;  // title of a group of extensions, or empty

  static TypeDefinitionFiltre Create(StringView ATitre, StringView AExtension,
                                     StringView ATitreRegroupement = {});
  void Init(StringView ATitre, StringView AExtension, StringView ATitreRegroupement = {});
};

struct TypeDefinitionsFiltre {
  std::vector<TypeDefinitionFiltre> FDefinitions;
  bool FAvecFiltreTous = false;

  static TypeDefinitionsFiltre Create(std::vector<TypeDefinitionFiltre> ADefinitions, bool AAvecFiltreTous);
  int NombreFiltres() const { return static_cast<int>(FDefinitions.size()); }
  const TypeDefinitionFiltre& Get(int AIndex) const { return FDefinitions.at(static_cast<size_t>(AIndex)); }

  String ConstruireChaineFiltre() const;
  // The entry for all files, when asked and there is more than one definition.
  bool TryContruireFiltreTous(TypeDefinitionFiltre& AFiltre) const;
  // Moves the first definition of that extension (case ignored) to the front.
  void MettreEnPremierLExtension(StringView AExtension);
};

}  // namespace orv
