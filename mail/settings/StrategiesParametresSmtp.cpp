/*
 * Two pairs of strategies keep the SMTP settings, one pair in sections of an XML parameter file,
 * the other in a registry key of the current user. In each pair one class handles the sender and
 * the other the server configuration, and both open the storage anew on each call. Both formats
 * hold a single sender, which ComptesDUnExpediteur wraps into an accounts list on reading and
 * ExpediteurAEcrire takes out of it on writing. Reads turn standard exceptions into partial or
 * default values, while failed writes raise, so a caller learns of a failed read mainly through
 * Confirmes.
 */
#include "mail/settings/StrategiesParametresSmtp.h"

#include "foundation/time/HeureSysteme.h"
#include "mail/PersistanceXmlParametresSmtp.h"
#include "platform/rtl/Format.h"
#include "platform/win/AclPosix.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Sid.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

namespace {

// The order in these two tables is part of the code: reading casts the index to the enumeration,
// and writing picks entry 1 for soaDeviceGrant and gasOAuth. The texts themselves are what is
// stored, so changing one makes existing settings unreadable.
constexpr StringView kScenariosStrategieSmtp[] = {u"CodeGrant", u"DeviceGrant"};
constexpr StringView kGenresStrategieSmtp[] = {u"IdentifiantMotDePasse", u"OAuth"};
constexpr StringView kSectionInfoExpediteur = u"InfoExpediteur";
constexpr StringView kSectionConfigSmtp = u"ConfigSMTP";
// Read as a fallback by SectionLue and not written here.
constexpr StringView kSectionAncienneSmtp = u"ParametresSMTP";
constexpr StringView kDossierCommunSmtp = u"Commun";
constexpr StringView kFichierConfigCommunSmtp = u"Config.xcfg";
constexpr int32_t kVersionSectionSmtp = 1;

// The product's users group, -1 when the system does not know it.
int64_t GroupeFichierParametresSmtp() {
  // The result is 64 bits wide so that -1 stays distinct from every 32-bit group number.
  uint32_t gid = 0;
  if (GidDeGroupe(UTF8Encode(GroupeUtilisateursProduit()), gid) != 0) return -1;
  return gid;
}

// Reading the own key: a missing text reads empty; a missing integer raises.
class TLecteurRegistreSmtp {
public:
  // Keeps a reference: the key must outlive the reader.
  explicit TLecteurRegistreSmtp(const TCleRegistre& ACle) : FCle(ACle) {}

  bool Existe(StringView ANom) const {
    TValeurRegistre valeur;
    // Whatever error the read gives, not just a missing value, counts as absent.
    return FCle.LireValeur(ANom, valeur) == 0;
  }
  String Texte(StringView ANom) const {
    TValeurRegistre valeur;
    String texte;
    if (FCle.LireValeur(ANom, valeur) == 0) valeur.LireChaine(texte);
    return texte;
  }
  uint32_t Entier(StringView ANom) const {
    TValeurRegistre valeur;
    uint32_t entier = 0;
    const int code = FCle.LireValeur(ANom, valeur);
    // Two failures, two exceptions: a value that cannot be read raises EOSError with the system
    // code, one of the wrong type EConvertError. The registry readers below catch both and give up
    // the whole read.
    if (code != 0) throw EOSError(Format(u"%s : %s", {ANom, SysErrorMessage(code)}), code);
    if (!valeur.LireEntier32(entier)) throw EConvertError(Format(u"%s : type de valeur incorrect", {ANom}));
    return entier;
  }
  // Non-zero is true. A missing value raises as in Entier, which is why the optional flags are
  // guarded by Existe.
  bool Booleen(StringView ANom) const { return Entier(ANom) != 0; }
  // The bytes of a binary value; false when it is missing or of another type.
  bool Octets(StringView ANom, TBytes& AOctets) const {
    TValeurRegistre valeur;
    // AOctets is left untouched on failure. The callers reuse one buffer for several values, so
    // they must test the result or they would take the bytes of the previous value.
    if (FCle.LireValeur(ANom, valeur) != 0 || valeur.Type != REG_BINARY) return false;
    AOctets = valeur.Donnees;
    return true;
  }

private:
  const TCleRegistre& FCle;
};

class TEcrivainRegistreSmtp {
public:
  explicit TEcrivainRegistreSmtp(TCleRegistre& ACle) : FCle(ACle) {}

