/*
 * Imports users line by line into the users base or, in simulation, reports what a line would run
 * into without writing it. Preparer fetches the services that DeclarerChamps and the later steps
 * rely on; Debuter resets the state of the run, then AvantLigne, ImporterLigne and ApresLigne
 * handle a line. ImporterLigne finds or creates the user, and MettreAJour sends the differing
 * values to the service separately, so a refusal costs one value and not the line. FRecherche
 * carries the result of the user search to the identifier updates, and Terminer turns the family
 * counters into report entries.
 */
#include "import_export/utilisateurs/ImportUtilisateurs.h"

#include <exception>
#include <memory>
#include <utility>

#include "import_export/moteur/ChampImportTelephone.h"
#include "import_export/moteur/ExceptionsImportStatut.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/utilisateurs/Chaines_ImportUtilisateurs.h"
#include "import_export/utilisateurs/ChampImportFamillesUTI.h"
#include "import_export/utilisateurs/ChampImportMotDePasseOV.h"
#include "import_export/utilisateurs/DroitMotDePasseImport.h"
#include "import_export/utilisateurs/RapportImportUtilisateurs.h"
#include "import_export/utilisateurs/ServicesImportUTI.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "system/crypto/Qui.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

namespace {

// The person-name layout of the user's label in the simulation's messages.
constexpr int32_t kMiseEnFormeLibelle = 5;
constexpr StringView kSautLigne = u"\r\n";

// Notes the typed pointer before ownership moves to the caller as the base type. The pointer owns
// nothing and is valid only as long as the field tree that receives the result.
template <class T>
std::unique_ptr<TChampImportExport> Champ(T*& AChamp, std::unique_ptr<T> ANouveau) {
  AChamp = ANouveau.get();
  return ANouveau;
}

std::unique_ptr<TChampImportString> Texte(StringView ANom, int32_t ALongueurMax = -1, int32_t ALongueurMin = -1) {
  return std::make_unique<TChampImportString>(String(ANom), false, ALongueurMax, ALongueurMin);
}

// Goes from the user and source to the number of the identifier's record, then to the record. No
// table or no record gives an empty string, which MettreAJourIdentifiant takes as no identifier
// stored.
String IdentifiantStocke(TBaseXiUTI& ABase, uint32_t AUtilisateur, TypeSrcIdentifiant ASource) {
  auto* identifiants = ABase.GetTable<TXiIdSourceIdentifiant>();
  TypeIdSourceIdentifiant* article = nullptr;
  if (!identifiants ||
      !identifiants->TrouverArticle(identifiants->NumeroIdSourceDUtilisateur(AUtilisateur, ASource), article))
    return {};
  return article->Identifiant.ValeurEnClair();
}

// Does not tell who holds the value. MettreAJourIdentifiant asks only for a value that differs
// from the user's own, so a hit there means another user. Without the table the answer is no, and
// the service has the last word.
bool IdentifiantPris(TBaseXiUTI& ABase, TypeSrcIdentifiant ASource, StringView AValeur) {
  auto* identifiants = ABase.GetTable<TXiIdSourceIdentifiant>();
  return identifiants && identifiants->UtilisateurDIdentifiantEnClair(ASource, AValeur) != 0;
}

// A stored value that cannot be deciphered compares as different: the imported one replaces it.
TypeTelephone TelephoneStocke(const TBaseXiUTI& ABase, const TypeTelephoneChiffre& ATelephone) {
  const Ref<IFournisseurChiffreurs>& fournisseur = ABase.GetFournisseurChiffreurs();
  try {
    // No cipher provider gives an empty telephone, the same result as a failed deciphering.
    return fournisseur ? ATelephone.EnTypeTelephone(*fournisseur) : TypeTelephone();
  } catch (const std::exception&) {
    return TypeTelephone();
  }
}

bool EmailDifferent(const TBaseXiUTI& ABase, const TypeUtilisateur& AUtilisateur, const String& AEmail) {
  try {
    return AEmail != ABase.DechiffrerChaineSensible(AUtilisateur.Email);
  } catch (const std::exception&) {
    // An address that cannot be deciphered counts as different, so the import replaces it instead
    // of failing the line.
    return true;
  }
}

// Cuts at CRLF and drops empty pieces, which removes the leading CRLF of TexteRegles:
// "\r\nHead\r\nRule\r\n" gives "Head" and "Rule". A last piece without CRLF is kept, since a
// search that finds nothing takes the whole rest.
std::vector<String> Lignes(StringView ATexte) {
  std::vector<String> lignes;
  while (!ATexte.empty()) {
    const size_t fin = ATexte.find(kSautLigne);
    const StringView ligne = ATexte.substr(0, fin);
    if (!ligne.empty()) lignes.emplace_back(ligne);
    if (fin == StringView::npos) break;
    ATexte.remove_prefix(fin + kSautLigne.size());
  }
  return lignes;
}

}  // namespace

