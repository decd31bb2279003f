/*
 * Gathers a support request's fields and the user's remembered details, checks them, and sends the
 * result by web service or SMTP. The constructor prepares the working folder, the registry key and
 * the web-service client but loads no details, so Init must run before the fields are used.
 * Setters of remembered details write to the registry at once, under the names Init reads back.
 * MethodeEnvoi picks the road for both the connection test and the sending, so the two agree as
 * long as the settings don't change in between. Sending first freezes the fields into one content
 * structure, from which both roads draw the same subject and body.
 */
#include "assistance/courrier/CourrierAssistance.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "assistance/modele/FichiersJointsAssistance.h"
#include "assistance/modele/LiensKerbel.h"
#include "assistance/service/GestionContactAssistance.h"
#include "assistance/service/MailAssistance.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/Chaines_EnumerationsPartagees.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/results/Resultat.h"
#include "mail/Chaines_Messagerie.h"
#include "mail/EnvoiCourriersHtml.h"
#include "mail/OutilsAdresseMail.h"
#include "mail/settings/DemandeParametresInternet.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Ressources.h"
#include "ui/dialogs/DialogueTestAccesInternet.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

// Indexed by TypeMethodeEnvoi, so the order must follow the enumeration. These texts are what the
// registry holds: if the second one were renamed, a remembered SMTP choice would no longer be
// recognised and Init would fall back to me_Http.
constexpr StringView kNomMethodes[] = {u"me_Http", u"me_Smtp"};
// The telephone parts keep their last 12 digits.
constexpr size_t kChiffresTelephone = 12;

// The excess is cut from the front, since the end of a number identifies the line: the 13 digits
// 0033123456789 become 033123456789. Init applies this to stored values too, so a registry entry
// changed by hand is held to the same form as a typed one.
String Chiffres(StringView ATexte) {
  String chiffres = GarderChiffres(Trim(ATexte));
  if (chiffres.size() > kChiffresTelephone) chiffres.erase(0, chiffres.size() - kChiffresTelephone);
  return chiffres;
}

// The folder the working folder goes in: the application's own, else the system's temporary one.
String DossierParent() {
  // Stays empty when no folder extension is registered; the test further down treats that like a
  // relative or absent folder and takes the temporary one.
  String dossier;
  if (const Ref<IDossierSpecial> dossiers =
          TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IDossierSpecial>(true))
    dossier = dossiers->GetDossier(kRacineTemporaire, NDS_AppliVersionnee, kDossierCreer);
  // A relative folder would land wherever the program happens to run.
  if (dossier.empty() || !std::filesystem::path(UTF8Encode(dossier)).is_absolute() || !DossierExiste(dossier))
    dossier = UTF8ToString(std::filesystem::temp_directory_path().string());
  return dossier;
}

// The failure a result tells of, empty for a success: the result's own message, or else the first
// error among its sub-results (a connection that failed before any mail).
String EchecDe(const Ref<IResultat>& AResultat) {
  // No result at all also reads as "no failure", so a caller for which a missing result matters
  // must test for it separately, as EnvoyerMailAssistance does.
  if (!AResultat) return {};
  if (AResultat->EstErreur()) return AResultat->GetMessage();
  for (const Ref<IResultat>& sous : AResultat->GetTousLesResultats())
    if (sous && sous->EstErreur()) return sous->GetMessage();
  return {};
}

}  // namespace

