/*
 * Shows the machine addresses of a server's record as a one-column list and turns edits and
 * removals into calls to the data-servers service. Charger copies the addresses from the users
 * base into FAdresses, and the cell, selection and removal methods work on that copy by row index
 * from 0. EditerCellule and Supprimer build the complete new list, pass it to Envoyer, then call
 * Charger again whatever the outcome, so the rows show what the record holds and not what was
 * asked for. FSecondaire, set by Charger, closes the paths that change anything.
 */
#include "screens/serveurs/SupContenuAdressesIP.h"

#include <algorithm>
#include <set>

#include "comm/channels/AdresseSocket.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ParametresPublication.h"
#include "screens/serveurs/Chaines_ServeursDonnees.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kLongueurSaisieAdresseIP = 255;

}  // namespace

String SansBlancsAdresse(StringView ATexte) {
  String resultat;
  for (const char16_t c : ATexte)
    if (c != u' ' && c != u'\t' && c != u'\u00A0') resultat.push_back(c);
  return resultat;
}

bool EstAdresseIP(StringView ATexte) {
  // The socket reader also takes "address:port" and "[address]:port": a machine address has none.
  sockaddr_storage adresse;
  if (ATexte.empty() || ATexte.find(u'[') != StringView::npos) return false;
  if (ATexte.find(u':') == StringView::npos) return TexteVersAdresseSocket(kFamilleIPv4, ATexte, adresse);
  return TexteVersAdresseSocket(kFamilleIPv6, ATexte, adresse);
}

// No loaded base, no such service and a service without the expected interface all end in the same
// exception, so the result is never nil.
Ref<IServiceServeurDonnees> ServiceServeurDonneesDeBase(IGestionBaseUtilisateurs* AGestionBase) {
  TBaseXiUTI* base = AGestionBase ? AGestionBase->GetBaseXiUTI() : nullptr;
  Ref<IInterface> service;
  Ref<IServiceServeurDonnees> typee;
  if (base != nullptr && base->TryGetServiceDeGuid(IServiceServeurDonnees::IID, service))
    typee = Interroger<IServiceServeurDonnees>(service);
  if (!typee) throw EOperationImpossibleCS(LoadResString(RS_ServiceServeurDonneesAbsent));
  return typee;
}

TContenuAffAdresseIP::TContenuAffAdresseIP(Ref<IGestionBaseUtilisateurs> AGestionBase)
    : TContenuSelec(false), FGestionBase(std::move(AGestionBase)) {}

// The data server's number is tried first and the secondary's only if no record was read for it; a
// number of 0 is not looked up. Both fields are reset beforehand, so an early return leaves an
// empty list that is not marked as secondary.
void TContenuAffAdresseIP::Charger() {
  FAdresses.clear();
  FSecondaire = false;
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  if (base == nullptr) return;
  TypeServeurDonnees serveur;
  if (FNumeroServeurDonnees != 0 &&
      base->GetTable<TXiServeurDonnees>()->LireServeurDonnees(FNumeroServeurDonnees, serveur)) {
    FAdresses = serveur.ParametresPublication.AdressesIPLocale;
    return;
  }
  TypeServeurSecondaire secondaire;
  if (FNumeroServeurSecondaire != 0 &&
      base->GetTable<TXiServeurSecondaire>()->LireServeurSecondaire(FNumeroServeurSecondaire, secondaire)) {
    FAdresses = secondaire.ParametresPublication.AdressesIPLocale;
    FSecondaire = true;
  }
}

void TContenuAffAdresseIP::Attacher(TListeSelec&) { Charger(); }

int32_t TContenuAffAdresseIP::GetNombreLignes(TListeSelec&) {
  Charger();
  return static_cast<int32_t>(FAdresses.size());
}

bool TContenuAffAdresseIP::Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                                   int32_t& ANombreLignes, bool) {
  Charger();
  ASelectionnees.clear();
  ADecochees.clear();
  ANombreLignes = static_cast<int32_t>(FAdresses.size());
  return ResultatRemplir(TypeRemplissage::Rempli);
}

String TContenuAffAdresseIP::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == 0 ? LoadResString(RS_PPS_ColonneAdresseIP) : String();
}

String TContenuAffAdresseIP::GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) {
  if (AColonne != 0 || ALigne < 0 || ALigne >= static_cast<int32_t>(FAdresses.size())) return {};
  return FAdresses[static_cast<size_t>(ALigne)];
}

