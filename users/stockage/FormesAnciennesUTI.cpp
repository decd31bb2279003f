/*
 * Turns user, profile, server and notification records of earlier layouts into the in-memory
 * articles in use today. Each DepuisEnregistrementStocke gets a record already laid out as its
 * version stored it and fills the article from it. The user units hand the common fields to one of
 * two shared templates, one for records with enciphered personal data and one for records that
 * held them in clear, then settle what differs: the secret, the double authentication, the
 * functions. Profiles go through a template of their own, which passes the old rights to the
 * reading handler. A last step, run after the reading, deletes up to two users through the users
 * service.
 */
#include "users/stockage/FormesAnciennesUTI.h"

#include <algorithm>

#include "database/base/ExceptionsNet.h"
#include "users/schema/ServiceUtilisateur.h"

namespace orv {

// ---- Account secrets

TypeSecretAuthentification TypeNetSecretAuthentificationAvantExpirationMDPStocke::EnSecret() const {
  TypeNetSecretAuthentificationAvantExpirationMDP ancien;
  ancien.StatutMDP = StatutMDP;
  ancien.EmpreinteNumerique = EmpreinteNumerique.EnMotDePasse();
  ancien.Alea = Alea.EnMotDePasse();
  ancien.DateModif = DateModif;
  ancien.MotDePasseInitial = MotDePasseInitial.EnMotDePasse();
  ancien.Login = Login.EnLogin();
  return TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantExpirationMDP(ancien);
}

// Same path as the conversion above, with DateSignalementMDPExpire carried along and a factory of
// its own. The shared user template calls EnSecret by name, so the type of the record's secret
// decides which of the two conversions runs.
TypeSecretAuthentification TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLoginStocke::EnSecret() const {
  TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin ancien;
  ancien.StatutMDP = StatutMDP;
  ancien.EmpreinteNumerique = EmpreinteNumerique.EnMotDePasse();
  ancien.Alea = Alea.EnMotDePasse();
  ancien.DateModif = DateModif;
  ancien.DateSignalementMDPExpire = DateSignalementMDPExpire;
  ancien.MotDePasseInitial = MotDePasseInitial.EnMotDePasse();
  ancien.Login = Login.EnLogin();
  return TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(ancien);
}

// ---- Users

TypeFonctionsUtilisateur FonctionsDepuisGenreAncien(TypeOldGenreUtilisateur AGenre, bool AAdminPotentiel) {
  // Replaces the single old kind by a set of functions. OGU_SuperAdministrateur gives four at
  // once, including FU_SPRHistorique, the function that TConvertisseurUtilisateurAvant8_0_9_0 may
  // look for after the reading. OGU_Invite, OGU_ENT and OGU_SSO have no set and end in the
  // exception.
  TypeFonctionsUtilisateur fonctions;
  if (AGenre == OGU_Standard)
    fonctions = {FU_UtilisateurBase};
  else if (AGenre == OGU_SuperAdministrateur)
    fonctions = {FU_UtilisateurBase, FU_AdministrateurReseau, FU_SuperAdministrateur, FU_SPRHistorique};
  else
    throw EArticleAIgnorer(String(RS_GenreUtilisateurNonGere));
  // Added on top of whichever set was chosen: OGU_Standard with the flag gives FU_UtilisateurBase
  // and FU_AdminBasePotentiel. The flag cannot save a user of an unmapped kind, since the throw
  // comes first.
  if (AAdminPotentiel) fonctions.Inclure(FU_AdminBasePotentiel);
  return fonctions;
}

namespace {

// The fields the forms from 8.0.0 to 12 share with the current one; the e-mail and the telephones
// were stored at the sensitivities given. The double authentication is left to the caller.
template <class TUnite, class TStocke>
void LireUtilisateurFormesAnciennesUTI(TUnite& AUnite, Ref<IErreur>& AErreur, const TStocke& AStocke,
                                       TypeUtilisateur& AArticle, TypeSensibiliteDonnees AEmail,
                                       TypeSensibiliteDonnees ATelephones) {
  // The template reads the record by member names, so each layout passed in must spell them alike.
  // Their types may differ, as those of the stored secrets do.
  AArticle.Ident = AStocke.Ident;
  AArticle.FonctionsUtilisateur = AStocke.FonctionsUtilisateur;
  // The 8.0.2 and 8.0.0 records have no such member. The test is settled at compile time for each
  // record type, so the assignment is discarded for them instead of failing to compile, and the
  // article gets an empty value rather than what it held before.
  if constexpr (requires { AStocke.CaracteristiquesUtilisateur; })
    AArticle.CaracteristiquesUtilisateur = AStocke.CaracteristiquesUtilisateur;
  else
    AArticle.CaracteristiquesUtilisateur = {};
  AArticle.Civilite = AStocke.Civilite;
  AArticle.Nom = AStocke.Nom;
  AArticle.Prenom = AStocke.Prenom;
  AArticle.SecretAuthentification = AStocke.SecretAuthentification.EnSecret();
  AArticle.Adresse1 = AUnite.ChaineAncienne(AStocke.Adresse1);
  AArticle.Adresse2 = AUnite.ChaineAncienne(AStocke.Adresse2);
  AArticle.Adresse3 = AUnite.ChaineAncienne(AStocke.Adresse3);
  AArticle.Adresse4 = AUnite.ChaineAncienne(AStocke.Adresse4);
  AArticle.CodePostal = AUnite.ChaineAncienne(AStocke.CodePostal);
  // The link is passed on with the table it points to. The final false marks it as not required,
  // for the region and the country too, whereas a secondary server's link to its data server
  // passes true. The template keyword is needed because the type of AUnite is itself a template
  // parameter.
  AArticle.NumeroVille =
      AUnite.NumeroAncien(AErreur, AUnite.template TableAncienne<TXiVilleBU>(), AStocke.NumeroVille, false);
  AArticle.NumeroRegion =
      AUnite.NumeroAncien(AErreur, AUnite.template TableAncienne<TXiRegionBU>(), AStocke.NumeroRegion, false);
  AArticle.NumeroPays =
      AUnite.NumeroAncien(AErreur, AUnite.template TableAncienne<TXiPaysBU>(), AStocke.NumeroPays, false);
  // The sensitivity goes with the value, so it must be the one used when the file was written. For
  // the e-mail and the telephones in turn, the callers give SD_Normale twice up to the 8.0.11
  // form, SD_Sensible then SD_Normale for the 8.0.12 form, and SD_Sensible twice for the 11.0 and
  // 13.0 forms.
  AArticle.Email = AUnite.EnChaineChiffreeSensible(AStocke.Email, AEmail);
  // The two parts of a telephone are separate enciphered strings, so each is converted on its own,
  // at the same sensitivity.
  AArticle.TelephoneFixe = {AUnite.EnChaineChiffreeSensible(AStocke.TelephoneFixe.Indicatif, ATelephones),
                            AUnite.EnChaineChiffreeSensible(AStocke.TelephoneFixe.Numero, ATelephones)};
  AArticle.TelephonePortable = {AUnite.EnChaineChiffreeSensible(AStocke.TelephonePortable.Indicatif, ATelephones),
                                AUnite.EnChaineChiffreeSensible(AStocke.TelephonePortable.Numero, ATelephones)};
  AArticle.AutorisationAccesConsoleHebergement = AStocke.AutorisationAccesConsoleHebergement;
  AArticle.MotDePasseTelechargementCertificat = AStocke.MotDePasseTelechargementCertificat.EnMotDePasse();
  AArticle.DateGenerationMotDePasseTelechargementCertificat = AStocke.DateGenerationMotDePasseTelechargementCertificat;
  // None of the older user records stores this flag, so it is set here instead of being left at
  // the article's former value.
  AArticle.Synchronise = true;
}

// The fields of the forms before 7.0.1, where the personal data were in clear: they are
// enciphered here (the e-mail and the telephones as sensitive data). The functions come from the
// old kind of user; EArticleAIgnorer for a kind no longer handled. The secret is the caller's.
template <class TUnite, class TStocke>
void LireUtilisateurClairFormesAnciennesUTI(TUnite& AUnite, Ref<IErreur>& AErreur, const TStocke& AStocke,
                                            TypeUtilisateur& AArticle) {
  // Keep this first: for an unmapped kind it throws before anything has been written to the
  // article, before a link is looked up and before a value is enciphered.
  AArticle.FonctionsUtilisateur = FonctionsDepuisGenreAncien(AStocke.GenreUtilisateur, AStocke.AdminPotentiel);
  AArticle.Ident = AStocke.Ident;
  // The two clear layouts have no characteristics, so no compile-time test is needed here as it is
  // in the other template.
  AArticle.CaracteristiquesUtilisateur = {};
  AArticle.Civilite = AStocke.Civilite;
  AArticle.Nom = AStocke.Nom;
  AArticle.Prenom = AStocke.Prenom;
  // Fetched once for the whole record. When no provider is found the exception is a plain
  // Exception, which AbandonnerSiIgnoreFormesAnciennesUTI does not catch: the reading stops there
  // instead of leaving out one user after another.
  IFournisseurChiffreurs& fournisseur = AUnite.FournisseurAncien();
  AArticle.Adresse1.ChiffrerAvecFournisseur(AStocke.Adresse1, fournisseur);
  AArticle.Adresse2.ChiffrerAvecFournisseur(AStocke.Adresse2, fournisseur);
  AArticle.Adresse3.ChiffrerAvecFournisseur(AStocke.Adresse3, fournisseur);
  AArticle.Adresse4.ChiffrerAvecFournisseur(AStocke.Adresse4, fournisseur);
  AArticle.CodePostal.ChiffrerAvecFournisseur(AStocke.CodePostal, fournisseur);
  AArticle.NumeroVille =
      AUnite.NumeroAncien(AErreur, AUnite.template TableAncienne<TXiVilleBU>(), AStocke.NumeroVille, false);
  AArticle.NumeroRegion =
      AUnite.NumeroAncien(AErreur, AUnite.template TableAncienne<TXiRegionBU>(), AStocke.NumeroRegion, false);
  AArticle.NumeroPays =
      AUnite.NumeroAncien(AErreur, AUnite.template TableAncienne<TXiPaysBU>(), AStocke.NumeroPays, false);
  AArticle.Email.ChiffrerAvecFournisseur(AStocke.Email, fournisseur);
  // The area code and the number are first joined in a clear TypeTelephone, which the factory then
  // enciphers with the same provider as the addresses.
  AArticle.TelephoneFixe = TypeTelephoneChiffre::CreateDepuisTypeTelephone(
      TypeTelephone(AStocke.TelephoneFixe.FIndicatif, AStocke.TelephoneFixe.FNumero), fournisseur);
  AArticle.TelephonePortable = TypeTelephoneChiffre::CreateDepuisTypeTelephone(
      TypeTelephone(AStocke.TelephonePortable.FIndicatif, AStocke.TelephonePortable.FNumero), fournisseur);
  AArticle.AutorisationAccesConsoleHebergement = AStocke.AutorisationAccesConsoleHebergement;
  AArticle.MotDePasseTelechargementCertificat = AStocke.MotDePasseTelechargementCertificat.EnMotDePasse();
  AArticle.DateGenerationMotDePasseTelechargementCertificat = AStocke.DateGenerationMotDePasseTelechargementCertificat;
  AArticle.Synchronise = true;
}

// Runs a conversion of the oldest forms: a user of a kind no longer handled is left out of the
// table (the abandon error replaces the out error); any other exception goes up.
template <class TLecture>
void AbandonnerSiIgnoreFormesAnciennesUTI(Ref<IErreur>& AErreur, TLecture ALecture) {
  try {
    ALecture();
  } catch (const EArticleAIgnorer& e) {
    // Both callers test the kind of user before looking up a link, so for a skipped user the error
    // replaced here is the one the unit was handed, not one raised by the same record. The abandon
    // error carries the exception's message.
    AErreur = CreerErreurAbandonLectureArticle(e.Message());
  }
}

}  // namespace

// Differs from the 11.0 form by the type of the stored secret, which also holds the expiry report
// date; the template picks the right EnSecret through that type.
void TNetUtilisateurAvant_13_0::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                           const TypeNetUtilisateurAvant_13_0& AStocke,
                                                           TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Sensible, SD_Sensible);
  // The double authentication is deciphered with the unit's cipher and a sensitivity of its own,
  // independent of the two given to the template above. The next forms change these three
  // sensitivities one by one.
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Sensible);
}