TImportUtilisateurs::TImportUtilisateurs(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                                         const TypeInterfacesImportExport& AInterfaces)
    : TImportAvecRapport(ABase, AContexte, AInterfaces) {}

TImportUtilisateurs::~TImportUtilisateurs() = default;

// Must run before DeclarerChamps, which reads the rights and the users base to choose its fields.
// Each interface may be absent, and the code that uses one tests it first.
void TImportUtilisateurs::Preparer() {
  FGestionBase = Interroger<IGestionBaseUtilisateurs>(GetInterface(IGestionBaseUtilisateurs::IID));
  FDroits = Interroger<IGestionDroitsFonctionnelsAdmin>(GetInterface(IGestionDroitsFonctionnelsAdmin::IID));
  FInfosPublication = Interroger<IInfosPublicationEnCours>(GetInterface(IInfosPublicationEnCours::IID));
}

TBaseXiUTI* TImportUtilisateurs::GetBaseUTI() const { return FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr; }

// The connected administrator comes from the first base that has both a session and an identity:
// the import's own base, then the users base. With neither, the number stays 0 and the super
// administrator flag false.
void TImportUtilisateurs::Administrateur(uint32_t& ANumero, bool& AEstSuperAdministrateur) const {
  ANumero = 0;
  AEstSuperAdministrateur = false;
  TBaseXiUTI* baseUTI = GetBaseUTI();
  for (TBaseXiAvecSession* base : {FBase, static_cast<TBaseXiAvecSession*>(baseUTI)}) {
    if (!base || !base->GetSession()) continue;
    TQui* qui = base->GetQui();
    if (!qui) continue;
    // An index of 0 or less becomes 0, meaning no user; cast as it is, -1 would turn into
    // 4294967295 and be looked up as a user.
    ANumero = qui->GetIndiceArticle() > 0 ? static_cast<uint32_t>(qui->GetIndiceArticle()) : 0;
    const TXiUtilisateur* utilisateurs = baseUTI ? baseUTI->GetTable<TXiUtilisateur>() : nullptr;
    // The identity's own flag is enough. Otherwise the users table decides, which needs both a
    // number and the users base.
    AEstSuperAdministrateur =
        qui->GetIndicateur() || (ANumero != 0 && utilisateurs && utilisateurs->EstSuperAdministrateurNumero(ANumero));
    return;
  }
}

// The publication service answers for both cases when it is there. Without it, only a modification
// has a fallback, and a mere check of rights gets 0.
uint32_t TImportUtilisateurs::NumeroServeurDonnees(bool AModifiant) const {
  if (FInfosPublication) return FInfosPublication->NumeroServeurDonnees(AModifiant);
  return AModifiant ? NumeroServeurDonneesModifiantPublication() : 0;
}

// Asks for the server with AModifiant false because nothing is written yet; MettreAJour passes
// true when it sends the password.
bool TImportUtilisateurs::PeutDeclarerMotDePasse() const {
  uint32_t numero = 0;
  bool superAdministrateur = false;
  Administrateur(numero, superAdministrateur);
  return PeutImporterMotsDePasse(FDroits.get(), superAdministrateur, numero, NumeroServeurDonnees(false));
}

