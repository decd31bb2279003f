/*
 * Converts the records of the users base between their stored form and the articles held in
 * memory, and carries the run states of the server tables on a separate formatter. A stored record
 * points to another by ident and an article points to it by number, so reading goes through
 * NumeroDIdentUTI and writing through IdentDeNumeroUTI, both given the caller's AErreur.
 * DepuisEnregistrementStocke and VersEnregistrementStocke mirror each other for each table and
 * must change together. Reading a profile may also call the version handler and activate a
 * post-reading action. Run states need their header checked before their entries are read.
 */
#include "users/stockage/NetXiUTI.h"

#include <array>

#include "database/tables/Referencement.h"
#include "database/transactions/ConversionsReferences.h"
#include "platform/rtl/Format.h"
#include "users/stockage/Chaines_Stockage.h"

namespace orv {

namespace {

// A profile's rights as the reading handler receives them.
const TypeVersion& VersionNetXiUTI_9_0_0() {
  // Built at the first call and then shared, so it does not depend on the order in which static
  // objects of different sources are initialised.
  static const TypeVersion version{9, 0, 0, 0};
  return version;
}

}  // namespace

// ---- Obfuscated values: their bytes are carried, never revealed

TypeNetSecretAuthentification TypeNetSecretAuthentification::Depuis(const TypeSecretAuthentification& ASecret) {
  // The values are given by position, so this order must follow the declaration of the fields. The
  // password digest, Alea_ and the initial password share one type: swapping two of them would
  // still compile and would mix up the stored secrets.
  return {ASecret.StatutMDP_,
          TypeNetMotDePasseOffusque::Depuis(ASecret.EmpreinteMotDePasse_),
          TypeNetMotDePasseOffusque::Depuis(ASecret.Alea_),
          ASecret.DateModif_,
          ASecret.DateSignalementMDPExpire_,
          TypeNetMotDePasseOffusque::Depuis(ASecret.MotDePasseInitial_),
          TypeNetLoginOffusque::Depuis(ASecret.Login),
          ASecret.EmpreinteEmpreinteLogin};
}

// Reverse of Depuis, field by field. A field added to one side only would be lost on the way to
// the file or back from it.
TypeSecretAuthentification TypeNetSecretAuthentification::EnSecret() const {
  TypeSecretAuthentification secret;
  secret.StatutMDP_ = StatutMDP_;
  secret.EmpreinteMotDePasse_ = EmpreinteMotDePasse_.EnMotDePasse();
  secret.Alea_ = Alea_.EnMotDePasse();
  secret.DateModif_ = DateModif_;
  secret.DateSignalementMDPExpire_ = DateSignalementMDPExpire_;
  secret.MotDePasseInitial_ = MotDePasseInitial_.EnMotDePasse();
  secret.Login = Login.EnLogin();
  secret.EmpreinteEmpreinteLogin = EmpreinteEmpreinteLogin;
  return secret;
}

// ---- TNetXiBaseUtilisateurs

TXiClientServeur_* TNetXiBaseUtilisateurs::TableDuGenre(PTypeInfo AGenre, int32_t AOrdinal) const {
  // AOrdinal is the position of the kind among the tables associated with AGenre. With three
  // tables, ordinals 0 to 2 give a table, while -1 and 3 give nil, as do a unit with no Xi base
  // and a type with no associated tables.
  if (BaseXi() == nullptr) return nullptr;
  const std::vector<TXiClientServeur_*>* tables = BaseXi()->AssocGenres().TablesDe(AGenre);
  if (tables == nullptr || AOrdinal < 0 || AOrdinal >= static_cast<int32_t>(tables->size())) return nullptr;
  return (*tables)[static_cast<size_t>(AOrdinal)];
}

// Used on reading: turns the ident found in the record into the number of the article in ATable.
// The unit passes itself and AErreur to the conversion, and the callers here go on with the next
// field without testing the error.
uint32_t TNetXiBaseUtilisateurs::NumeroDIdentUTI(Ref<IErreur>& AErreur, TXiClientServeur_* ATable, uint32_t AIdent,
                                                 bool ARequise) {
  return ConvertirIdentEnNumero(ATable, AIdent, ARequise, this, AErreur, false, 0);
}

// Used on writing, the reverse of NumeroDIdentUTI. The trailing arguments are the same in both, so
// that the two directions follow the same conversion rules.
uint32_t TNetXiBaseUtilisateurs::IdentDeNumeroUTI(Ref<IErreur>& AErreur, TXiClientServeur_* ATable, uint32_t ANumero,
                                                  bool ARequise) {
  return ConvertirNumeroEnIdent(ATable, ANumero, ARequise, this, AErreur, false, 0);
}

// Looks for a cipher in two places, the provider of the table first and then the cipher in the
// unit's article information. It raises an exception when neither gives one, so callers receive a
// usable reference and need no nil test.
IChiffreurBase& TNetXiBaseUtilisateurs::ChiffreurBaseUTI() {
  Ref<IChiffreurBase> chiffreur;
  if (Table() != nullptr && Table()->GetFournisseurChiffreurs())
    chiffreur = Interroger<IChiffreurBase>(Table()->GetFournisseurChiffreurs());
  // Also reached when the table has a provider that does not offer IChiffreurBase: the query then
  // leaves the reference nil and the unit's own cipher is tried.
  if (!chiffreur) chiffreur = InfosArticle().ChiffreurBase;
  if (!chiffreur) throw Exception(String(RS_ChiffreurNonAssigne));
  // The table or the unit keeps the cipher alive.
  return *chiffreur;
}

// ---- Tables without references

void TNetFamilleBU::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetFamilleBU& AStocke,
                                               TypeFamilleBU& AArticle) {
  // No field here points to another table, so the error parameter is left unnamed: this conversion
  // has no lookup that could report one. The following tables of this section work in the same
  // way.
  AArticle.Ident = AStocke.Ident;
  AArticle.GUID = AStocke.GUID;
  AArticle.Nom = AStocke.Nom;
  AArticle.GenresFamilles = AStocke.GenresFamilles;
}
// GUID and Ident are both written: other records, such as those of TNetSousFamilleBU, point to a
// family by Ident, so it has to come back unchanged at the next reading.
void TNetFamilleBU::VersEnregistrementStocke(Ref<IErreur>&, const TypeFamilleBU& AArticle, TypeNetFamilleBU& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GUID = AArticle.GUID;
  AStocke.Nom = AArticle.Nom;
  AStocke.GenresFamilles = AArticle.GenresFamilles;
}

