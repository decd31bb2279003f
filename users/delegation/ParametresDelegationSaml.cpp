/*
 * Holds the settings for login through a SAML server and produces the service provider's part of
 * the metadata. The server's metadata URL and its local file are handled by FSuivi, while this
 * class keeps the login options and what InterpreterMetadata extracts from that file. A set needs
 * its identity before Attacher, because the file is registered under its identifier. Sets built by
 * the instanciator receive the collaborators the host has stored in a shared holder.
 */
#include "users/delegation/ParametresDelegationSaml.h"

#include "foundation/serialisation/Formateur.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "users/delegation/InterpreteurMetadataSaml.h"

namespace orv {

namespace {

// Serves both the XML settings and the isDefault attribute of the metadata, where XML Schema
// booleans are written in lower case.
StringView SamlTexteBooleen(bool AValeur) { return AValeur ? u"true" : u"false"; }

// The collaborators a host gives to the SAML sets its instanciators build; none in the console.
struct TCollaborateursInstanciateurSaml {
  Ref<IGestionnaireMiseAjourFichiers> FGestionnaire;
  Ref<IFournisseurRepertoireMetadata> FRepertoire;
};

// Used from the GUI thread only, as the sets themselves.
TCollaborateursInstanciateurSaml& SamlCollaborateurs() {
  // Local to the function, so it is built at the first call and does not depend on the order in
  // which other static objects are initialised.
  static TCollaborateursInstanciateurSaml collaborateurs;
  return collaborateurs;
}

}  // namespace

// --- TParametresDelegationSaml ---

TParametresDelegationSaml::TParametresDelegationSaml(bool AAutoLiberation)
    : TParametresDelegationAuthentification(AAutoLiberation), FSuivi(*this) {}

// Builds a set ready for use, always with automatic release. Identity comes before Attacher, which
// reads GetId() to register the file.
TParametresDelegationSaml::TParametresDelegationSaml(const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant,
                                                     Ref<IAccesseurEspacesModesDeLogin> AAccesseur,
                                                     Ref<IFournisseurRepertoireMetadata> ARepertoire,
                                                     Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                                                     Ref<IFournisseurUrlsSupplementaires> AUrls)
    : TParametresDelegationAuthentification(true, std::move(AAccesseur)), FSuivi(*this) {
  SetProtocole(daSAML);
  Initialiser(AId, ANom, AIdSourceIdentifiant);
  Attacher(std::move(ARepertoire), std::move(AGestionnaire), std::move(AUrls));
}

TParametresDelegationSaml::~TParametresDelegationSaml() = default;

// Completes a set built without collaborators, as the instanciator does. The identifier must
// already be final, since the metadata file is registered under it.
void TParametresDelegationSaml::Attacher(Ref<IFournisseurRepertoireMetadata> ARepertoire,
                                         Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                                         Ref<IFournisseurUrlsSupplementaires> AUrls) {
  FSuivi.Attacher(std::move(ARepertoire), std::move(AGestionnaire), std::move(AUrls));
  FSuivi.RecenserFichier(GetId(), FormatNomFichier);
}

void TParametresDelegationSaml::DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurParametresDelegationSaml>(AClasse));
}

void (*TParametresDelegationSaml::FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&) {
  return &TParametresDelegationSaml::DeclarerInstanciateur;
}

void TParametresDelegationSaml::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  // Values carry no names in the stream, so their order is the format: Deserialiser must read the
  // same three strings and four booleans in the same sequence.
  AFormateur.WriteString(FSuivi.UrlMetadataServeur());
  AFormateur.WriteString(FUrlLogin);
  AFormateur.WriteString(FIdentifiantUnique);
  AFormateur.WriteBoolean(FLoginDirect);
  AFormateur.WriteBoolean(FLoginDirectToutLeTemps);
  AFormateur.WriteBoolean(FLoginDirectPasDeReponse);
  AFormateur.WriteBoolean(FAccesInvite);
}