TCourrierAssistance::TCourrierAssistance(const Ref<IInformationApplication>& AInformationApplication,
                                         const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                                         TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi)
    : FInformationApplication(AInformationApplication), FSessionsHttp(ASessionsHttp), FAttente(AAttente) {
  // The error code comes back as a value, while RaiseLastOSError receives only a label; errno
  // carries the code from one to the other, so nothing may come between the two calls.
  if (const int erreur = CreerDossierPrive(DossierParent(), u"SAV-", FRepertoireTemp); erreur != 0) {
    errno = erreur;
    RaiseLastOSError(u"mkdtemp");
  }
  // Lire and Ecrire both work under this key. As the version is part of it, a version with a
  // different label starts with no remembered details.
  FClefRegistre = Format(u"%s\\%s\\%s\\%s", {String(RS_CA_CleRegistre), FInformationApplication->GetNomProduit(),
                                             CodePaysDistribution(FInformationApplication->GetPaysDistribution()),
                                             FInformationApplication->LibelleVersion(4, kLibelleVersionSansNom)});
  const TypeInfosKerbel infos = GetInfosKerbel(FInformationApplication);
  FUrlAssistance = infos.UrlAssistance;
  FNomSocieteKB = infos.Nom;
  // Takes the address read just above, so FUrlAssistance must be set first.
  FGestionContactAssistance = std::make_unique<TGestionContactAssistance>(FSessionsHttp, FAttente, FUrlAssistance);
  FStockageParametresInternet = GetStockageParametresInternet(true);
  FStrategieMethodeEnvoi = StrategieMethodeEnvoiCAEffective(AStrategieMethodeEnvoi);
}

TCourrierAssistance::~TCourrierAssistance() {
  // Only the folder this object made, never a path that could be relative.
  std::error_code erreur;
  const std::filesystem::path dossier(UTF8Encode(FRepertoireTemp));
  // The error_code form matters in a destructor: a file still held open would otherwise raise an
  // exception here and end the program. The failure is ignored and the folder stays on disk.
  if (!FRepertoireTemp.empty() && dossier.is_absolute()) std::filesystem::remove_all(dossier, erreur);
}

// The error flag is cleared first so that an earlier failed read can't spoil this one. A failed
// read gives an empty text, and Init's comparisons are written so that an empty text yields the
// default.
String TCourrierAssistance::Lire(StringView ANom) {
  FRegistre.fWasError = false;
  const String valeur = FRegistre.LireUserClef(FClefRegistre, ANom);
  return FRegistre.fWasError ? String() : valeur;
}

void TCourrierAssistance::Ecrire(StringView ANom, StringView AValeur) {
  FRegistre.EcrireUserClef(FClefRegistre, ANom, AValeur);
}

// Assigns the fields directly rather than through the setters, so loading writes nothing back to
// the registry.
void TCourrierAssistance::Init() {
  const String methode = Lire(u"MethodeEnvoiCourrier");
  // Only the exact SMTP name selects SMTP; an empty or unknown text gives me_Http.
  FMethodeEnvoi = methode == kNomMethodes[me_Smtp] ? me_Smtp : me_Http;
  FInformationClient.NumeroClient = Lire(u"NumeroClient");
  FInformationClient.VersionHebergee = Lire(u"VersionHebergee") == u"1";
  FVersionLogiciel = TypeVersion();
  FVersionBase = TypeVersion();
  FAvecVersionBase = false;
  AvecBase = true;
  NomBase.clear();
  NomFichierZip.clear();
  FNomEtablissement = Lire(u"NomEtablissement");
  FRneEtablissement = Lire(u"RneEtablissement");
  FNomExpediteur = Lire(u"NomExpediteur");
  FTelephone.SetNumero(Chiffres(Lire(u"Telephone")));
  FPortable.SetNumero(Chiffres(Lire(u"Portable")));
  FTelephone.SetIndicatif(Chiffres(Lire(u"TelephoneIndicatif")));
  FPortable.SetIndicatif(Chiffres(Lire(u"PortableIndicatif")));
  // Compared with "0" where VersionHebergee is compared with "1": with nothing remembered, the
  // line counts as direct and the version as not hosted.
  FTelephoneDirect = Lire(u"TelephoneDirect") != u"0";
  FNumTicket.clear();
  FObjetDemande.clear();
  const TypeProduitKerbel produit = FInformationApplication->GetProduit();
  const TypeInfosKerbel infos = GetInfosKerbel(FInformationApplication);
  // A product beyond the end of the address table gets an empty address, which
  // VerificationConformiteInfos then reports as TECIEmail unless one is set meanwhile.
  FEMailContact = produit < infos.AdresseMailSAV.size() ? infos.AdresseMailSAV[produit] : String();
  const TypeOptionsCommunProduits& options = OptionsCommunProduits();
  if (options.debug) FEMailContact = options.CourrierAssistance.emaildestinataire;
  FAdresseExpediteur =
      FStockageParametresInternet ? FStockageParametresInternet->GetInfoExpediteur().NomEtAdresse.Adresse : String();
  ExtensionBase.clear();
  EmplacementBaseParDefaut.clear();
  FiltreRecherche.clear();
  FDescription.Clear();
  // Copied after the debug replacement, so in debug mode the default address is the replacement
  // too.
  FEMailParDefaut = FEMailContact;
  FFonctionsDemandesWDI = FonctionsDemandesPourApplication(FInformationApplication);
}