// Builds the field tree and keeps a pointer to each field for the rest of the run. The first group
// holds the ways to designate a user: CAS, ADFS, SAML, or the pair Login and Nom. The "New" fields
// stand apart, because they replace an identifier and play no part in the search.
void TImportUtilisateurs::DeclarerChamps() {
  std::vector<std::unique_ptr<TChampImportExport>> nomEtLogin;
  nomEtLogin.push_back(Champ(FLogin, Texte(u"Login", 128, 2)));
  nomEtLogin.push_back(Champ(FNom, Texte(u"Nom")));
  std::vector<std::unique_ptr<TChampImportExport>> identite;
  identite.push_back(Champ(FCas, Texte(u"CAS")));
  identite.push_back(Champ(FAdfs, Texte(u"ADFS")));
  identite.push_back(Champ(FSaml, Texte(u"SAML")));
  identite.push_back(std::make_unique<TChampImportExport>(u"IDetNOM", false, std::move(nomEtLogin)));
  AjouterChamp(std::make_unique<TChampImportExport>(u"IDetNOM", true, std::move(identite)));
  AjouterChamp(Champ(FIdLdap, Texte(u"IDLDAP")));
  AjouterChamp(Champ(FCivilite, Texte(u"Civ")));
  AjouterChamp(Champ(FPrenom, Texte(u"Prenom")));
  AjouterChamp(Champ(FNouveauCas, Texte(u"NewCAS")));
  AjouterChamp(Champ(FNouveauAdfs, Texte(u"NewADFS")));
  AjouterChamp(Champ(FNouveauSaml, Texte(u"NewSAML")));
  // Without the right the field is not declared and FMotDePasse points to nothing, hence the tests
  // before each use of it.
  if (PeutDeclarerMotDePasse()) AjouterChamp(Champ(FMotDePasse, std::make_unique<TChampImportMotDePasseOV>(u"Pwd")));
  AjouterChamp(Champ(FEmail, Texte(u"Mail", 100)));
  AjouterChamp(Champ(FFixe, std::make_unique<TChampImportTelephone>(u"Fixe", false)));
  Ref<IInformationApplication> application = FGestionBase ? FGestionBase->GetInformationApplication() : nullptr;
  // The default dialling code follows the country of distribution, and France stands in when the
  // application's information is not available.
  AjouterChamp(Champ(
      FPortable,
      std::make_unique<TChampImportTelephonePortable>(
          u"Port", false, IndicatifPortableParDefaut(application ? application->GetPaysDistribution() : FRANCE))));
  AjouterChamp(Champ(FFamilles, std::make_unique<TChampImportFamillesUTI>(u"Famille")));
}

// Sets everything that must not survive from one run to the next: the failure count, the
// administrator's rank, the password policy, the family counters and the mark that limits the
// identification message.
void TImportUtilisateurs::Debuter(TCorrespondanceImport& ACorresp, const TypeHandlerImportExport& AHandlerErreur) {
  TImportAvecRapport::Debuter(ACorresp, AHandlerErreur);
  DeclarerMessages(MessagesRapportImportUtilisateurs());
  FNbValeursEnEchec = 0;
  uint32_t numero = 0;
  // Only the rank is kept. It is read once here, so the whole run works with the same answer.
  Administrateur(numero, FAdministrateurSuper);
  TBaseXiUTI* base = GetBaseUTI();
  if (base && FMotDePasse) {
    TypePolitiqueSecurite politique;
    // Without a policy for administrative users, no rule but the length limit.
    if (auto* politiques = base->GetTable<TXiPolitiqueSecurite>();
        politiques && politiques->PolitiqueExiste(FMotDePasse->FGenre))
      politiques->LirePolitique(FMotDePasse->FGenre, politique);
    FMotDePasse->DefinirPolitique(politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse);
  }
  // Called even without a users base: the field then leaves its values untreated.
  FFamilles->Debuter(base, FRattacherUtilisateursAuxRubriques);
  FIdentificationSignalee = false;
}

// FLigneTraitee starts false on each line and ImporterLigne sets it, which is how ApresLigne
// recognises a line that never got there.
void TImportUtilisateurs::AvantLigne(int32_t ANumero, TSourceImport& ASource, TCorrespondanceImport& ACorresp) {
  TImportAvecRapport::AvantLigne(ANumero, ASource, ACorresp);
  FLigneTraitee = false;
}

void TImportUtilisateurs::ApresLigne(int32_t ANumero, int32_t ANbImportees) {
  // A line the engine could not read, or whose mandatory values were missing, never reached the
  // import: it is one more line ignored.
  if (!FLigneTraitee && !FEnSimulation) ++FNbLignesIgnorees;
  TImportAvecRapport::ApresLigne(ANumero, ANbImportees);
}