void TNetModeleServeurDonnees::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetModeleServeurDonnees& AStocke,
                                                          TypeModeleServeurDonnees& AArticle) {
  // The ident matters beyond this table: TNetModeleAffectationUtilisateur stores it to say which
  // server model an assignment model belongs to.
  AArticle.Ident = AStocke.Ident;
  AArticle.NomModeleServeurDonnees = AStocke.NomModeleServeurDonnees;
}
void TNetModeleServeurDonnees::VersEnregistrementStocke(Ref<IErreur>&, const TypeModeleServeurDonnees& AArticle,
                                                        TypeNetModeleServeurDonnees& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.NomModeleServeurDonnees = AArticle.NomModeleServeurDonnees;
}

// Countries, regions and towns are plain lists that user records point to by ident. Nothing is
// looked up here, so each of the three converts without regard to the others.
void TNetPaysBU::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetPaysBU& AStocke, TypePaysBU& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Code = AStocke.Code;
  AArticle.Nom = AStocke.Nom;
  AArticle.Nationalite = AStocke.Nationalite;
}
void TNetPaysBU::VersEnregistrementStocke(Ref<IErreur>&, const TypePaysBU& AArticle, TypeNetPaysBU& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.Code = AArticle.Code;
  AStocke.Nom = AArticle.Nom;
  AStocke.Nationalite = AArticle.Nationalite;
}

void TNetRegionBU::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetRegionBU& AStocke, TypeRegionBU& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Nom = AStocke.Nom;
}
void TNetRegionBU::VersEnregistrementStocke(Ref<IErreur>&, const TypeRegionBU& AArticle, TypeNetRegionBU& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.Nom = AArticle.Nom;
}

void TNetVilleBU::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetVilleBU& AStocke, TypeVilleBU& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Nom = AStocke.Nom;
}
void TNetVilleBU::VersEnregistrementStocke(Ref<IErreur>&, const TypeVilleBU& AArticle, TypeNetVilleBU& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.Nom = AArticle.Nom;
}

// The name passes through the login type and the two other strings through LireChaine. The writing
// side must use the matching calls, TypeNetLoginOffusque::Depuis and EcrireChaine, or the next
// reading would apply the wrong conversion.
void TNetCompteExpediteur::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetCompteExpediteur& AStocke,
                                                      TypeCompteExpediteur& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Nom = AStocke.Nom.EnLogin();
  AArticle.Adresse = LireChaine(AStocke.Adresse);
  AArticle.CleRecuperation = LireChaine(AStocke.CleRecuperation);
  AArticle.EstPartage = AStocke.EstPartage;
}
void TNetCompteExpediteur::VersEnregistrementStocke(Ref<IErreur>&, const TypeCompteExpediteur& AArticle,
                                                    TypeNetCompteExpediteur& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.Nom = TypeNetLoginOffusque::Depuis(AArticle.Nom);
  AStocke.Adresse = EcrireChaine(AArticle.Adresse);
  AStocke.CleRecuperation = EcrireChaine(AArticle.CleRecuperation);
  AStocke.EstPartage = AArticle.EstPartage;
}

// Only the title and the message need a string conversion; the kind and the two dates have the
// same form on both sides. The recipients and the context are not in this record: they are rows of
// other tables that point here by ident.
void TNetNotificationApplicativeUTI::DepuisEnregistrementStocke(Ref<IErreur>&,
                                                                const TypeNetNotificationApplicative& AStocke,
                                                                TypeNotificationApplicativeCP& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GenreNotifApp = AStocke.GenreNotifApp;
  AArticle.Titre = LireChaine(AStocke.Titre);
  AArticle.Message = LireChaine(AStocke.Message);
  AArticle.DateExpiration = AStocke.DateExpiration;
  AArticle.DateCreation = AStocke.DateCreation;
}
void TNetNotificationApplicativeUTI::VersEnregistrementStocke(Ref<IErreur>&,
                                                              const TypeNotificationApplicativeCP& AArticle,
                                                              TypeNetNotificationApplicative& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GenreNotifApp = AArticle.GenreNotifApp;
  AStocke.Titre = EcrireChaine(AArticle.Titre);
  AStocke.Message = EcrireChaine(AArticle.Message);
  AStocke.DateExpiration = AArticle.DateExpiration;
  AStocke.DateCreation = AArticle.DateCreation;
}

void TNetPolitiqueSecurite::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetPolitiqueSecurite& AStocke,
                                                       TypePolitiqueSecurite& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GenreIndividuAuthentifiable = AStocke.GenreIndividuAuthentifiable;
  AArticle.TailleMinMotDePasse = AStocke.TailleMinMotDePasse;
  AArticle.OptionsGenerationMotDePasse = AStocke.OptionsGenerationMotDePasse;
  AArticle.DateModificationComplexiteMotDePasse = AStocke.DateModificationComplexiteMotDePasse;
  AArticle.AutoriserReInitialisationMotDePasse = AStocke.AutoriserReInitialisationMotDePasse;
  // A year was once stored as 365 days; the choice offered is now 372 days.
  AArticle.DureeMaximumMotDePasse = AStocke.DureeMaximumMotDePasse == 365 ? 372 : AStocke.DureeMaximumMotDePasse;
  // This is the one policy value that may change on reading: 365 becomes 372, while 90 stays 90
  // and 0 stays 0.
  AArticle.PolitiqueChangementMotDePassePerime = AStocke.PolitiqueChangementMotDePassePerime;
  AArticle.ActiverEnvoiCodePINParSMS = AStocke.ActiverEnvoiCodePINParSMS;
  AArticle.AutoriseChoixStrategieDoubleAuth = AStocke.AutoriseChoixStrategieDoubleAuth;
  AArticle.ModesDoubleAuthentification = AStocke.ModesDoubleAuthentification;
  AArticle.AutoriserReInitialisationCodePIN = AStocke.AutoriserReInitialisationCodePIN;
}
void TNetPolitiqueSecurite::VersEnregistrementStocke(Ref<IErreur>&, const TypePolitiqueSecurite& AArticle,
                                                     TypeNetPolitiqueSecurite& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GenreIndividuAuthentifiable = AArticle.GenreIndividuAuthentifiable;
  AStocke.TailleMinMotDePasse = AArticle.TailleMinMotDePasse;
  AStocke.OptionsGenerationMotDePasse = AArticle.OptionsGenerationMotDePasse;
  AStocke.DateModificationComplexiteMotDePasse = AArticle.DateModificationComplexiteMotDePasse;
  AStocke.AutoriserReInitialisationMotDePasse = AArticle.AutoriserReInitialisationMotDePasse;
  // Written as it stands, with no way back to 365. A policy stored with 365 is therefore read as
  // 372 and holds 372 in the file once it has been saved again.
  AStocke.DureeMaximumMotDePasse = AArticle.DureeMaximumMotDePasse;
  AStocke.PolitiqueChangementMotDePassePerime = AArticle.PolitiqueChangementMotDePassePerime;
  AStocke.ActiverEnvoiCodePINParSMS = AArticle.ActiverEnvoiCodePINParSMS;
  AStocke.AutoriseChoixStrategieDoubleAuth = AArticle.AutoriseChoixStrategieDoubleAuth;
  AStocke.ModesDoubleAuthentification = AArticle.ModesDoubleAuthentification;
  AStocke.AutoriserReInitialisationCodePIN = AArticle.AutoriserReInitialisationCodePIN;
}