void TParametresDelegationSaml::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FSuivi.DefinirUrl(AFormateur.ReadString());
  FUrlLogin = AFormateur.ReadString();
  FIdentifiantUnique = AFormateur.ReadString();
  FLoginDirect = AFormateur.ReadBoolean();
  FLoginDirectToutLeTemps = AFormateur.ReadBoolean();
  FLoginDirectPasDeReponse = AFormateur.ReadBoolean();
  FAccesInvite = AFormateur.ReadBoolean();
}

void TParametresDelegationSaml::EcrireXML(const Ref<IDOMElement>& AElement, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(AElement, AComplet);
  // The short form stops at the common part. In the complete form FUrlLogin is left out, although
  // the stream carries it; InterpreterMetadata obtains it from the server's metadata.
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(AElement, u"URLMetadataServeur", FSuivi.UrlMetadataServeur());
  TXMLUtils::AjouterNoeudTexte(AElement, u"LoginDirect", SamlTexteBooleen(FLoginDirect));
  TXMLUtils::AjouterNoeudTexte(AElement, u"LoginDirectToutLeTemps", SamlTexteBooleen(FLoginDirectToutLeTemps));
  TXMLUtils::AjouterNoeudTexte(AElement, u"LoginDirectPasDeReponse", SamlTexteBooleen(FLoginDirectPasDeReponse));
  TXMLUtils::AjouterNoeudTexte(AElement, u"IdentifiantUnique", FIdentifiantUnique);
  TXMLUtils::AjouterNoeudTexte(AElement, u"AccesInvite", SamlTexteBooleen(FAccesInvite));
}

