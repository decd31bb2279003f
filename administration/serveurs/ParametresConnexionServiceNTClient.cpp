#include "administration/serveurs/ParametresConnexionServiceNTClient.h"

#include "foundation/text/Chaine.h"
#include "foundation/text/XMLUtils.h"
#include "platform/win/Sid.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

namespace {

constexpr StringView kCnxIdentServeurDonnees = u"IDENTSERVEURDONNEES";
constexpr StringView kCnxIdentServeurSecondaire = u"IDENTSERVEURSECONDAIRE";
constexpr StringView kCnxAdresseIPServeur = u"ADRESSEIPSERVEUR";
constexpr StringView kCnxPortTCPServeur = u"PORTTCPSERVEUR";
constexpr StringView kCnxLogin = u"LOGIN";
constexpr StringView kCnxEmpreinteNumerique = u"EMPREINTENUMERIQUE";
constexpr StringView kCnxMethodeLogin = u"METHODELOGIN";
constexpr int32_t kCnxVersionSection = 1;
// Highest login method accepted from the file.
constexpr uint8_t kCnxMethodeLoginMax = 2;

// The stored text of an obfuscated value, read only when it reveals: a damaged one is left empty
// rather than stopping the service or the console at the next comparison.
template <class T>
T LireSecretCnx(const Ref<IDOMNode>& ASection, StringView AElement) {
  T valeur = T::Create(u"");
  const String texte = TXMLUtils::ValeurTexte(ASection, AElement, u"");
  if (texte.empty()) return valeur;
  try {
    // Filled apart from valeur, so that a failure halfway still returns the untouched empty value.
    T lu;
    lu.InitHexa(texte);
    String clair;
    if (!TryDesoffusquerChaine(lu.ValeurOffusquee.Octets(), clair)) return valeur;
    EffacerChaine(clair);
    return lu;
  } catch (const Exception&) {
    return valeur;
  }
}

// The product's group, or -1 where the machine has none: the file is then its owner's alone.
int64_t GroupeProduitCnx() {
  uint32_t gid = 0;
  // The 64-bit result keeps -1 distinct from every 32-bit group number.
  if (GidDeGroupe(UTF8Encode(GroupeUtilisateursProduit()), gid) != 0) return -1;
  return gid;
}

// A value that cannot be revealed counts as empty, so callers treat a damaged login or password
// like a missing one. The length is noted before the clear text is erased.
bool ClairVideCnx(const TValeurOffusquee& AValeur) {
  String clair;
  if (!TryDesoffusquerChaine(AValeur.Octets(), clair)) return true;
  const bool vide = clair.empty();
  EffacerChaine(clair);
  return vide;
}

}  // namespace

// Every field gets a usable value before Lire runs, because Lire returns early and changes nothing
// when the file has no root or no section.
TParametresConnexionServiceNTClient::TParametresConnexionServiceNTClient(
    bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
    const Ref<IFournisseurNomParametresConnexion>& AFournisseurNom, uint16_t APortParDefaut)
    : TObjetInterfacable(AAutoLiberation),
      FPersistance(APersistance),
      FFournisseurNom(AFournisseurNom),
      FPortParDefaut(APortParDefaut),
      FPortTCP(APortParDefaut),
      FLogin(TypeLoginOffusque::Create(u"")),
      FMotDePasse(TypeMotDePasseOffusque::Create(u"")) {
  Lire();
}

void TParametresConnexionServiceNTClient::Lire() {
  const Ref<IDOMElement> racine = FPersistance->GetNodeRoot();
  const Ref<IDOMNode> section = racine ? racine->selectNode(kSectionParametresServiceNT) : nullptr;
  if (!section) return;
  FIdentServeurDonnees = TXMLUtils::ValeurInt(section, kCnxIdentServeurDonnees, 0);
  FIdentServeurSecondaire = TXMLUtils::ValeurInt(section, kCnxIdentServeurSecondaire, 0);
  // Trimmed, so an address made only of spaces reads as empty and ParametresComplets then returns
  // false.
  FAdresseIP = String(Rogner(TXMLUtils::ValeurTexte(section, kCnxAdresseIPServeur, u"")));
  // A port that does not fit in 16 bits is not some other port: the default stands.
  const uint32_t port = TXMLUtils::ValeurCardinal(section, kCnxPortTCPServeur, FPortParDefaut);
  // Tested on the full 32 bits before narrowing: 65536 would otherwise become 0. Here both 0 and
  // 65536 give the default port.
  FPortTCP = port >= 1 && port <= 65535 ? static_cast<uint16_t>(port) : FPortParDefaut;
  FLogin = LireSecretCnx<TypeLoginOffusque>(section, kCnxLogin);
  FMotDePasse = LireSecretCnx<TypeMotDePasseOffusque>(section, kCnxEmpreinteNumerique);
  const int32_t methode = TXMLUtils::ValeurInt(section, kCnxMethodeLogin, 0);
  // A stored 3 or -1 becomes 0, which SansIdentification reports as no identification.
  FMethodeLogin = methode >= 0 && methode <= kCnxMethodeLoginMax ? static_cast<uint8_t>(methode) : 0;
}

