/*
 * Stores, compares, copies and publishes the settings of one WS-Federation identity provider. The
 * settings sit in the record FParam, while FSuivi follows the provider's metadata file and calls
 * back InterpreterMetadata, which refreshes the login URL, claims and certificates. Both hold the
 * metadata URL, so the paths that replace or reload FParam then hand its URL to FSuivi. The
 * identity has to be set before Attacher, because the file is declared under the set's Id.
 */
#include "users/delegation/ParametresDelegationWsFed.h"

#include <algorithm>

#include "foundation/serialisation/Formateur.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "users/delegation/InterpreteurMetadataWsFed.h"

namespace orv {

namespace {

// Throws instead of returning nil, so callers use the result without a test. CopierDepuis calls it
// first to fail before anything has changed.
Ref<IParametresDelegationAuthentificationWsFed> WsFedAutre(const Ref<IParametresDelegationAuthentification>& AAutre) {
  Ref<IParametresDelegationAuthentificationWsFed> autre =
      Interroger<IParametresDelegationAuthentificationWsFed>(AAutre);
  if (!autre) throw EIntfCastError(String(SIntfCastError));
  return autre;
}

// Same length, and every own value somewhere in the other's array.
bool WsFedFiltresIdentiques(const TypeFiltreValeursAttributWsFed& APropre,
                            const TypeFiltreValeursAttributWsFed& AAutre) {
  if (APropre.Valeurs.size() != AAutre.Valeurs.size()) return false;
  for (const String& valeur : APropre.Valeurs)
    if (std::find(AAutre.Valeurs.begin(), AAutre.Valeurs.end(), valeur) == AAutre.Valeurs.end()) return false;
  return true;
}

// Whether AFichier names an entry directly inside the folder ADossier (no "..", no sub-folder).
bool WsFedDansDossier(StringView AFichier, StringView ADossier) {
  // An empty folder is refused here, which also keeps back() below from running on an empty
  // string. The comparison is textual, with one trailing slash added when needed: for
  // "/data/meta", the file "/data/meta/a.xml" is accepted, while "/data/meta/sub/a.xml" is refused
  // because its folder part differs.
  if (ADossier.empty()) return false;
  String dossier(ADossier);
  if (dossier.back() != u'/') dossier += u'/';
  const String nom = NomDuChemin(AFichier);
  return DossierDuChemin(AFichier) == dossier && !nom.empty() && nom != u"." && nom != u"..";
}

Ref<IDOMElement> WsFedAjouter(const Ref<IDOMElement>& APere, StringView AEspace, StringView ANom) {
  // The parent's own document creates the element, since a DOM node made by another document can't
  // simply be appended here.
  Ref<IDOMElement> element = APere->ownerDocument()->createElementNS(AEspace, ANom);
  APere->appendChild(element);
  return element;
}

// Fills the prefix into a qualified name: "xmlns:%0:s" with "xsi" gives "xmlns:xsi".
String WsFedNom(StringView AFormat, StringView APrefixe) { return Format(AFormat, {String(APrefixe)}); }

constexpr StringView kWsFedFormatXmlns = u"xmlns:%0:s";

}  // namespace

// FSuivi receives this object as its target while it is still being built; it only keeps the
// reference and creates its subscriber. No manager is known until Attacher runs.
TParametresDelegationWsFed::TParametresDelegationWsFed(bool AAutoLiberation)
    : TParametresDelegationAuthentification(AAutoLiberation), FSuivi(*this) {}

TParametresDelegationWsFed::TParametresDelegationWsFed(const Guid& AId, StringView ANom,
                                                       const Guid& AIdSourceIdentifiant,
                                                       Ref<IAccesseurEspacesModesDeLogin> AAccesseur,
                                                       Ref<IFournisseurRepertoireMetadata> ARepertoire,
                                                       Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                                                       Ref<IFournisseurUrlsSupplementaires> AUrls)
    : TParametresDelegationAuthentification(true, std::move(AAccesseur)), FSuivi(*this) {
  // Protocol and identity come before Attacher, which reads GetId() to declare the file; with a
  // null Id nothing would be declared.
  TParametresDelegationAuthentification::SetProtocole(daWsFed);
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  Attacher(std::move(ARepertoire), std::move(AGestionnaire), std::move(AUrls));
}

// FSuivi is the last member declared, so it is destroyed first and unsubscribes while the record
// and certificates that a callback would write to still exist.
TParametresDelegationWsFed::~TParametresDelegationWsFed() = default;

void TParametresDelegationWsFed::Attacher(Ref<IFournisseurRepertoireMetadata> ARepertoire,
                                          Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                                          Ref<IFournisseurUrlsSupplementaires> AUrls) {
  FSuivi.Attacher(std::move(ARepertoire), std::move(AGestionnaire), std::move(AUrls));
  // Runs after the collaborators are stored, because RecenserFichier does nothing without a folder
  // provider and declares nothing without a manager.
  FSuivi.RecenserFichier(GetId(), FormatNomFichier);
}

void TParametresDelegationWsFed::DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurParametresDelegationWsFed>(AClasse));
}