// The initialiser goes by position and holds five texts, with the login before the name. Swapping
// two of them would still compile and would search by the wrong value.
TypeIdentiteImportUTI TImportUtilisateurs::Identite() const {
  return {FCas->FValeur, FAdfs->FValeur, FSaml->FValeur, FLogin->FValeur, FNom->FValeur};
}

// The search comes first and fills FRecherche, which MettreAJourIdentifiant reads later for the
// same line. A user is created only outside simulation and with both a name and a login; an
// identifier alone can find a user but not create one. Returns 0 when there is none.
uint32_t TImportUtilisateurs::TrouverOuCreerUtilisateur(TBaseXiUTI& ABase, bool& ACree) {
  ACree = false;
  uint32_t numero = ChercherUtilisateurImport(ABase, Identite(), &FRecherche);
  if (numero != 0 || FEnSimulation || FNom->FValeur.empty() || FLogin->FValeur.empty()) return numero;
  try {
    ServiceImportUTI<IServiceUtilisateur>(ABase)->Creer(String(), FNom->FValeur, FPrenom->FValeur,
                                                        TypeLoginOffusque::Create(FLogin->FValeur),
                                                        TypeFonctionsUtilisateur{FU_UtilisateurBase}, numero);
  } catch (const std::exception&) {
    // A refused creation is reported as no user, whatever the call left in numero, and
    // ImporterLigne counts the line as ignored.
    numero = 0;
  }
  ACree = numero != 0;
  return numero;
}

bool TImportUtilisateurs::ImporterLigne(int32_t ANumero, TCorrespondanceImport& ACorresp,
                                        const TypeHandlerImportExport& AHandlerErreur) {
  FLigneTraitee = true;
  if (FEnSimulation) {
    SimulerLigne(ANumero - 1, ACorresp, AHandlerErreur);
    return true;
  }
  TBaseXiUTI* base = GetBaseUTI();
  const bool parIdentifiant = !FCas->FValeur.empty() || !FAdfs->FValeur.empty() || !FSaml->FValeur.empty();
  bool cree = false;
  // A line needs an identifier, or a name and a login together; a name alone is ignored without a
  // search. A number other than 0 also implies that base is set, which the calls below rely on.
  const uint32_t numero = base && (parIdentifiant || (!FNom->FValeur.empty() && !FLogin->FValeur.empty()))
                              ? TrouverOuCreerUtilisateur(*base, cree)
                              : 0;
  if (numero == 0) {
    ++FNbLignesIgnorees;
    return false;
  }
  if (cree) AjouterCreations(kEntiteUtilisateurs, true, 1);
  bool modifie = false, echecCas = false;
  std::vector<String> echecs;
  if (!MettreAJour(*base, numero, modifie, echecCas, echecs)) {
    // A user the controller has just created reaches this base only with its next change: the line
    // made it all the same, and is no line ignored.
    if (cree) return true;
    ++FNbLignesIgnorees;
    return false;
  }
  // A user is counted once per line, as created or as modified, however many values changed.
  if (!cree && modifie) AjouterModifications(kEntiteUtilisateurs, true, 1);
  // A CAS failure has its own entry in the report, on the side of creations or modifications
  // according to what the line did to the user.
  if (echecCas) {
    if (cree)
      AjouterCreations(kEntiteIdCAS, false, 1);
    else
      AjouterModifications(kEntiteIdCAS, false, 1);
  }
  if (!echecs.empty()) {
    // Values and lines are counted apart: with "Mail" and "Port" refused, the values go up by 2,
    // the lines by 1, and the message lists "Mail, Port". The line still returns true, since the
    // rest of it was treated.
    FNbValeursEnEchec += static_cast<int32_t>(echecs.size());
    ++FNbLignesEnErreur;
    String champs;
    for (const String& champ : echecs) champs.append(champs.empty() ? u"" : u", ").append(champ);
    SignalerImportExport(AHandlerErreur, CVIE_MessagesLigne, this, nullptr, ANumero - 1,
                         {Format(LoadResString(RS_ValeursNonEnregistrees), {champs})});
  }
  return true;
}