void TNetUtilisateurAvant_11_0::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                           const TypeNetUtilisateurAvant_11_0& AStocke,
                                                           TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Sensible, SD_Sensible);
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Sensible);
}

// The record type is an alias of the 11.0 one, so the compiler cannot tell if a file is given to
// the wrong unit; the sensitivities alone separate them. Here the telephones are at SD_Normale,
// while the e-mail and the double authentication are at SD_Sensible.
void TNetUtilisateurAvant_8_0_12::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                             const TypeNetUtilisateurAvant_8_0_12& AStocke,
                                                             TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Sensible, SD_Normale);
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Sensible);
}

// One step further back: the e-mail is at SD_Normale as well, and the double authentication is the
// one value still read at SD_Sensible.
void TNetUtilisateurAvant_8_0_11::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                             const TypeNetUtilisateurAvant_8_0_11& AStocke,
                                                             TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Normale, SD_Normale);
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Sensible);
}

// From this form down to 8.0.0, each sensitivity named is SD_Normale.
void TNetUtilisateurAvant_8_0_10::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                             const TypeNetUtilisateurAvant_8_0_10& AStocke,
                                                             TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Normale, SD_Normale);
  // A double authentication whose values do not decipher starts again from nothing.
  try {
    // The other forms let a failure here leave the method. This one keeps the user, whose
    // remaining fields were already read above, and resets the double authentication in the
    // handler, which also clears anything a partial result could have left.
    AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
        AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Normale);
  } catch (const Exception&) {
    AArticle.GestionDoubleAuthentification.Initialiser();
  }
}

