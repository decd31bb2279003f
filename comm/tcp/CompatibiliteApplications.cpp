/*
 * Decides whether a local application can work with a remote one, from product, kind, country and
 * version. Refusals by product, kind and country come first, then the short version, then the full
 * order of the two versions combined with the tolerance of the criteria. ARaison is written when a
 * check fails and left untouched otherwise, so the caller must give it a starting value.
 */
#include "comm/tcp/CompatibiliteApplications.h"

#include "comm/tcp/Chaines_Tcp.h"
#include "comm/tcp/EnvoiHost.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Shifting a 32-bit value by 32 or more is undefined, so such a number simply counts as not
// accepted.
bool BitPose(uint32_t AMasque, uint32_t ABit) { return ABit < 32 && (AMasque >> ABit & 1) != 0; }

// Equal once both are cut or extended with zeros to ANombre numbers, or close enough in the third
// number when a margin is given.
bool MemesVersions(const TypeVersion& ALocale, const TypeVersion& ADistante,
                   const TypeCriteresCompatibilite& ACriteres) {
  const int32_t nombre = ACriteres.NombreNumeros;
  if (TypeVersion(ALocale, nombre, true) == TypeVersion(ADistante, nombre, true)) return true;
  if (ACriteres.EcartPlus <= 0 && ACriteres.EcartMoins <= 0) return false;
  if (ALocale.GetNumeroOuZero(0) != ADistante.GetNumeroOuZero(0) ||
      ALocale.GetNumeroOuZero(1) != ADistante.GetNumeroOuZero(1))
    return false;
  // Positive when the remote number is higher; 64 bits keep the subtraction from overflowing. With
  // EcartPlus 2 and EcartMoins 0, local 10.1.5 accepts 10.1.7 (d = 2) but neither 10.1.8 (d = 3)
  // nor 10.1.4 (d = -1).
  const int64_t d = int64_t{ADistante.GetNumeroOuZero(2)} - int64_t{ALocale.GetNumeroOuZero(2)};
  if (d > 0) return ACriteres.EcartPlus > 0 && d <= ACriteres.EcartPlus;
  return ACriteres.EcartMoins > 0 && -d <= ACriteres.EcartMoins;
}

}  // namespace

TypeCompatibiliteApplications CompatibiliteApplications(const TypeIdentiteApplication& ALocale,
                                                        const TypeIdentiteApplication& ADistante,
                                                        const TypeCriteresCompatibilite& ACriteres, uint8_t& ARaison) {
  const bool memes = MemesVersions(ALocale.Version, ADistante.Version, ACriteres);
  const bool memeMillesime = ALocale.Version.VersionCourte() == ADistante.Version.VersionCourte();
  const bool paysAccepte = ADistante.Pays == ALocale.Pays || !ACriteres.ControlerPays;
  const bool produitAccepte = BitPose(ACriteres.ProduitsAcceptes, ADistante.Produit);
  // The kind must be one of these three as well as set in the mask; a mask bit for another kind
  // has no effect.
  const bool genreAccepte =
      (ADistante.Genre == GAI_ServeurDonnees || ADistante.Genre == GAI_Relais || ADistante.Genre == GAI_Controleur) &&
      BitPose(ACriteres.GenresAcceptes, ADistante.Genre);
  if (!produitAccepte) {
    ARaison = kRaisonProduitNonAccepte;
    return CA_ApplicationsIncompatibles;
  }
  if (!genreAccepte) {
    ARaison = kRaisonGenreNonAccepte;
    return CA_ApplicationsIncompatibles;
  }
  if (!paysAccepte) {
    ARaison = kRaisonAutrePays;
    return CA_ApplicationsIncompatibles;
  }
  if (!memeMillesime) {
    ARaison = kRaisonVersions;
    return CA_InstallationMillesimeObligatoire;
  }
  // The same tolerance gives a different answer by direction. With two numbers compared, local
  // 10.1.5 against 10.1.7 gives CA_MiseAJourPossible, and 10.1.7 against 10.1.5 gives
  // CA_VersionsCompatibles.
  const int32_t ordre = TypeVersion::Comparer(ALocale.Version, ADistante.Version);
  if (ordre == 0) return CA_MiseAJourInutile;
  if (ordre < 0) {
    if (memes) return CA_MiseAJourPossible;
    ARaison = kRaisonVersions;
    return CA_MiseAJourObligatoire;
  }
  if (memes) return CA_VersionsCompatibles;
  ARaison = kRaisonVersions;
  return CA_VersionsIncompatibles;
}

TypeCompatibiliteApplications ComparerAvecApplication(const TypeIdentiteApplication& ALocale,
                                                      const TEnvoiHostServeurAncien& AHost,
                                                      const TypeCriteresCompatibilite& ACriteres, uint8_t& ARaison) {
  const TypeIdentiteApplication distante{AHost.FGenreProduit, AHost.FGenreApplication, AHost.FPaysDeDistribution,
                                         AHost.FVersion};
  return CompatibiliteApplications(ALocale, distante, ACriteres, ARaison);
}

String DetailsIncompatibiliteVieuxServeur(StringView ALibelleClient, TypeGenreApplicationKerbel AGenre,
                                          StringView ALibelleServeur) {
  // Any kind other than GAI_Controleur is worded as a server.
  return Format(RS_DetailsIncompatibilite_SSS,
                {ALibelleClient, AGenre == GAI_Controleur ? RS_Controleur : RS_Serveur, ALibelleServeur});
}

}  // namespace orv
