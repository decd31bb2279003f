// The import-report service of a data server: the numbers of the last import reports that changed
// the base and one report by its number. The about-the-base window lists them in the base's history
// through the entity (GetService with the interface's identifier).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

// An import that changed the base: where it came from, whether it ran by itself, its title, its date
// and what went wrong (empty when nothing).
struct TypeRapportImportImpacteBase {
  TypeSourceImport GenreImport = tsiTexteAvecSeparateur;
  bool ModeAuto = false;
  String Libelle;
  TDateTime Date = 0;
  String DescriptionErreur;
};
ORV_ENREGISTREMENT(TypeRapportImportImpacteBase, GenreImport, ModeAuto, Libelle, Date, DescriptionErreur);

// GetRapportDImportNumero: false when the server no longer holds that report.
ORV_INTERFACE_INVOCABLE(IServiceASRapportImport, IInterface, "{9C4E2B17-6A3D-4F85-B0E9-31D7A5C8F264}",
                        (std::vector<uint32_t>, ListeDerniersRapportImports),
                        (bool, GetRapportDImportNumero, (valeur, uint32_t, ANumeroRapport),
                         (out, TypeRapportImportImpacteBase, ARapportImport)));

// Declares the service (the folder's start-up declarations; the fake data server declares it too).
inline void DeclarerServiceASRapportImport() { DeclarerInterfaceInvocable<IServiceASRapportImport>(); }

}  // namespace orv
