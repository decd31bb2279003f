/*
 * Reduces application information to the identity that CompatibiliteApplications compares, and
 * tells the user when a server is of an older year. The verdict and the message are independent:
 * SignalerIncompatibilite compares nothing, so its caller must already have decided that the
 * server is too old.
 */
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"

#include "comm/tcp/Chaines_Tcp.h"
#include "comm/tcp/EnvoiHost.h"

namespace orv {

namespace {

// Labels compare years: the versions are cut to their first two numbers.
constexpr int32_t kNumerosLibelle = 2;

}  // namespace

TypeIdentiteApplication IdentiteApplication(IInformationApplication& AInfo) {
  // The values are matched by position and must follow the order of the fields in
  // TypeIdentiteApplication.
  return {AInfo.GetProduit(), AInfo.GetGenre(), AInfo.GetPaysDistribution(), AInfo.GetVersion()};
}

TypeCompatibiliteApplications CompatibiliteAvecApplication(IInformationApplication& ALocale,
                                                           IInformationApplication& AInfoDistante,
                                                           const TypeCriteresCompatibilite& ACriteres,
                                                           uint8_t& ARaison) {
  return CompatibiliteApplications(IdentiteApplication(ALocale), IdentiteApplication(AInfoDistante), ACriteres,
                                   ARaison);
}

TGestionIncompatibiliteAvecVieuxServeur::TGestionIncompatibiliteAvecVieuxServeur(
    bool AAutoLiberation, TypeGenreApplicationKerbel AGenre, const Ref<IInformationApplication>& AInfoApplication,
    const Ref<IAfficheurMessageHtml>& AAfficheur)
    : TObjetInterfacable(AAutoLiberation), FGenre(AGenre), FInfoApplication(AInfoApplication), FAfficheur(AAfficheur) {}

void TGestionIncompatibiliteAvecVieuxServeur::SignalerIncompatibilite(const TEnvoiHostServeurAncien& AHostServeur) {
  // Without a displayer or the local application's information, the call ends silently.
  if (!FAfficheur || !FInfoApplication) return;
  const String client = FInfoApplication->LibelleVersionDe(
      TypeVersion(FInfoApplication->GetVersion(), kNumerosLibelle, false), kNumerosLibelle, 0);
  // The server's label is built from the product and kind it declared, by the local application's
  // information.
  const String serveur = FInfoApplication->LibelleVersionProduit(
      TypeVersion(AHostServeur.FVersion, kNumerosLibelle, false), kNumerosLibelle, 0, AHostServeur.FGenreProduit,
      AHostServeur.FGenreApplication);
  // FGenre is the kind expected at construction, not the one in AHostServeur; it alone chooses the
  // server's name in the text.
  FAfficheur->AfficherMessageHtml(RS_MillesimesIncompatibles, DetailsIncompatibiliteVieuxServeur(client, FGenre, serveur),
                                  2);
}

}  // namespace orv
