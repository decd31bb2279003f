/*
 * Turns host descriptions into XML bytes and back. Writing goes from Serialiser through
 * DocumentDescription, which builds the root and hands it to a callback that appends the elements.
 * Reading goes from Deserialiser through a check of the first bytes and ChargerDescription to
 * LireXml, or to a direct read in the minimal form. The derived EcrireXml and LireXml run the
 * TEnvoiHost part first, then their own elements. Fields are filled as the reading advances, so an
 * object whose Deserialiser returned false may hold a mix of new and previous values.
 */
#include "comm/tcp/EnvoiHost.h"

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// Used for writing only: a reader takes the document's root element whatever its name.
constexpr StringView kRacine = u"Root";
constexpr int32_t kTailleBufferParDefaut = 65536;

// The enumerator's identifier is itself the transmitted text, and LireEnumere looks it up by name
// at the other end. Renaming an enumerator therefore changes the format, while reordering the
// enumeration does not.
template <class E>
String NomEnumere(E AValeur) {
  return GetEnumName(TypeInfo<E>(), static_cast<int64_t>(AValeur));
}

// The value named by the element's text; false when the element is absent or the name unknown.
template <class E>
bool LireEnumere(const Ref<IDOMNode>& ANoeud, StringView AElement, E& AValeur) {
  // AValeur is assigned only on success, so a caller that ignores the result keeps the value it
  // had before.
  if (!NoeudExiste(ANoeud, AElement)) return false;
  const int64_t ordinal = GetEnumValue(TypeInfo<E>(), TXMLUtils::ValeurTexte(ANoeud, AElement, u""));
  if (ordinal < 0) return false;
  AValeur = static_cast<E>(ordinal);
  return true;
}

void EcrireNumeros(const Ref<IDOMNode>& ANoeud, const TypeVersion& AVersion) {
  for (uint32_t numero : AVersion.Numeros) TXMLUtils::AjouterNoeudCard(ANoeud, u"NumeroVersion", numero);
}

// Every "NumeroVersion" in order; one that is not an integer counts as 0 and makes the result false.
bool LireNumeros(const Ref<IDOMNode>& ANoeud, TypeVersion& AVersion) {
  bool correct = true;
  std::vector<uint32_t> numeros;
  for (const Ref<IDOMNode>& noeud : SelectionnerNoeuds(ANoeud, u"NumeroVersion")) {
    int64_t valeur = 0;
    // Parsing in 64 bits lets the range be tested before narrowing: 4294967295 is accepted,
    // 4294967296 is not.
    if (!TryStrToInt64(TXMLUtils::ValeurTexte(noeud, u"", u""), valeur) || valeur < 0 || valeur > UINT32_MAX) {
      // The 0 holds the place of the bad number so that the following ones keep their rank: "12",
      // "x", "3" gives 12, 0, 3 and a false result.
      valeur = 0;
      correct = false;
    }
    numeros.push_back(static_cast<uint32_t>(valeur));
  }
  // The version is replaced even when the result is false. With no "NumeroVersion" at all it
  // becomes a version built from an empty list, and the result is true.
  AVersion = TypeVersion(std::move(numeros));
  return correct;
}

// The root element of the description held in the bytes; nil when they are not one.
Ref<IDOMElement> ChargerDescription(std::span<const uint8_t> ABuffer) {
  if (!EstDescriptionXml(ABuffer)) return Ref<IDOMElement>();
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(TBytes(ABuffer.begin(), ABuffer.end()));
  if (!document->loadFromStream(flux)) return Ref<IDOMElement>();
  return document->documentElement();
}

}  // namespace