// Compares each filled value with the record read at the start and sends only the differences. An
// empty value never clears a stored one. Returns false only when the user cannot be read; refused
// values go to AEchecs and do not stop the others.
bool TImportUtilisateurs::MettreAJour(TBaseXiUTI& ABase, uint32_t ANumero, bool& AModifie, bool& AEchecCAS,
                                      std::vector<String>& AEchecs) {
  auto* utilisateurs = ABase.GetTable<TXiUtilisateur>();
  TypeUtilisateur utilisateur;
  if (!utilisateurs || !utilisateurs->LireUtilisateur(ANumero, utilisateur)) return false;
  const auto service = [&ABase] { return ServiceImportUTI<IServiceUtilisateur>(ABase); };
  // One call: a refusal leaves the stored value and names the field.
  const auto appeler = [&](const TChampImportExport& AChamp, const auto& AAppel) {
    // AModifie is set after the call returns, so a refused value alone does not count the user as
    // modified.
    try {
      AAppel();
      AModifie = true;
      return true;
    } catch (const std::exception&) {
      AEchecs.push_back(AChamp.FNom);
      return false;
    }
  };
  // The name, login, title, first name and password of a super administrator are left alone
  // whoever runs the import. Telephones and families, further down, are updated for every user.
  const bool superAdministrateur = TXiUtilisateur::EstSuperAdministrateur(utilisateur);
  if (!superAdministrateur) {
    if (const String& nom = FNom->FValeur; !nom.empty() && !ValeursEgales(nom, utilisateur.Nom))
      appeler(*FNom, [&] { service()->ModifierNom(ANumero, nom); });
    if (const String& login = FLogin->FValeur;
        !login.empty() && !ValeursEgales(login, utilisateur.SecretAuthentification.Login.ValeurEnClair()))
      appeler(*FLogin, [&] { service()->ModifierLogin(ANumero, TypeLoginOffusque::Create(login)); });
    if (const String& civilite = FCivilite->FValeur; !civilite.empty() && civilite != utilisateur.Civilite)
      appeler(*FCivilite, [&] { service()->ModifierCivilite(ANumero, civilite); });
    if (const String& prenom = FPrenom->FValeur; !prenom.empty() && !ValeursEgales(prenom, utilisateur.Prenom))
      appeler(*FPrenom, [&] { service()->ModifierPrenom(ANumero, prenom); });
    if (FMotDePasse && !FMotDePasse->FValeur.empty()) {
      const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(FMotDePasse->FValeur);
      // A password the user already has is not sent, so importing the same source again does not
      // assign it as an initial password once more.
      if (!utilisateur.SecretAuthentification.VerifierMotDePasse(motDePasse))
        appeler(*FMotDePasse,
                [&] { service()->AffecterMotDePasseInitial(ANumero, motDePasse, NumeroServeurDonnees(true)); });
    }
  }
  // The identities and the address of a super administrator are changed by a super administrator
  // only.
  if (!superAdministrateur || FAdministrateurSuper) {
    // Takes the ADFS and SAML flags, which nobody reads: only CAS has an entry of its own in the
    // report, and the other two are told through AEchecs alone.
    bool echec = false;
    MettreAJourIdentifiant(ABase, ANumero, SI_Cas, *FNouveauCas, *FCas, AModifie, AEchecCAS, AEchecs);
    MettreAJourIdentifiant(ABase, ANumero, SI_WsFed, *FNouveauAdfs, *FAdfs, AModifie, echec, AEchecs);
    MettreAJourIdentifiant(ABase, ANumero, SI_Saml, *FNouveauSaml, *FSaml, AModifie, echec, AEchecs);
    if (const String& ldap = FIdLdap->FValeur; !ldap.empty() && ldap != IdentifiantStocke(ABase, ANumero, SI_LDap))
      appeler(*FIdLdap, [&] { service()->ModifierIdentifiantLDAP(ANumero, ldap); });
    if (const String& email = FEmail->FValeur; !email.empty() && EmailDifferent(ABase, utilisateur, email))
      appeler(*FEmail, [&] { service()->ModifierEmail(ANumero, ABase.ChiffrerChaineSensible(email)); });
  }
  if (FFixe->EstRenseigne()) {
    const TypeTelephone stocke = TelephoneStocke(ABase, utilisateur.TelephoneFixe);
    const TypeTelephone importe = FFixe->GetTelephone();
    // The number and the dialling code are separate calls, each made only if its part differs, so
    // one can be stored while the other is refused.
    if (FFixe->NumeroDifferent(stocke))
      appeler(*FFixe, [&] { service()->ModifierNumeroTelephoneFixe(ANumero, importe.Numero()); });
    if (FFixe->IndicatifDifferent(stocke))
      appeler(*FFixe, [&] { service()->ModifierIndicatifTelephoneFixe(ANumero, importe.Indicatif()); });
  }
  if (FPortable->EstRenseigne()) {
    const TypeTelephone stocke = TelephoneStocke(ABase, utilisateur.TelephonePortable);
    const TypeTelephone importe = FPortable->GetTelephone();
    if (FPortable->NumeroDifferent(stocke))
      appeler(*FPortable, [&] { service()->ModifierNumeroTelephonePortable(ANumero, importe.Numero()); });
    if (FPortable->IndicatifDifferent(stocke))
      appeler(*FPortable, [&] { service()->ModifierIndicatifTelephonePortable(ANumero, importe.Indicatif()); });
  }
  if (FFamilles->GetNombreValeurs() > 0) {
    // The counter adds up over the whole run, so it is compared before and after: from 7 to 9,
    // this line attached the user twice and counts as a change. A line may both fail on one value
    // and attach another.
    const int32_t relations = FFamilles->FNbRelationsCreees;
    if (!FFamilles->RattacherUtilisateur(ANumero)) AEchecs.push_back(FFamilles->FNom);
    if (FFamilles->FNbRelationsCreees > relations) AModifie = true;
  }
  return true;
}