// Contenu calls this and its two neighbours through the virtual table, so a derived class that
// overrides them changes what the mail says.
String TCourrierAssistance::TexteVersionLogiciel() {
  return FInformationApplication->LibelleVersion(4, kLibelleVersionSansNom | kLibelleVersionAvecArchitecture);
}

String TCourrierAssistance::TexteVersionBase() {
  return FInformationApplication->LibelleVersionDe(FVersionBase, 4, kLibelleVersionSansNom);
}

String TCourrierAssistance::TexteDesignationApplication() { return FInformationApplication->GetNomApplication(); }

// --- Setters ---

void TCourrierAssistance::SetNumeroClient(StringView AValeur) {
  // The trimmed value is both kept and stored, so the next Init finds the same text as this
  // session.
  FInformationClient.NumeroClient = String(Trim(AValeur));
  Ecrire(u"NumeroClient", FInformationClient.NumeroClient);
}

void TCourrierAssistance::SetVersionHebergee(bool AValeur) {
  // An unchanged value isn't written. If the registry has no entry yet, that does no harm: Init
  // reads a missing entry as false, the value already held.
  if (AValeur == FInformationClient.VersionHebergee) return;
  FInformationClient.VersionHebergee = AValeur;
  Ecrire(u"VersionHebergee", AValeur ? u"1" : u"0");
}

void TCourrierAssistance::SetNomEtablissement(StringView AValeur) {
  FNomEtablissement = String(Trim(AValeur));
  Ecrire(u"NomEtablissement", FNomEtablissement);
}

void TCourrierAssistance::SetRneEtablissement(StringView AValeur) {
  FRneEtablissement = String(Trim(AValeur));
  Ecrire(u"RneEtablissement", FRneEtablissement);
}

void TCourrierAssistance::SetNomExpediteur(StringView AValeur) {
  FNomExpediteur = String(Trim(AValeur));
  Ecrire(u"NomExpediteur", FNomExpediteur);
}

void TCourrierAssistance::SetTelephone(StringView AValeur) {
  FTelephone.SetNumero(Chiffres(AValeur));
  // Stores the number as FTelephone returns it after the reduction to digits, not as typed.
  Ecrire(u"Telephone", FTelephone.Numero());
}

void TCourrierAssistance::SetTelephoneInd(StringView AValeur) {
  FTelephone.SetIndicatif(Chiffres(AValeur));
  Ecrire(u"TelephoneIndicatif", FTelephone.Indicatif());
}

void TCourrierAssistance::SetPortable(StringView AValeur) {
  FPortable.SetNumero(Chiffres(AValeur));
  Ecrire(u"Portable", FPortable.Numero());
}

void TCourrierAssistance::SetPortableInd(StringView AValeur) {
  FPortable.SetIndicatif(Chiffres(AValeur));
  Ecrire(u"PortableIndicatif", FPortable.Indicatif());
}

void TCourrierAssistance::SetTelephoneDirect(bool AValeur) {
  if (AValeur == FTelephoneDirect) return;
  FTelephoneDirect = AValeur;
  Ecrire(u"TelephoneDirect", AValeur ? u"1" : u"0");
}

// Code and label are changed together and only for a code in the application's list. An unknown
// code leaves the previous choice in place.
void TCourrierAssistance::SetCodeFonctionDemande(int32_t ACode) {
  for (const TypeFonctionDemandeWDI& fonction : FFonctionsDemandesWDI)
    if (fonction.CodeWDI == ACode) {
      FCodeFonction = fonction.CodeWDI;
      FFonctionDemande = fonction.Libelle;
      return;
    }
}