void TParametresDelegationWsFed::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  // The record travels as one string of XML after the common values. Deserialiser reads in this
  // same order, so a change to either side has to be made in both.
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  EcrireParamAuthWsFed(FParam, document->documentElement(), false);
  AFormateur.WriteString(TXMLUtils::DocumentEnChaine(document, false));
}

void TParametresDelegationWsFed::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(AFormateur.ReadString());
  LireParamAuthWsFed(FParam, document->documentElement());
  FSuivi.DefinirUrl(FParam.URLMetadataServeur);
}

void TParametresDelegationWsFed::EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(AElement, AComplet);
  if (AComplet) EcrireParamAuthWsFed(FParam, AElement, false);
}

bool TParametresDelegationWsFed::LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) {
  // The returned result is the common part's alone; reading the record doesn't alter it.
  const bool resultat = TParametresDelegationAuthentification::LireXML(AElement, AVersion);
  LireParamAuthWsFed(FParam, AElement);
  if (AVersion == 2) TParametresDelegationAuthentification::SetActif(TXMLUtils::ValeurBool(AElement, u"Actif", false));
  if (!FParam.FEntityId.empty())
    TParametresDelegationAuthentification::AjouterDecoration(
        IDecorationParametresAvecEntityId::IID, Creer<TDecorationParametresAvecEntityId>(FParam.FEntityId));
  // Kept last because it may interpret a local file at once and write the login URL and claims
  // into FParam; reading the record afterwards could overwrite them.
  FSuivi.ApresLecture(FParam.URLMetadataServeur);
  return resultat;
}

bool TParametresDelegationWsFed::EstIdentique(const Ref<IParametresDelegationAuthentification>& AAutre) {
  if (!TParametresDelegationAuthentification::EstIdentique(AAutre)) return false;
  const TypeParamAuthWsFed autre = WsFedAutre(AAutre)->GetParamAuthWsFed();
  const TypeParamAuthWsFed& p = FParam;
  // Only settings are compared. The login URL and claims are left out, as they come from the
  // metadata file, so a set whose file hasn't arrived can still equal one whose file has.
  if (p.RechercheParIdentite != autre.RechercheParIdentite || p.LoginDirect != autre.LoginDirect ||
      p.DirectToutLeTemps != autre.DirectToutLeTemps || p.DirectPasDeReponse != autre.DirectPasDeReponse ||
      p.AccesInviteSansWsFed != autre.AccesInviteSansWsFed || p.URLMetadataServeur != autre.URLMetadataServeur ||
      p.NamespacesAttributs.Elements != autre.NamespacesAttributs.Elements)
    return false;
  for (int i = pucInconnu; i <= pucPersonnelsTechniques; ++i)
    if (!WsFedFiltresIdentiques(p.FiltresGroupes.Elements[i], autre.FiltresGroupes.Elements[i])) return false;
  return true;
}

bool TParametresDelegationWsFed::ConcerneLeMemeFournisseur(const Ref<IParametresDelegationAuthentification>& AAutre) {
  if (!TParametresDelegationAuthentification::ConcerneLeMemeFournisseur(AAutre)) return false;
  return FParam.URLMetadataServeur == WsFedAutre(AAutre)->GetParamAuthWsFed().URLMetadataServeur;
}

void TParametresDelegationWsFed::CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) {
  const Ref<IParametresDelegationAuthentificationWsFed> autre = WsFedAutre(AAutre);
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  // Declared again after the common copy, so that the manager knows the file under the Id this set
  // has now, before ReprendreUrl assigns a URL to that Id.
  FSuivi.RecenserFichier(GetId(), FormatNomFichier);
  FParam = autre->GetParamAuthWsFed();
  // The copied record carries the other set's login URL and claims. This call has them replaced by
  // the result of interpreting this set's own file, or an empty file name if none is known.
  FSuivi.ReprendreUrl(FParam.URLMetadataServeur);
}

bool TParametresDelegationWsFed::Supprimer() {
  // The manager forgets the file first, even when no deletion follows: an unknown local name, a
  // missing folder provider or a file outside the folder each end in false.
  if (FSuivi.Gestionnaire()) FSuivi.Gestionnaire()->OublierFichier(GetId());
  const String& fichier = FSuivi.NomFichierLocal();
  if (fichier.empty() || !FSuivi.Repertoire()) return false;
  if (!WsFedDansDossier(fichier, FSuivi.Repertoire()->GetRepertoire())) return false;
  return SupprimerFichierOrdinaire(fichier) == 0;
}

void TParametresDelegationWsFed::SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) {
  const String url = AParam.URLMetadataServeur;
  FParam = AParam;
  // FSuivi still holds the previous URL, which tells whether it changed. A new URL, even an empty
  // one, goes through SetUrlMetadataServeur. That method ignores an equal URL, so when both are
  // empty ReprendreUrl is used to replace the login URL and claims that came with AParam. An
  // equal, non-empty URL leaves AParam's values as given.
  if (url != FSuivi.UrlMetadataServeur())
    FSuivi.SetUrlMetadataServeur(url);
  else if (url.empty())
    FSuivi.ReprendreUrl(url);
}