// The stored double authentication has the shorter layout of four fields here, so Deserialiser is
// given another argument type although the call reads the same as in the other forms.
void TNetUtilisateurAvant_8_0_5::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetUtilisateurAvant_8_0_5& AStocke,
                                                            TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Normale, SD_Normale);
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Normale);
}

// The record also holds IdentO365, which the template does not name and which is thus left behind.
void TNetUtilisateurAvant_8_0_4::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetUtilisateurAvant_8_0_4& AStocke,
                                                            TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Normale, SD_Normale);
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Normale);
}

// Without characteristics in the record, the template gives the article an empty value for them.
void TNetUtilisateurAvant_8_0_2::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetUtilisateurAvant_8_0_2& AStocke,
                                                            TypeUtilisateur& AArticle) {
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Normale, SD_Normale);
  AArticle.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
      AStocke.GestionDoubleAuthentification, ChiffreurAncien(), SD_Normale);
}

void TNetUtilisateurAvant_8_0_0::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetUtilisateurAvant_8_0_0& AStocke,
                                                            TypeUtilisateur& AArticle) {
  // The record holds no double authentication, so there is nothing to deserialise. The login test
  // must come after this call, which sets both the secret it looks at and the functions it
  // extends; a function included earlier would be overwritten.
  LireUtilisateurFormesAnciennesUTI(*this, AErreur, AStocke, AArticle, SD_Normale, SD_Normale);
  // The historical supervisor was known by its login alone.
  if (AArticle.SecretAuthentification.Login.ValeurEnClair() == u"SPR")
    AArticle.FonctionsUtilisateur.Inclure(FU_SPRHistorique);
}