// The choice is remembered even when the strategy doesn't allow one; MethodeEnvoi decides whether
// it takes effect.
void TCourrierAssistance::SetMethodeEnvoi(TypeMethodeEnvoi AValeur) {
  FMethodeEnvoi = AValeur;
  Ecrire(u"MethodeEnvoiCourrier", kNomMethodes[AValeur]);
}

bool TCourrierAssistance::AdresseServiceAssistance() const {
  return !FUrlAssistance.empty() || OptionsCommunProduits().CourrierAssistance.urltestactive;
}

TCourrierAssistance::TypeMethodeEnvoi TCourrierAssistance::MethodeEnvoi() const {
  // Without a free choice the answer is the web service, whatever was remembered and even if no
  // service address is known.
  if (FStrategieMethodeEnvoi != SME_PermettreChoix) return me_Http;
  if (FMethodeEnvoi == me_Smtp) return me_Smtp;
  // A web-service choice needs an address: with me_Http remembered, FUrlAssistance empty and the
  // test address inactive, the answer is me_Smtp.
  return AdresseServiceAssistance() ? me_Http : me_Smtp;
}

// --- Checks ---

bool TCourrierAssistance::VerificationExistenceBase(StringView ANomBase) {
  return !ANomBase.empty() && FichierExiste(ANomBase);
}

// Returns the first problem found, so the order of the tests is the order in which the user meets
// them.
TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() {
  // An empty base name passes, since the request may go without a base. A name is checked on disk
  // only when a base is wanted and isn't sent from memory.
  if (AvecBase && !EnvoiBaseMemoire && !NomBase.empty() && !VerificationExistenceBase(NomBase)) return TECIBase;
  if (FDescription.Text().empty()) return TECIDescription;
  if (FNomExpediteur.empty()) return TECINomExpediteur;
  // Either number is enough; a dialling code alone isn't.
  if (FTelephone.Numero().empty() && FPortable.Numero().empty()) return TECITelephone;
  if (FEMailContact.empty() || FAdresseExpediteur.empty() ||
      !TOutilsAdresseMail::SontCorrectementFormees(FEMailContact) ||
      !TOutilsAdresseMail::SontCorrectementFormees(FAdresseExpediteur))
    return TECIEmail;
  // A function is required only when the application offers some; otherwise there would be nothing
  // to choose and the request could never pass.
  if (!FFonctionsDemandesWDI.empty() && FCodeFonction <= 0) return TECIFonctionDemande;
  return TECIAucun;
}

bool TCourrierAssistance::VerifierConnectionInternet() {
  if (MethodeEnvoi() == me_Http) return VerifierAccesInternet(FSessionsHttp, FAttente, 0, {});
  const Ref<IProgression> progression =
      CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(RS_CA_VerificationConnexionSmtp));
  progression->Afficher();
  TypeParametresEmail parametres;
  try {
    parametres = ObtenirParametresEmailValides();
  } catch (const EAbort&) {
    progression->Masquer();
    return false;
  }
  // Test, edit, test again: the loop ends when a test succeeds or when the settings dialog answers
  // false.
  while (!TestConnectionInternet(parametres, progression)) {
    if (!TDemandeParametresInternet::EditerParametres(FStockageParametresInternet, false, nullptr)) {
      progression->Masquer();
      return false;
    }
    // TestConnectionInternet hides the progress window before showing a failure, so it has to be
    // brought back for the next attempt.
    if (!progression->EstVisible()) progression->Afficher();
    // The dialog works on the stored settings, not on this local copy; without reading them again
    // the loop would keep testing the old ones.
    parametres = FStockageParametresInternet->GetParametresEmail();
  }
  progression->Masquer();
  return true;
}