  // A refused write raises at once; values written before it stay in the key.
  void Ecrire(StringView ANom, const TValeurRegistre& AValeur) { Verifier(ANom, FCle.EcrireValeur(ANom, AValeur)); }
  void Texte(StringView ANom, StringView ATexte) { Ecrire(ANom, TValeurRegistre::Chaine(ATexte)); }
  void Entier(StringView ANom, uint32_t AEntier) { Ecrire(ANom, TValeurRegistre::Entier32(AEntier)); }
  void Booleen(StringView ANom, bool ABooleen) { Entier(ANom, ABooleen ? 1 : 0); }
  void Octets(StringView ANom, const TValeurOffusquee& AValeur) {
    Ecrire(ANom, TValeurRegistre::Binaire(AValeur.Octets()));
  }
  void Supprimer(StringView ANom) { Verifier(ANom, FCle.SupprimerValeur(ANom)); }

  // Static, so that the opening of the key can be checked before a writer exists.
  static void Verifier(StringView ANom, int ACode) {
    if (ACode != 0) throw EOSError(Format(u"%s : %s", {ANom, SysErrorMessage(ACode)}), ACode);
  }

private:
  TCleRegistre& FCle;
};

void LireConfigOAuthRegistre(const TLecteurRegistreSmtp& ALecteur, TypeConfigOAuthSmtp& AConfig) {
  // The result is ignored on purpose of the format's tolerance: an unknown or missing text leaves
  // the scenario AConfig already had.
  TexteEnScenarioOAuth(ALecteur.Texte(u"Scenario"), AConfig.Scenario);
  TBytes octets;
  if (ALecteur.Octets(u"IdClient", octets)) AConfig.IdClient.ValeurOffusquee = TValeurOffusquee(octets);
  if (ALecteur.Octets(u"SecretClient", octets)) AConfig.SecretClient.ValeurOffusquee = TValeurOffusquee(octets);
  AConfig.PointTermAutorisation = ALecteur.Texte(u"PointTermAutorisation");
  AConfig.PointTermJeton = ALecteur.Texte(u"PointTermJeton");
  AConfig.PointTermPeripherique = ALecteur.Texte(u"PointTermPeripherique");
  AConfig.Etendue = ALecteur.Texte(u"Etendue");
  // Not optional: a key that names an authentication kind but lacks this value raises, and the
  // whole configuration is then refused.
  AConfig.Pkce = ALecteur.Booleen(u"Pkce");
  // The expiry date stands for the presence of tokens. The writer stores it together with them and
  // removes it with them, so without it the token values are not looked at.
  if (!ALecteur.Existe(u"ExpirationJetonAcces")) return;
  AConfig.AvecJetons = true;
  // Stored as a UTC date: a tick count means nothing to another run of the program.
  AConfig.ExpirationJetonAcces =
      static_cast<int64_t>(ChaineISO8601EnTickCount(ALecteur.Texte(u"ExpirationJetonAcces")));
  if (ALecteur.Octets(u"JetonAcces", octets)) AConfig.JetonAcces.ValeurOffusquee = TValeurOffusquee(octets);
  if (ALecteur.Octets(u"JetonActualisation", octets))
    AConfig.JetonActualisation.ValeurOffusquee = TValeurOffusquee(octets);
}

// The own key read; false (AConfig left at what was read) when it does not open or a value is wrong.
bool LireConfigSmtpRegistre(TypeConfigSmtp& AConfig) {
  TCleRegistre cle;
  if (cle.Ouvrir(HKEY_CURRENT_USER, kCleRegistreParametresSmtp, KEY_READ) != 0) return false;
  try {
    const TLecteurRegistreSmtp lecteur(cle);
    // Assumed first, then withdrawn below when the login or password is missing or the
    // authentication kind is unknown. The other values are still read in these cases.
    AConfig.Confirmes = true;
    AConfig.NomServeur = lecteur.Texte(u"NomServeur");
    // A missing port raises and so refuses the configuration, unlike a missing server name, which
    // reads empty. The cast keeps the low 16 bits: 65561 would read as 25.
    AConfig.PortTcpServeur = static_cast<uint16_t>(lecteur.Entier(u"PortIpServeur"));
    AConfig.NomClient = lecteur.Texte(u"NomClient");
    AConfig.AvecAuthentification = lecteur.Booleen(u"AvecAuthentification");
    TBytes octets;
    if (lecteur.Octets(u"IdentifiantChiffre", octets)) {
      AConfig.Identifiant.ValeurOffusquee = TValeurOffusquee(octets);
    } else {
      AConfig.Confirmes = false;
      AConfig.Identifiant = LoginVideExact();
    }
    // A key without this value keeps the kind and OAuth settings AConfig came with and can still
    // be confirmed. With a known kind the OAuth values are read even for password authentication,
    // matching the writer.
    if (lecteur.Existe(u"GenreAuthentification")) {
      if (TexteEnGenreAuthentificationSmtp(lecteur.Texte(u"GenreAuthentification"), AConfig.GenreAuthentification))
        LireConfigOAuthRegistre(lecteur, AConfig.ConfigOAuth);
      else
        AConfig.Confirmes = false;
    }
    if (lecteur.Octets(u"MotDePasseChiffre", octets)) {
      AConfig.MotDePasse.ValeurOffusquee = TValeurOffusquee(octets);
    } else {
      AConfig.Confirmes = false;
      AConfig.MotDePasse = MotDePasseVide();
    }
    // From here on the values are optional: Existe comes first because Booleen and Entier raise on
    // a missing value, which would discard the configuration just read.
    if (lecteur.Existe(u"TLSImplicite")) AConfig.TLSImplicite = lecteur.Booleen(u"TLSImplicite");
    if (lecteur.Existe(u"IgnorerStartTls")) AConfig.SansChiffrement = lecteur.Booleen(u"IgnorerStartTls");
    if (lecteur.Existe(u"AccepterAnciennesVersionsTLS"))
      AConfig.AccepterAnciennesVersionsTLS = lecteur.Booleen(u"AccepterAnciennesVersionsTLS");
    if (lecteur.Existe(u"TimeOut")) AConfig.TimeOut = lecteur.Entier(u"TimeOut");
    AConfig.CompleterValeursParDefaut();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool LireExpediteurRegistre(TypeInfoExpediteurSmtp& AInfo) {
  TCleRegistre cle;
  if (cle.Ouvrir(HKEY_CURRENT_USER, kCleRegistreParametresSmtp, KEY_READ) != 0) return false;
  try {
    const TLecteurRegistreSmtp lecteur(cle);
    // Opening the key is enough here: a missing name or address reads as empty text and does not
    // withdraw the confirmation. A flag that exists with the wrong type still makes the read fail.
    AInfo.Confirmes = true;
    AInfo.NomEtAdresse =
        TypeNomEtAdresseEMail::Create(lecteur.Texte(u"NomExpediteur"), lecteur.Texte(u"AdresseExpediteur"));
    AInfo.AdresseReponse = lecteur.Texte(u"AdresseReponse");
    if (lecteur.Existe(u"ConserverUneCopie")) AInfo.ConserverUneCopie = lecteur.Booleen(u"ConserverUneCopie");
    if (lecteur.Existe(u"AdresseDesCopies")) AInfo.AdresseDesCopies = lecteur.Texte(u"AdresseDesCopies");
    if (lecteur.Existe(u"TousEnCopieCachee")) AInfo.TousEnCopieCachee = lecteur.Booleen(u"TousEnCopieCachee");
    if (lecteur.Existe(u"UtiliserIdentiteConnectee"))
      AInfo.UtiliserIdentiteConnecte = lecteur.Booleen(u"UtiliserIdentiteConnectee");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TCleRegistre OuvrirCleRegistreSmtpEnEcriture() {
  TCleRegistre cle;
  // A key that cannot be created or opened raises here, before a value is written.
  TEcrivainRegistreSmtp::Verifier(kCleRegistreParametresSmtp,
                                  cle.Creer(HKEY_CURRENT_USER, kCleRegistreParametresSmtp, KEY_WRITE));
  return cle;
}

}  // namespace

bool TexteEnScenarioOAuth(StringView ATexte, TypeScenarioOAuth& AValeur) {
  for (size_t i = 0; i < std::size(kScenariosStrategieSmtp); ++i)
    if (ATexte == kScenariosStrategieSmtp[i]) {
      // The index is the enumeration value: "DeviceGrant" is entry 1 and gives the value 1.
      // AValeur is written on a match only, and LireConfigOAuthRegistre relies on that to keep its
      // default.
      AValeur = static_cast<TypeScenarioOAuth>(i);
      return true;
    }
  return false;
}

bool TexteEnGenreAuthentificationSmtp(StringView ATexte, TypeGenreAuthentificationSmtp& AValeur) {
  for (size_t i = 0; i < std::size(kGenresStrategieSmtp); ++i)
    if (ATexte == kGenresStrategieSmtp[i]) {
      AValeur = static_cast<TypeGenreAuthentificationSmtp>(i);
      return true;
    }
  return false;
}

String ScenarioOAuthEnTexte(TypeScenarioOAuth AValeur) {
  // Anything other than soaDeviceGrant is written as "CodeGrant", so the index cannot leave the
  // table.
  return String(kScenariosStrategieSmtp[AValeur == soaDeviceGrant ? 1 : 0]);
}

String GenreAuthentificationSmtpEnTexte(TypeGenreAuthentificationSmtp AValeur) {
  return String(kGenresStrategieSmtp[AValeur == gasOAuth ? 1 : 0]);
}

Ref<IPersistanceParametresApplicatif> OuvrirFichierParametresSmtp(bool AStockageParApplication,
                                                                  IInformationApplication& AInformation,
                                                                  IDossierSpecial& ADossiers,
                                                                  IListePersistanceParametresApplicatif* AListe) {
  // Needs both the flag and a list; with a nil list the common file is used even when storage per
  // application was asked for.
  if (AStockageParApplication && AListe) return AListe->GetPersistance(NDS_Application);
  const String dossier = ADossiers.GetDossier(kRacineDonneesCommunes, NDS_Societe, kDossierCreer, kDossierCommunSmtp);
  // The passwords and tokens of the file are only obfuscated: the product's users alone reach it.
  const int64_t groupe = GroupeFichierParametresSmtp();
  // The folder gets its rights before the file object is created. The group may be -1 here, when
  // the system does not know it.
  if (!dossier.empty()) DonnerModeEtGroupeDossier(UTF8Encode(dossier), kModeDossierParametresSmtp, groupe);
  // The file name is appended directly, so the folder must come with its trailing separator.
  Ref<TPersistanceParametresApplicatif> fichier = TPersistanceParametresApplicatif::CreatePourVersion(
      AInformation, dossier + String(kFichierConfigCommunSmtp), nullptr);
  fichier->SetDroitsFichier(kModeFichierParametresSmtp, groupe);
  return Ref<IPersistanceParametresApplicatif>(fichier);
}

TypeComptesExpediteur ComptesDUnExpediteur(const TypeInfoExpediteurSmtp& AInfo) {
  TypeComptesExpediteur comptes;
  comptes.InfoExpediteurs.push_back(AInfo);
  // The single sender is also the account in use, so the list and CompteUtilise agree.
  comptes.CompteUtilise = AInfo.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = AInfo.EnvoyerSurLeServeur;
  return comptes;
}

TypeInfoExpediteurSmtp ExpediteurAEcrire(const TypeComptesExpediteur& AComptes) {
  // Only the first entry is kept: of three accounts, the second and third are not written,
  // whatever CompteUtilise says. An empty list writes a default sender.
  TypeInfoExpediteurSmtp info =
      AComptes.InfoExpediteurs.empty() ? TypeInfoExpediteurSmtp() : AComptes.InfoExpediteurs[0];
  // The flag is taken from the accounts, not from the sender, the reverse of ComptesDUnExpediteur.
  info.EnvoyerSurLeServeur = AComptes.EnvoyerSurLeServeur;
  return info;
}

TStrategieParametresSmtpXCFG::TStrategieParametresSmtpXCFG(bool AAutoLiberation,
                                                           const Ref<IInfosPorteeStockageParametresMessagerie>& APortee,
                                                           const Ref<IInformationApplication>& AInformation,
                                                           const Ref<IDossierSpecial>& ADossiers,
                                                           const Ref<IListePersistanceParametresApplicatif>& AListe)
    : TObjetInterfacable(AAutoLiberation),
      FPortee(APortee),
      FInformation(AInformation),
      FDossiers(ADossiers),
      FListe(AListe) {}

Ref<IPersistanceParametresApplicatif> TStrategieParametresSmtpXCFG::OuvrirFichier() {
  // Asked at each opening, so a change of scope takes effect at the next read or write. A nil
  // scope means the common file; FInformation and FDossiers are dereferenced below and must not be
  // nil.
  const bool parApplication = FPortee && FPortee->StockageParApplication();
  return OuvrirFichierParametresSmtp(parApplication, *FInformation, *FDossiers, FListe.get());
}

Ref<IDOMNode> TStrategieParametresSmtpXCFG::SectionLue(const Ref<IPersistanceParametresApplicatif>& AFichier,
                                                       StringView ANom) {
  if (!AFichier) return nullptr;
  const Ref<IDOMElement> racine = AFichier->GetNodeRoot();
  if (!racine) return nullptr;
  // The section of its own wins; the older section serves as fallback for both halves. Once the
  // sender alone has been saved, it is read from InfoExpediteur while the configuration still
  // comes from ParametresSMTP, if that is there.
  if (Ref<IDOMNode> section = racine->selectNode(ANom)) return section;
  return racine->selectNode(kSectionAncienneSmtp);
}

void TStrategieParametresSmtpXCFG::EcrireSection(StringView ANom,
                                                 const std::function<void(const Ref<IDOMNode>&)>& AEcrire) {
  bool ecrit = false;
  try {
    const Ref<IPersistanceParametresApplicatif> fichier = OuvrirFichier();
    if (fichier) {
      // AEcrire fills the node before EcrireFichier is called, and it runs before this method
      // returns, so the callers' lambdas may capture their locals by reference.
      AEcrire(fichier->AjouterNoeud(ANom, kVersionSectionSmtp, true));
      ecrit = fichier->EcrireFichier();
    }
  } catch (const Exception&) {
    ecrit = false;
  }
  // A nil file, a false result and a caught Exception end in the same error, which names the
  // folder; the message of the original exception is not passed on.
  if (!ecrit)
    throw Exception(Format(RS_ErreurEcritureFichier, {FDossiers->GetDossier(kRacineDonneesCommunes, NDS_Societe, 0)}));
}

TypeComptesExpediteur TStrategieComptesExpediteurXCFG::Lire() {
  TypeInfoExpediteurSmtp info;
  try {
    if (const Ref<IDOMNode> section = SectionLue(OuvrirFichier(), kSectionInfoExpediteur)) {
      // Set before the section is read, so a sender whose reading stops halfway still counts as
      // confirmed. The configuration below does it the other way round.
      info.Confirmes = true;
      LireInfoExpediteurXml(section, info);
    }
  } catch (const std::exception&) {
    // What was read so far stays.
  }
  return ComptesDUnExpediteur(info);
}

void TStrategieComptesExpediteurXCFG::Ecrire(const TypeComptesExpediteur& AComptes) {
  const TypeInfoExpediteurSmtp info = ExpediteurAEcrire(AComptes);
  EcrireSection(kSectionInfoExpediteur, [&](const Ref<IDOMNode>& ANoeud) { EcrireInfoExpediteurXml(ANoeud, info); });
}

TypeConfigSmtp TStrategieConfigSMTPXCFG::Lire() {
  TypeConfigSmtp config;
  try {
    if (const Ref<IDOMNode> section = SectionLue(OuvrirFichier(), kSectionConfigSmtp)) {
      LireConfigSmtpXml(section, config);
      config.CompleterValeursParDefaut();
      // Set last: if reading the section throws, this line is not reached.
      config.Confirmes = true;
    }
  } catch (const std::exception&) {
    // What was read so far stays.
  }
  // Covers a missing section as well as an interrupted read. Login and password are replaced by
  // the empty ones, while the other values read so far stay.
  if (!config.Confirmes) {
    config.Identifiant = LoginVideExact();
    config.MotDePasse = MotDePasseVide();
  }
  // Needed for the paths that did not reach the call inside the try block.
  config.CompleterValeursParDefaut();
  return config;
}

void TStrategieConfigSMTPXCFG::Ecrire(const TypeConfigSmtp& AConfig) {
  EcrireSection(kSectionConfigSmtp, [&](const Ref<IDOMNode>& ANoeud) { EcrireConfigSmtpXml(ANoeud, AConfig); });
}

TypeComptesExpediteur TStrategieComptesExpediteurRegistre::Lire() {
  TypeInfoExpediteurSmtp info;
  // A failed read may have filled part of the sender, so it starts again from the defaults; the
  // file strategy keeps the part instead.
  if (!LireExpediteurRegistre(info)) info = TypeInfoExpediteurSmtp();
  return ComptesDUnExpediteur(info);
}

void TStrategieComptesExpediteurRegistre::Ecrire(const TypeComptesExpediteur& AComptes) {
  const TypeInfoExpediteurSmtp info = ExpediteurAEcrire(AComptes);
  // The key is opened once for the whole series. The values are written one by one, so a failure
  // midway leaves the earlier ones new and the later ones old.
  TCleRegistre cle = OuvrirCleRegistreSmtpEnEcriture();
  TEcrivainRegistreSmtp ecrivain(cle);
  ecrivain.Texte(u"NomExpediteur", info.NomEtAdresse.Nom);
  ecrivain.Texte(u"AdresseExpediteur", info.NomEtAdresse.Adresse);
  ecrivain.Texte(u"AdresseReponse", info.AdresseReponse);
  ecrivain.Booleen(u"ConserverUneCopie", info.ConserverUneCopie);
  ecrivain.Texte(u"AdresseDesCopies", info.AdresseDesCopies);
  ecrivain.Booleen(u"TousEnCopieCachee", info.TousEnCopieCachee);
  ecrivain.Booleen(u"UtiliserIdentiteConnectee", info.UtiliserIdentiteConnecte);
}

TypeConfigSmtp TStrategieConfigSmtpRegistre::Lire() {
  TypeConfigSmtp config;
  // Drops what a failed read left behind: a key with a server name but no port gives the defaults,
  // not that server name.
  if (!LireConfigSmtpRegistre(config)) {
    config = TypeConfigSmtp();
    config.CompleterValeursParDefaut();
  }
  return config;
}

void TStrategieConfigSmtpRegistre::Ecrire(const TypeConfigSmtp& AConfig) {
  TCleRegistre cle = OuvrirCleRegistreSmtpEnEcriture();
  TEcrivainRegistreSmtp ecrivain(cle);
  // The value names must match those of LireConfigSmtpRegistre, including the ones that differ
  // from the fields: PortIpServeur holds PortTcpServeur, and IgnorerStartTls holds
  // SansChiffrement.
  ecrivain.Texte(u"NomServeur", AConfig.NomServeur);
  ecrivain.Entier(u"PortIpServeur", AConfig.PortTcpServeur);
  ecrivain.Texte(u"NomClient", AConfig.NomClient);
  ecrivain.Booleen(u"AvecAuthentification", AConfig.AvecAuthentification);
  ecrivain.Octets(u"IdentifiantChiffre", AConfig.Identifiant.ValeurOffusquee);
  ecrivain.Texte(u"GenreAuthentification", GenreAuthentificationSmtpEnTexte(AConfig.GenreAuthentification));
  ecrivain.Octets(u"MotDePasseChiffre", AConfig.MotDePasse.ValeurOffusquee);
  // Written for password authentication too, so the OAuth settings survive a change of kind.
  const TypeConfigOAuthSmtp& oauth = AConfig.ConfigOAuth;
  ecrivain.Texte(u"Scenario", ScenarioOAuthEnTexte(oauth.Scenario));
  ecrivain.Octets(u"IdClient", oauth.IdClient.ValeurOffusquee);
  ecrivain.Octets(u"SecretClient", oauth.SecretClient.ValeurOffusquee);
  ecrivain.Texte(u"PointTermAutorisation", oauth.PointTermAutorisation);
  ecrivain.Texte(u"PointTermJeton", oauth.PointTermJeton);
  ecrivain.Texte(u"PointTermPeripherique", oauth.PointTermPeripherique);
  ecrivain.Texte(u"Etendue", oauth.Etendue);
  ecrivain.Booleen(u"Pkce", oauth.Pkce);
  // The tick count goes out as a date, which the reader turns back into a tick count.
  if (oauth.AvecJetons) {
    ecrivain.Texte(u"ExpirationJetonAcces",
                   TickCountEnChaineISO8601(static_cast<uint64_t>(oauth.ExpirationJetonAcces)));
    ecrivain.Octets(u"JetonAcces", oauth.JetonAcces.ValeurOffusquee);
    ecrivain.Octets(u"JetonActualisation", oauth.JetonActualisation.ValeurOffusquee);
  } else {
    // An expiry date left from an earlier save would make the reader set AvecJetons and pick up
    // the old tokens.
    for (StringView nom : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"}) ecrivain.Supprimer(nom);
  }
  // No encryption wins over implicit TLS: with both set, TLSImplicite is stored as 0 and
  // IgnorerStartTls as 1, so the stored pair does not contradict itself.
  ecrivain.Booleen(u"TLSImplicite", AConfig.TLSImplicite && !AConfig.SansChiffrement);
  ecrivain.Booleen(u"IgnorerStartTls", AConfig.SansChiffrement);
  ecrivain.Booleen(u"AccepterAnciennesVersionsTLS", AConfig.AccepterAnciennesVersionsTLS);
  ecrivain.Entier(u"TimeOut", static_cast<uint32_t>(AConfig.TimeOut));
}

}  // namespace orv