void TNetUtilisateurAvant_7_0_1::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetUtilisateurAvant_7_0_1& AStocke,
                                                            TypeUtilisateur& AArticle) {
  AbandonnerSiIgnoreFormesAnciennesUTI(AErreur, [&] {
    // When the kind of user is not handled this call throws, so the secret on the next line is not
    // converted for a user who is left out.
    LireUtilisateurClairFormesAnciennesUTI(*this, AErreur, AStocke, AArticle);
    AArticle.SecretAuthentification = AStocke.SecretAuthentification.EnSecret();
  });
}

void TNetUtilisateurAvant_6_0_1::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                            const TypeNetUtilisateurAvant_6_0_1& AStocke,
                                                            TypeUtilisateur& AArticle) {
  AbandonnerSiIgnoreFormesAnciennesUTI(AErreur, [&] {
    // The template leaves the secret alone, and this layout has none to convert: it is made from
    // the stored login and password instead.
    LireUtilisateurClairFormesAnciennesUTI(*this, AErreur, AStocke, AArticle);
    // A hidden password was the user's own; the salt is a new random one (see Convertir).
    AArticle.SecretAuthentification.Convertir(AStocke.LoginUtilisateur.EnLogin(), AStocke.MotDePasse.EnMotDePasse(),
                                              AStocke.MasquerMdP, static_cast<int32_t>(AStocke.Ident));
    // The record has no date for the password, so the moment of the reading stands in. A file read
    // twice without being saved in between gives two different dates.
    AArticle.SecretAuthentification.DateModif_ = Now();
  });
}