bool TParametresDelegationSaml::LireXML(const Ref<IDOMElement>& AElement, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(AElement, AVersion);
  // The URL is held back in a local and given to FSuivi last, once the other settings have their
  // new values. Missing nodes give empty texts and false flags, so nothing from an earlier read
  // remains in these fields.
  const String url = TXMLUtils::ValeurTexte(AElement, u"URLMetadataServeur", u"");
  FLoginDirect = TXMLUtils::ValeurBool(AElement, u"LoginDirect", false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(AElement, u"LoginDirectToutLeTemps", false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(AElement, u"LoginDirectPasDeReponse", false);
  FIdentifiantUnique = TXMLUtils::ValeurTexte(AElement, u"IdentifiantUnique", u"");
  FAccesInvite = TXMLUtils::ValeurBool(AElement, u"AccesInvite", false);
  FSuivi.ApresLecture(url);
  return resultat;
}

void TParametresDelegationSaml::CopierDepuis(const Ref<IParametresDelegationAuthentification>& AAutre) {
  const Ref<IParametresDelegationAuthentificationSaml> autre =
      Interroger<IParametresDelegationAuthentificationSaml>(AAutre);
  // Checked before the common copy, so a set of another kind raises the exception while this one
  // is still unchanged.
  if (!autre) throw EIntfCastError(String(SIntfCastError));
  TParametresDelegationAuthentification::CopierDepuis(AAutre);
  // Registered again after the common copy, with whatever identifier the set holds at that point,
  // and before the URL is taken over.
  FSuivi.RecenserFichier(GetId(), FormatNomFichier);
  const String url = autre->GetUrlMetadataServeur();
  FIdentifiantUnique = autre->GetIdentifiantUnique();
  FLoginDirect = autre->GetLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FAccesInvite = AAutre->GetAccesInvite();
  FSuivi.ReprendreUrl(url);
}

void TParametresDelegationSaml::InterpreterMetadata() {
  // Interprets the local file together with the URL, and touches the fields only once the result
  // is complete. Login URL, claims, status and signing certificates are then replaced together, so
  // they describe the same metadata.
  TInterpreteurMetadataSaml::TResultatInterpretation resultat =
      TInterpreteurMetadataSaml::Interpreter(FSuivi.NomFichierLocal(), FSuivi.UrlMetadataServeur());
  FUrlLogin = std::move(resultat.UrlLogin);
  FClaims = std::move(resultat.Claims);
  FSuivi.SetStatut(resultat.ServeurWsFedContacte);
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

// Appends to AParent an SPSSODescriptor with the optional encryption key and the addresses where
// the server may send its answers. New nodes are created by the parent's own document, as DOM
// nodes belong to the document that made them. Without a certificate no key is written.
void TParametresDelegationSaml::Alimenter(const Ref<IDOMElement>& AParent, const Ref<ICertificat>& ACertificat) {
  const Ref<IDOMDocument> document = AParent->ownerDocument();
  Ref<IDOMElement> descripteur = document->createElementNS(TOutilsMetadata::EspaceMetadata, u"SPSSODescriptor");
  AParent->appendChild(descripteur);
  descripteur->setAttribute(u"protocolSupportEnumeration", TInterpreteurMetadataSaml::ProtocoleSaml2);
  descripteur->setAttribute(u"WantAssertionsSigned", u"true");

  // The key first: the metadata schema places KeyDescriptor before the consumer services, and
  // peers that validate metadata refuse it after them.
  if (ACertificat) TOutilsMetadata::AjouterCleChiffrement(descripteur, ACertificat);

  // The main URL goes first because position decides the default service below. If the set offers
  // no main URL, the first additional one takes that place; with no URL at all, no consumer
  // service is written.
  std::vector<String> urls;
  if (const Ref<IUrlServicePrincipale> principale = Interroger<IUrlServicePrincipale>(this))
    urls.push_back(principale->GetUrl());
  if (const Ref<IFournisseurUrlsSupplementaires>& supplementaires = FSuivi.UrlsSupplementaires())
    for (String& url : supplementaires->GetUrls()) urls.push_back(std::move(url));
  // The index runs across URLs and bindings, so each service has its own number. Two URLs give
  // four services: the first URL takes 0 for redirection and 1 for POST, the second 2 and 3, and
  // only number 0 is marked as default.
  int index = 0;
  for (const String& url : urls) {
    for (StringView liaison : {TInterpreteurMetadataSaml::LiaisonRedirection, TInterpreteurMetadataSaml::LiaisonPost}) {
      Ref<IDOMElement> service =
          document->createElementNS(TOutilsMetadata::EspaceMetadata, u"AssertionConsumerService");
      descripteur->appendChild(service);
      service->setAttribute(u"Binding", liaison);
      service->setAttribute(u"Location", url);
      service->setAttribute(u"index", UTF8ToString(std::to_string(index)));
      service->setAttribute(u"isDefault", SamlTexteBooleen(index == 0));
      ++index;
    }
  }
}

// --- TInstanciateurParametresDelegationSaml ---

Ref<IParametresDelegationAuthentification> TInstanciateurParametresDelegationSaml::Instancier(
    const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) {
  // The inherited method builds the set with its identity, then the collaborators are attached, in
  // the order Attacher needs. An object that is not a TParametresDelegationSaml is returned as it
  // came.
  Ref<IParametresDelegationAuthentification> parametres =
      TInstanciateurParametresDelegation::Instancier(AId, ANom, AIdSourceIdentifiant);
  if (auto* saml = dynamic_cast<TParametresDelegationSaml*>(parametres.get()))
    saml->Attacher(FournisseurRepertoire(), GestionnaireMiseAJour(), GetFournisseurUrlsSupplementaires());
  return parametres;
}

// The holder is shared by all instanciators, and the value is read at each Instancier. A change
// therefore serves the sets built afterwards and does not touch those already attached.
void TInstanciateurParametresDelegationSaml::SetGestionnaireMiseAJour(
    Ref<IGestionnaireMiseAjourFichiers> AGestionnaire) {
  SamlCollaborateurs().FGestionnaire = std::move(AGestionnaire);
}

Ref<IGestionnaireMiseAjourFichiers> TInstanciateurParametresDelegationSaml::GestionnaireMiseAJour() {
  return SamlCollaborateurs().FGestionnaire;
}

// To be set before the first set is instantiated, since Instancier passes on whatever is stored at
// that moment, even an empty reference.
void TInstanciateurParametresDelegationSaml::SetFournisseurRepertoire(Ref<IFournisseurRepertoireMetadata> ARepertoire) {
  SamlCollaborateurs().FRepertoire = std::move(ARepertoire);
}

Ref<IFournisseurRepertoireMetadata> TInstanciateurParametresDelegationSaml::FournisseurRepertoire() {
  return SamlCollaborateurs().FRepertoire;
}

}  // namespace orv
