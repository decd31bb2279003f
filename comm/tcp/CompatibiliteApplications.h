// Whether a server found by the discovery or met on the TCP link can be used by the running
// application: the verdict of comparing the two products, kinds, countries and versions, and the
// reason of a refusal. The controller client and the discovery window decide with it whether to
// connect, propose an update or refuse.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

class TEnvoiHostServeurAncien;

ORV_ENUMERATION(TypeCompatibiliteApplications, uint8_t, CA_MiseAJourInutile, CA_MiseAJourPossible,
                CA_MiseAJourObligatoire, CA_InstallationMillesimeObligatoire, CA_VersionsCompatibles,
                CA_VersionsIncompatibles, CA_ApplicationsIncompatibles);

// The reasons of a verdict.
inline constexpr uint8_t kRaisonCompatibiliteAucune = 0;
inline constexpr uint8_t kRaisonProduitNonAccepte = 1;
inline constexpr uint8_t kRaisonGenreNonAccepte = 2;
inline constexpr uint8_t kRaisonAutrePays = 3;
inline constexpr uint8_t kRaisonVersions = 4;

// One side of the comparison: what an application says of itself.
struct TypeIdentiteApplication {
  TypeProduitKerbel Produit = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel Genre = GAI_Indefini;
  TypePaysDistribution Pays = FRANCE;
  TypeVersion Version;
};

// The parameters of a comparison: how many version numbers count, how far ahead (AEcartPlus) or
// behind (AEcartMoins) in the third number a remote version may be and still count as the same,
// the accepted products (bit n for product n) and kinds (bit n for kind n; only the data server,
// the relay and the controller can be accepted), and whether another country is refused (the
// common product option ControlerPays).
struct TypeCriteresCompatibilite {
  int32_t NombreNumeros = 3;
  int32_t EcartPlus = 0;
  int32_t EcartMoins = 0;
  uint32_t ProduitsAcceptes = 0;
  uint32_t GenresAcceptes = 0;
  bool ControlerPays = false;
};

// The verdict for the remote application ADistante seen from ALocale; ARaison is written only by
// the verdicts that have one.
TypeCompatibiliteApplications CompatibiliteApplications(const TypeIdentiteApplication& ALocale,
                                                        const TypeIdentiteApplication& ADistante,
                                                        const TypeCriteresCompatibilite& ACriteres, uint8_t& ARaison);

// The same, for the server a full description describes.
TypeCompatibiliteApplications ComparerAvecApplication(const TypeIdentiteApplication& ALocale,
                                                      const TEnvoiHostServeurAncien& AHost,
                                                      const TypeCriteresCompatibilite& ACriteres, uint8_t& ARaison);

// What the user is shown, under the title RS_MillesimesIncompatibles, when the controller or a
// server is of an older year: the labels of the client's and the server's versions cut to two
// numbers, the server called "Contrôleur" when AGenre (the kind of server the console expected)
// is GAI_Controleur, "Serveur" otherwise.
String DetailsIncompatibiliteVieuxServeur(StringView ALibelleClient, TypeGenreApplicationKerbel AGenre,
                                          StringView ALibelleServeur);

}  // namespace orv