void TContenuAffAdresseIP::Envoyer(const std::vector<String>& AAdresses) {
  // The call below names its target by FNumeroServeurDonnees, which is not the server shown when
  // the addresses are a secondary's.
  if (FSecondaire) throw EOperationImpossibleCS(LoadResString(RS_PPS_ServeurSecondaireNonModifiable));
  ServiceServeurDonneesDeBase(FGestionBase.get())->ModifierAdressesIpLocales(FNumeroServeurDonnees, AAdresses);
}

bool TContenuAffAdresseIP::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                         int32_t& ALigne) {
  if (AColonne != 0 || FSecondaire) return false;
  const bool nouveau = AMode == cEditSelecNouveau;
  if (!nouveau && (ALigne < 0 || ALigne >= static_cast<int32_t>(FAdresses.size()))) return false;
  // A copy, because the Charger call further down replaces FAdresses.
  const String ancienne = nouveau ? String() : FAdresses[static_cast<size_t>(ALigne)];
  String texte = ancienne;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteCellule(AListe.Grille(), kLongueurSaisieAdresseIP, true, false, ToucheValidationEntreeTabulation,
                          touche, texte))
    return false;
  texte = SansBlancsAdresse(texte);
  if (!EstAdresseIP(texte)) {
    AfficherInformation(LoadResString(RS_PPS_AdresseIPInvalide), u"");
    return false;
  }
  // A validated but unchanged cell must stop here: the search below would find the address in its
  // own row and report a duplicate.
  if (!nouveau && texte == ancienne) return false;
  // The record may have changed while the user was typing; the duplicate search and the list sent
  // start from its present content.
  Charger();
  const StringView titre = nouveau ? RS_PPS_CreationImpossible : RS_PPS_ModificationImpossible;
  std::vector<String> adresses = FAdresses;
  bool refuse = std::find(adresses.begin(), adresses.end(), texte) != adresses.end();
  if (!refuse) {
    if (nouveau)
      adresses.push_back(texte);
    else if (ALigne < static_cast<int32_t>(adresses.size()))
      adresses[static_cast<size_t>(ALigne)] = texte;
    try {
      Envoyer(adresses);
    } catch (const Exception&) {
      // An exception from the service ends like a duplicate found here: the message is shown, the
      // rows are read again and the method returns false.
      refuse = true;
    }
  }
  if (refuse) AfficherErreurAvecTitre(LoadResString(RS_PPS_AdresseDejaPresente), LoadResString(titre));
  Charger();
  AListe.Actualiser(true);
  return !refuse;
}

String TContenuAffAdresseIP::TexteSelection(TListeSelec& AListe) const {
  String texte;
  for (const int32_t ligne : AListe.GetLignesSelectionnees()) {
    if (ligne < 0 || ligne >= static_cast<int32_t>(FAdresses.size())) continue;
    // Tests the text and not the rank, so a skipped row leaves no stray separator.
    if (!texte.empty()) texte += u", ";
    texte += FAdresses[static_cast<size_t>(ligne)];
  }
  return texte;
}

bool TContenuAffAdresseIP::PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) {
  const bool permis = TContenuSelec::PeutSupprimer(AListe, ALignes, AMessage);
  // Replaces whatever the base class put in AMessage, even when the removal is not permitted.
  AMessage = TexteSelection(AListe);
  return permis && !ALignes.empty() && !FSecondaire;
}

String TContenuAffAdresseIP::GetTitreGlisser(TListeSelec& AListe, const TypeCoordListeSelec&) {
  return TexteSelection(AListe);
}

void TContenuAffAdresseIP::Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) {
  std::set<String> restantes;
  for (size_t i = 0; i < FAdresses.size(); ++i)
    if (std::find(ALignes.begin(), ALignes.end(), static_cast<int32_t>(i)) == ALignes.end())
      restantes.insert(FAdresses[i]);
  try {
    Envoyer(std::vector<String>(restantes.begin(), restantes.end()));
  } catch (const Exception&) {
    AfficherErreurAvecTitre(LoadResString(RS_PPS_AdresseNonSupprimee), LoadResString(RS_PPS_SuppressionImpossible));
  }
  Charger();
}

}  // namespace orv