void TParametresDelegationWsFed::InterpreterMetadata() {
  TInterpreteurMetadataWsFed::TResultatInterpretation resultat =
      TInterpreteurMetadataWsFed::Interpreter(FSuivi.NomFichierLocal(), FSuivi.UrlMetadataServeur());
  // Just these two fields of the record are taken from the result; the other settings in FParam
  // stay. The file name may be empty, as happens after the URL is cleared, and the old values are
  // replaced then too.
  FParam.UrlLogin = std::move(resultat.ParamAuthWsFed.UrlLogin);
  FParam.Claims = std::move(resultat.ParamAuthWsFed.Claims);
  FSuivi.SetStatut(resultat.ServeurWsFedContacte);
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

void TParametresDelegationWsFed::Alimenter(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat) {
  using I = TInterpreteurMetadataWsFed;
  Ref<IDOMElement> role = WsFedAjouter(AParent, TOutilsMetadata::EspaceMetadata, u"RoleDescriptor");
  role->setAttribute(u"xsi:type", u"fed:ApplicationServiceType");
  // The value of xsi:type is itself a prefixed name, so "fed" has to be bound by an attribute of
  // its own; the element's namespace doesn't declare it.
  role->setAttribute(WsFedNom(kWsFedFormatXmlns, u"fed"), I::EspaceFederation);
  role->setAttribute(u"protocolSupportEnumeration", I::EspaceFederation);
  role->setAttribute(WsFedNom(kWsFedFormatXmlns, u"xsi"), I::EspaceXsi);

  // In the order of the metadata schema, which peers that validate metadata enforce: the role's
  // KeyDescriptor first, then the claim types requested, then the application's endpoints.
  if (ACertificat) TOutilsMetadata::AjouterCleChiffrement(role, ACertificat);

  Ref<IDOMElement> demandes = WsFedAjouter(role, I::EspaceFederation, WsFedNom(u"%0:s:ClaimTypesRequested", u"fed"));
  // Both bounds are included. A claim without a URI is skipped, so three filled URIs give three
  // ClaimType elements, each declaring the "auth" prefix it uses.
  for (int a = auwfIdentifiantUnique; a <= auwfGroupe; ++a) {
    const String& uri = FParam.NamespacesAttributs.Elements[a];
    if (uri.empty()) continue;
    Ref<IDOMElement> type = WsFedAjouter(demandes, I::EspaceAutorisation, WsFedNom(u"%0:s:ClaimType", u"auth"));
    type->setAttribute(u"Uri", uri);
    type->setAttribute(u"Optional", u"true");
    type->setAttribute(WsFedNom(kWsFedFormatXmlns, u"auth"), I::EspaceAutorisation);
  }

  std::vector<String> urls;
  // The main address comes first, then the additional ones, and each gets its own endpoint. Either
  // source may be absent, as for sets made by Instancier, which passes no additional URLs.
  if (const Ref<IUrlServicePrincipale> principale = Interroger<IUrlServicePrincipale>(this))
    urls.push_back(principale->GetUrl());
  if (const Ref<IFournisseurUrlsSupplementaires>& supplementaires = FSuivi.UrlsSupplementaires())
    for (String& url : supplementaires->GetUrls()) urls.push_back(std::move(url));
  for (const String& url : urls) {
    Ref<IDOMElement> point = WsFedAjouter(role, I::EspaceFederation, u"fed:PassiveRequestorEndpoint");
    Ref<IDOMElement> reference = WsFedAjouter(point, I::EspaceAdressage, WsFedNom(u"%0:s:EndpointReference", u"a"));
    reference->setAttribute(WsFedNom(kWsFedFormatXmlns, u"a"), I::EspaceAdressage);
    Ref<IDOMElement> adresse = WsFedAjouter(reference, I::EspaceAdressage, WsFedNom(u"%0:s:Address", u"a"));
    adresse->appendChild(adresse->ownerDocument()->createTextNode(url));
  }
}

// --- TInstanciateurParametresDelegationWsFed ---

Ref<IParametresDelegationAuthentification> TInstanciateurParametresDelegationWsFed::Instancier(
    const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) {
  Ref<IParametresDelegationAuthentification> parametres =
      TInstanciateurParametresDelegation::Instancier(AId, ANom, AIdSourceIdentifiant);
  // The registry builds the set without collaborators, so they are attached here, once it has its
  // identity. The folder provider and manager are those of the SAML sets; the differing file name
  // prefixes, "saml_" and "federationmetadata_", keep the two kinds apart.
  if (auto* wsfed = dynamic_cast<TParametresDelegationWsFed*>(parametres.get()))
    wsfed->Attacher(TInstanciateurParametresDelegationSaml::FournisseurRepertoire(),
                    TInstanciateurParametresDelegationSaml::GestionnaireMiseAJour(), nullptr);
  return parametres;
}

}  // namespace orv