// ---- Profiles

namespace {

// The writer product whose files hold the rights of the first kind of business client only.
constexpr int32_t cProduitDroitsPremierGenreFormesAnciennesUTI = 4;

// The fields as the current form reads them; the rights by the writer product; then the reading
// handler and the post-reading action as for a current profile.
template <class TUnite, class TStocke>
void LireGroupeFormesAnciennesUTI(TUnite& AUnite, const TStocke& AStocke, TypeGroupeUtilisateurs& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.Nom = AStocke.Nom;
  // Stored as a plain number and cast without any check, so the numeric values of
  // TypeGenreAutorisation are part of the file format.
  AArticle.Autorisations = static_cast<TypeGenreAutorisation>(AStocke.Autorisations);
  AArticle.ConnexionAutorisee = AStocke.ConnexionAutorisee;
  AArticle.DeconnexionAuto = AStocke.DeconnexionAuto;
  AArticle.DelaiDeconnexion = AStocke.DelaiDeconnexion;
  AArticle.OrigineCreation = AStocke.OrigineCreation;
  AArticle.Synchronise = true;
  // May be null. The tests below allow for it, and the administrators' branch hands the pointer to
  // the handler as it is, null included.
  IInfosNetBase* infos = AUnite.InfosNetBase().get();
  // Empty from the start, because the handler receives it even when the rights are taken straight
  // from the record.
  TypeDroitsGenreClientMetierAvant_9_0_0 anciens{};
  if (infos != nullptr &&
      static_cast<int32_t>(infos->GetProduitEcrivain()) == cProduitDroitsPremierGenreFormesAnciennesUTI) {
    // For this writer, the GCM_Tabrix entry becomes the profile's rights at once, and anciens
    // stays empty.
    AArticle.Droits = AStocke.Droits[GCM_Tabrix];
  } else {
    // For another writer, or without information on the base, the article starts with no rights
    // and the old ones are put aside for the handler. Without a handler, the profile keeps this
    // empty set.
    AArticle.Droits.clear();
    anciens = AStocke.Droits;
  }
  // Administrators go to the handler whatever the file's version. Other profiles go there just
  // when the file is older than the base, which cannot be told without infos. At equal versions a
  // non-administrator profile keeps the rights set above.
  if (const Ref<IGestionnaireLectureVersionUTI>& gestionnaire = AUnite.GestionnaireLectureVersion()) {
    if (AArticle.Autorisations == GA_Admin)
      gestionnaire->TraiterGroupeAdministrateurs(infos, AArticle, anciens[GCM_Tabrix]);
    else if (infos != nullptr && infos->GetVersionFichier() < infos->GetVersionBase())
      gestionnaire->TraiterGroupeAvant_9_0_0(infos, AArticle, anciens);
  }
  // Runs for each profile read, so a matching action can be activated several times during one
  // reading. Actions of other types give a null cast and are passed over.
  for (const auto& action : AUnite.ActionsPostLecture())
    if (dynamic_cast<TActionModificationOrigineCreationGroupeAdministration*>(action.get()) != nullptr)
      action->Activer();
}

}  // namespace

// The error parameter is unnamed because a profile has no link to look up and the shared template
// reports nothing.
void TNetGroupeUtilisateursAvant_9_0_0::DepuisEnregistrementStocke(Ref<IErreur>&,
                                                                   const TypeNetGroupeUtilisateursAvant_9_0_0& AStocke,
                                                                   TypeGroupeUtilisateurs& AArticle) {
  LireGroupeFormesAnciennesUTI(*this, AStocke, AArticle);
}

// The IdentO365 of this layout is not named by the template, so both profile forms can share it.
void TNetGroupeUtilisateursAvant_8_0_4::DepuisEnregistrementStocke(Ref<IErreur>&,
                                                                   const TypeNetGroupeUtilisateursAvant_8_0_4& AStocke,
                                                                   TypeGroupeUtilisateurs& AArticle) {
  LireGroupeFormesAnciennesUTI(*this, AStocke, AArticle);
}

// ---- Servers and notifications