// Chooses the value to store, checks that it is free, then writes it. The new value wins if it is
// filled and differs from the stored one; otherwise the designating value is used, but only to
// fill a gap. With "a1" stored and "b2" in NewCAS, "b2" replaces "a1"; with nothing stored and
// "a1" in CAS, "a1" is added.
void TImportUtilisateurs::MettreAJourIdentifiant(TBaseXiUTI& ABase, uint32_t ANumero, TypeSrcIdentifiant ASource,
                                                 const TChampImportString& ANouveau,
                                                 const TChampImportString& ADesignant, bool& AModifie, bool& AEchec,
                                                 std::vector<String>& AEchecs) {
  const String actuel = IdentifiantStocke(ABase, ANumero, ASource);
  const String* valeur = nullptr;
  const TChampImportString* champ = nullptr;
  if (!ANouveau.FValeur.empty() && ANouveau.FValeur != actuel) {
    valeur = &ANouveau.FValeur;
    champ = &ANouveau;
  } else if (!ADesignant.FValeur.empty() && actuel.empty()) {
    valeur = &ADesignant.FValeur;
    champ = &ADesignant;
  }
  if (!valeur) return;
  // Another user already holds it: the server would refuse it. The designating value was looked
  // up when the user was searched.
  const size_t rang = ASource == SI_Cas ? 0 : ASource == SI_WsFed ? 1 : 2;
  // Holds only for the designating value, which saves it a second lookup. The new value was not
  // part of the search and is always looked up.
  const bool dejaAbsent = champ == &ADesignant && FRecherche.Absents[rang];
  if (!dejaAbsent && IdentifiantPris(ABase, ASource, *valeur)) {
    AEchec = true;
    // A CAS identifier held by someone else goes only to its own report entry through AEchec, and
    // is not listed among the refused values.
    if (ASource != SI_Cas) AEchecs.push_back(champ->FNom);
    return;
  }
  const std::vector<uint32_t> utilisateur{ANumero};
  try {
    Ref<IServiceUtilisateur> service = ServiceImportUTI<IServiceUtilisateur>(ABase);
    // Replacing takes two calls, the clearing and then the write. The designating value gets here
    // only with nothing stored, so it needs no clearing.
    if (!actuel.empty() && champ == &ANouveau) {
      switch (ASource) {
        case SI_Cas: service->EffacerIdentifiantCASTableau(utilisateur); break;
        case SI_WsFed: service->EffacerIdentifiantADFSTableau(utilisateur); break;
        default: service->EffacerIdentifiantSAMLTableau(utilisateur); break;
      }
      // Set at once, because the clearing already changed the user even if the write that follows
      // is refused.
      AModifie = true;
    }
    switch (ASource) {
      case SI_Cas: service->ModifierIdentifiantCAS(ANumero, *valeur); break;
      case SI_WsFed: service->ModifierIdentifiantADFS(ANumero, *valeur); break;
      default: service->ModifierIdentifiantSAML(ANumero, *valeur); break;
    }
    AModifie = true;
  } catch (const std::exception&) {
    AEchec = true;
    AEchecs.push_back(champ->FNom);
  }
}

