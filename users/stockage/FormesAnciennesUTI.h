// The older stored forms of the users base. A base file written by an earlier version is read by a
// unit whose stored record is the old layout and whose reading conversion turns it into today's
// in-memory article; these units only read: the next save writes the current form. The
// instanciators (InstanciateursUTI.cpp) choose them by the file's version.
#pragma once

#include <cstdint>

#include "database/base/DictionnaireConvertisseurs.h"
#include "users/stockage/Chaines_Stockage.h"
#include "users/stockage/NetXiUTI.h"

namespace orv {

// ---- Stored records

// The kind of user of the oldest files.
ORV_ENUMERATION(TypeOldGenreUtilisateur, uint8_t, OGU_SuperAdministrateur, OGU_Invite, OGU_ENT, OGU_SSO, OGU_Standard);

// Raised by a conversion whose record must be left out of the table.
class EArticleAIgnorer : public Exception {
public:
  using Exception::Exception;
};

// A clear telephone as the oldest files store it.
struct TypeNetTelephoneClair {
  // Both parts are in clear in the file; LireUtilisateurClairFormesAnciennesUTI enciphers them as
  // it fills the article.
  String FIndicatif;
  String FNumero;
};
// The list repeats the members of the struct, as it does for the other records below. These
// layouts describe files already written, so a member added, removed or retyped would no longer
// match them; a new layout calls for a new record and a new unit.
ORV_ENREGISTREMENT(TypeNetTelephoneClair, FIndicatif, FNumero);

// The account secret before the expiry report date, as stored.
struct TypeNetSecretAuthentificationAvantExpirationMDPStocke {
  // Used by the user records from 7.0.1 to 11.0. The initialisers hold until the stored values are
  // read in.
  TypeStatutMotDePasse StatutMDP = SMDP_Initial;
  TypeNetMotDePasseOffusque EmpreinteNumerique;
  TypeNetMotDePasseOffusque Alea;
  TDateTime DateModif = 0;
  TypeNetMotDePasseOffusque MotDePasseInitial;
  TypeNetLoginOffusque Login;

  // Goes through the factory of TypeSecretAuthentification made for this layout, so the rules for
  // filling in what the layout lacks stay in that class.
  TypeSecretAuthentification EnSecret() const;
};
ORV_ENREGISTREMENT(TypeNetSecretAuthentificationAvantExpirationMDPStocke, StatutMDP, EmpreinteNumerique, Alea,
                   DateModif, MotDePasseInitial, Login);

// The account secret before the login's second fingerprint, as stored.
struct TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLoginStocke {
  // The secret of the 13.0 user record: the previous layout with one date more.
  TypeStatutMotDePasse StatutMDP = SMDP_Initial;
  TypeNetMotDePasseOffusque EmpreinteNumerique;
  TypeNetMotDePasseOffusque Alea;
  TDateTime DateModif = 0;
  // The field that sets this layout apart. It sits between DateModif and MotDePasseInitial, here
  // and in the list below, not at the end.
  TDateTime DateSignalementMDPExpire = 0;
  TypeNetMotDePasseOffusque MotDePasseInitial;
  TypeNetLoginOffusque Login;

