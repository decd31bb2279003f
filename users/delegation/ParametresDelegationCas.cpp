/*
 * Keeps the settings for login through a CAS server and moves them between memory, the formatter
 * stream and XML. Saving, loading, comparing and copying run the common base part first, then deal
 * with the CAS record FParam, the state this class adds. Writing and reading have to stay mirror
 * images: same order in the stream, same element in XML. Comparing and copying reach the other set
 * through its CAS interface, not its concrete class.
 */
#include "users/delegation/ParametresDelegationCas.h"

#include <algorithm>

#include "foundation/serialisation/Formateur.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "users/delegation/FabriqueDelegationAuthentification.h"

namespace orv {

namespace {

// Gives callers a reference they can use at once: a set that does not offer the CAS interface ends
// in EIntfCastError rather than an empty result.
Ref<IParametresDelegationAuthentificationCAS> DelegationCasAutre(
    const Ref<IParametresDelegationAuthentification>& AAutre) {
  Ref<IParametresDelegationAuthentificationCAS> autre = Interroger<IParametresDelegationAuthentificationCAS>(AAutre);
  if (!autre) throw EIntfCastError(String(SIntfCastError));
  return autre;
}

// Same length, and every own value somewhere in the other's array.
bool DelegationCasFiltresIdentiques(const TypeFiltreValeursAttributCas& APropre,
                                    const TypeFiltreValeursAttributCas& AAutre) {
  if (APropre.Valeurs.size() != AAutre.Valeurs.size()) return false;
  for (const String& valeur : APropre.Valeurs)
    if (std::find(AAutre.Valeurs.begin(), AAutre.Valeurs.end(), valeur) == AAutre.Valeurs.end()) return false;
  return true;
}

}  // namespace

// The protocol is set by naming the base method, which bypasses virtual dispatch while the object
// is still being built. The record then gets its defaults, so a getter called before any reading
// finds it filled.
TParametresDelegationCas::TParametresDelegationCas(bool AAutoLiberation, Ref<IAccesseurEspacesModesDeLogin> AAccesseur)
    : TParametresDelegationAuthentification(AAutoLiberation, std::move(AAccesseur)) {
  TParametresDelegationAuthentification::SetProtocole(daCAS);
  InitialiserParamAuthCas(FParam);
}

void TParametresDelegationCas::DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurParametresDelegationCas>(AClasse));
}

void TParametresDelegationCas::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  // The record takes one string in the stream, so a field added to it changes the XML text but not
  // the number of values that Deserialiser must read.
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  EcrireParamAuthCas(FParam, document->documentElement());
  AFormateur.WriteString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationCas::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  // Parsing comes before FParam is touched, which keeps the record intact if the text is refused.
  // The common values have already been read by then.
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(AFormateur.ReadString());
  LireParamAuthCas(FParam, document->documentElement());
}

String TParametresDelegationCas::GetNomAttributLoginQualifie() {
  // The flag alone decides: an attribute name left in the record is ignored while it is off.
  return FParam.UtiliserAttributLogin ? NomAttributCasQualifie(FParam, aucLogin) : String();
}

std::unique_ptr<TypeProfilsParValeurFiltre> TParametresDelegationCas::GetProfilsParValeurFiltre() {
  auto profils = std::make_unique<TypeProfilsParValeurFiltre>();
  // Turns the table round, from values by profile to profiles by value, both bounds included. A
  // value listed under pucInconnu and pucPersonnelsTechniques gives one entry holding both
  // profiles, because the index operator creates the entry at the first meeting and finds it again
  // at the second.
  for (int p = pucInconnu; p <= pucPersonnelsTechniques; ++p)
    for (const String& valeur : FParam.FiltresCategories.Elements[p].Valeurs)
      (*profils)[valeur].Inclure(static_cast<TypeProfilUtilisateurCas>(p));
  return profils;
}

void TParametresDelegationCas::EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(AElement, AComplet);
  if (AComplet) EcrireParamAuthCas(FParam, AElement);
}

bool TParametresDelegationCas::LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(AElement, AVersion);
  LireParamAuthCas(FParam, AElement);
  // Comes after the common read so that, for version 2, this value is the one that stays; without
  // the node the set becomes inactive.
  if (AVersion == 2)
    TParametresDelegationAuthentification::SetActif(TXMLUtils::ValeurBool(AElement, u"ActiverAuth", false));
  return resultat;
}

bool TParametresDelegationCas::EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) {
  if (!TParametresDelegationAuthentification::EstIdentique(AAutre)) return false;
  const TypeParamAuthCas autre = DelegationCasAutre(AAutre)->GetParamAuthCas();
  const TypeParamAuthCas& p = FParam;
  // Fields are named one by one, so a field added to the record must be added here too, whereas
  // CopierDepuis takes the record whole.
  if (p.IDModeleConfig != autre.IDModeleConfig || p.ModelePersonnalisee != autre.ModelePersonnalisee ||
      p.LoginDirect != autre.LoginDirect || p.AccesInviteSansCAS != autre.AccesInviteSansCAS ||
      p.DirectToutLeTemps != autre.DirectToutLeTemps || p.DirectPasDeReponse != autre.DirectPasDeReponse ||
      p.ConfigStandard != autre.ConfigStandard || p.UrlServeurCas != autre.UrlServeurCas ||
      p.UrlLoginCas != autre.UrlLoginCas || p.UrlValidationCas != autre.UrlValidationCas ||
      p.ModePremiereConnexion != autre.ModePremiereConnexion ||
      p.UtiliserAttributLogin != autre.UtiliserAttributLogin ||
      p.IdentifiantIntegrateur != autre.IdentifiantIntegrateur || p.ActiverEMail != autre.ActiverEMail ||
      p.AdresseEMail != autre.AdresseEMail || p.NomsAttributs.Elements != autre.NomsAttributs.Elements)
    return false;
  for (int i = pucInconnu; i <= pucPersonnelsTechniques; ++i)
    if (!DelegationCasFiltresIdentiques(p.FiltresCategories.Elements[i], autre.FiltresCategories.Elements[i]))
      return false;
  return p.ErreursAEnvoyer <= autre.ErreursAEnvoyer;
}

bool TParametresDelegationCas::ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) {
  if (!TParametresDelegationAuthentification::ConcerneLeMemeFournisseur(AAutre)) return false;
  const TypeParamAuthCas autre = DelegationCasAutre(AAutre)->GetParamAuthCas();
  // The configuration mode chooses which URLs count. A standard and a non-standard configuration
  // never match, even when their URLs are equal.
  if (FParam.ConfigStandard) return autre.ConfigStandard && FParam.UrlServeurCas == autre.UrlServeurCas;
  return !autre.ConfigStandard && FParam.UrlLoginCas == autre.UrlLoginCas &&
         FParam.UrlValidationCas == autre.UrlValidationCas;
}

void TParametresDelegationCas::CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) {
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  FParam = DelegationCasAutre(AAutre)->GetParamAuthCas();
}

}  // namespace orv