// ---- Data servers: the run state stays in memory

void TNetServeurDonnees::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetServeurDonnees& AStocke,
                                                    TypeServeurDonnees& AArticle) {
  // Etat and UtilisePar are left untouched in AArticle, since the record has no value for them.
  // They travel through EcrireEtatsVolatils and LireEtatsVolatils instead.
  AArticle.Ident = AStocke.Ident;
  AArticle.GUID = AStocke.GUID;
  AArticle.NomSysteme = AStocke.NomSysteme;
  AArticle.NomPublie = AStocke.NomPublie;
  AArticle.FichierBase = AStocke.FichierBase;
  AArticle.NbJetonsReserves = AStocke.NbJetonsReserves;
  AArticle.NbLimiteJetons = AStocke.NbLimiteJetons;
  AArticle.ParametresPublication = AStocke.ParametresPublication;
}
// Copies only the lasting settings of the server. A change of run state alone therefore gives the
// same stored record as before.
void TNetServeurDonnees::VersEnregistrementStocke(Ref<IErreur>&, const TypeServeurDonnees& AArticle,
                                                  TypeNetServeurDonnees& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GUID = AArticle.GUID;
  AStocke.NomSysteme = AArticle.NomSysteme;
  AStocke.NomPublie = AArticle.NomPublie;
  AStocke.FichierBase = AArticle.FichierBase;
  AStocke.NbJetonsReserves = AArticle.NbJetonsReserves;
  AStocke.NbLimiteJetons = AArticle.NbLimiteJetons;
  AStocke.ParametresPublication = AArticle.ParametresPublication;
}

void TNetServeurSecondaire::DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TypeNetServeurSecondaire& AStocke,
                                                       TypeServeurSecondaire& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GUID = AStocke.GUID;
  AArticle.NomPublie = AStocke.NomPublie;
  AArticle.Genre = AStocke.Genre;
  // The parent server is looked up by ident in the data servers' table, as its number belongs to
  // memory and is not what the file holds. As for data servers, the run state is not set here.
  AArticle.NumeroServeurDonnees = NumeroDIdentUTI(AErreur, TableUTI<TXiServeurDonnees>(), AStocke.IdentServeurDonnees);
  AArticle.ParametresPublication = AStocke.ParametresPublication;
}
void TNetServeurSecondaire::VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeServeurSecondaire& AArticle,
                                                     TypeNetServeurSecondaire& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GUID = AArticle.GUID;
  AStocke.NomPublie = AArticle.NomPublie;
  AStocke.Genre = AArticle.Genre;
  // Must use the same table as the reading side. An ident taken from another table could match an
  // unrelated server at the next reading without raising any error.
  AStocke.IdentServeurDonnees = IdentDeNumeroUTI(AErreur, TableUTI<TXiServeurDonnees>(), AArticle.NumeroServeurDonnees);
  AStocke.ParametresPublication = AArticle.ParametresPublication;
}

// ---- Tables with references

void TNetSousFamilleBU::DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TypeNetSousFamilleBU& AStocke,
                                                   TypeSousFamilleBU& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GUID = AStocke.GUID;
  AArticle.Nom = AStocke.Nom;
  // A subfamily belongs to one family. The ident in the file becomes the family's number in
  // memory, and VersEnregistrementStocke makes the opposite change through the same table.
  AArticle.NumeroFamille = NumeroDIdentUTI(AErreur, TableUTI<TXiFamilleBU>(), AStocke.IdentFamille);
}
void TNetSousFamilleBU::VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeSousFamilleBU& AArticle,
                                                 TypeNetSousFamilleBU& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GUID = AArticle.GUID;
  AStocke.Nom = AArticle.Nom;
  AStocke.IdentFamille = IdentDeNumeroUTI(AErreur, TableUTI<TXiFamilleBU>(), AArticle.NumeroFamille);
}

void TNetUtilisateurServeurDonnees::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                               const TypeNetUtilisateurServeurDonnees& AStocke,
                                                               TypeUtilisateurServeurDonnees& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Identifiant = AStocke.Identifiant;
  AArticle.Nom = AStocke.Nom;
  // These are the users known to a data server, kept apart from those of TXiUtilisateur. Each one
  // is tied to its server here, and TNetInformationsExpediteur chooses between the two tables by
  // kind.
  AArticle.NumeroServeurDonnees = NumeroDIdentUTI(AErreur, TableUTI<TXiServeurDonnees>(), AStocke.IdentServeurDonnees);
}
void TNetUtilisateurServeurDonnees::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                             const TypeUtilisateurServeurDonnees& AArticle,
                                                             TypeNetUtilisateurServeurDonnees& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.Identifiant = AArticle.Identifiant;
  AStocke.Nom = AArticle.Nom;
  AStocke.IdentServeurDonnees = IdentDeNumeroUTI(AErreur, TableUTI<TXiServeurDonnees>(), AArticle.NumeroServeurDonnees);
}