bool TCourrierAssistance::TestConnectionInternet(const TypeParametresEmail& AParametresEmail,
                                                 const Ref<IProgression>& APatience) {
  String message;
  // Incomplete settings fail at once, without trying the server.
  if (AParametresEmail.ParametresIncomplets()) {
    message = LoadResString(RS_ParametresEnvoiEMailsIncomplets);
  } else {
    Ref<IResultat> resultat;
    try {
      // No mail is added to this sender, so only the connection is tried.
      TEnvoiCourriersHtml envoi(u"TCourrierAssistance", u"", false);
      envoi.EnvoyerTout(resultat, AParametresEmail, true, nullptr, false, nullptr);
    } catch (const Exception& e) {
      // An exception is turned into an error result, so that both kinds of failure reach the same
      // message below.
      resultat = Ref<IResultat>(Creer<TErreur>(true, e.Message())->CommeIResultat());
    }
    if (const String echec = EchecDe(resultat); !echec.empty())
      message = Format(LoadResString(RS_CA_ConnexionSmtpEchouee), {echec}) + u"\r\n" +
                LoadResString(RS_CA_CompleterParametres);
  }
  if (message.empty()) return true;
  if (APatience && APatience->EstVisible()) APatience->Masquer();
  AfficherInformation(message, u"");
  return false;
}

// --- Sending ---

TypeContenuCourrierAssistance TCourrierAssistance::Contenu() {
  IInformationApplication& info = *FInformationApplication;
  TypeContenuCourrierAssistance c;
  c.NomProduit = info.GetNomProduit();
  c.Gamme = GetCodeProduit(info.GetProduit());
  c.DesignationApplication = TexteDesignationApplication();
  c.NumeroClient = FInformationClient.NumeroClient;
  c.VersionHebergee = FInformationClient.VersionHebergee;
  c.RneEtablissement = FRneEtablissement;
  c.NomEtablissement = FNomEtablissement;
  c.NomExpediteur = FNomExpediteur;
  c.Telephone = FTelephone;
  c.Portable = FPortable;
  c.TelephoneDirect = FTelephoneDirect;
  c.CodeFonction = FCodeFonction;
  c.FonctionDemande = FFonctionDemande;
  c.NumTicket = FNumTicket;
  c.ObjetDemande = FObjetDemande;
  c.VersionLogicielCourte = info.LibelleVersion(4, kLibelleVersionSansNom);
  c.VersionLogiciel = TexteVersionLogiciel();
  // The base's version is given only when a zipped file goes with the request, even if the version
  // is known.
  c.AvecVersionBase = FAvecVersionBase && !NomFichierZip.empty();
  c.VersionBase = TexteVersionBase();
  c.Plateforme = info.GetArchitecture() == 0 ? u"32bit" : u"64bit";
  c.CodePays = CodePaysDistribution(info.GetPaysDistribution());
  c.Langue = LoadResString(RS_SP_CodeLangueIetf);
  c.Description = FDescription.Text();
  return c;
}

bool TCourrierAssistance::EnvoyerMailAssistance(bool, StringView) {
  // Read once, because the meaning of a missing result at the end depends on the road actually
  // taken.
  const TypeMethodeEnvoi methode = MethodeEnvoi();
  const TypeContenuCourrierAssistance contenu = Contenu();
  // The free files are zipped in memory: their size is checked first.
  for (const Ref<IPieceJointeCourrierAssistance>& piece : FPiecesJointes)
    if (const Ref<IPieceJointeFichiersLibres> libres = Interroger<IPieceJointeFichiersLibres>(piece))
      if (libres->EstDisponible() && libres->EstCochee() && !libres->TailleAcceptable()) {
        // Whole millions of bytes, rounded down: a limit of 10485760 is shown as 10. The progress
        // window isn't up yet, so this exit has nothing to hide.
        AfficherErreur(Format(LoadResString(RS_CA_TaillePiecesJointes), {libres->GetTailleMaximum() / 1000000}));
        return false;
      }
  if (FProgression) FProgression->Afficher();
  Ref<IResultat> resultat;
  if (methode == me_Http) {
    TMailAssistance mail;
    mail.ClientId = contenu.NumeroClient;
    mail.Produit = contenu.Gamme;
    mail.Destinataire = FEMailContact;
    mail.Expediteur = FAdresseExpediteur;
    mail.Sujet = ObjetCourrierAssistance(contenu);
    mail.Description = CorpsCourrierAssistance(contenu);
    if (!NomFichierZip.empty()) mail.AjouterFichier(NomFichierZip);
    for (const Ref<IPieceJointeCourrierAssistance>& piece : FPiecesJointes) {
      if (!piece->EstDisponible() || !piece->EstCochee()) continue;
      TBytesStream flux;
      // An attachment that can't write its content is left out and the request still goes.
      if (piece->EcrireContenu(flux)) mail.AjouterFlux(piece->GetNomFichier(), flux);
    }
    FGestionContactAssistance->SetProgression(FProgression);
    resultat = FGestionContactAssistance->EnvoyerAttente(mail);
  } else {
    try {
      // The answer is not used here: success is judged below from the result, as for the web
      // service.
      EnvoyerParSmtp(contenu, resultat);
    } catch (const EAbort&) {
      // The user left the settings incomplete: nothing was sent, and nothing more to say.
      if (FProgression) FProgression->Masquer();
      return false;
    }
  }
  if (FProgression) FProgression->Masquer();
  // With no result nothing is shown: it counts as sent over SMTP and as not sent through the web
  // service.
  if (!resultat) return methode == me_Smtp;
  // A result that is no error itself may hold a failed sub-result. It is replaced by an error with
  // that message, so that both the display and the returned value tell of the failure.
  if (const String echec = EchecDe(resultat); !echec.empty() && !resultat->EstErreur())
    resultat = Ref<IResultat>(Creer<TErreur>(true, echec)->CommeIResultat());
  AfficherResultat(resultat, u"", false, EM_ParDefaut, true);
  return !resultat->EstErreur();
}

