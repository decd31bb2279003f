// The stored records of the users base: the form in which each article of the 22 tables is written
// in a users-base file and sent to a server. Each record is serialised field by field in
// declaration order (its descriptor below is the stored format); reference fields hold the Ident of
// the referenced article, never its in-memory number; personal data stays enciphered.
#pragma once

#include <cstdint>

#include "system/crypto/Offuscation.h"
#include "system/crypto/SecretChiffrementSymetrique.h"
#include "users/login/DoubleAuthentification.h"
#include "users/login/ParametresPublication.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/GenreJeton.h"
#include "users/schema/NetTableCP_NotificationApplicative.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_CibleNotificationApplicative.h"
#include "users/schema/TableUTI_CompteExpediteur.h"
#include "users/schema/TableUTI_ContexteNotificationApplicative.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_InformationsExpediteur.h"
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"
#include "users/schema/TableUTI_ModeleServeurDonnees.h"
#include "users/schema/TableUTI_NotificationApplicative.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_SourceConnexionConnue.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/schema/TableUTI_UtilisateurServeurDonnees.h"
#include "users/schema/TableUTI_VilleBU.h"

namespace orv {

// An obfuscated login or password as it is stored: the obfuscated bytes (Int32 length, then the
// bytes, carried unchanged), then the comparison options.
struct TypeNetLoginOffusque {
  TBytes ValeurOffusquee;
  TCompareOptions ModeComparaison{};

  // The braces fill the members by position, so the order of the two members above matters here as
  // well as in the stored format.
  static TypeNetLoginOffusque Depuis(const TypeLoginOffusque& ALogin) {
    return {ALogin.ValeurOffusquee.Octets(), ALogin.ModeComparaison};
  }
  TypeLoginOffusque EnLogin() const { return {TValeurOffusquee(ValeurOffusquee), ModeComparaison}; }
};
// The list given here is the stored format. A member added to the struct but not listed would not
// be stored, and moving a name changes the layout of existing files.
ORV_ENREGISTREMENT(TypeNetLoginOffusque, ValeurOffusquee, ModeComparaison);

// Same layout as TypeNetLoginOffusque, but a separate type, so that the compiler refuses a
// password where a login is expected.
struct TypeNetMotDePasseOffusque {
  TBytes ValeurOffusquee;
  TCompareOptions ModeComparaison{};

  static TypeNetMotDePasseOffusque Depuis(const TypeMotDePasseOffusque& AMotDePasse) {
    return {AMotDePasse.ValeurOffusquee.Octets(), AMotDePasse.ModeComparaison};
  }
  // The inverse of Depuis: the comparison options travel with the bytes, so the rebuilt password
  // keeps the options it was stored with.
  TypeMotDePasseOffusque EnMotDePasse() const { return {TValeurOffusquee(ValeurOffusquee), ModeComparaison}; }
};
ORV_ENREGISTREMENT(TypeNetMotDePasseOffusque, ValeurOffusquee, ModeComparaison);

// The account secret as it is stored: the fields of TypeSecretAuthentification in its order.
struct TypeNetSecretAuthentification {
  TypeStatutMotDePasse StatutMDP_ = SMDP_Initial;
  // The fingerprint, the Alea_ value and the initial password all use the password wrapper, so
  // each carries its own comparison options beside its bytes.
  TypeNetMotDePasseOffusque EmpreinteMotDePasse_;
  TypeNetMotDePasseOffusque Alea_;
  TDateTime DateModif_ = 0;
  TDateTime DateSignalementMDPExpire_ = 0;
  TypeNetMotDePasseOffusque MotDePasseInitial_;
  TypeNetLoginOffusque Login;
  // Plain bytes with no comparison options, unlike the wrapped values above.
  TBytes EmpreinteEmpreinteLogin;