void TNetUtilisateur::DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TypeNetUtilisateur& AStocke,
                                                 TypeUtilisateur& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.FonctionsUtilisateur = AStocke.FonctionsUtilisateur;
  AArticle.CaracteristiquesUtilisateur = AStocke.CaracteristiquesUtilisateur;
  // New strings of their exact length: assigned into the reading buffer's emptied ones, they would
  // take the growth of a short string (room for 14 characters), kept as long as the user.
  AArticle.Civilite = String(AStocke.Civilite);
  AArticle.Nom = String(AStocke.Nom);
  AArticle.Prenom = String(AStocke.Prenom);
  // The stored secret holds its passwords and login in the Offusque types, and EnSecret turns them
  // back into the types used in memory. It does this without ChiffreurBaseUTI, unlike the next
  // field.
  AArticle.SecretAuthentification = AStocke.SecretAuthentification.EnSecret();
  // The cipher is asked for at each user read, so a unit with no cipher from its table or its
  // article information raises RS_ChiffreurNonAssigne here, before the address and the references
  // are filled.
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurBaseUTI(), SD_Sensible);
  AArticle.Adresse1 = LireChaine(AStocke.Adresse1);
  AArticle.Adresse2 = LireChaine(AStocke.Adresse2);
  AArticle.Adresse3 = LireChaine(AStocke.Adresse3);
  AArticle.Adresse4 = LireChaine(AStocke.Adresse4);
  AArticle.CodePostal = LireChaine(AStocke.CodePostal);
  // Despite their names, the three stored Numero fields hold idents, hence the conversion.
  // ARequise is false for the town, the region and the country, and the writing side passes false
  // as well, so the two directions treat these references alike.
  AArticle.NumeroVille = NumeroDIdentUTI(AErreur, TableUTI<TXiVilleBU>(), AStocke.NumeroVille, false);
  AArticle.NumeroRegion = NumeroDIdentUTI(AErreur, TableUTI<TXiRegionBU>(), AStocke.NumeroRegion, false);
  AArticle.NumeroPays = NumeroDIdentUTI(AErreur, TableUTI<TXiPaysBU>(), AStocke.NumeroPays, false);
  // The email and the telephone numbers use the Sensible pair of string functions, while the
  // postal address uses the ordinary pair. Moving a field from one pair to the other has to be
  // done in both directions, and would change how existing files are read.
  AArticle.Email = LireChaineSensible(AStocke.Email);
  AArticle.TelephoneFixe = {LireChaineSensible(AStocke.TelephoneFixe.Indicatif),
                            LireChaineSensible(AStocke.TelephoneFixe.Numero)};
  AArticle.TelephonePortable = {LireChaineSensible(AStocke.TelephonePortable.Indicatif),
                                LireChaineSensible(AStocke.TelephonePortable.Numero)};
  AArticle.AutorisationAccesConsoleHebergement = AStocke.AutorisationAccesConsoleHebergement;
  AArticle.MotDePasseTelechargementCertificat = AStocke.MotDePasseTelechargementCertificat.EnMotDePasse();
  AArticle.DateGenerationMotDePasseTelechargementCertificat = AStocke.DateGenerationMotDePasseTelechargementCertificat;
  // Taken from no stored field, and VersEnregistrementStocke does not save it. A user whose flag
  // was false when saved therefore comes back with true.
  AArticle.Synchronise = true;
}
void TNetUtilisateur::VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeUtilisateur& AArticle,
                                               TypeNetUtilisateur& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.FonctionsUtilisateur = AArticle.FonctionsUtilisateur;
  AStocke.CaracteristiquesUtilisateur = AArticle.CaracteristiquesUtilisateur;
  AStocke.Civilite = AArticle.Civilite;
  AStocke.Nom = AArticle.Nom;
  AStocke.Prenom = AArticle.Prenom;
  AStocke.SecretAuthentification = TypeNetSecretAuthentification::Depuis(AArticle.SecretAuthentification);
  // Already in stored form after this call and needs no cipher from the unit, whereas reading the
  // field back does need one.
  AStocke.GestionDoubleAuthentification = AArticle.GestionDoubleAuthentification.Depuis();
  AStocke.Adresse1 = EcrireChaine(AArticle.Adresse1);
  AStocke.Adresse2 = EcrireChaine(AArticle.Adresse2);
  AStocke.Adresse3 = EcrireChaine(AArticle.Adresse3);
  AStocke.Adresse4 = EcrireChaine(AArticle.Adresse4);
  AStocke.CodePostal = EcrireChaine(AArticle.CodePostal);
  // Writes idents into fields named Numero. Copying the number directly would compile, but the
  // next reading would take it for an ident and could attach the user to another town.
  AStocke.NumeroVille = IdentDeNumeroUTI(AErreur, TableUTI<TXiVilleBU>(), AArticle.NumeroVille, false);
  AStocke.NumeroRegion = IdentDeNumeroUTI(AErreur, TableUTI<TXiRegionBU>(), AArticle.NumeroRegion, false);
  AStocke.NumeroPays = IdentDeNumeroUTI(AErreur, TableUTI<TXiPaysBU>(), AArticle.NumeroPays, false);
  AStocke.Email = EcrireChaineSensible(AArticle.Email);
  // The braces fill the pair by position, dialling code first and then number, as the reading side
  // does. Both are strings, so an inversion would go unnoticed by the compiler.
  AStocke.TelephoneFixe = {EcrireChaineSensible(AArticle.TelephoneFixe.FIndicatif),
                           EcrireChaineSensible(AArticle.TelephoneFixe.FNumero)};
  AStocke.TelephonePortable = {EcrireChaineSensible(AArticle.TelephonePortable.FIndicatif),
                               EcrireChaineSensible(AArticle.TelephonePortable.FNumero)};
  AStocke.AutorisationAccesConsoleHebergement = AArticle.AutorisationAccesConsoleHebergement;
  AStocke.MotDePasseTelechargementCertificat =
      TypeNetMotDePasseOffusque::Depuis(AArticle.MotDePasseTelechargementCertificat);
  AStocke.DateGenerationMotDePasseTelechargementCertificat = AArticle.DateGenerationMotDePasseTelechargementCertificat;
}