  // Has the same name and result as in the previous layout, which lets one user template read both
  // kinds of record.
  TypeSecretAuthentification EnSecret() const;
};
ORV_ENREGISTREMENT(TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLoginStocke, StatutMDP, EmpreinteNumerique, Alea,
                   DateModif, DateSignalementMDPExpire, MotDePasseInitial, Login);

// The struct itself is not declared in this header; here it is given its stored field list. The
// 8.0.5 and 8.0.4 user records hold it.
ORV_ENREGISTREMENT(TypeNetGestionDoubleAuthentificationAvantPINTemporaire, Mode, Alea, EmpreinteCodePIN, DateModif);

// Users, from the newest older form down.
struct TypeNetUtilisateurAvant_13_0 {
  // Member names matter in the user records: the reading templates refer to them by name, so the
  // same name must hold the same data from one layout to the next.
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  // The one member whose type differs from the 11.0 record.
  TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLoginStocke SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  // Stored enciphered, with no sensitivity to choose when it is read, unlike the e-mail and the
  // telephones further down.
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  // The town, region and country are stored as numbers and go through NumeroAncien with their
  // table, so the article does not take the stored number directly.
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  // The stored type does not say at which sensitivity the value was enciphered; the conversion of
  // each version supplies it.
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_13_0, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite,
                   Nom, Prenom, SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3,
                   Adresse4, CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// Also the layout of the files from 8.0.9 up to 10.x: only the sensitivity of their values differs.
struct TypeNetUtilisateurAvant_11_0 {
  // Four units read this one layout, through the aliases declared after it. A change made for one
  // of them would change what the other three read.
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  // The earlier secret, without the expiry report date.
  TypeNetSecretAuthentificationAvantExpirationMDPStocke SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_11_0, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite,
                   Nom, Prenom, SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3,
                   Adresse4, CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);
using TypeNetUtilisateurAvant_8_0_12 = TypeNetUtilisateurAvant_11_0;
using TypeNetUtilisateurAvant_8_0_11 = TypeNetUtilisateurAvant_11_0;
using TypeNetUtilisateurAvant_8_0_10 = TypeNetUtilisateurAvant_11_0;

// Same members as the 11.0 record, but the double authentication has its shorter layout, so it
// cannot be one more alias.
struct TypeNetUtilisateurAvant_8_0_5 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDPStocke SecretAuthentification;
  // Four stored fields: Mode, Alea, EmpreinteCodePIN and DateModif.
  TypeNetGestionDoubleAuthentificationAvantPINTemporaire GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_5, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite,
                   Nom, Prenom, SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3,
                   Adresse4, CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// The 8.0.5 record with one number more, IdentO365, between the telephones and the hosting access
// flag. It must stay declared although no conversion copies it: without it, the fields that follow
// would no longer line up with the record as described.
struct TypeNetUtilisateurAvant_8_0_4 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDPStocke SecretAuthentification;
  TypeNetGestionDoubleAuthentificationAvantPINTemporaire GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  // Read and dropped.
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_4, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite,
                   Nom, Prenom, SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3,
                   Adresse4, CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   IdentO365, AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// Has no CaracteristiquesUtilisateur. LireUtilisateurFormesAnciennesUTI detects this at compile
// time, so adding a member of that name here would change what the conversion does.
struct TypeNetUtilisateurAvant_8_0_2 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDPStocke SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  // Present in the user records from 8.0.4 back to 6.0.1, and copied to the article by none of
  // their conversions.
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_2, Ident, FonctionsUtilisateur, Civilite, Nom, Prenom,
                   SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4,
                   CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   IdentO365, AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// The oldest record with enciphered personal data. It has neither characteristics nor double
// authentication, and its conversion may add a function according to the login.
struct TypeNetUtilisateurAvant_8_0_0 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDPStocke SecretAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_0, Ident, FonctionsUtilisateur, Civilite, Nom, Prenom,
                   SecretAuthentification, Adresse1, Adresse2, Adresse3, Adresse4, CodePostal, NumeroVille,
                   NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable, IdentO365,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// Addresses, postal code, e-mail and telephones in clear.
struct TypeNetUtilisateurAvant_7_0_1 {
  // Read by the template for clear data, together with the 6.0.1 record. The two must therefore
  // share the names of all members except those that describe the account's secret.
  uint32_t Ident = 0;
  // Takes the place of the set of functions: FonctionsDepuisGenreAncien combines it with
  // AdminPotentiel below. Just two of the five kinds are accepted; a user of another kind is left
  // out of the table.
  TypeOldGenreUtilisateur GenreUtilisateur = OGU_SuperAdministrateur;
  String Civilite;
  String Nom;
  String Prenom;
  // Already a full secret, converted by the same EnSecret as in the 8.0 records; the clear data of
  // this layout are elsewhere.
  TypeNetSecretAuthentificationAvantExpirationMDPStocke SecretAuthentification;
  // Adds FU_AdminBasePotentiel to the functions that come from the kind of user.
  bool AdminPotentiel = false;
  String Adresse1;
  String Adresse2;
  String Adresse3;
  String Adresse4;
  String CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  // A plain string here, where the later records hold an enciphered type. It is enciphered on
  // reading with the provider given by FournisseurAncien, so a user of this layout cannot be read
  // without one.
  String Email;
  TypeNetTelephoneClair TelephoneFixe;
  TypeNetTelephoneClair TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_7_0_1, Ident, GenreUtilisateur, Civilite, Nom, Prenom,
                   SecretAuthentification, AdminPotentiel, Adresse1, Adresse2, Adresse3, Adresse4, CodePostal,
                   NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable, IdentO365,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// The login and the password themselves (obfuscated) in place of the secret.
struct TypeNetUtilisateurAvant_6_0_1 {
  // Shares its personal data and its kind of user with the 7.0.1 record, and differs by how the
  // account is described.
  uint32_t Ident = 0;
  TypeOldGenreUtilisateur GenreUtilisateur = OGU_SuperAdministrateur;
  String Civilite;
  String Nom;
  String Prenom;
  // The login and the password are turned back through EnLogin and EnMotDePasse, then given to
  // Convertir, which sets up the article's secret.
  TypeNetLoginOffusque LoginUtilisateur;
  TypeNetMotDePasseOffusque MotDePasse;
  // Passed to Convertir along with the login and the password.
  bool MasquerMdP = false;
  bool MDPTemporaire = false;
  // Read and dropped.
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  String Adresse1;
  String Adresse2;
  String Adresse3;
  String Adresse4;
  String CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  String Email;
  TypeNetTelephoneClair TelephoneFixe;
  TypeNetTelephoneClair TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurAvant_6_0_1, Ident, GenreUtilisateur, Civilite, Nom, Prenom, LoginUtilisateur,
                   MotDePasse, MasquerMdP, MDPTemporaire, MDPModifiable, AdminPotentiel, Adresse1, Adresse2, Adresse3,
                   Adresse4, CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   IdentO365, AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// Profiles.
struct TypeNetGroupeUtilisateursAvant_9_0_0 {
  // Differs from the 8.0.4 profile by the absence of IdentO365; one template reads both.
  uint32_t Ident = 0;
  String Nom;
  // A plain number in the file, cast to TypeGenreAutorisation on reading. The value GA_Admin
  // decides which treatment of the reading handler the profile gets.
  uint32_t Autorisations = 0;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  // Rights kept for each kind of business client and indexed by it. Depending on the product that
  // wrote the file, either the GCM_Tabrix entry goes straight to the article or the whole is
  // handed to the reading handler.
  TypeDroitsGenreClientMetierAvant_9_0_0 Droits{};
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
ORV_ENREGISTREMENT(TypeNetGroupeUtilisateursAvant_9_0_0, Ident, Nom, Autorisations, ConnexionAutorisee, Droits,
                   DeconnexionAuto, DelaiDeconnexion, OrigineCreation);

// The dropped number stands before OrigineCreation, not at the end, so the layout cannot be read
// as the 9.0.0 one with a surplus field.
struct TypeNetGroupeUtilisateursAvant_8_0_4 {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Autorisations = 0;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  TypeDroitsGenreClientMetierAvant_9_0_0 Droits{};
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  // Read and dropped.
  uint32_t IdentO365 = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
ORV_ENREGISTREMENT(TypeNetGroupeUtilisateursAvant_8_0_4, Ident, Nom, Autorisations, ConnexionAutorisee, Droits,
                   DeconnexionAuto, DelaiDeconnexion, IdentO365, OrigineCreation);

// Servers: the publication parameters with the ports as texts.
ORV_ENREGISTREMENT(TypeParametresPublicationV1, AdresseIPEcoute, PortTcpEcoute, AdresseIPEcouteAdmin, PortTcpAdmin,
                   Chiffre, Racine, AdressesIPLocale, NomMachineLocal, AdressePublique, PortTcpPublic,
                   DateDerniereUtilisation);

// Copied field by field to the article, except the publication parameters. It has no link to
// another table, so its conversion reports no error.
struct TypeNetServeurDonneesAvant_8_0_3 {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  String FichierBase;
  TypeNbJetons NbJetonsReserves{};
  TypeNbJetons NbLimiteJetons{};
  // Converted by TypeParametresPublication::CreateDepuisV1, like the one of the secondary servers.
  TypeParametresPublicationV1 ParametresPublicationV1;
};
ORV_ENREGISTREMENT(TypeNetServeurDonneesAvant_8_0_3, Ident, GUID, NomSysteme, NomPublie, FichierBase, NbJetonsReserves,
                   NbLimiteJetons, ParametresPublicationV1);

struct TypeNetServeurSecondaireAvant_8_0_3 {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  // Identifies the data server this one belongs to. The conversion resolves it against the table
  // of data servers as a required link, so that table matters to the reading of this one.
  uint32_t IdentServeurDonnees = 0;
  TypeParametresPublicationV1 ParametresPublicationV1;
};
ORV_ENREGISTREMENT(TypeNetServeurSecondaireAvant_8_0_3, Ident, GUID, NomPublie, Genre, IdentServeurDonnees,
                   ParametresPublicationV1);

// ---- Units

// A unit of an older form: reads only. Writing records an error and writes nothing of the article.
template <class TTable, class TNetRecord>
class TNetXiFormeAncienneUTI : public TNetXiBaseUtilisateursType<TTable, TNetRecord> {
  using Parent = TNetXiBaseUtilisateursType<TTable, TNetRecord>;
  // The name is given as text because the class is a template; it is the same for each
  // instantiation.
  ORV_CLASSE_NOMMEE(TNetXiFormeAncienneUTI, u"TNetXiFormeAncienneUTI", Parent)
public:
  using Parent::Parent;
  // Overrides the writing so that an article cannot go back to disk in an old layout. The article
  // and the record are unnamed because neither is touched: the record keeps the values it came
  // with, and the error is the one sign of the refusal.
  void VersEnregistrementStocke(Ref<IErreur>& AErreur, const TTable&, TNetRecord&) override {
    // The explicit this is required: the base class depends on the template parameters, so the
    // compiler would not look there for an unqualified name. The methods below do the same.
    this->AjouterErreurConversionEcriture(AErreur, RS_FormeAncienneLectureSeule);
  }

