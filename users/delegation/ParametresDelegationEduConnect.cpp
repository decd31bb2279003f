/*
 * Describes login through EduConnect by wrapping a CAS parameter set aimed at a bridge URL shared
 * by the whole process. The constructor obtains the wrapped set from the factory and fills in its
 * record; later, Initialiser and Deserialiser pass it the identifier source. The wrapped set can
 * be missing, so each use of it here is guarded. XML carries the common part, the pilot flag and
 * the declared service URLs.
 */
#include "users/delegation/ParametresDelegationEduConnect.h"

#include <mutex>

#include "foundation/text/XMLUtils.h"
#include "users/delegation/FabriqueDelegationAuthentification.h"

namespace orv {

namespace {

std::mutex& EduConnectVerrouPasserelle() {
  static std::mutex verrou;
  return verrou;
}

// Hands out a reference to the shared string, so the caller must hold EduConnectVerrouPasserelle
// for as long as it uses it.
String& EduConnectPasserelle() {
  static String url(TPasserelleCasEduConnect::kParDefaut);
  return url;
}

}  // namespace

// Returns a copy made under the lock, which stays valid if SetUrl runs afterwards.
String TPasserelleCasEduConnect::Url() {
  std::lock_guard<std::mutex> verrou(EduConnectVerrouPasserelle());
  return EduConnectPasserelle();
}

// Sets already built keep the URL they read in their constructor; the new one serves those built
// later.
void TPasserelleCasEduConnect::SetUrl(StringView AUrl) {
  std::lock_guard<std::mutex> verrou(EduConnectVerrouPasserelle());
  EduConnectPasserelle() = String(AUrl);
}

TParametresDelegationEduConnect::TParametresDelegationEduConnect(bool AAutoLiberation,
                                                                 Ref<IAccesseurEspacesModesDeLogin> AAccesseur)
    : TParametresDelegationAuthentification(AAutoLiberation, std::move(AAccesseur)) {
  TParametresDelegationAuthentification::SetProtocole(daEduConnect);
  FParametresCas = Interroger<IParametresDelegationAuthentificationCAS>(
      TFabriqueDelegationAuthentification::InstancierParametres(daCAS, GetId(), GetNom(), GetIdSourceIdentifiant()));
  if (!FParametresCas) return;
  // GetParamAuthCas returns a copy, so the changes count only once SetParamAuthCas has stored it
  // back.
  TypeParamAuthCas param = FParametresCas->GetParamAuthCas();
  param.UrlServeurCas = TPasserelleCasEduConnect::Url();
  param.LoginDirect = true;
  FParametresCas->SetParamAuthCas(param);
}

void TParametresDelegationEduConnect::DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurParametresDelegationEduConnect>(AClasse));
}

void TParametresDelegationEduConnect::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(GetIdSourceIdentifiant());
}

void TParametresDelegationEduConnect::EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(AElement, AComplet);
  // Written only when true: LireXML takes a missing node as false, so both states survive a round
  // trip.
  if (FPilote) TXMLUtils::AjouterNoeudBool(AElement, u"Pilote", true);
  for (const String& url : FUrlsServiceDeclarees) TXMLUtils::AjouterNoeudTexte(AElement, u"UrlServiceDeclaree", url);
}

bool TParametresDelegationEduConnect::LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(AElement, AVersion);
  FPilote = TXMLUtils::ValeurBool(AElement, u"Pilote", false);
  // Emptied first, otherwise a second read into the same set would add its URLs to the earlier
  // ones.
  FUrlsServiceDeclarees.clear();
  for (const Ref<IDOMNode>& url : SelectionnerNoeuds(AElement, u"UrlServiceDeclaree"))
    FUrlsServiceDeclarees.push_back(TXMLUtils::ValeurTexte(url, u"", u""));
  return resultat;
}

void TParametresDelegationEduConnect::Initialiser(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  // The wrapped set was created with the identifier source known at construction, so the new one
  // has to be passed on.
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(AIdSourceIdentifiant);
}

}  // namespace orv