// An assignment joins a data server, a user and a profile. The three lookups are independent: a
// problem with the first does not stop the other two, and AErreur is passed to each in turn.
void TNetAffectationUtilisateur::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetAffectationUtilisateur& AStocke,
                                                            TypeAffectationUtilisateur& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.NumeroServeurDonnees = NumeroDIdentUTI(AErreur, TableUTI<TXiServeurDonnees>(), AStocke.IdentServeurDonnees);
  AArticle.NumeroUtilisateur = NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateur>(), AStocke.IdentUtilisateur);
  AArticle.NumeroGroupeUtilisateurs =
      NumeroDIdentUTI(AErreur, TableUTI<TXiGroupeUtilisateurs>(), AStocke.IdentGroupeUtilisateurs);
  // Set on each reading because the record has no such field, as for users.
  // TNetModeleAffectationUtilisateur differs, as it stores its flag.
  AArticle.Synchronise = true;
}
void TNetAffectationUtilisateur::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                          const TypeAffectationUtilisateur& AArticle,
                                                          TypeNetAffectationUtilisateur& AStocke) {
  AStocke.Ident = AArticle.Ident;
  // The same number can exist in several tables, so each of the three must be paired with its own
  // table. Number 4 as a user and number 4 as a profile are unrelated and generally have different
  // idents.
  AStocke.IdentServeurDonnees = IdentDeNumeroUTI(AErreur, TableUTI<TXiServeurDonnees>(), AArticle.NumeroServeurDonnees);
  AStocke.IdentUtilisateur = IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateur>(), AArticle.NumeroUtilisateur);
  AStocke.IdentGroupeUtilisateurs =
      IdentDeNumeroUTI(AErreur, TableUTI<TXiGroupeUtilisateurs>(), AArticle.NumeroGroupeUtilisateurs);
}

// One row for each notification and recipient: it joins the two by their references and keeps the
// read mark, so one user's mark does not touch that of another.
void TNetCibleNotificationApplicative::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                                  const TypeNetCibleNotificationApplicative& AStocke,
                                                                  TypeCibleNotificationApplicative& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.NumeroNotificationApplicative =
      NumeroDIdentUTI(AErreur, TableUTI<TXiNotificationApplicative>(), AStocke.IdentNotificationApplicative);
  AArticle.NumeroUtilisateur = NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateur>(), AStocke.IdentUtilisateur);
  AArticle.Lu = AStocke.Lu;
}
void TNetCibleNotificationApplicative::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                                const TypeCibleNotificationApplicative& AArticle,
                                                                TypeNetCibleNotificationApplicative& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.IdentNotificationApplicative =
      IdentDeNumeroUTI(AErreur, TableUTI<TXiNotificationApplicative>(), AArticle.NumeroNotificationApplicative);
  // Recipients are looked up in TXiUtilisateur on both sides. Users of a data server, which live
  // in TXiUtilisateurServeurDonnees, cannot be recipients through this record.
  AStocke.IdentUtilisateur = IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateur>(), AArticle.NumeroUtilisateur);
  AStocke.Lu = AArticle.Lu;
}

void TNetContexteNotificationApplicative::DepuisEnregistrementStocke(
    Ref<IErreur>& AErreur, const TypeNetContexteNotificationApplicative& AStocke,
    TypeContexteNotificationApplicative& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.NumeroNotificationApplicative =
      NumeroDIdentUTI(AErreur, TableUTI<TXiNotificationApplicative>(), AStocke.IdentNotificationApplicative);
  AArticle.GenreContexte = AStocke.GenreContexte;
  // The table depends on the record: the ordinal of GenreContexte is the position in the tables
  // associated with that type. A kind of 2 takes the third table, and a kind beyond the last one
  // hands a nil table to the conversion.
  AArticle.NumeroContexte = NumeroDIdentUTI(
      AErreur, TableDuGenre(TypeInfo<TypeGenreContexteNotifApp>(), AStocke.GenreContexte), AStocke.IdentContexte);
  AArticle.Info = AStocke.Info;
}
void TNetContexteNotificationApplicative::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                                   const TypeContexteNotificationApplicative& AArticle,
                                                                   TypeNetContexteNotificationApplicative& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.IdentNotificationApplicative =
      IdentDeNumeroUTI(AErreur, TableUTI<TXiNotificationApplicative>(), AArticle.NumeroNotificationApplicative);
  AStocke.GenreContexte = AArticle.GenreContexte;
  // The kind written and the kind used to choose the table both come from the article. They must
  // stay the same value, or the next reading would look for the ident in a different table.
  AStocke.IdentContexte = IdentDeNumeroUTI(
      AErreur, TableDuGenre(TypeInfo<TypeGenreContexteNotifApp>(), AArticle.GenreContexte), AArticle.NumeroContexte);
  AStocke.Info = AArticle.Info;
}

void TNetIdSourceIdentifiant::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                         const TypeNetIdSourceIdentifiant& AStocke,
                                                         TypeIdSourceIdentifiant& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.NumeroUtilisateur = NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateur>(), AStocke.IdentUtilisateur);
  AArticle.SourceIdentifiant = AStocke.SourceIdentifiant;
  // The identifier is kept in the login type, as for the name of a sender account, and is turned
  // back only in memory. SourceIdentifiant beside it is copied as it is.
  AArticle.Identifiant = AStocke.Identifiant.EnLogin();
}
void TNetIdSourceIdentifiant::VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeIdSourceIdentifiant& AArticle,
                                                       TypeNetIdSourceIdentifiant& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.IdentUtilisateur = IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateur>(), AArticle.NumeroUtilisateur);
  AStocke.SourceIdentifiant = AArticle.SourceIdentifiant;
  // Counterpart of EnLogin on reading. The user reference just above is the only field of this
  // record that can report a lookup error.
  AStocke.Identifiant = TypeNetLoginOffusque::Depuis(AArticle.Identifiant);
}