// The six administration kinds share one process kind, so the conversion loses information:
// GAI_AdminRelais becomes GP_AdminClientControleur, which GenreApplicationDepuisGenreProcess turns
// into GAI_AdminControleur.
TypeGenreProcess GenreProcessDepuisGenreApplication(TypeGenreApplicationKerbel AGenre) {
  switch (AGenre) {
    case GAI_Client: return GP_Client;
    case GAI_ServeurDonnees: return GP_Serveur;
    case GAI_Relais: return GP_Relais;
    case GAI_ServeurHttp: return GP_ServeurHttp;
    case GAI_Controleur: return GP_Controleur;
    case GAI_ServiceWeb: return GP_ServiceWeb;
    case GAI_AdminServeurDonnees:
    case GAI_AdminRelais:
    case GAI_AdminServeurHttp:
    case GAI_AdminControleur:
    case GAI_AdminServiceWeb:
    case GAI_AdminClientEchangeData: return GP_AdminClientControleur;
    case GAI_ClientEchangeData: return GP_ClientEchangeData;
    default: return GP_Inconnu;
  }
}

TypeGenreApplicationKerbel GenreApplicationDepuisGenreProcess(TypeGenreProcess AGenre) {
  switch (AGenre) {
    case GP_Controleur: return GAI_Controleur;
    case GP_Serveur: return GAI_ServeurDonnees;
    case GP_Client: return GAI_Client;
    case GP_ServeurHttp: return GAI_ServeurHttp;
    case GP_Relais: return GAI_Relais;
    case GP_ServiceWeb: return GAI_ServiceWeb;
    case GP_AdminClientControleur: return GAI_AdminControleur;
    case GP_ClientEchangeData: return GAI_ClientEchangeData;
    default: return GAI_Indefini;
  }
}

bool EstDescriptionXml(std::span<const uint8_t> AOctets) {
  // The size is tested first because the two indexed reads need it. The "<" must be the very first
  // byte, so a document preceded by a byte order mark or by spaces is refused.
  return AOctets.size() > 2 && AOctets[0] == '<' && AOctets[1] == '?';
}

TBytes DocumentDescription(const std::function<void(const Ref<IDOMNode>&)>& AEcrire) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(kRacine);
  AEcrire(document->documentElement());
  TBytesStream flux;
  TXMLUtils::SauverDocument(document, flux, false);
  return flux.Bytes();
}

// ---- TEnvoiHost

void TEnvoiHost::EcrireXml(const Ref<IDOMNode>& ANoeudPere) const {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProduit", NomEnumere(FGenreProduit));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreApplication", NomEnumere(FGenreApplication));
  // Redundant with "GenreApplication", from which it is derived; LireXml looks at it only when
  // that element is absent.
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProcess",
                               NomEnumere(GenreProcessDepuisGenreApplication(FGenreApplication)));
  EcrireNumeros(ANoeudPere, FVersion);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"StrVersion", FStrVersion);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PaysDistribution", NomEnumere(FPaysDeDistribution));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"VersionWindows", FVersionWindows);
}

bool TEnvoiHost::LireXml(const Ref<IDOMNode>& ANoeud) {
  if (!LireEnumere(ANoeud, u"GenreProduit", FGenreProduit)) return false;
  if (NoeudExiste(ANoeud, u"GenreApplication")) {
    // An application kind that is present but unknown fails the reading; there is no falling back
    // on "GenreProcess" in that case.
    if (!LireEnumere(ANoeud, u"GenreApplication", FGenreApplication)) return false;
  } else if (NoeudExiste(ANoeud, u"GenreProcess")) {
    TypeGenreProcess genre = GP_Inconnu;
    // The result is deliberately unused: an unknown process name leaves GP_Inconnu, which converts
    // to GAI_Indefini, and the reading goes on.
    LireEnumere(ANoeud, u"GenreProcess", genre);
    FGenreApplication = GenreApplicationDepuisGenreProcess(genre);
  } else {
    return false;
  }
  if (!LireNumeros(ANoeud, FVersion)) return false;
  if (NoeudExiste(ANoeud, u"StrVersion")) FStrVersion = TXMLUtils::ValeurTexte(ANoeud, u"StrVersion", u"");
  // Optional: an absent or unknown country leaves the field as it was, FRANCE in a new object.
  // "StrVersion" likewise keeps its value when absent, whereas "VersionWindows" is reset to an
  // empty text.
  LireEnumere(ANoeud, u"PaysDistribution", FPaysDeDistribution);
  FVersionWindows = TXMLUtils::ValeurTexte(ANoeud, u"VersionWindows", u"");
  return true;
}