// The status lives on the stack and is passed by address, so a handler must not keep the pointer
// after the call.
void TImportUtilisateurs::SignalerNonModifiable(TChampImportExport* AChamp, const String& AValeur,
                                                const String& ALibelle, int32_t ANumeroTuple,
                                                const TypeHandlerImportExport& AHandler) {
  const EExceptionImportStatut statut(SEI_AIgnorer, AValeur, RS_ValeurNonModifiable, {ALibelle});
  SignalerImportExport(AHandler, CVIE_ValeurChamp, AChamp, &statut, ANumeroTuple);
}

// Mirrors the rules of the import without calling a service: what MettreAJour would leave alone on
// a super administrator is reported as not modifiable, and other users get password advice. The
// identification check comes last because it needs the outcome of the search.
void TImportUtilisateurs::SimulerLigne(int32_t ANumeroTuple, TCorrespondanceImport& ACorresp,
                                       const TypeHandlerImportExport& AHandler) {
  if (ACorresp.EstAssocieOuSousChamp(FPortable) && FPortable->EstRenseigne())
    FPortable->VerifierCoherenceIndicatif(ACorresp, AHandler, ANumeroTuple);
  TypeRechercheImportUTI recherche;
  if (TBaseXiUTI* base = GetBaseUTI()) {
    auto* utilisateurs = base->GetTable<TXiUtilisateur>();
    const uint32_t numero = ChercherUtilisateurImport(*base, Identite(), &recherche);
    TypeUtilisateur utilisateur;
    const bool existe = numero != 0 && utilisateurs && utilisateurs->LireUtilisateur(numero, utilisateur);
    // Both conditions count: the column must be mapped, and the line must hold a value.
    const auto associeRenseigne = [&ACorresp](const TChampImportString& AChamp) {
      return ACorresp.EstAssocie(&AChamp) && !AChamp.FValeur.empty();
    };
    if (existe && TXiUtilisateur::EstSuperAdministrateur(utilisateur)) {
      const String libelle = utilisateurs->GetLibelleUtilisateur(numero, kMiseEnFormeLibelle);
      const String login = utilisateur.SecretAuthentification.Login.ValeurEnClair();
      const std::pair<TChampImportString*, const String*> proteges[] = {{FNom, &utilisateur.Nom},
                                                                        {FLogin, &login},
                                                                        {FCivilite, &utilisateur.Civilite},
                                                                        {FPrenom, &utilisateur.Prenom}};
      for (const auto& [champ, stocke] : proteges)
        if (associeRenseigne(*champ) && champ->FValeur != *stocke)
          SignalerNonModifiable(champ, champ->FValeur, libelle, ANumeroTuple, AHandler);
      if (FMotDePasse && ACorresp.EstAssocie(FMotDePasse))
        SignalerNonModifiable(FMotDePasse, String(FMotDePasse->GetValeurSaisie().size(), u'*'), libelle, ANumeroTuple,
                              AHandler);
      // Identifiers and the address are reported only to an administrator of lower rank, the same
      // condition under which MettreAJour skips them.
      if (!FAdministrateurSuper) {
        const std::pair<TChampImportString*, TypeSrcIdentifiant> identifiants[] = {
            {FNouveauCas, SI_Cas}, {FNouveauAdfs, SI_WsFed}, {FNouveauSaml, SI_Saml}, {FIdLdap, SI_LDap}};
        for (const auto& [champ, source] : identifiants)
          if (associeRenseigne(*champ) && champ->FValeur != IdentifiantStocke(*base, numero, source))
            SignalerNonModifiable(champ, champ->FValeur, libelle, ANumeroTuple, AHandler);
        if (associeRenseigne(*FEmail) && EmailDifferent(*base, utilisateur, FEmail->FValeur))
          SignalerNonModifiable(FEmail, FEmail->FValeur, libelle, ANumeroTuple, AHandler);
      }
    } else if (FMotDePasse && ACorresp.EstAssocie(FMotDePasse) && !FMotDePasse->GetValeurSaisie().empty()) {
      // The list outlives the line, so without this the names of the previous user would be
      // forbidden to this one.
      FMotDePasse->ViderChainesInterdites();
      if (existe) {
        FMotDePasse->AjouterChaineInterdite(utilisateur.Nom);
        FMotDePasse->AjouterChaineInterdite(utilisateur.SecretAuthentification.Login.ValeurEnClair());
      }
      // The imported name and login are forbidden as well as the stored ones, since the line may
      // change them. Empty ones are dropped by AjouterChaineInterdite.
      if (ACorresp.EstAssocie(FNom)) FMotDePasse->AjouterChaineInterdite(FNom->FValeur);
      if (ACorresp.EstAssocie(FLogin)) FMotDePasse->AjouterChaineInterdite(FLogin->FValeur);
      // Checks the given text and not FValeur, which is already empty when the policy refused it.
      const String regles = FMotDePasse->TexteRegles(FMotDePasse->GetValeurSaisie());
      if (!regles.empty())
        SignalerImportExport(AHandler, CVIE_MessagesColonne, FMotDePasse, nullptr, ANumeroTuple, Lignes(regles));
    }
  }
  VerifierIdentification(ANumeroTuple, ACorresp, AHandler, recherche.CasConnu);
}

