/*
 * Turns a security level into the texts that describe it, and copies the security settings between
 * the server's service and the screen's own data. Charger reads them in one call; Enregistrer
 * sends the edited fields back in four, with the boxes folded into a single value by
 * ValeurInterdiction.
 */
#include "screens/parametres/DonneesSecuriteClientServeur.h"

#include <algorithm>

#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ParametresSecurite.h"

namespace orv {

TypeTextesNiveauSecurite TextesNiveauSecurite(int32_t ANiveau) {
  const auto tirets = [](StringView ATexte) { return u"- " + String(ATexte); };
  if (ANiveau <= 1)
    return {LoadResString(RS_Desactive), tirets(LoadResString(RS_SRVAucuneProtectionIdentifiantsMotsPasse)),
            tirets(LoadResString(RS_SRVAucuneJournalisationSaturationServeur)),
            tirets(LoadResString(RS_SRVAucuneProtectionContreTentativesSaturationServeur))};
  const StringView titres[] = {RS_NiveauFaible, RS_NiveauMoyen, RS_NiveauEleve};
  const StringView blocages[] = {RS_1MinuteBlocage5essais, RS_1MinuteBlocage3essais, RS_5MinuteBlocage3essais};
  const StringView limites[] = {u" (200)", u" (100)", u" (50)"};
  // Levels 2, 3 and 4 give indexes 0, 1 and 2, and a higher level is held at 2; level 3 takes
  // RS_NiveauMoyen, RS_1MinuteBlocage3essais and (100).
  const size_t i = static_cast<size_t>(std::min(ANiveau, 4) - 2);
  return {
      LoadResString(titres[i]),
      tirets(LoadResString(RS_ProtectionIdentifiantsMotPasseUtilisateurs) + u" " + LoadResString(blocages[i])),
      tirets(LoadResString(ANiveau >= 4 ? RS_JournalisationSaturationServeur10 : RS_JournalisationSaturationServeur30)),
      tirets(LoadResString(RS_LimitationNombreTentatives) + String(limites[i]))};
}

void TDonneesSecuriteClientServeur::Charger(IServiceSecuriteServeurTCP& AService) {
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  bool consistant = false;
  AService.GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  // A level outside 1 to 4 is brought to the nearest end, so 0 becomes 1 and 7 becomes 4.
  NiveauSecurite = std::clamp(niveau, 1, 4);
  FiltrageDesApplications = filtrage;
  GererParInterdiction = parInterdiction;
  Consistant = consistant;
  uint32_t avecCase = 0;
  for (size_t i = 0; i < kNombreCasesInterdiction; ++i) {
    Cases[i] = (interdiction.FValeur & kBitsCasesInterdiction[i]) != 0;
    avecCase |= kBitsCasesInterdiction[i];
  }
  // The eight boxes cover 0x1FD. A value of 0x203 ticks the first box and leaves 0x202 here, which
  // ValeurInterdiction puts back.
  BitsSansCase = interdiction.FValeur & ~avecCase;
  for (size_t i = 0; i < kNombreListesBlocsIpSecurite; ++i) {
    Listes[i].BlocsIp = blocs[i];
    Listes[i].ConstruireDonneesAffichage();
  }
}

uint32_t TDonneesSecuriteClientServeur::ValeurInterdiction() const {
  uint32_t valeur = BitsSansCase;
  for (size_t i = 0; i < kNombreCasesInterdiction; ++i)
    if (Cases[i]) valeur |= kBitsCasesInterdiction[i];
  return valeur;
}

void TDonneesSecuriteClientServeur::Enregistrer(IServiceSecuriteServeurTCP& AService) const {
  TypeBlocsIpBlacklistage blocs;
  // Only the blocks travel; the texts and the count are derived from them and stay here.
  for (size_t i = 0; i < kNombreListesBlocsIpSecurite; ++i) blocs[i] = Listes[i].BlocsIp;
  AService.SetBlocsIpBlacklistage(blocs);
  AService.SetNiveauSecurite(NiveauSecurite);
  AService.SetOptionsSecurite(FiltrageDesApplications, GererParInterdiction);
  AService.SetInterdictionApplication(TypeParametreInterdictionApplication{ValeurInterdiction()});
}

}  // namespace orv