void TNetInformationsExpediteur::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetInformationsExpediteur& AStocke,
                                                            TypeInformationsExpediteur& AArticle) {
  AArticle.Ident = AStocke.Ident;
  // Only the two kinds of users have a table; any other kind leaves the user at 0.
  AArticle.NumeroUtilisateur = 0;
  if (AStocke.GenreUtilisateur == GU_BaseUti)
    AArticle.NumeroUtilisateur = NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateur>(), AStocke.IdentUtilisateur);
  else if (AStocke.GenreUtilisateur == GU_ServeurDonnees)
    AArticle.NumeroUtilisateur =
        NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateurServeurDonnees>(), AStocke.IdentUtilisateur);
  AArticle.AdresseReponse = LireChaine(AStocke.AdresseReponse);
  AArticle.NumeroCompteExpediteur =
      NumeroDIdentUTI(AErreur, TableUTI<TXiCompteExpediteur>(), AStocke.IdentCompteExpediteur);
  AArticle.TousEnCopieCachee = AStocke.TousEnCopieCachee;
  AArticle.EnvoyerSurLeServeur = AStocke.EnvoyerSurLeServeur;
  AArticle.Utilise = AStocke.Utilise;
  AArticle.AUneQuestionSecrete = AStocke.AUneQuestionSecrete;
  AArticle.NumeroServeurDonnees = NumeroDIdentUTI(AErreur, TableUTI<TXiServeurDonnees>(), AStocke.IdentServeurDonnees);
  // The kind is kept even when it is neither of the two handled above, so a record of another kind
  // keeps its kind through a read and a save, though its user reference becomes 0.
  AArticle.GenreUtilisateur = AStocke.GenreUtilisateur;
}
void TNetInformationsExpediteur::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                          const TypeInformationsExpediteur& AArticle,
                                                          TypeNetInformationsExpediteur& AStocke) {
  AStocke.Ident = AArticle.Ident;
  // Starts at 0 so that a kind with no table writes no user. The kind decides how the number is
  // understood: user 12 of kind GU_BaseUti is searched in TXiUtilisateur, and user 12 of kind
  // GU_ServeurDonnees in TXiUtilisateurServeurDonnees.
  AStocke.IdentUtilisateur = 0;
  if (AArticle.GenreUtilisateur == GU_BaseUti)
    AStocke.IdentUtilisateur = IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateur>(), AArticle.NumeroUtilisateur);
  else if (AArticle.GenreUtilisateur == GU_ServeurDonnees)
    AStocke.IdentUtilisateur =
        IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateurServeurDonnees>(), AArticle.NumeroUtilisateur);
  AStocke.AdresseReponse = EcrireChaine(AArticle.AdresseReponse);
  AStocke.IdentCompteExpediteur =
      IdentDeNumeroUTI(AErreur, TableUTI<TXiCompteExpediteur>(), AArticle.NumeroCompteExpediteur);
  AStocke.TousEnCopieCachee = AArticle.TousEnCopieCachee;
  AStocke.EnvoyerSurLeServeur = AArticle.EnvoyerSurLeServeur;
  AStocke.Utilise = AArticle.Utilise;
  AStocke.AUneQuestionSecrete = AArticle.AUneQuestionSecrete;
  AStocke.IdentServeurDonnees = IdentDeNumeroUTI(AErreur, TableUTI<TXiServeurDonnees>(), AArticle.NumeroServeurDonnees);
  AStocke.GenreUtilisateur = AArticle.GenreUtilisateur;
}

// Follows TNetAffectationUtilisateur, with a server model in place of a server: it says which user
// would have which profile on servers of that model.
void TNetModeleAffectationUtilisateur::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                                  const TypeNetModeleAffectationUtilisateur& AStocke,
                                                                  TypeModeleAffectationUtilisateur& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.NumeroModeleServeurDonnees =
      NumeroDIdentUTI(AErreur, TableUTI<TXiModeleServeurDonnees>(), AStocke.IdentModeleServeurDonnees);
  AArticle.NumeroGroupeUtilisateurs =
      NumeroDIdentUTI(AErreur, TableUTI<TXiGroupeUtilisateurs>(), AStocke.IdentGroupeUtilisateurs);
  AArticle.NumeroUtilisateur = NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateur>(), AStocke.IdentUtilisateur);
  // Stored here, whereas users and real assignments are set to true on reading. A model saved with
  // false is therefore still false after a reload.
  AArticle.Synchronise = AStocke.Synchronise;
}
void TNetModeleAffectationUtilisateur::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                                const TypeModeleAffectationUtilisateur& AArticle,
                                                                TypeNetModeleAffectationUtilisateur& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.IdentModeleServeurDonnees =
      IdentDeNumeroUTI(AErreur, TableUTI<TXiModeleServeurDonnees>(), AArticle.NumeroModeleServeurDonnees);
  AStocke.IdentGroupeUtilisateurs =
      IdentDeNumeroUTI(AErreur, TableUTI<TXiGroupeUtilisateurs>(), AArticle.NumeroGroupeUtilisateurs);
  AStocke.IdentUtilisateur = IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateur>(), AArticle.NumeroUtilisateur);
  AStocke.Synchronise = AArticle.Synchronise;
}

namespace {

// The table of a family relation's element; nil (and the kind's error recorded) for another kind.
TXiClientServeur_* TableElementRelationFamilleUTI(Ref<IErreur>& AErreur, TXiClientServeur_* AUtilisateurs,
                                                  TXiClientServeur_* AGroupes, TypeGenreFamilleBU AGenre) {
  // Both tables are received as arguments because this is a free function and TableUTI belongs to
  // the unit. The same choice then serves reading and writing, which keeps the two in agreement.
  if (AGenre == GFBU_Utilisateur) return AUtilisateurs;
  if (AGenre == GFBU_GroupeUtilisateurs) return AGroupes;
  // Recorded under AErreur rather than raised, so the conversion of the record goes on and the
  // caller finds the cause in the error it passed.
  Ref<IErreur> erreur = Creer<TErreur>(true, Format(RS_ArticleInexistantPourLeGenre_S, {StringView(u"FamilleBU")}));
  AjouterResultatSousErreur(Ref<IResultat>(erreur), AErreur, {});
  return nullptr;
}

}  // namespace

void TNetRelationFamilleBU::DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TypeNetRelationFamilleBU& AStocke,
                                                       TypeRelationFamilleBU& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GenreElement = AStocke.GenreElement;
  TXiClientServeur_* table = TableElementRelationFamilleUTI(AErreur, TableUTI<TXiUtilisateur>(),
                                                            TableUTI<TXiGroupeUtilisateurs>(), AStocke.GenreElement);
  // With no table for the kind, the lookup is skipped and the element is 0. The error is already
  // in AErreur, and calling the conversion with a nil table could add a second one for the same
  // cause.
  AArticle.NumeroElement = table != nullptr ? NumeroDIdentUTI(AErreur, table, AStocke.IdentElement) : 0;
  AArticle.NumeroFamille = NumeroDIdentUTI(AErreur, TableUTI<TXiFamilleBU>(), AStocke.IdentFamille);
  AArticle.NumeroSousFamille = NumeroDIdentUTI(AErreur, TableUTI<TXiSousFamilleBU>(), AStocke.IdentSousFamille);
}
void TNetRelationFamilleBU::VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeRelationFamilleBU& AArticle,
                                                     TypeNetRelationFamilleBU& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.GenreElement = AArticle.GenreElement;
  TXiClientServeur_* table = TableElementRelationFamilleUTI(AErreur, TableUTI<TXiUtilisateur>(),
                                                            TableUTI<TXiGroupeUtilisateurs>(), AArticle.GenreElement);
  // The ident is searched in the table of the article's own kind. The family and the subfamily
  // that follow are converted even when the element could not be.
  AStocke.IdentElement = table != nullptr ? IdentDeNumeroUTI(AErreur, table, AArticle.NumeroElement) : 0;
  AStocke.IdentFamille = IdentDeNumeroUTI(AErreur, TableUTI<TXiFamilleBU>(), AArticle.NumeroFamille);
  AStocke.IdentSousFamille = IdentDeNumeroUTI(AErreur, TableUTI<TXiSousFamilleBU>(), AArticle.NumeroSousFamille);
}

