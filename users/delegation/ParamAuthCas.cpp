/*
 * Gives the CAS settings record its defaults, its comparison and its XML form. Writer and reader
 * share tables indexed by enumerator, so an entry's position in a table is the enumerator's value
 * and the two must keep the same order. The reader replaces missing or unknown content with
 * defaults instead of failing. Beside the record, one namespace URI is shared by the whole process
 * under a mutex and is put in front of attribute names.
 */
#include "users/delegation/ParamAuthCas.h"

#include <cstring>
#include <mutex>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/text/XMLUtils.h"
#include "platform/win/Ressources.h"
#include "users/delegation/Chaines_ParamAuthCas.h"

namespace orv {

namespace {

// Must follow the order of TypeModePremiereConnexion: the writer indexes it by mode and the reader
// casts the found position back to a mode. A stored text that is no longer in the table reads as
// entry 0.
constexpr StringView kParamCasTextesModes[] = {u"ChercherParIdentite", u"ChercherParIdProduit", u"DoubleAuth",
                                               u"RefuserAcces"};
constexpr StringView kParamCasTextesIntegrateurs[] = {u"Aucun", u"Kosmos"};

// Child element names in the order of TypeAttributUtilisateurCas, parallel to the table of default
// names below; a new attribute needs an entry at the same position in both.
constexpr StringView kParamCasElementsAttributs[] = {
    u"NomAttributLogin",         u"NomAttributCategories", u"NomAttributNom",      u"NomAttributPrenom",
    u"NomAttributDateNaissance", u"NomAttributCodePostal", u"NomAttributIdProduit"};
// Holds pointers to resource strings, not texts: LoadResString resolves them at each use.
const StringView* const kParamCasNomsAttributsParDefaut[] = {
    &RS_NomAttributCasLogin,         &RS_NomAttributCasCategories, &RS_NomAttributCasNom,      &RS_NomAttributCasPrenom,
    &RS_NomAttributCasDateNaissance, &RS_NomAttributCasCodePostal, &RS_NomAttributCasIdProduit};

// "FiltresPersonnelsTechinques" is the name the stored files carry.
constexpr StringView kParamCasElementsFiltres[] = {u"FiltresInconnu",
                                                   u"FiltresProfesseurs",
                                                   u"FiltresEleves",
                                                   u"FiltresParents",
                                                   u"FiltresMaitresDeStage",
                                                   u"FiltresInspecteurs",
                                                   u"FiltresPersonnelsAdministratifs",
                                                   u"FiltresPersonnelsTechinques"};
// One text per profile, in enumeration order, cut by DecouperFiltres. Entry 6
// (pucPersonnelsAdministratifs) gives three values, and an empty text gives a profile without
// filter values.
constexpr StringView kParamCasFiltresParDefaut[] = {
    u"", u"National_3", u"National_1", u"National_2", u"", u"National_7", u"National_4;National_5;National_6", u""};

constexpr StringView kParamCasJournalErreurInconnue =
    u"TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : ";

// Upper bound, 37, of the errors that are written and accepted. The set type has room up to 63, so
// this must move when an enumerator is added at the end.
constexpr int kParamCasDerniereErreur = eCAS_ErreurFormatDateNaissance;

// Takes in tabs, line breaks and the other control characters as well as the space, but not the
// no-break space (U+00A0).
bool ParamCasBlanc(char16_t AC) { return AC <= u' '; }

// Narrows the view without copying, so the result is valid only as long as the caller's text.
StringView ParamCasSansBlancs(StringView ATexte) {
  while (!ATexte.empty() && ParamCasBlanc(ATexte.front())) ATexte.remove_prefix(1);
  while (!ATexte.empty() && ParamCasBlanc(ATexte.back())) ATexte.remove_suffix(1);
  return ATexte;
}

// Returns 0 both for the first text and for no match, which makes entry 0 the fallback. Case
// counts: "DoubleAuth" gives 2, "doubleauth" gives 0.
template <size_t N>
size_t ParamCasIndiceExact(const StringView (&ATextes)[N], StringView ATexte) {
  for (size_t i = 0; i < N; ++i)
    if (ATextes[i] == ATexte) return i;
  return 0;
}

// One value per text node, in document order. An empty Valeur has no text node and gives nothing;
// unlike in DecouperFiltres, values are neither trimmed nor freed of repeats.
std::vector<String> ParamCasValeurs(const Ref<IDOMElement>& AElement, StringView AFiltre) {
  std::vector<String> valeurs;
  for (const Ref<IDOMNode>& texte : SelectionnerNoeuds(AElement, String(AFiltre) + u"/Valeur/text()"))
    valeurs.push_back(texte->nodeValue());
  return valeurs;
}

// A local static is built at the first call, under the language's own thread protection, so the
// mutex is ready even for a caller that runs during static initialisation.
std::mutex& ParamCasVerrouEspace() {
  static std::mutex verrou;
  return verrou;
}

// Hands out a reference to the shared string: hold ParamCasVerrouEspace for as long as it is used.
String& ParamCasEspace() {
  static String espace(TEspaceDeNomsCas::kParDefaut);
  return espace;
}

}  // namespace

// Both loops run over ranges of enumerator values, so an enumerator inserted inside a range joins
// the defaults.
TypeListeErreursAuthentification ErreursAuthentificationParDefaut() {
  TypeListeErreursAuthentification erreurs;
  for (int e = eCAS_AucunTrouve_IdCAS_sansSAML; e <= eCAS_AucunTrouve_AccesRefuse; ++e)
    erreurs.Inclure(static_cast<TypeErreurAuthentification>(e));
  for (int e = eCAS_Plusieurs_IdCAS; e <= eCAS_Plusieurs_IdNorvane; ++e)
    erreurs.Inclure(static_cast<TypeErreurAuthentification>(e));
  return erreurs;
}

uint64_t ValeurListeErreurs(const TypeListeErreursAuthentification& AErreurs) {
  static_assert(sizeof(TypeListeErreursAuthentification) == sizeof(uint64_t));
  uint64_t valeur = 0;
  // Shifting byte by byte gives the same value whatever the byte order of the machine. Error 11 is
  // bit 3 of byte 1: 0x08 shifted by 8 is 0x800.
  for (size_t i = 0; i < AErreurs.Octets().size(); ++i)
    valeur |= static_cast<uint64_t>(AErreurs.Octets()[i]) << (8 * i);
  return valeur;
}

// The fields are listed by hand: one added to the record must be added here too, or two records
// differing only by it compare equal. Filter values are compared in order, so the same values in
// another order count as a difference.
bool operator==(const TypeParamAuthCas& AGauche, const TypeParamAuthCas& ADroite) {
  return AGauche.IDModeleConfig == ADroite.IDModeleConfig &&
         AGauche.ModelePersonnalisee == ADroite.ModelePersonnalisee && AGauche.LoginDirect == ADroite.LoginDirect &&
         AGauche.AccesInviteSansCAS == ADroite.AccesInviteSansCAS &&
         AGauche.DirectToutLeTemps == ADroite.DirectToutLeTemps &&
         AGauche.DirectPasDeReponse == ADroite.DirectPasDeReponse && AGauche.ConfigStandard == ADroite.ConfigStandard &&
         AGauche.UrlServeurCas == ADroite.UrlServeurCas && AGauche.UrlLoginCas == ADroite.UrlLoginCas &&
         AGauche.UrlValidationCas == ADroite.UrlValidationCas &&
         AGauche.ModePremiereConnexion == ADroite.ModePremiereConnexion &&
         AGauche.UtiliserAttributLogin == ADroite.UtiliserAttributLogin &&
         AGauche.NomsAttributs.Elements == ADroite.NomsAttributs.Elements &&
         AGauche.IdentifiantIntegrateur == ADroite.IdentifiantIntegrateur &&
         AGauche.FiltresCategories.Elements == ADroite.FiltresCategories.Elements &&
         AGauche.ActiverEMail == ADroite.ActiverEMail && AGauche.AdresseEMail == ADroite.AdresseEMail &&
         AGauche.ErreursAEnvoyer == ADroite.ErreursAEnvoyer;
}

// The mode is used directly as an index, so it must be one of the declared enumerators.
StringView TexteModePremiereConnexion(TypeModePremiereConnexion AMode) { return kParamCasTextesModes[AMode]; }

StringView TexteDestExportCasIdProduit(TypeDestExportCasIdProduit ADestination) {
  return kParamCasTextesIntegrateurs[ADestination];
}

void InitialiserParamAuthCas(TypeParamAuthCas& AParam) {
  // Starting from a fresh record drops whatever the caller's one held, including fields not set
  // below.
  AParam = TypeParamAuthCas{};
  // Differs from reading: LireParamAuthCas gives false when the file has no
  // LoginDirectToutLeTemps.
  AParam.DirectToutLeTemps = true;
  AParam.ConfigStandard = true;
  for (int a = aucLogin; a <= aucIdProduit; ++a)
    AParam.NomsAttributs.Elements[a] = LoadResString(*kParamCasNomsAttributsParDefaut[a]);
  for (int p = pucInconnu; p <= pucPersonnelsTechniques; ++p)
    AParam.FiltresCategories.Elements[p].Valeurs = DecouperFiltres(kParamCasFiltresParDefaut[p]);
  AParam.ErreursAEnvoyer = ErreursAuthentificationParDefaut();
}

std::vector<String> DecouperFiltres(StringView ATexte) {
  TypeEnsemble<String> valeurs;
  size_t debut = 0;
  // The "<=" lets the last piece, or an empty text, have its round. " b;a;;b " has 8 characters:
  // debut takes 0, 3, 5 and 6, then 9 ends the loop. The pieces are "b", "a", an empty one and
  // "b", and the result is "a", "b".
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find(u';', debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView morceau = ParamCasSansBlancs(ATexte.substr(debut, fin - debut));
    if (!morceau.empty()) valeurs.Ajouter(String(morceau));
    debut = fin + 1;
  }
  const auto elements = valeurs.Elements();
  return std::vector<String>(elements.begin(), elements.end());
}

// Children are added without removing any, so AElement should not already hold these settings. The
// names are the stored format and must match those in LireParamAuthCas; some differ from the
// field, as LoginDirectToutLeTemps does for DirectToutLeTemps.
void EcrireParamAuthCas(const TypeParamAuthCas& AParam, const Ref<IDOMElement>& AElement) {
  // LireParamAuthCas does not look at this number.
  TXMLUtils::AjouterNoeudCard(AElement, u"Version", 1);
  TXMLUtils::AjouterNoeudCard(AElement, u"IDModeleConfig", AParam.IDModeleConfig);
  TXMLUtils::AjouterNoeudBool(AElement, u"ModelePersonnalisee", AParam.ModelePersonnalisee);
  TXMLUtils::AjouterNoeudBool(AElement, u"LoginDirect", AParam.LoginDirect);
  TXMLUtils::AjouterNoeudBool(AElement, u"AccesInviteSansCAS", AParam.AccesInviteSansCAS);
  TXMLUtils::AjouterNoeudBool(AElement, u"LoginDirectToutLeTemps", AParam.DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(AElement, u"LoginDirectPasDeReponse", AParam.DirectPasDeReponse);
  TXMLUtils::AjouterNoeudBool(AElement, u"ConfigStandard", AParam.ConfigStandard);
  TXMLUtils::AjouterNoeudTexte(AElement, u"UrlServeurCas", AParam.UrlServeurCas);
  TXMLUtils::AjouterNoeudTexte(AElement, u"UrlLoginCas", AParam.UrlLoginCas);
  TXMLUtils::AjouterNoeudTexte(AElement, u"UrlValidationCas", AParam.UrlValidationCas);
  TXMLUtils::AjouterNoeudTexte(AElement, u"ModePremiereConnexion",
                               TexteModePremiereConnexion(AParam.ModePremiereConnexion));
  TXMLUtils::AjouterNoeudBool(AElement, u"UtiliserAttributLogin", AParam.UtiliserAttributLogin);
  for (int a = aucLogin; a <= aucIdProduit; ++a)
    TXMLUtils::AjouterNoeudTexte(AElement, kParamCasElementsAttributs[a], AParam.NomsAttributs.Elements[a]);
  TXMLUtils::AjouterNoeudTexte(AElement, u"IdentifiantIntegrateur",
                               TexteDestExportCasIdProduit(AParam.IdentifiantIntegrateur));
  for (int p = pucInconnu; p <= pucPersonnelsTechniques; ++p) {
    // The profile's element is created even when it has no values.
    Ref<IDOMElement> filtre = TXMLUtils::AjouterNoeudFils(AElement, kParamCasElementsFiltres[p]);
    for (const String& valeur : AParam.FiltresCategories.Elements[p].Valeurs)
      TXMLUtils::AjouterNoeudTexte(filtre, u"Valeur", valeur);
  }
  TXMLUtils::AjouterNoeudBool(AElement, u"ActiverEMail", AParam.ActiverEMail);
  TXMLUtils::AjouterNoeudTexte(AElement, u"AdresseEMail", AParam.AdresseEMail);
  // Written even for an empty set, since the reader takes a missing element as a request for the
  // default errors.
  Ref<IDOMElement> erreurs = TXMLUtils::AjouterNoeudFils(AElement, u"ErreursAEnvoyer");
  // Storing names keeps files valid when enumerators are renumbered, but renaming one makes its
  // stored entries unknown.
  for (int e = 0; e <= kParamCasDerniereErreur; ++e)
    if (AParam.ErreursAEnvoyer.Contient(static_cast<TypeErreurAuthentification>(e)))
      TXMLUtils::AjouterNoeudTexte(erreurs, u"TypeErreurCAS", GetEnumName(TypeInfo<TypeErreurAuthentification>(), e));
}

// Reads the children in the order the writer gives them, though each is looked up by name, so
// their order in the file does not matter. Among the booleans, ConfigStandard alone is true when
// absent.
void LireParamAuthCas(TypeParamAuthCas& AParam, const Ref<IDOMElement>& AElement, std::vector<String>* AJournal) {
  AParam.IDModeleConfig = TXMLUtils::ValeurCardinal(AElement, u"IDModeleConfig", 0);
  AParam.ModelePersonnalisee = TXMLUtils::ValeurBool(AElement, u"ModelePersonnalisee", false);
  AParam.LoginDirect = TXMLUtils::ValeurBool(AElement, u"LoginDirect", false);
  AParam.AccesInviteSansCAS = TXMLUtils::ValeurBool(AElement, u"AccesInviteSansCAS", false);
  AParam.DirectToutLeTemps = TXMLUtils::ValeurBool(AElement, u"LoginDirectToutLeTemps", false);
  AParam.DirectPasDeReponse = TXMLUtils::ValeurBool(AElement, u"LoginDirectPasDeReponse", false);
  AParam.ConfigStandard = TXMLUtils::ValeurBool(AElement, u"ConfigStandard", true);
  AParam.UrlServeurCas = TXMLUtils::ValeurTexte(AElement, u"UrlServeurCas", u"");
  AParam.UrlLoginCas = TXMLUtils::ValeurTexte(AElement, u"UrlLoginCas", u"");
  AParam.UrlValidationCas = TXMLUtils::ValeurTexte(AElement, u"UrlValidationCas", u"");
  AParam.ModePremiereConnexion = static_cast<TypeModePremiereConnexion>(
      ParamCasIndiceExact(kParamCasTextesModes, TXMLUtils::ValeurTexte(AElement, u"ModePremiereConnexion", u"")));
  AParam.UtiliserAttributLogin = TXMLUtils::ValeurBool(AElement, u"UtiliserAttributLogin", false);
  // An absent element gives the translated default name, the same one InitialiserParamAuthCas
  // sets.
  for (int a = aucLogin; a <= aucIdProduit; ++a)
    AParam.NomsAttributs.Elements[a] = TXMLUtils::ValeurTexte(AElement, kParamCasElementsAttributs[a],
                                                              LoadResString(*kParamCasNomsAttributsParDefaut[a]));
  AParam.IdentifiantIntegrateur = static_cast<TypeDestExportCasIdProduit>(ParamCasIndiceExact(
      kParamCasTextesIntegrateurs, TXMLUtils::ValeurTexte(AElement, u"IdentifiantIntegrateur", u"")));
  for (int p = pucInconnu; p <= pucPersonnelsTechniques; ++p)
    AParam.FiltresCategories.Elements[p].Valeurs = ParamCasValeurs(AElement, kParamCasElementsFiltres[p]);
  // A reference into the record, so the assignment below fills the profile itself.
  // FiltresPersonnels is a second source, consulted only when the profile's own element yields no
  // value; the writer does not produce it.
  std::vector<String>& administratifs = AParam.FiltresCategories[pucPersonnelsAdministratifs].Valeurs;
  if (administratifs.empty()) administratifs = ParamCasValeurs(AElement, u"FiltresPersonnels");
  AParam.ActiverEMail = TXMLUtils::ValeurBool(AElement, u"ActiverEMail", false);
  AParam.AdresseEMail = TXMLUtils::ValeurTexte(AElement, u"AdresseEMail", u"");

  const Ref<IDOMNode> erreurs = SelectionnerNoeud(AElement, u"ErreursAEnvoyer");
  if (!erreurs) {
    AParam.ErreursAEnvoyer = ErreursAuthentificationParDefaut();
    return;
  }
  const TListeNoeudsDOM noms = SelectionnerNoeuds(erreurs, u"TypeErreurCAS");
  // The element is there but names no error: the set keeps what AParam held on entry.
  if (noms.empty()) return;
  // Inclure only adds, so the set is emptied first; otherwise errors already in AParam would mix
  // with those of the file.
  AParam.ErreursAEnvoyer = TypeListeErreursAuthentification();
  for (const Ref<IDOMNode>& noeud : noms) {
    const String nom = TXMLUtils::ValeurTexte(noeud, u"", u"");
    const int64_t erreur = GetEnumValue(TypeInfo<TypeErreurAuthentification>(), nom);
    // Both bounds are tested before the cast, so only values from 0 to 37 enter the set. A
    // rejected name does not stop the loop.
    if (erreur >= 0 && erreur <= kParamCasDerniereErreur)
      AParam.ErreursAEnvoyer.Inclure(static_cast<TypeErreurAuthentification>(erreur));
    else if (AJournal)
      AJournal->push_back(String(kParamCasJournalErreurInconnue) + nom);
  }
}

// No separator is put between the two parts, so the URI must bring its own final slash.
String NomAttributCasQualifie(const TypeParamAuthCas& AParam, TypeAttributUtilisateurCas AAttribut) {
  return TEspaceDeNomsCas::Valeur() + AParam.NomsAttributs[AAttribut];
}

// The copy is made while the lock is held, so a later SetValeur cannot change the string the
// caller received.
String TEspaceDeNomsCas::Valeur() {
  std::lock_guard<std::mutex> verrou(ParamCasVerrouEspace());
  return ParamCasEspace();
}

// Applies to the whole process from the next call to Valeur; names already built by
// NomAttributCasQualifie keep the former URI.
void TEspaceDeNomsCas::SetValeur(StringView AUri) {
  std::lock_guard<std::mutex> verrou(ParamCasVerrouEspace());
  ParamCasEspace() = String(AUri);
}

}  // namespace orv
