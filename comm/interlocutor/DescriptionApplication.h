// The description an application gives of itself when its interlocutor meets another: a JSON
// object carried with the interlocutor's endpoint descriptor, whose keys "IDProduit", "Produit",
// "Module", "Version", "Plateforme" and "Pays" say which product, kind, version, platform and
// distribution country the application is. The console writes its own; it reads a server's to
// decide whether it may administer it. Enumeration values travel by their names, the version as
// its numbers joined by ".".
#pragma once

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/results/RefJsonObject.h"
#include "foundation/serialisation/Version.h"

namespace orv {

struct TypeDescriptionApplication {
  String IDProduit;
  TypeProduitKerbel Produit = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel Genre = GAI_Indefini;
  TypeVersion Version;
  TypePlateforme Plateforme = win32;
  TypePaysDistribution Pays = FRANCE;

  friend bool operator==(const TypeDescriptionApplication&, const TypeDescriptionApplication&) = default;
};

// Writes the six keys into AObjet (other members stay).
void EcrireDescriptionApplication(const TypeDescriptionApplication& ADescription, TJSONValue& AObjet);
// A new object holding the description.
Ref<IRefJsonObject> CreerDescriptionApplication(const TypeDescriptionApplication& ADescription);

// Reads a peer's description (outside input): false unless AObjet is an object whose six keys are
// all there, "IDProduit" a text, the enumerations names of their values (compared without regard
// to ASCII case) and "Version" one to nine digits, as many times as it has numbers, joined by ".".
// ADescription is changed only on success.
bool LireDescriptionApplication(const TJSONValue& AObjet, TypeDescriptionApplication& ADescription);
// False for nil.
bool LireDescriptionApplication(const Ref<IRefJsonObject>& AObjet, TypeDescriptionApplication& ADescription);

}  // namespace orv