void TNetSourceConnexionConnue::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                           const TypeNetSourceConnexionConnue& AStocke,
                                                           TypeSourceConnexionConnue& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.NumeroUtilisateur = NumeroDIdentUTI(AErreur, TableUTI<TXiUtilisateur>(), AStocke.IdentUtilisateur);
  AArticle.Genre = AStocke.Genre;
  // The three texts go through LireChaine while the kind and the dates are copied. LibelleSaisi is
  // kept apart from LibelleSysteme, so one can change without losing the other.
  AArticle.IdentifiantSysteme = LireChaine(AStocke.IdentifiantSysteme);
  AArticle.LibelleSysteme = LireChaine(AStocke.LibelleSysteme);
  AArticle.LibelleSaisi = LireChaine(AStocke.LibelleSaisi);
  AArticle.DatePremiereConnexion = AStocke.DatePremiereConnexion;
  AArticle.DateDerniereConnexion = AStocke.DateDerniereConnexion;
}
void TNetSourceConnexionConnue::VersEnregistrementStocke(Ref<IErreur>& AErreur,
                                                         const TypeSourceConnexionConnue& AArticle,
                                                         TypeNetSourceConnexionConnue& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.IdentUtilisateur = IdentDeNumeroUTI(AErreur, TableUTI<TXiUtilisateur>(), AArticle.NumeroUtilisateur);
  AStocke.Genre = AArticle.Genre;
  // Uses EcrireChaine for the same three fields that reading passes to LireChaine; a field treated
  // on one side only would not come back as it was.
  AStocke.IdentifiantSysteme = EcrireChaine(AArticle.IdentifiantSysteme);
  AStocke.LibelleSysteme = EcrireChaine(AArticle.LibelleSysteme);
  AStocke.LibelleSaisi = EcrireChaine(AArticle.LibelleSaisi);
  AStocke.DatePremiereConnexion = AArticle.DatePremiereConnexion;
  AStocke.DateDerniereConnexion = AArticle.DateDerniereConnexion;
}

// ---- Profiles

void TNetGroupeUtilisateurs::DepuisEnregistrementStocke(Ref<IErreur>&, const TypeNetGroupeUtilisateurs& AStocke,
                                                        TypeGroupeUtilisateurs& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Nom = AStocke.Nom;
  AArticle.Autorisations = static_cast<TypeGenreAutorisation>(AStocke.Autorisations);
  AArticle.ConnexionAutorisee = AStocke.ConnexionAutorisee;
  // The rights are copied before the handler is called, so the handler receives a complete article
  // and what it changes in it is what remains.
  AArticle.Droits = AStocke.Droits;
  AArticle.DeconnexionAuto = AStocke.DeconnexionAuto;
  AArticle.DelaiDeconnexion = AStocke.DelaiDeconnexion;
  AArticle.OrigineCreation = AStocke.OrigineCreation;
  AArticle.Synchronise = true;
  // Without a handler the profile stays as stored. With one, the administrators' profile is
  // handled whatever the versions, and the other profiles only when the file is older than the
  // base.
  if (const Ref<IGestionnaireLectureVersionUTI>& gestionnaire = GestionnaireLectureVersion()) {
    IInfosNetBase* infos = InfosNetBase().get();
    if (AArticle.Autorisations == GA_Admin) {
      gestionnaire->TraiterGroupeAdministrateurs(infos, AArticle, AStocke.Droits);
    } else if (infos != nullptr && infos->GetVersionFichier() < infos->GetVersionBase()) {
      if (infos->GetVersionFichier() < VersionNetXiUTI_9_0_0())
        gestionnaire->TraiterGroupeAvant_9_0_0(infos, AArticle, {AStocke.Droits, TBytes{}});
      else
        gestionnaire->TraiterGroupe(infos, AArticle);
    }
  }
  // Picks the action by its class, so other post-reading actions of the unit are left alone. It is
  // activated at each profile read, and Executer decides later, profile by profile, whether there
  // is anything to change.
  for (const auto& action : ActionsPostLecture())
    if (dynamic_cast<TActionModificationOrigineCreationGroupeAdministration*>(action.get()) != nullptr)
      action->Activer();
}
void TNetGroupeUtilisateurs::VersEnregistrementStocke(Ref<IErreur>&, const TypeGroupeUtilisateurs& AArticle,
                                                      TypeNetGroupeUtilisateurs& AStocke) {
  AStocke.Ident = AArticle.Ident;
  AStocke.Nom = AArticle.Nom;
  // The enumeration is stored as a 32-bit number, and reading casts it back without a range check.
  // Renumbering the values of TypeGenreAutorisation would change the meaning of existing files.
  AStocke.Autorisations = static_cast<uint32_t>(AArticle.Autorisations);
  AStocke.ConnexionAutorisee = AArticle.ConnexionAutorisee;
  AStocke.Droits = AArticle.Droits;
  AStocke.DeconnexionAuto = AArticle.DeconnexionAuto;
  AStocke.DelaiDeconnexion = AArticle.DelaiDeconnexion;
  AStocke.OrigineCreation = AArticle.OrigineCreation;
}

// Works on one profile given by its number and changes it only when its creation origin is
// OCGU_Admin. It returns nil on each path, so a profile that cannot be read is passed over without
// an error. A second run finds OCGU_Utilisateur and changes nothing.
Ref<IErreur> TActionModificationOrigineCreationGroupeAdministration::Executer(uint32_t ANumero) {
  TypeGroupeUtilisateurs groupe;
  if (FGroupes == nullptr || !FGroupes->LireArticle(ANumero, &groupe)) return nullptr;
  if (groupe.OrigineCreation != OCGU_Admin) return nullptr;
  groupe.OrigineCreation = OCGU_Utilisateur;
  FGroupes->ModifierArticle(ANumero, &groupe);
  return nullptr;
}

