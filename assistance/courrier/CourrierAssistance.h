// The support mail: a request the user sends to the maker's support service, with the sender's
// details (remembered per user, product, country and version in the user registry), the subject,
// the description, the requested function, a ticket number and attachments. It checks its fields,
// checks that its sending road works, and sends either through the maker's assistance web service
// or as an ordinary mail over the user's SMTP server. The support form edits one; GUI thread.
//
// Its working folder (where the form copies the base to attach) is private to this object: a new
// folder of the user's application folder that only the user may enter, removed with what it holds
// when the object goes. Nothing else is ever deleted.
#pragma once

#include <cstdint>
#include <memory>

#include "assistance/courrier/CorpsCourrierAssistance.h"
#include "assistance/courrier/StrategieMethodeEnvoiCA.h"
#include "assistance/modele/TicketAssistance.h"
#include "foundation/logging/FichierJointJournalEvenement.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/serialisation/Version.h"
#include "mail/ParametresSmtp.h"
#include "platform/vcl/Classes.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/Registre.h"

namespace orv {

class IAttente;
class IInformationApplication;
class IStockageParametresInternet;
class TGestionContactAssistance;

inline constexpr StringView RS_CA_CleRegistre = u"Software\\Kerbel\\InfoCourrierAssistance";
inline constexpr StringView RS_CA_VerificationConnexionSmtp = u"Vérification de la connexion au serveur de messagerie";
inline constexpr StringView RS_CA_ConnexionSmtpEchouee = u"La connexion avec le serveur SMTP a échoué (%s).";
inline constexpr StringView RS_CA_CompleterParametres = u"Veuillez compléter vos paramètres de connexion.";
inline constexpr StringView RS_CA_TaillePiecesJointes =
    u"Taille des pièces jointes trop importante. La totalité des pièces jointes comprésées ne peut dépasser %d "
    u"Mo.\r\nVeuillez enlever des pièces jointes.";

ORV_ENUMERATION(TypeErreurConformiteInfos, uint8_t, TECIAucun, TECIBase, TECIDescription, TECINomExpediteur,
                TECITelephone, TECIEmail, TECIEmailExp, TECIAutorisationsPersonnes, TECIFonctionDemande);

class TCourrierAssistance {
public:
  // Remembered by the names "me_Http" and "me_Smtp".
  enum TypeMethodeEnvoi : uint8_t { me_Http, me_Smtp };

  struct TypeInformationClient {
    String NumeroClient;
    bool VersionHebergee = false;
  };

  // Makes the working folder; raises when it cannot be made.
  TCourrierAssistance(const Ref<IInformationApplication>& AInformationApplication,
                      const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                      TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi);
  virtual ~TCourrierAssistance();
  TCourrierAssistance(const TCourrierAssistance&) = delete;
  TCourrierAssistance& operator=(const TCourrierAssistance&) = delete;

  // Loads the remembered details and resets the request. Before any use.
  virtual void Init();
  virtual String TexteVersionLogiciel();
  virtual String TexteVersionBase();
  virtual String TexteDesignationApplication();
  virtual void ActualiserVersionBase() {}

  // False for an empty name, else whether the file exists.
  static bool VerificationExistenceBase(StringView ANomBase);
  TypeErreurConformiteInfos VerificationConformiteInfos();
  // Whether the sending road works, the user repairing its settings meanwhile.
  virtual bool VerifierConnectionInternet();
  // One SMTP connection test; a failure is shown, and answers false.
  bool TestConnectionInternet(const TypeParametresEmail& AParametresEmail, const Ref<IProgression>& APatience);
  // Builds and sends; the outcome is shown. True when the request went.
  bool EnvoyerMailAssistance(bool AModeRapide, StringView AIdentifiantSaviste);

  // What the texts are made of, from the fields.
  TypeContenuCourrierAssistance Contenu();