  // What the conversions of the older forms use of the unit.
  IChiffreurBase& ChiffreurAncien() { return this->ChiffreurBaseUTI(); }
  // The table's cipher provider, else the unit's cipher when it is one; "Chiffreur non assigné"
  // without either.
  IFournisseurChiffreurs& FournisseurAncien() {
    // Two sources are tried in order, and the second is used just when the table is absent or
    // gives no provider.
    Ref<IFournisseurChiffreurs> fournisseur;
    if (this->Table() != nullptr) fournisseur = this->Table()->GetFournisseurChiffreurs();
    // The cipher is tested before it is queried. One that does not offer the provider interface
    // leaves the reference null, which leads to the exception below.
    if (!fournisseur && this->InfosArticle().ChiffreurBase)
      fournisseur = Interroger<IFournisseurChiffreurs>(this->InfosArticle().ChiffreurBase);
    // The method returns a reference, so it has no way to answer none; callers need no test, but
    // must expect this exception.
    if (!fournisseur) throw Exception(String(RS_ChiffreurNonAssigne));
    // The table or the unit keeps it alive.
    return *fournisseur;
  }
  // Forwards to the base unit, as NumeroAncien and TableAncienne do. The reading templates of the
  // source file are free functions that take the unit as a parameter, and these public names are
  // what they rely on.
  TypeChaineChiffree ChaineAncienne(const TypeNetChaineChiffree& AValeur) { return this->LireChaine(AValeur); }
  // ARequise goes to the base unit unchanged: false for a user's town, region and country, true
  // for a secondary server's data server.
  uint32_t NumeroAncien(Ref<IErreur>& AErreur, TXiClientServeur_* ATable, uint32_t AIdent, bool ARequise) {
    return this->NumeroDIdentUTI(AErreur, ATable, AIdent, ARequise);
  }
  template <class T>
  TXiClientServeur_* TableAncienne() const {
    // The template keyword tells the compiler that the angle bracket opens an argument list, since
    // TableUTI belongs to a base that depends on the parameters.
    return this->template TableUTI<T>();
  }
};

// Declares the unit of one older form; its DepuisEnregistrementStocke is then defined in the
// source file. The parent gets an alias first because its template arguments contain a comma,
// which would split it in two when passed to ORV_CLASSE. Repeating the alias in the using line
// brings in the parent's constructors, so a unit is built with the same arguments as its base.
#define ORV_NET_XI_UTI_ANCIEN(Classe, TTable, TNetRecord)                                                         \
  using Classe##_Parent = TNetXiFormeAncienneUTI<TTable, TNetRecord>;                                             \
  class Classe : public Classe##_Parent {                                                                         \
    ORV_CLASSE(Classe, Classe##_Parent)                                                                           \
  public:                                                                                                         \
    using Classe##_Parent::Classe##_Parent;                                                                       \
    void DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TNetRecord& AStocke, TTable& AArticle) override; \
  }

// Each line pairs a unit with its record. The 11.0, 8.0.12, 8.0.11 and 8.0.10 units are separate
// classes on the very same parent, because their record names denote one type; what separates them
// is the body of their conversion.
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_13_0, TypeUtilisateur, TypeNetUtilisateurAvant_13_0);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_11_0, TypeUtilisateur, TypeNetUtilisateurAvant_11_0);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_12, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_12);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_11, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_11);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_10, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_10);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_5, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_5);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_4, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_4);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_2, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_2);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_8_0_0, TypeUtilisateur, TypeNetUtilisateurAvant_8_0_0);
// The two units from here on read clear personal data and can leave a user out, by setting an
// abandon error instead of letting the exception out.
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_7_0_1, TypeUtilisateur, TypeNetUtilisateurAvant_7_0_1);
ORV_NET_XI_UTI_ANCIEN(TNetUtilisateurAvant_6_0_1, TypeUtilisateur, TypeNetUtilisateurAvant_6_0_1);
// The profile units produce TypeGroupeUtilisateurs and also involve the reading handler and the
// post-reading actions, so reading a profile has effects beyond the article itself.
ORV_NET_XI_UTI_ANCIEN(TNetGroupeUtilisateursAvant_9_0_0, TypeGroupeUtilisateurs, TypeNetGroupeUtilisateursAvant_9_0_0);
ORV_NET_XI_UTI_ANCIEN(TNetGroupeUtilisateursAvant_8_0_4, TypeGroupeUtilisateurs, TypeNetGroupeUtilisateursAvant_8_0_4);
ORV_NET_XI_UTI_ANCIEN(TNetServeurDonneesAvant_8_0_3, TypeServeurDonnees, TypeNetServeurDonneesAvant_8_0_3);
ORV_NET_XI_UTI_ANCIEN(TNetServeurSecondaireAvant_8_0_3, TypeServeurSecondaire, TypeNetServeurSecondaireAvant_8_0_3);
// Uses TypeNetNotificationApplicative itself: this form has no record of its own in this header,
// just its own conversion.
ORV_NET_XI_UTI_ANCIEN(TNetNotificationApplicativeUTIAvant_8_0_6, TypeNotificationApplicativeCP,
                      TypeNetNotificationApplicative);

