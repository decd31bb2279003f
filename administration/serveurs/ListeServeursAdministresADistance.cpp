/*
 * Keeps a list of remote servers in memory and mirrors it to one section of the parameter file.
 * Charger fills the list, and each change then follows the same path: update FServeurs, write the
 * whole section through Enregistrer, then notify the subscribers through Diffuseur. Entries are
 * found by identifiers drawn in memory, so a reload makes the earlier ones useless. A change of
 * address or port is treated as a removal plus an addition, and is put off to a queued task when a
 * task manager was given.
 */
#include "administration/serveurs/ListeServeursAdministresADistance.h"

#include "administration/serveurs/Chaines_Serveurs.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/services/InvocateursMultiples.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Charger and Enregistrer share these element names: changing one makes entries already saved
// under the old name unreadable.
constexpr StringView kDistActive = u"ACTIVE";
constexpr StringView kDistServeurs = u"SERVEURS";
constexpr StringView kDistServeur = u"SERVEUR";
constexpr StringView kDistNomDomaine = u"NOMDOMAINE";
constexpr StringView kDistPortTcp = u"PORTTCP";
constexpr StringView kDistNom = u"NOM";
constexpr StringView kDistDescription = u"DESCRIPTION";
constexpr StringView kDistFamilleAdresseRetenue = u"FAMILLEADRESSERETENUE";
constexpr StringView kDistAdresseRetenue = u"ADRESSERETENUE";
// Written with the section. Charger receives the version it finds but does not act on it.
constexpr int32_t kDistVersionSection = 1;

// A fresh GUID each time, so two entries with the same address and port can still be told apart.
String NouvelIdentifiantDistant() { return CreateGUID().ToString(); }

// The text child of AEnfant under ANoeud, when there is one.
bool TexteEnfantDistant(const Ref<IDOMNode>& ANoeud, StringView AEnfant, String& ATexte) {
  // When there is no text node, ATexte keeps what it held. An empty element therefore reads like a
  // missing one, and a description saved empty comes back as the empty default.
  const Ref<IDOMNode> texte = ANoeud->selectNode(Format(u"%s/text()", {String(AEnfant)}));
  if (!texte) return false;
  ATexte = texte->nodeValue();
  return true;
}

// Raises for anything that is not a usable entry: the caller drops it.
TypeServeurAdministreADistance LireServeurDistant(const Ref<IDOMNode>& ANoeud) {
  TypeServeurAdministreADistance serveur;
  serveur.Identifiant = NouvelIdentifiantDistant();
  TexteEnfantDistant(ANoeud, kDistNomDomaine, serveur.AdresseServeur);
  TexteEnfantDistant(ANoeud, kDistNom, serveur.Nom);
  TexteEnfantDistant(ANoeud, kDistDescription, serveur.Description);
  String texte;
  // A port that does not fit in 16 bits names no server (70000 is not port 4464), and neither does
  // a missing one.
  TexteEnfantDistant(ANoeud, kDistPortTcp, texte);
  int32_t port = 0;
  // A missing port leaves texte empty, which fails the conversion and raises like a bad number.
  // The range test must come before the cast below, which would turn 65537 into 1.
  if (!TryStrToInt(texte, port) || port < 1 || port > 65535)
    throw EConvertError(Format(RS_PortServeurInvalide, {texte}));
  serveur.PortServeur = static_cast<uint16_t>(port);
  // The result has to be tested: without a family element, texte still holds the port, and 4464
  // would be taken for a family.
  if (TexteEnfantDistant(ANoeud, kDistFamilleAdresseRetenue, texte)) {
    int32_t famille = 0;
    if (!TryStrToInt(texte, famille)) throw EConvertError(Format(RS_FamilleAdresseInvalide, {texte}));
    String adresse;
    // With family 0, or without an address, AdresseIPRetenue stays zeroed, which stands for no
    // retained address.
    if (famille != 0 && TexteEnfantDistant(ANoeud, kDistAdresseRetenue, adresse))
      serveur.AdresseIPRetenue = AdresseSocketDeTexte(FamilleDeFamilleStockee(famille), adresse);
  }
  return serveur;
}

// An element with one text child, also when the text is empty: readers of the file expect every
// element of an entry.
void AjouterEnfantDistant(const Ref<IDOMNode>& AParent, StringView ANom, StringView ATexte) {
  // The text node is created by the new element's own document, the one it is then attached to.
  const Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(AParent, ANom);
  element->appendChild(element->ownerDocument()->createTextNode(ATexte));
}

}  // namespace

// Keeps the file independent of the platform's own family numbers: an IPv6 address is saved as 23
// whatever value the system gives that family. Only a result above 0 stands for an address that
// can be written.
int32_t FamilleStockeeDeFamille(uint16_t AFamille) {
  switch (AFamille) {
    case kFamilleNonPrecisee: return 0;
    case kFamilleIPv4: return kFamilleWindowsIPv4;
    case kFamilleIPv6: return kFamilleWindowsIPv6;
    default: return -1;
  }
}