  // Depuis and EnSecret are the two directions of one conversion: a field added to this record has
  // to be handled in both, or it is lost on a round trip.
  static TypeNetSecretAuthentification Depuis(const TypeSecretAuthentification& ASecret);
  TypeSecretAuthentification EnSecret() const;
};
ORV_ENREGISTREMENT(TypeNetSecretAuthentification, StatutMDP_, EmpreinteMotDePasse_, Alea_, DateModif_,
                   DateSignalementMDPExpire_, MotDePasseInitial_, Login, EmpreinteEmpreinteLogin);

struct TypeNetCompteExpediteur {
  uint32_t Ident = 0;
  TypeNetLoginOffusque Nom{};
  TypeNetChaineChiffree Adresse{};
  TypeNetChaineChiffree CleRecuperation{};
  bool EstPartage = false;
};
ORV_ENREGISTREMENT(TypeNetCompteExpediteur, Ident, Nom, Adresse, CleRecuperation, EstPartage);

struct TypeNetFamilleBU {
  uint32_t Ident = 0;
  // Stored as a Guid value, whereas the two server records hold their GUID as a String; the two
  // forms are not interchangeable in the file.
  Guid GUID{};
  String Nom;
  TypeGenresFamillesBU GenresFamilles{};
};
ORV_ENREGISTREMENT(TypeNetFamilleBU, Ident, GUID, Nom, GenresFamilles);

struct TypeNetGroupeUtilisateurs {
  uint32_t Ident = 0;
  String Nom;
  // The ordinal of the TypeGenreAutorisation.
  uint32_t Autorisations = 0;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  TBytes Droits;
  bool DeconnexionAuto = false;
  // Stored whether or not DeconnexionAuto is set; the record does not tie the two together.
  uint32_t DelaiDeconnexion = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
ORV_ENREGISTREMENT(TypeNetGroupeUtilisateurs, Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto,
                   DelaiDeconnexion, OrigineCreation);

// The rights of a profile before 9.0.0.0: one array per kind of business client.
using TypeDroitsGenreClientMetierAvant_9_0_0 = TTableauEnum<TypeGenreClientMetier, TBytes, GCM_VIESCOLAIRE>;

struct TypeNetModeleServeurDonnees {
  uint32_t Ident = 0;
  String NomModeleServeurDonnees;
};
ORV_ENREGISTREMENT(TypeNetModeleServeurDonnees, Ident, NomModeleServeurDonnees);

// The notifications use TypeNetNotificationApplicative (the stored form shared with the servers).

struct TypeNetPaysBU {
  uint32_t Ident = 0;
  String Code;
  String Nom;
  String Nationalite;
};
ORV_ENREGISTREMENT(TypeNetPaysBU, Ident, Code, Nom, Nationalite);

// One policy per article, with the kind of individual it concerns held in the record itself. The
// defaults describe an undefined kind with no minimum length, no duration and every permission
// off, so a field that is not filled stays at its neutral value.
struct TypeNetPolitiqueSecurite {
  uint32_t Ident = 0;
  TypeGenreIndividuAuthentifiable GenreIndividuAuthentifiable = GIAU_Indefini;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsGenerationMotDePasse{};
  TDateTime DateModificationComplexiteMotDePasse = 0;
  bool AutoriserReInitialisationMotDePasse = false;
  // In days.
  int32_t DureeMaximumMotDePasse = 0;
  TypePolitiqueChangementMotDePassePerime PolitiqueChangementMotDePassePerime = PCMPP_Aucune;
  bool ActiverEnvoiCodePINParSMS = false;
  bool AutoriseChoixStrategieDoubleAuth = false;
  TypeModesGestionDoubleAuthentification ModesDoubleAuthentification{};
  bool AutoriserReInitialisationCodePIN = false;
};
ORV_ENREGISTREMENT(TypeNetPolitiqueSecurite, Ident, GenreIndividuAuthentifiable, TailleMinMotDePasse,
                   OptionsGenerationMotDePasse, DateModificationComplexiteMotDePasse,
                   AutoriserReInitialisationMotDePasse, DureeMaximumMotDePasse, PolitiqueChangementMotDePassePerime,
                   ActiverEnvoiCodePINParSMS, AutoriseChoixStrategieDoubleAuth, ModesDoubleAuthentification,
                   AutoriserReInitialisationCodePIN);

// Has the same two fields as TypeNetVilleBU. The types stay distinct because their Idents belong
// to different tables: region 4 and town 4 are unrelated.
struct TypeNetRegionBU {
  uint32_t Ident = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeNetRegionBU, Ident, Nom);

// The run state (Etat, UtilisePar, Synchronise) is not stored.
struct TypeNetServeurDonnees {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  String FichierBase;
  // The reserved tokens and the token limit share one type and sit side by side, so swapping them
  // in the descriptor would compile and silently exchange their values in existing files.
  TypeNbJetons NbJetonsReserves{};
  TypeNbJetons NbLimiteJetons{};
  TypeParametresPublication ParametresPublication;
};
ORV_ENREGISTREMENT(TypeNetServeurDonnees, Ident, GUID, NomSysteme, NomPublie, FichierBase, NbJetonsReserves,
                   NbLimiteJetons, ParametresPublication);

struct TypeNetServeurSecondaire {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  // The data server this one is attached to, 0 by default. It can be turned into an article number
  // only once the data server with that Ident is in its table.
  uint32_t IdentServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
};
ORV_ENREGISTREMENT(TypeNetServeurSecondaire, Ident, GUID, NomPublie, Genre, IdentServeurDonnees, ParametresPublication);

struct TypeNetSousFamilleBU {
  uint32_t Ident = 0;
  Guid GUID{};
  String Nom;
  // The parent family. TypeNetRelationFamilleBU also stores a family beside its sub-family, so the
  // same link can appear in both records.
  uint32_t IdentFamille = 0;
};
ORV_ENREGISTREMENT(TypeNetSousFamilleBU, Ident, GUID, Nom, IdentFamille);

struct TypeNetUtilisateurServeurDonnees {
  uint32_t Ident = 0;
  Guid Identifiant{};
  String Nom;
  uint32_t IdentServeurDonnees = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateurServeurDonnees, Ident, Identifiant, Nom, IdentServeurDonnees);

struct TypeNetVilleBU {
  uint32_t Ident = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeNetVilleBU, Ident, Nom);

struct TypeNetUtilisateur {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur{};
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur{};
  String Civilite;
  String Nom;
  String Prenom;
  // A nested record: its fields are written at this point, in the order of its own descriptor, so
  // changing TypeNetSecretAuthentification also changes the format of every user.
  TypeNetSecretAuthentification SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  // Idents of a town, a region and a country; 0 for none.
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  // Kept apart from the account secret, with its own generation date in the next field.
  TypeNetMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
ORV_ENREGISTREMENT(TypeNetUtilisateur, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite, Nom, Prenom,
                   SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4,
                   CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
                   AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                   DateGenerationMotDePasseTelechargementCertificat);

// Ties a user to a data server with a profile. For example {12, 3, 40, 5} is article 12: data
// server 3, user 40, profile 5.
struct TypeNetAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentServeurDonnees = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
};
ORV_ENREGISTREMENT(TypeNetAffectationUtilisateur, Ident, IdentServeurDonnees, IdentUtilisateur,
                   IdentGroupeUtilisateurs);

// One article per pair of notification and user, which is why the read mark Lu is here: one user
// reading the notification leaves the mark of the others unchanged.
struct TypeNetCibleNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t IdentNotificationApplicative = 0;
  uint32_t IdentUtilisateur = 0;
  bool Lu = false;
};
ORV_ENREGISTREMENT(TypeNetCibleNotificationApplicative, Ident, IdentNotificationApplicative, IdentUtilisateur, Lu);

struct TypeNetContexteNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t IdentNotificationApplicative = 0;
  // Stored before IdentContexte, so the table to search is already known when that Ident is read.
  // The Ident alone is ambiguous, as the same value can exist in several tables.
  TypeGenreContexteNotifApp GenreContexte = GContexteNotif_Utilisateur;
  // In the table GenreContexte chooses.
  uint32_t IdentContexte = 0;
  TBytes Info;
};
ORV_ENREGISTREMENT(TypeNetContexteNotificationApplicative, Ident, IdentNotificationApplicative, GenreContexte,
                   IdentContexte, Info);