// ---- Run states of the server tables

namespace {

// Written at the head of each table's states and compared on reading. If one table's entries were
// read with the wrong length, the next header would not match and the reading would stop there.
constexpr uint32_t cMarqueurEtatsVolatilsUTI = 0x01020304u;

// One entry as read, held until the whole table has been checked. It names its server by Ident,
// since numbers may differ between the base that wrote the states and the one that reads them.
struct TypeEtatVolatilUTI {
  uint32_t Ident;
  TypeEtatServeur Etat;
  Guid UtilisePar;
};

// Writes the header, then for each server its ident, its state and the 16 bytes of UtilisePar.
// LireEtatsServeursUTI reads the entries in this order, so any change here has to be made there
// too.
template <class TArticle>
void EcrireEtatsServeursUTI(TNetXiBaseUtilisateurs& AUnite, IFormatter& AFormateur) {
  // The qualified name calls the base version directly. A plain call would reach the override of
  // the server unit, which calls this function again, and the recursion would not end.
  AUnite.TNetXiBaseUtilisateurs::EcrireEtatsVolatils(AFormateur);
  TXiClientServeur_* table = AUnite.Table();
  if (table == nullptr) return;
  TArticle article{};
  for (uint32_t numero : table->GetNumeros()) {
    if (!table->LireArticle(numero, &article)) continue;
    AFormateur.WriteInteger(static_cast<int32_t>(article.Ident));
    AFormateur.WriteInteger(static_cast<int32_t>(article.Etat));
    const std::array<uint8_t, 16> octets = article.UtilisePar.ToBytes();
    AFormateur.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  }
}

// Expects the header to have been read already by LireEnteteEtatsVolatils. That check made the
// count in the stream equal to the table's, so the count is not passed on and the table gives the
// number of entries to read.
template <class TArticle>
void LireEtatsServeursUTI(TNetXiBaseUtilisateurs& AUnite, IFormatter& AFormateur) {
  TXiClientServeur_* table = AUnite.Table();
  const auto nombre = static_cast<size_t>(NombreArticles(table));
  // Everything is read, and each state checked, before the first one is applied.
  std::vector<TypeEtatVolatilUTI> etats;
  etats.reserve(nombre);
  for (size_t i = 0; i < nombre; ++i) {
    TypeEtatVolatilUTI etat{};
    etat.Ident = static_cast<uint32_t>(AFormateur.ReadInteger());
    const int32_t ordinal = AFormateur.ReadInteger();
    // Checked before the cast, so a value outside ES_Arrete to ES_EnService does not become a
    // state. The exception leaves before the second loop, with no server of this table changed.
    if (ordinal < ES_Arrete || ordinal > ES_EnService) throw Exception(String(RS_DecalageEtatsVolatils));
    etat.Etat = static_cast<TypeEtatServeur>(ordinal);
    std::array<uint8_t, 16> octets{};
    AFormateur.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    etat.UtilisePar = Guid::FromBytes(octets.data());
    etats.push_back(etat);
  }
  TArticle article{};
  for (const TypeEtatVolatilUTI& etat : etats) {
    const uint32_t numero = table->NumeroDIdent(etat.Ident);
    // An ident unknown to this table gives 0 and its entry is dropped, while the others are still
    // applied. Reading the article first matters: only the two state fields are replaced, and the
    // other fields go back as they were.
    if (numero == 0 || !table->LireArticle(numero, &article)) continue;
    article.Etat = etat.Etat;
    article.UtilisePar = etat.UtilisePar;
    table->ModifierArticle(numero, &article);
  }
}

}  // namespace

// Writes the header alone, which is the whole output for a table without run states. The server
// units add their entries after it.
void TNetXiBaseUtilisateurs::EcrireEtatsVolatils(IFormatter& AFormateur) {
  AFormateur.WriteCardinal(cMarqueurEtatsVolatilsUTI);
  AFormateur.WriteCardinal(static_cast<uint32_t>(::orv::NombreArticles(Table())));
}

void TNetXiBaseUtilisateurs::LireEnteteEtatsVolatils(IFormatter& AFormateur) {
  // The marker is tested first, because a count read from a shifted stream would mean nothing and
  // would give the wrong message. With the marker right, a stream written for 3 servers and read
  // into a table of 4 raises RS_DecalageNombreArticles.
  if (AFormateur.ReadCardinal() != cMarqueurEtatsVolatilsUTI) throw Exception(String(RS_DecalageEtatsVolatils));
  if (AFormateur.ReadCardinal() != static_cast<uint32_t>(::orv::NombreArticles(Table())))
    throw Exception(String(RS_DecalageNombreArticles));
}

// Counterpart of the header-only writing: nothing follows the header for such a table, so checking
// it also leaves the formatter at the start of the next one.
void TNetXiBaseUtilisateurs::LireEtatsVolatils(IFormatter& AFormateur) { LireEnteteEtatsVolatils(AFormateur); }

void TNetServeurDonnees::EcrireEtatsVolatils(IFormatter& AFormateur) {
  EcrireEtatsServeursUTI<TypeServeurDonnees>(*this, AFormateur);
}

void TNetServeurDonnees::LireEtatsVolatils(IFormatter& AFormateur) {
  // The header has to be consumed first. Otherwise its marker would be taken for the first ident,
  // and the entry count would not have been compared with the table.
  LireEnteteEtatsVolatils(AFormateur);
  LireEtatsServeursUTI<TypeServeurDonnees>(*this, AFormateur);
}

// Differs from the data servers only by the article type, which must have Ident, Etat and
// UtilisePar for the shared functions to compile.
void TNetServeurSecondaire::EcrireEtatsVolatils(IFormatter& AFormateur) {
  EcrireEtatsServeursUTI<TypeServeurSecondaire>(*this, AFormateur);
}

void TNetServeurSecondaire::LireEtatsVolatils(IFormatter& AFormateur) {
  // This table has its own header and count, so a difference in the number of secondary servers is
  // found here, apart from the check made for the data servers.
  LireEnteteEtatsVolatils(AFormateur);
  LireEtatsServeursUTI<TypeServeurSecondaire>(*this, AFormateur);
}

}  // namespace orv