// Takes 64 bits so that a stored number is compared whole, without being cut to the size of a
// family field first.
int32_t FamilleDeFamilleStockee(int64_t AFamilleStockee) {
  switch (AFamilleStockee) {
    case 0: return kFamilleNonPrecisee;
    case kFamilleWindowsIPv4: return kFamilleIPv4;
    case kFamilleWindowsIPv6: return kFamilleIPv6;
    default: return -1;
  }
}

// The list is read during construction, before anyone can subscribe, so these first entries cause
// no notices: a user fetches them with GetServeurs. Construction may also write the file, when
// Charger drops an entry.
TListeServeursAdministresADistance::TListeServeursAdministresADistance(
    bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
    const Ref<IGestionTraitementDiffere>& AGestionTraitements, std::vector<uint16_t> APortsInterdits)
    : TObjetInterfacable(AAutoLiberation),
      FPersistance(APersistance),
      FPortsInterdits(std::move(APortsInterdits)),
      FAbonnes(Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
          InfoServiceInvocable<IAbonneListeServeursAdministresADistance>(), geiAbandonner, nullptr))),
      FGestionTraitements(AGestionTraitements) {
  Charger();
}

void TListeServeursAdministresADistance::Charger() {
  // The state is reset before the section is looked up, so a file without it gives an empty list
  // in local mode and not the previous content. Subscribers are not told of a reload.
  FServeurs.clear();
  FActive = false;
  Ref<IDOMNode> section;
  bool modele = false;
  int32_t version = 0;
  if (!FPersistance->AtteindreNoeud(kSectionListeServeursAdminADistance, section, modele, version)) return;
  String texte;
  // Only the exact text: "True" or "1" written by hand leaves the console in local mode.
  if (TexteEnfantDistant(section, kDistActive, texte)) FActive = texte == u"true";
  bool repare = false;
  for (const Ref<IDOMNode>& noeud :
       SelectionnerNoeuds(section, Format(u"%s/%s", {String(kDistServeurs), String(kDistServeur)}))) {
    try {
      // An entry that raises never reaches push_back, so no half-read server enters the list.
      FServeurs.push_back(LireServeurDistant(noeud));
    } catch (const Exception&) {
      repare = true;
    }
  }
  // Written once, after the loop. With three entries and the second one bad, writing from the
  // catch would save the first alone, as the third is not read yet.
  if (repare) Enregistrer();
}

// Writes from FServeurs and FActive alone, so both must be up to date before the call. Identifiers
// are left out.
void TListeServeursAdministresADistance::Enregistrer() {
  const Ref<IDOMNode> section =
      FPersistance->AjouterNoeud(kSectionListeServeursAdminADistance, kDistVersionSection, true);
  TXMLUtils::AjouterNoeudTexte(section, kDistActive, FActive ? u"true" : u"false");
  const Ref<IDOMElement> serveurs = TXMLUtils::AjouterNoeudFils(section, kDistServeurs);
  for (const TypeServeurAdministreADistance& serveur : FServeurs) {
    const Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(serveurs, kDistServeur);
    AjouterEnfantDistant(element, kDistNomDomaine, serveur.AdresseServeur);
    AjouterEnfantDistant(element, kDistPortTcp, UIntToStr(serveur.PortServeur));
    AjouterEnfantDistant(element, kDistNom, serveur.Nom);
    AjouterEnfantDistant(element, kDistDescription, serveur.Description);
    // Family and address are written as a pair: a family the file cannot hold gives -1, and the
    // entry is then saved with family 0 and an empty address.
    const int32_t famille = FamilleStockeeDeFamille(serveur.AdresseIPRetenue.ss_family);
    const bool avecAdresse = famille > 0;
    AjouterEnfantDistant(element, kDistFamilleAdresseRetenue, IntToStr(avecAdresse ? famille : 0));
    AjouterEnfantDistant(element, kDistAdresseRetenue,
                         avecAdresse ? AdresseSocketVersTexte(serveur.AdresseIPRetenue) : String());
  }
  FPersistance->EcrireFichier();
}

// Linear search on the exact text. The index is good only until the list next changes, since an
// erase shifts the entries after it.
int32_t TListeServeursAdministresADistance::Indice(StringView AIdentifiant) const {
  for (size_t i = 0; i < FServeurs.size(); ++i)
    if (FServeurs[i].Identifiant == AIdentifiant) return static_cast<int32_t>(i);
  return -1;
}

IAbonneListeServeursAdministresADistance& TListeServeursAdministresADistance::Diffuseur() {
  // The broadcaster lives as long as the invoker, which the list holds.
  return *Interroger<IAbonneListeServeursAdministresADistance>(FAbonnes->GetDiffuseur());
}

// Returns a copy: changing it has no effect on the list until it is passed to ModifierServeur.
TypeServeurAdministreADistance TListeServeursAdministresADistance::GetServeur(StringView AIdentifiant) {
  const int32_t indice = Indice(AIdentifiant);
  if (indice < 0) throw Exception(String(RS_ServeurAdministreADistanceIntrouvable));
  return FServeurs[static_cast<size_t>(indice)];
}