bool TCourrierAssistance::EnvoyerParSmtp(const TypeContenuCourrierAssistance& AContenu, Ref<IResultat>& AResultat) {
  try {
    std::unique_ptr<TEnvoiCourriersHtml> envoi = TEnvoiCourriersHtml::CreateStd(*FInformationApplication, false);
    TCourrierHtml& courrier = envoi->AjouterCourrierHtml();
    for (const String& entete : EntetesCourrierAssistance(AContenu)) courrier.AjouterEntetePersonnalise(entete);
    courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"", FEMailContact), gdeDirect);
    courrier.SetObjet(ObjetCourrierAssistance(AContenu));
    courrier.SetContenuHtml(CorpsCourrierAssistance(AContenu));
    // A second attachment of a name already there is dropped, as the web service does.
    std::set<String> noms;
    // The set's insert answers false for a name already present. The zipped file is joined first,
    // so it wins over a later attachment of the same name.
    const auto joindre = [&](const String& ANom, TBytesStream& AFlux) {
      if (!noms.insert(ANom).second) return;
      const TBytes octets = AFlux.Bytes();
      courrier.AjouterPieceJointe(octets, ANom);
    };
    if (!NomFichierZip.empty()) {
      // Others may still read the file during the copy but not write to it, so the attachment
      // can't mix two states of it.
      TFileStream fichier(NomFichierZip, fmOpenRead | fmShareDenyWrite);
      TBytesStream flux;
      flux.CopyFrom(fichier, 0);
      // Only the file name is passed on, so the mail doesn't reveal the folder on the user's
      // machine.
      joindre(String(std::filesystem::path(UTF8Encode(NomFichierZip)).filename().u16string()), flux);
    }
    for (const Ref<IPieceJointeCourrierAssistance>& piece : FPiecesJointes) {
      if (!piece->EstDisponible() || !piece->EstCochee()) continue;
      TBytesStream flux;
      if (piece->EcrireContenu(flux)) joindre(piece->GetNomFichier(), flux);
    }
    // Asked for once the mail is complete. It can raise EAbort when the user gives up, and then
    // nothing has been sent.
    const TypeParametresEmail parametres = ObtenirParametresEmailValides();
    envoi->EnvoyerTout(AResultat, parametres, false, nullptr, false, nullptr);
  } catch (const EAbort&) {
    // Must stay ahead of the general handler, which would turn the user's giving up into an error
    // message; EnvoyerMailAssistance ends quietly on it instead.
    throw;
  } catch (const Exception& e) {
    AResultat = Ref<IResultat>(Creer<TErreur>(true, e.Message())->CommeIResultat());
  }
  return AResultat && !AResultat->EstErreur();
}

}  // namespace orv