  // --- Fields ---
  const String& NumeroClient() const { return FInformationClient.NumeroClient; }
  void SetNumeroClient(StringView AValeur);
  bool VersionHebergee() const { return FInformationClient.VersionHebergee; }
  void SetVersionHebergee(bool AValeur);
  const String& NomEtablissement() const { return FNomEtablissement; }
  void SetNomEtablissement(StringView AValeur);
  const String& RneEtablissement() const { return FRneEtablissement; }
  void SetRneEtablissement(StringView AValeur);
  const String& NomExpediteur() const { return FNomExpediteur; }
  void SetNomExpediteur(StringView AValeur);
  const TypeTelephone& Telephone() const { return FTelephone; }
  void SetTelephone(StringView AValeur);
  void SetTelephoneInd(StringView AValeur);
  const TypeTelephone& Portable() const { return FPortable; }
  void SetPortable(StringView AValeur);
  void SetPortableInd(StringView AValeur);
  bool TelephoneDirect() const { return FTelephoneDirect; }
  void SetTelephoneDirect(bool AValeur);
  const String& NumTicket() const { return FNumTicket; }
  void SetNumTicket(StringView AValeur) { FNumTicket = String(Trim(AValeur)); }
  const String& ObjetDemande() const { return FObjetDemande; }
  void SetObjetDemande(StringView AValeur) { FObjetDemande = String(Trim(AValeur)); }
  const String& EmailContact() const { return FEMailContact; }
  void SetEmailContact(StringView AValeur) { FEMailContact = String(Trim(AValeur)); }
  const String& EmailParDefaut() const { return FEMailParDefaut; }
  const String& AdresseExpediteur() const { return FAdresseExpediteur; }
  void SetAdresseExpediteur(StringView AValeur) { FAdresseExpediteur = String(AValeur); }
  int32_t CodeFonctionDemande() const { return FCodeFonction; }
  void SetCodeFonctionDemande(int32_t ACode);
  const String& FonctionDemande() const { return FFonctionDemande; }
  const TypeFonctionsDemandesWDI& FonctionsDemandes() const { return FFonctionsDemandesWDI; }
  const String& NomSocieteKB() const { return FNomSocieteKB; }
  TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoi() const { return FStrategieMethodeEnvoi; }
  // The effective method (see the strategy).
  TypeMethodeEnvoi MethodeEnvoi() const;
  void SetMethodeEnvoi(TypeMethodeEnvoi AValeur);
  TStringList& Description() { return FDescription; }
  const String& RepertoireTempAssistance() const { return FRepertoireTemp; }
  TypePiecesJointesCourrierAssistance& PiecesJointes() { return FPiecesJointes; }
  void SetProgession(const Ref<IProgression>& AValeur) { FProgression = AValeur; }
  // The web-service client.
  TGestionContactAssistance& GestionContactAssistance() { return *FGestionContactAssistance; }

  bool AvecBase = true;
  String NomBase;
  String NomFichierZip;
  bool EnvoiBaseMemoire = false;
  String ExtensionBase, EmplacementBaseParDefaut, FiltreRecherche;

protected:
  // Written as soon as set.
  void Ecrire(StringView ANom, StringView AValeur);
  String Lire(StringView ANom);

  Ref<IInformationApplication> FInformationApplication;
  bool FAvecVersionBase = false;
  TypeVersion FVersionBase, FVersionLogiciel;

private:
  bool AdresseServiceAssistance() const;
  bool EnvoyerParSmtp(const TypeContenuCourrierAssistance& AContenu, Ref<IResultat>& AResultat);

  TRegistre FRegistre;
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IAttente> FAttente;
  TypeInformationClient FInformationClient;
  String FClefRegistre;
  String FNomEtablissement, FRneEtablissement, FNomExpediteur;
  TypeTelephone FTelephone, FPortable;
  bool FTelephoneDirect = true;
  int32_t FCodeFonction = 0;
  String FFonctionDemande;
  String FNumTicket, FObjetDemande;
  String FAdresseExpediteur;
  String FEMailContact, FEMailParDefaut;
  String FNomSocieteKB;
  String FUrlAssistance;
  std::unique_ptr<TGestionContactAssistance> FGestionContactAssistance;
  TypeFonctionsDemandesWDI FFonctionsDemandesWDI;
  TypeStrategieMethodeEnvoiCA FStrategieMethodeEnvoi;
  TypeMethodeEnvoi FMethodeEnvoi = me_Http;
  Ref<IStockageParametresInternet> FStockageParametresInternet;
  TStringList FDescription;
  String FRepertoireTemp;
  TypePiecesJointesCourrierAssistance FPiecesJointes;
  Ref<IProgression> FProgression;
};

}  // namespace orv