// ---- TEnvoiHostClient

void TEnvoiHostClient::Serialiser(TypeVersionHostClient AVersion, TBytes& ABuffer) const {
  // Cleared before the version test, so that an unsupported version gives an empty buffer and not
  // the caller's earlier bytes.
  ABuffer.clear();
  if (AVersion != VHC_HostClient) return;
  ABuffer = DocumentDescription([this](const Ref<IDOMNode>& ARacine) { EcrireXml(ARacine); });
}

bool TEnvoiHostClient::Deserialiser(std::span<const uint8_t> ABuffer) {
  if (!EstDescriptionXml(ABuffer)) return false;
  // Set before the document is parsed, so it says only that the bytes began like XML, not that the
  // reading succeeded.
  FVersionDeserialisation = VHC_HostClient;
  const Ref<IDOMElement> racine = ChargerDescription(ABuffer);
  return racine && LireXml(racine);
}

void TEnvoiHostClient::EcrireXml(const Ref<IDOMNode>& ANoeudPere) const {
  TEnvoiHost::EcrireXml(ANoeudPere);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Host", FHost);
  // An empty FIdPoste does not survive a round trip: it is written as "{}" and LireXml stores that
  // text as it stands.
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdPoste", FIdPoste.empty() ? String(u"{}") : FIdPoste);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdSession", FIdSession);
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"TailleBufferReception", FTailleBufferReception);
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"TailleBufferEmission", FTailleBufferEmission);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseDistant", FAdresseServeurDistant);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"PortDistant", FPortServeurDistant);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ConnexionInterne", FConnexionInterne);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"ProcessId", FProcessId);
}

bool TEnvoiHostClient::LireXml(const Ref<IDOMNode>& ANoeud) {
  if (!TEnvoiHost::LireXml(ANoeud)) return false;
  if (!NoeudExiste(ANoeud, u"Host")) return false;
  FHost = TXMLUtils::ValeurTexte(ANoeud, u"Host", u"");
  FIdPoste = TXMLUtils::ValeurTexte(ANoeud, u"IdPoste", u"");
  // The test is on the presence of the element, not on its content: a GUID is created only when
  // "IdSession" is missing, which EcrireXml never causes.
  FIdSession = NoeudExiste(ANoeud, u"IdSession") ? TXMLUtils::ValeurTexte(ANoeud, u"IdSession", u"")
                                                  : CreateGUID().ToString();
  FTailleBufferReception = TXMLUtils::ValeurInt(ANoeud, u"TailleBufferReception", kTailleBufferParDefaut);
  FTailleBufferEmission = TXMLUtils::ValeurInt(ANoeud, u"TailleBufferEmission", kTailleBufferParDefaut);
  FAdresseServeurDistant = TXMLUtils::ValeurTexte(ANoeud, u"AdresseDistant", u"");
  FPortServeurDistant = static_cast<uint16_t>(TXMLUtils::ValeurCardinal(ANoeud, u"PortDistant", 0));
  FConnexionInterne = TXMLUtils::ValeurBool(ANoeud, u"ConnexionInterne", true);
  FProcessId = TXMLUtils::ValeurCardinal(ANoeud, u"ProcessId", 0);
  return true;
}

// ---- TEnvoiHostServeurMinimal

void TEnvoiHostServeurMinimal::Serialiser(TypeVersionHostServeur AVersion, TBytes& ABuffer) const {
  ABuffer.clear();
  // Both accepted versions give the same document.
  if (AVersion != VHS_HostServeur4 && AVersion != VHS_HostServeurDer) return;
  // This class does not derive from TEnvoiHost and writes its own four elements. Without
  // "NomFichier", "Host" and the others, the result cannot be read by
  // TEnvoiHostServeurAncien::LireXml.
  ABuffer = DocumentDescription([this](const Ref<IDOMNode>& ARacine) {
    TXMLUtils::AjouterNoeudTexte(ARacine, u"GenreProduit", NomEnumere(FGenreProduit));
    TXMLUtils::AjouterNoeudTexte(ARacine, u"GenreApplication", NomEnumere(FGenreApplication));
    EcrireNumeros(ARacine, FVersion);
    TXMLUtils::AjouterNoeudTexte(ARacine, u"PaysDistribution", NomEnumere(FPaysDeDistribution));
  });
}