// Links an identifier issued by an outside source to a user. The source is stored beside it, so
// the same text coming from two sources stays distinguishable.
struct TypeNetIdSourceIdentifiant {
  uint32_t Ident = 0;
  uint32_t IdentUtilisateur = 0;
  TypeSrcIdentifiant SourceIdentifiant = SI_WsFed;
  TypeNetLoginOffusque Identifiant{};
};
ORV_ENREGISTREMENT(TypeNetIdSourceIdentifiant, Ident, IdentUtilisateur, SourceIdentifiant, Identifiant);

struct TypeNetInformationsExpediteur {
  uint32_t Ident = 0;
  // In the table GenreUtilisateur chooses.
  uint32_t IdentUtilisateur = 0;
  TypeNetChaineChiffree AdresseReponse;
  // A reference to a TypeNetCompteExpediteur article; the account's own address and key are not
  // copied here.
  uint32_t IdentCompteExpediteur = 0;
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool Utilise = false;
  bool AUneQuestionSecrete = false;
  uint32_t IdentServeurDonnees = 0;
  // Last in the record although it decides the table of IdentUtilisateur, the second field. That
  // Ident can therefore be resolved only after the whole record has been read, unlike in
  // TypeNetContexteNotificationApplicative.
  TypeGenreUtilisateur GenreUtilisateur = GU_BaseUti;
};
ORV_ENREGISTREMENT(TypeNetInformationsExpediteur, Ident, IdentUtilisateur, AdresseReponse, IdentCompteExpediteur,
                   TousEnCopieCachee, EnvoyerSurLeServeur, Utilise, AUneQuestionSecrete, IdentServeurDonnees,
                   GenreUtilisateur);