// Login, password and method come from the arguments and the rest from the fields, so a caller can
// write other credentials to another file without changing the held ones.
void TParametresConnexionServiceNTClient::EcrireParametres(const Ref<IPersistanceParametresApplicatif>& APersistance,
                                                           const TypeLoginOffusque& ALogin,
                                                           const TypeMotDePasseOffusque& AMotDePasse,
                                                           uint8_t AMethodeLogin) {
  const Ref<IDOMNode> section = APersistance->AjouterNoeud(kSectionParametresServiceNT, kCnxVersionSection, true);
  TXMLUtils::AjouterNoeudInt(section, kCnxIdentServeurDonnees, FIdentServeurDonnees);
  TXMLUtils::AjouterNoeudInt(section, kCnxIdentServeurSecondaire, FIdentServeurSecondaire);
  TXMLUtils::AjouterNoeudTexte(section, kCnxAdresseIPServeur, FAdresseIP);
  TXMLUtils::AjouterNoeudCard(section, kCnxPortTCPServeur, FPortTCP);
  TXMLUtils::AjouterNoeudTexte(section, kCnxLogin, ALogin.ValeurHexa());
  TXMLUtils::AjouterNoeudTexte(section, kCnxEmpreinteNumerique, AMotDePasse.ValeurHexa());
  TXMLUtils::AjouterNoeudInt(section, kCnxMethodeLogin, AMethodeLogin);
  // The masking has no key: the file is closed to the machine's other accounts before it holds them.
  if (const Ref<IPersistanceParametresApplicatifPartages> partagee =
          Interroger<IPersistanceParametresApplicatifPartages>(APersistance))
    partagee->SetDroitsFichier(kModeFichierParametresServiceNT, GroupeProduitCnx());
  APersistance->EcrireFichier();
}

// The address and port are kept. All fields are reset first and then written together, where going
// through the setters would write the file several times with half-reset settings.
void TParametresConnexionServiceNTClient::Reinitialiser() {
  FLogin = TypeLoginOffusque::Create(u"");
  FMotDePasse = TypeMotDePasseOffusque::Create(u"");
  FMethodeLogin = 0;
  // The name is not in the file: clearing it makes the next GetNom ask the provider again.
  FNom.clear();
  FIdentServeurDonnees = 0;
  FIdentServeurSecondaire = 0;
  Ecrire();
}

// Either condition is enough: method 1 with an empty login still counts as no identification.
bool TParametresConnexionServiceNTClient::SansIdentification() {
  return FMethodeLogin == 0 || ClairVideCnx(FLogin.ValeurOffusquee);
}

// The login method is not looked at, so this can be true while SansIdentification is true as well,
// when the method is 0.
bool TParametresConnexionServiceNTClient::ParametresComplets() {
  return !FAdresseIP.empty() && FPortTCP != 0 && !ClairVideCnx(FLogin.ValeurOffusquee) &&
         !ClairVideCnx(FMotDePasse.ValeurOffusquee);
}

// The change stays in memory until something next writes the section, such as SetLogin with a new
// login, which saves the emptied address too.
void TParametresConnexionServiceNTClient::ReinitialiserAdresse() {
  FAdresseIP.clear();
  FPortTCP = FPortParDefaut;
}

String TParametresConnexionServiceNTClient::GetNom() {
  // An empty answer is not remembered: the provider is asked again at the next call. Without a
  // provider the name stays empty.
  if (FNom.empty() && FFournisseurNom) FNom = FFournisseurNom->GetNom();
  return FNom;
}

// Writes the file even when the address is unchanged.
void TParametresConnexionServiceNTClient::SetAdresseIP(StringView AAdresse) {
  FAdresseIP = String(AAdresse);
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetPortTCP(uint16_t APort) {
  FPortTCP = APort;
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetLogin(const TypeLoginOffusque& ALogin) {
  // An unchanged login costs no file write. SetMotDePasse and SetMethodeLogin follow the same
  // rule.
  if (FLogin.MemeValeurQue(ALogin)) return;
  FLogin = ALogin.Dupliquer();
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) {
  if (FMotDePasse.MemeValeurQue(AMotDePasse)) return;
  FMotDePasse = AMotDePasse.Dupliquer();
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetMethodeLogin(uint8_t AMethode) {
  if (FMethodeLogin == AMethode) return;
  FMethodeLogin = AMethode;
  Ecrire();
}

}  // namespace orv