bool TEnvoiHostServeurMinimal::Deserialiser(std::span<const uint8_t> ABuffer) {
  if (!EstDescriptionXml(ABuffer)) return false;
  FVersionDeserialisation = VHS_HostServeurDer;
  const Ref<IDOMElement> racine = ChargerDescription(ABuffer);
  if (!racine || !LireEnumere(racine, u"GenreProduit", FGenreProduit)) return false;
  return LireNumeros(racine, FVersion);
}

// Clients of the earlier formats are given server formats that Serialiser does not write:
// VHC_HostClientAvant2012 gives VHS_HostServeur2, hence an empty buffer.
TypeVersionHostServeur TEnvoiHostServeurMinimal::GetVersionDepuisClient(TypeVersionHostClient AVersionClient) {
  switch (AVersionClient) {
    case VHC_HostClientOldVAQ: return VHS_HostServeurOldVAQ;
    case VHC_HostClientAvant2012:
    case VHC_HostClientAvant2013: return VHS_HostServeur2;
    default: return VHS_HostServeurDer;
  }
}

// ---- TEnvoiHostServeurAncien

bool TEnvoiHostServeurAncien::Deserialiser(std::span<const uint8_t> ABuffer) {
  if (!EstDescriptionXml(ABuffer)) return false;
  FVersionDeserialisation = VHS_HostServeur4;
  const Ref<IDOMElement> racine = ChargerDescription(ABuffer);
  return racine && LireXml(racine);
}

void TEnvoiHostServeurAncien::EcrireXml(const Ref<IDOMNode>& ANoeudPere) const {
  TEnvoiHost::EcrireXml(ANoeudPere);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomFichier", FNomFichier);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Host", FHost);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"PortTcp", FPortTCP);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"IdentServeurDonnees", FIdentServeurDonnees);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomPlanning", FNomPlanning);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantBase", FIdentifiantBase);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"EstUneBaseClient", FEstUneBaseClient);
  // One element per address, in order; an empty list writes none, and LireXml then gives back an
  // empty list.
  for (const String& url : FUrlsEspaces) TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlEspace", url);
}

bool TEnvoiHostServeurAncien::LireXml(const Ref<IDOMNode>& ANoeud) {
  if (!TEnvoiHost::LireXml(ANoeud)) return false;
  // All five are checked before any field of this class is assigned, so a missing one leaves these
  // fields untouched although the TEnvoiHost ones have already been replaced. Only presence
  // counts: an empty element passes.
  for (StringView requis : {u"NomFichier", u"Host", u"PortTcp", u"IdentServeurDonnees", u"IdentifiantBase"})
    if (!NoeudExiste(ANoeud, requis)) return false;
  FNomFichier = TXMLUtils::ValeurTexte(ANoeud, u"NomFichier", u"");
  FHost = TXMLUtils::ValeurTexte(ANoeud, u"Host", u"");
  FPortTCP = static_cast<uint16_t>(TXMLUtils::ValeurCardinal(ANoeud, u"PortTcp", 0));
  FIdentServeurDonnees = TXMLUtils::ValeurCardinal(ANoeud, u"IdentServeurDonnees", 0);
  FNomPlanning = TXMLUtils::ValeurTexte(ANoeud, u"NomPlanning", u"???");
  FIdentifiantBase = TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantBase", u"");
  FEstUneBaseClient = TXMLUtils::ValeurBool(ANoeud, u"EstUneBaseClient", false);
  // Emptied first, since the loop appends: reading twice into the same object would otherwise
  // accumulate the addresses.
  FUrlsEspaces.clear();
  for (const Ref<IDOMNode>& noeud : SelectionnerNoeuds(ANoeud, u"UrlEspace"))
    FUrlsEspaces.push_back(TXMLUtils::ValeurTexte(noeud, u"", u""));
  return true;
}

}  // namespace orv
