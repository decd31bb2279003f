/*
 * Converts a TypeParamAuthWsFed to the children of an XML element and back. The two directions
 * meet only through element names and enumerator ordinals, so a change on one side needs the same
 * change on the other. When an element is missing, the reader resets the plain settings and the
 * filters, but the attribute URIs, the login URL and the claims keep what the record already held.
 * A short form can therefore be read over a complete record without losing its login URL or
 * claims.
 */
#include "users/delegation/ParamAuthWsFed.h"

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// "FiltresPersonnelsTechinques" is the name the stored files carry.
constexpr StringView kParamWsFedElementsFiltres[] = {u"FiltresInconnu",
                                                     u"FiltresProfesseurs",
                                                     u"FiltresEleves",
                                                     u"FiltresParents",
                                                     u"FiltresMaitresDeStage",
                                                     u"FiltresInspecteurs",
                                                     u"FiltresPersonnelsAdministratifs",
                                                     u"FiltresPersonnelsTechinques"};

constexpr StringView kParamWsFedJournalTypeInconnu = u"TypeParamAuthWsFed : type d'attribut inconnu : ";

// The path must end on text nodes, since the DOM gives an element no nodeValue. No match yields an
// empty vector.
std::vector<String> ParamWsFedTextes(const Ref<IDOMNode>& ANoeud, StringView AXPath) {
  std::vector<String> textes;
  for (const Ref<IDOMNode>& texte : SelectionnerNoeuds(ANoeud, AXPath)) textes.push_back(texte->nodeValue());
  return textes;
}

}  // namespace

void EcrireParamAuthWsFed(const TypeParamAuthWsFed& AParam, const Ref<IDOMElement>& AElement, bool AComplet) {
  TXMLUtils::AjouterNoeudCard(AElement, u"Version", 1);
  TXMLUtils::AjouterNoeudTexte(AElement, u"URLMetadataServeur", AParam.URLMetadataServeur);
  TXMLUtils::AjouterNoeudBool(AElement, u"RechercheParIdentite", AParam.RechercheParIdentite);
  TXMLUtils::AjouterNoeudBool(AElement, u"LoginDirect", AParam.LoginDirect);
  TXMLUtils::AjouterNoeudBool(AElement, u"AccesInvite", AParam.AccesInviteSansWsFed);
  TXMLUtils::AjouterNoeudBool(AElement, u"LoginDirectToutLeTemps", AParam.DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(AElement, u"LoginDirectPasDeReponse", AParam.DirectPasDeReponse);
  const Ref<IDOMElement> correspondances = TXMLUtils::AjouterNoeudFils(AElement, u"Correspondances");
  // The ordinal itself is stored, so the order of the enumerators is part of the format: a URI for
  // auwfNom, the second one, is written with Type 1.
  for (int a = auwfIdentifiantUnique; a <= auwfGroupe; ++a) {
    const String& uri = AParam.NamespacesAttributs.Elements[a];
    if (uri.empty()) continue;
    const Ref<IDOMElement> attribut = TXMLUtils::AjouterNoeudTexte(correspondances, u"Attribut", uri);
    attribut->setAttribute(u"Type", IntToStr(a));
  }
  // The profile's ordinal indexes the table of element names, which must keep one entry per
  // profile in enumerator order. A profile without values gets no element and reads back as an
  // empty list.
  for (int p = pucInconnu; p <= pucPersonnelsTechniques; ++p) {
    const std::vector<String>& valeurs = AParam.FiltresGroupes.Elements[p].Valeurs;
    if (valeurs.empty()) continue;
    const Ref<IDOMElement> filtre = TXMLUtils::AjouterNoeudFils(AElement, kParamWsFedElementsFiltres[p]);
    for (const String& valeur : valeurs) TXMLUtils::AjouterNoeudTexte(filtre, u"Valeur", valeur);
  }
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(AElement, u"UrlLogin", AParam.UrlLogin);
  for (const TypeClaim& claim : AParam.Claims) {
    const Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(AElement, u"Claim");
    TXMLUtils::AjouterNoeudTexte(element, u"Uri", claim.Uri);
    TXMLUtils::AjouterNoeudTexte(element, u"Description", claim.Description);
  }
}

void LireParamAuthWsFed(TypeParamAuthWsFed& AParam, const Ref<IDOMElement>& AElement, std::vector<String>* AJournal) {
  AParam.URLMetadataServeur = TXMLUtils::ValeurTexte(AElement, u"URLMetadataServeur", u"");
  AParam.FEmpreinteSHA1Chiffrement = TXMLUtils::ValeurTexte(AElement, u"EmpreinteSHA1", u"");
  AParam.RechercheParIdentite = TXMLUtils::ValeurBool(AElement, u"RechercheParIdentite", false);
  AParam.LoginDirect = TXMLUtils::ValeurBool(AElement, u"LoginDirect", false);
  AParam.AccesInviteSansWsFed = TXMLUtils::ValeurBool(AElement, u"AccesInvite", false);
  AParam.DirectToutLeTemps = TXMLUtils::ValeurBool(AElement, u"LoginDirectToutLeTemps", false);
  AParam.DirectPasDeReponse = TXMLUtils::ValeurBool(AElement, u"LoginDirectPasDeReponse", false);
  AParam.FEntityId = TXMLUtils::ValeurTexte(AElement, u"EntityId", u"");
  for (const Ref<IDOMNode>& attribut : SelectionnerNoeuds(AElement, u"Correspondances/Attribut")) {
    // If the conversion below raises, AParam stays half updated: the URL and flags are already
    // replaced, the filters not yet.
    const String type = TXMLUtils::ValeurAttribut(attribut, u"Type");
    // Raises EConvertError on a text that is not a decimal integer.
    const int32_t ordinal = StrToInt(type);
    // Keeps the ordinal a valid index into Elements. Type 5 is stored as auwfGroupe, while 6 only
    // produces a journal line; when a Type occurs twice, the later URI wins.
    if (ordinal >= auwfIdentifiantUnique && ordinal <= auwfGroupe)
      AParam.NamespacesAttributs.Elements[ordinal] = TXMLUtils::ValeurTexte(attribut, u"", u"");
    else if (AJournal)
      AJournal->push_back(String(kParamWsFedJournalTypeInconnu) + type);
  }
  for (int p = pucInconnu; p <= pucPersonnelsTechniques; ++p)
    AParam.FiltresGroupes.Elements[p].Valeurs =
        ParamWsFedTextes(AElement, String(kParamWsFedElementsFiltres[p]) + u"/Valeur/text()");
  // The node is looked up first to tell a missing element, which keeps the current URL, from an
  // empty one, which clears it.
  if (SelectionnerNoeud(AElement, u"UrlLogin")) AParam.UrlLogin = TXMLUtils::ValeurTexte(AElement, u"UrlLogin", u"");
  const TListeNoeudsDOM claims = SelectionnerNoeuds(AElement, u"Claim");
  // Claims are replaced as a whole: one Claim element is enough to drop the whole previous list.
  if (!claims.empty()) {
    AParam.Claims.clear();
    for (const Ref<IDOMNode>& claim : claims)
      AParam.Claims.push_back(
          {TXMLUtils::ValeurTexte(claim, u"Uri", u""), TXMLUtils::ValeurTexte(claim, u"Description", u"")});
  }
}

}  // namespace orv