void TNetServeurDonneesAvant_8_0_3::DepuisEnregistrementStocke(Ref<IErreur>&,
                                                               const TypeNetServeurDonneesAvant_8_0_3& AStocke,
                                                               TypeServeurDonnees& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GUID = AStocke.GUID;
  AArticle.NomSysteme = AStocke.NomSysteme;
  AArticle.NomPublie = AStocke.NomPublie;
  AArticle.FichierBase = AStocke.FichierBase;
  AArticle.NbJetonsReserves = AStocke.NbJetonsReserves;
  AArticle.NbLimiteJetons = AStocke.NbLimiteJetons;
  // The first form of the parameters holds the ports as texts; CreateDepuisV1 turns it into the
  // current type, for the secondary servers as well.
  AArticle.ParametresPublication = TypeParametresPublication::CreateDepuisV1(AStocke.ParametresPublicationV1);
}

void TNetServeurSecondaireAvant_8_0_3::DepuisEnregistrementStocke(Ref<IErreur>& AErreur,
                                                                  const TypeNetServeurSecondaireAvant_8_0_3& AStocke,
                                                                  TypeServeurSecondaire& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GUID = AStocke.GUID;
  AArticle.NomPublie = AStocke.NomPublie;
  AArticle.Genre = AStocke.Genre;
  // This link is passed as required, unlike a user's town, region or country, and AErreur goes
  // along with it.
  AArticle.NumeroServeurDonnees =
      NumeroAncien(AErreur, TableAncienne<TXiServeurDonnees>(), AStocke.IdentServeurDonnees, true);
  AArticle.ParametresPublication = TypeParametresPublication::CreateDepuisV1(AStocke.ParametresPublicationV1);
}

void TNetNotificationApplicativeUTIAvant_8_0_6::DepuisEnregistrementStocke(
    Ref<IErreur>&, const TypeNetNotificationApplicative& AStocke, TypeNotificationApplicativeCP& AArticle) {
  AArticle.Ident = AStocke.Ident;
  AArticle.GenreNotifApp = AStocke.GenreNotifApp;
  // The title and the message are the enciphered strings of this record and go through the unit;
  // the other fields are copied as they are.
  AArticle.Titre = ChaineAncienne(AStocke.Titre);
  AArticle.Message = ChaineAncienne(AStocke.Message);
  AArticle.DateExpiration = AStocke.DateExpiration;
  AArticle.DateCreation = AStocke.DateCreation;
}

// ---- After reading a file older than 8.0.9

namespace {

// The first user, by article number, holding AFonction; 0 when none.
uint32_t PremierUtilisateurFormesAnciennesUTI(TXiClientServeur_& AUtilisateurs, TypeFonctionUtilisateur AFonction) {
  // Sorting makes the answer independent of the order in which the table lists its numbers. With
  // numbers 7, 3 and 5, and the function held by 7 and 5, the result is 5. A number whose article
  // cannot be read is skipped. The result 0 doubles as false in the callers' tests.
  TNumerosArticles numeros = AUtilisateurs.GetNumeros();
  std::sort(numeros.begin(), numeros.end());
  TypeUtilisateur utilisateur;
  for (uint32_t numero : numeros)
    if (AUtilisateurs.LireArticle(numero, &utilisateur) && utilisateur.FonctionsUtilisateur.Contient(AFonction))
      return numero;
  return 0;
}

}  // namespace

Ref<IErreur> TConvertisseurUtilisateurAvant8_0_9_0::TraiterPostLecture() {
  // A missing base, table or service ends the step without an error, so the reading of the file is
  // not affected.
  TXiClientServeur_* utilisateurs = FBaseXi != nullptr ? FBaseXi->GetTable(TXiUtilisateur::StaticClassType()) : nullptr;
  if (utilisateurs == nullptr) return nullptr;
  Ref<IServiceUtilisateur> service =
      Interroger<IServiceUtilisateur>(FBaseXi->GetServiceDeGuid(IServiceUtilisateur::IID));
  if (!service) return nullptr;
  // One user at most is deleted for each function: further holders stay. The second search reads
  // the table again, after the first deletion.
  if (const uint32_t supprime = PremierUtilisateurFormesAnciennesUTI(*utilisateurs, FU_Supprime))
    service->Supprimer(supprime);
  if (FAvecSPRHistorique)
    if (const uint32_t historique = PremierUtilisateurFormesAnciennesUTI(*utilisateurs, FU_SPRHistorique))
      service->Supprimer(historique);
  return nullptr;
}

}  // namespace orv
