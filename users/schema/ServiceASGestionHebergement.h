// The remote service of the server that generates the hosting files of a hosting number (photos,
// mail archives, attached documents) into a folder. The console calls it through a proxy.
#pragma once

#include <cstdint>

#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

ORV_ENUMERATION(TypeGenreFichierHebergement, uint8_t, GFH_Photos, GFH_ArchivesCourriers, GFH_DocumentsJoints,
                GFH_DocumentsJointsEtablissement, GFH_DocumentsJointsEleves);

ORV_ENUMERATION(TypeStatutRetourGeneration, uint8_t, SRG_OK, SRG_FichiersExistants);

// One generated file: its name and the number of elements it holds.
struct TypeDetailFichierGenereH {
  String NomFichier;
  int32_t NombreElements = 0;
};
ORV_ENREGISTREMENT(TypeDetailFichierGenereH, NomFichier, NombreElements);

using TArrayDetailFichierGenereH =
    TTableauEnum<TypeGenreFichierHebergement, TypeDetailFichierGenereH, GFH_DocumentsJointsEleves>;

// GenererFichiers: the files of the hosting number written into the folder AChemin, existing
// files overwritten only with AEcraseFichiersExistants; the details of each kind of file.
ORV_INTERFACE_INVOCABLE(IServiceASGestionHebergement, IInterface, "{28B68E71-B61B-456E-B286-548CD706C904}",
                        (TypeStatutRetourGeneration, GenererFichiers, (const, String, AChemin),
                         (const, String, ANumeroHebergement), (valeur, bool, AEcraseFichiersExistants),
                         (out, TArrayDetailFichierGenereH, AArrayDetailFichiersGeneres)));

// Declares the interface (from the folder's registrar).
void DeclarerServiceASGestionHebergement();

}  // namespace orv