// The profile comes before the user here, the reverse of TypeNetAffectationUtilisateur: {7, 2, 5,
// 40} means server model 2, profile 5, user 40. All are uint32_t, so a positional initialiser
// copied from the other record would compile with the two exchanged.
struct TypeNetModeleAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentModeleServeurDonnees = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
  uint32_t IdentUtilisateur = 0;
  // Stored here, whereas the field of the same name in a data server is run state and is left out
  // of its record.
  bool Synchronise = false;
};
ORV_ENREGISTREMENT(TypeNetModeleAffectationUtilisateur, Ident, IdentModeleServeurDonnees, IdentGroupeUtilisateurs,
                   IdentUtilisateur, Synchronise);

struct TypeNetRelationFamilleBU {
  uint32_t Ident = 0;
  // Read before IdentElement because it chooses the table: IdentElement 15 is user 15 or profile
  // 15 depending on this value.
  TypeGenreFamilleBU GenreElement = GFBU_Utilisateur;
  // A user or a profile, by GenreElement.
  uint32_t IdentElement = 0;
  uint32_t IdentFamille = 0;
  uint32_t IdentSousFamille = 0;
};
ORV_ENREGISTREMENT(TypeNetRelationFamilleBU, Ident, GenreElement, IdentElement, IdentFamille, IdentSousFamille);

// A source from which a user has already connected. The system identifier and both labels are
// enciphered, while the kind and the two dates remain readable without deciphering.
struct TypeNetSourceConnexionConnue {
  uint32_t Ident = 0;
  uint32_t IdentUtilisateur = 0;
  TypeGenreSourceConnexion Genre = GSC_ClientLourd;
  TypeNetChaineChiffree IdentifiantSysteme;
  TypeNetChaineChiffree LibelleSysteme;
  TypeNetChaineChiffree LibelleSaisi;
  TDateTime DatePremiereConnexion = 0;
  TDateTime DateDerniereConnexion = 0;
};
ORV_ENREGISTREMENT(TypeNetSourceConnexionConnue, Ident, IdentUtilisateur, Genre, IdentifiantSysteme, LibelleSysteme,
                   LibelleSaisi, DatePremiereConnexion, DateDerniereConnexion);

}  // namespace orv