// Tells unmapped columns from empty values. Unmapped columns are the same for every line, so they
// are reported once per run through FIdentificationSignalee; empty values are reported on each
// line concerned.
void TImportUtilisateurs::VerifierIdentification(int32_t ANumeroTuple, TCorrespondanceImport& ACorresp,
                                                 const TypeHandlerImportExport& AHandler, bool ACasConnu) {
  const bool nomAssocie = ACorresp.EstAssocie(FNom);
  const bool loginAssocie = ACorresp.EstAssocie(FLogin);
  // Adds the unmapped ones of name and login to the list given: with only Nom mapped and no CAS
  // column, the result is the paths of CAS and Login.
  const auto manquants = [&](std::vector<String> AListe) {
    if (!nomAssocie) AListe.push_back(FNom->GetPath());
    if (!loginAssocie) AListe.push_back(FLogin->GetPath());
    return AListe;
  };
  // At most one message a line: an empty name is reported alone, even when the login is empty too.
  const auto valeursNomLogin = [&] {
    if (!FNom->FValeur.empty() && FLogin->FValeur.empty())
      SignalerImportExport(AHandler, CVIE_ChampObligatoireManquant, FLogin, nullptr, ANumeroTuple);
    if (FNom->FValeur.empty())
      SignalerImportExport(AHandler, CVIE_ChampObligatoireManquant, FNom, nullptr, ANumeroTuple);
  };
  if (ACorresp.EstAssocie(FCas)) {
    // A known CAS identifier, or a name with a login, is enough to go on, so nothing is reported.
    if (ACasConnu || (!FNom->FValeur.empty() && !FLogin->FValeur.empty())) return;
    if (!FIdentificationSignalee && (!nomAssocie || !loginAssocie)) {
      SignalerImportExport(AHandler, CVIE_AlternativesNonAssociees, FCas, nullptr, ANumeroTuple, manquants({}));
      FIdentificationSignalee = true;
    } else if (nomAssocie && loginAssocie) {
      valeursNomLogin();
    }
  } else if (!FIdentificationSignalee) {
    if (nomAssocie && loginAssocie) {
      valeursNomLogin();
    } else {
      SignalerImportExport(AHandler, CVIE_AlternativesNonAssociees, FCas, nullptr, ANumeroTuple,
                           manquants({FCas->GetPath()}));
      FIdentificationSignalee = true;
    }
  }
}

// The counters must be read before FFamilles->Terminer, which resets them.
void TImportUtilisateurs::Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) {
  if (FFamilles->FNbFamillesCreees > 0) AjouterCreations(kEntiteFamille, false, FFamilles->FNbFamillesCreees);
  if (FFamilles->FNbRubriquesCreees > 0) AjouterCreations(kEntiteRubrique, false, FFamilles->FNbRubriquesCreees);
  FFamilles->Terminer();
}

}  // namespace orv