#undef ORV_NET_XI_UTI_ANCIEN

// The functions of a user of the oldest files; EArticleAIgnorer for a kind no longer handled.
TypeFonctionsUtilisateur FonctionsDepuisGenreAncien(TypeOldGenreUtilisateur AGenre, bool AAdminPotentiel);

// Registered for files older than 8.0.9: after the reading, deletes through the base's users
// service the first user (by article number) marked deleted and, when AAvecSPRHistorique, the
// first one holding the historical supervisor's function.
class TConvertisseurUtilisateurAvant8_0_9_0 : public TObjetInterfacable, public IConvertisseurPostLecture {
  // Works on the loaded table and not on stored records, which is why it is no unit: it needs the
  // users to be in memory already and the base to offer the users service.
  ORV_CLASSE(TConvertisseurUtilisateurAvant8_0_9_0, TObjetInterfacable, IConvertisseurPostLecture)
public:
  static constexpr StringView cNom = u"TConvertisseurUtilisateurAvant8_0_9_0";

  // Keeps the two values and does nothing else; the search and the deletions wait for
  // TraiterPostLecture.
  TConvertisseurUtilisateurAvant8_0_9_0(TBaseXi* ABaseXi, bool AAvecSPRHistorique)
      : TObjetInterfacable(false), FBaseXi(ABaseXi), FAvecSPRHistorique(AAvecSPRHistorique) {}
  // Returns a null error on each of its paths, including when there is nothing to delete or no
  // service to do it.
  Ref<IErreur> TraiterPostLecture() override;

private:
  // The base must still exist when TraiterPostLecture runs. Null is accepted and makes that call
  // do nothing.
  TBaseXi* FBaseXi;  // not owned
  // When false, the holder of FU_SPRHistorique is left in place and the user marked FU_Supprime is
  // still removed.
  bool FAvecSPRHistorique;
};

}  // namespace orv