// The entry is in the list and in the file before the notice goes out, so a subscriber can look it
// up by the identifier it receives.
String TListeServeursAdministresADistance::AjouterServeur(const TypeServeurAdministreADistance& AServeur) {
  TypeServeurAdministreADistance serveur = AServeur;
  serveur.Identifiant = NouvelIdentifiantDistant();
  FServeurs.push_back(serveur);
  Enregistrer();
  Diffuseur().SurAjoutServeurAdministreADistance(serveur.Identifiant);
  return serveur.Identifiant;
}

void TListeServeursAdministresADistance::ModifierServeur(StringView AIdentifiant,
                                                         const TypeServeurAdministreADistance& AServeur) {
  const int32_t indice = Indice(AIdentifiant);
  // Unlike GetServeur, an unknown identifier is ignored without raising.
  if (indice < 0) return;
  TypeServeurAdministreADistance& stocke = FServeurs[static_cast<size_t>(indice)];
  if (AServeur.AdresseServeur != stocke.AdresseServeur || AServeur.PortServeur != stocke.PortServeur) {
    // Another server for the registry: it drops the old entity and makes a new one, which it must
    // not do inside the input that asked for it.
    if (!FGestionTraitements) {
      RemplacerServeur(AIdentifiant, AServeur);
      return;
    }
    // The task holds a reference to the list and its own copies of the identifier and the entry,
    // because the arguments may be gone when it runs. Until then the list still shows the old
    // server.
    FGestionTraitements->Ajouter(Ref<ITraitementDiffere>(Creer<TTraitementDiffereRemplacementServeur>(
                                     true, Ref<TListeServeursAdministresADistance>(this), AIdentifiant, AServeur)),
                                 true);
    return;
  }
  // The identifier stays, so what subscribers hold under it remains valid. The retained address in
  // AServeur is not taken over; the stored one is kept.
  stocke.Nom = AServeur.Nom;
  stocke.AdresseServeur = AServeur.AdresseServeur;
  stocke.PortServeur = AServeur.PortServeur;
  stocke.Description = AServeur.Description;
  Enregistrer();
  Diffuseur().SurModificationServeurAdministreADistance(String(AIdentifiant));
}

bool TListeServeursAdministresADistance::RemplacerServeur(StringView AIdentifiant,
                                                          const TypeServeurAdministreADistance& AServeur) {
  // Searched again here because a queued replacement may run after other changes have moved or
  // removed the entry.
  const int32_t indice = Indice(AIdentifiant);
  if (indice < 0) return false;
  // Copied first: AIdentifiant is a view and may point into the very entry that is overwritten
  // below, while the removal notice still needs the old text.
  const String ancien(AIdentifiant);
  TypeServeurAdministreADistance nouveau = AServeur;
  nouveau.Identifiant = NouvelIdentifiantDistant();
  // Same position: replacing B in A, B, C gives A, B', C.
  FServeurs[static_cast<size_t>(indice)] = nouveau;
  Enregistrer();
  // Removal first, then addition, so that a subscriber drops the old server before it meets its
  // replacement. The list already holds the new entry during both notices.
  Diffuseur().SurSuppressionServeurAdministreADistance(ancien);
  Diffuseur().SurAjoutServeurAdministreADistance(nouveau.Identifiant);
  return true;
}

void TListeServeursAdministresADistance::SupprimerServeur(StringView AIdentifiant) {
  const int32_t indice = Indice(AIdentifiant);
  if (indice < 0) return;
  // The view may point into the entry about to be erased, so the text is copied for the notice.
  const String identifiant(AIdentifiant);
  FServeurs.erase(FServeurs.begin() + indice);
  Enregistrer();
  Diffuseur().SurSuppressionServeurAdministreADistance(identifiant);
}

// Setting the current value again does not touch the file. The switch is saved but not announced
// to subscribers.
void TListeServeursAdministresADistance::SetActive(bool AActive) {
  if (AActive == FActive) return;
  FActive = AActive;
  Enregistrer();
}

TTraitementDiffereRemplacementServeur::TTraitementDiffereRemplacementServeur(
    bool AAutoLiberation, const Ref<TListeServeursAdministresADistance>& AListe, StringView AIdentifiant,
    const TypeServeurAdministreADistance& AServeur)
    : TTraitementDiffere(AAutoLiberation), FListe(AListe), FIdentifiantRemplace(AIdentifiant), FServeur(AServeur) {}

bool TTraitementDiffereRemplacementServeur::Executer() {
  // An entry removed meanwhile stays removed.
  FListe->RemplacerServeur(FIdentifiantRemplace, FServeur);
  return true;
}

void DeclarerInterfacesListeServeursAdministresADistance() {
  DeclarerInterfaceInvocable<IAbonneListeServeursAdministresADistance>();
}

}  // namespace orv
