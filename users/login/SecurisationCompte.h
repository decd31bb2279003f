// What the server asks of a user at login to secure the account (personalise the password, choose
// a double-authentication strategy, give or reset a PIN, name the connection source), the
// password rules of a security policy, and the check of a password against those rules.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/KbSet.h"
#include "foundation/text/Codage.h"
#include "platform/rtl/String.h"
#include "system/crypto/Offuscation.h"
#include "users/login/DoubleAuthentification.h"

namespace orv {

ORV_ENUMERATION(TypeActionIHMSecurisationCompte, uint8_t, AIHMSC_PersonnalisationMotDePasse, AIHMSC_ChoixStrategie,
                AIHMSC_ChoixCodePINetSource, AIHMSC_SaisieCodePINetSource, AIHMSC_ReinitCodePINetSource,
                AIHMSC_SaisieSourcePourNotifSeulement);
using TypeActionsIHMSecurisationCompte =
    KbSet<TypeActionIHMSecurisationCompte, AIHMSC_PersonnalisationMotDePasse, AIHMSC_SaisieSourcePourNotifSeulement>;

ORV_ENUMERATION(TypeRaisonPersonnalisationMotDePasse, uint8_t, RPMDP_MdpInitial, RPMDP_ForcerPersonnalisation,
                RPMDP_Expiration);

// The kind of machine a user connects from.
ORV_ENUMERATION(TypeGenreSourceConnexion, uint8_t, GSC_ClientLourd, GSC_ApplicationMobile, GSC_Navigateur);

// The contexts of the client base: the client base itself, and authentication by a support token.
ORV_ENUMERATION(TypeContexteBaseClient, uint8_t, CBC_BaseClient, CBC_AuthentificationParJetonSupport);
using TypeContextesBaseClient = KbSet<TypeContexteBaseClient, CBC_BaseClient, CBC_AuthentificationParJetonSupport>;

ORV_ENUMERATION(TypeOptionGenerationMotDePasse, uint8_t, OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                OGMDP_AvecAuMoinsUnCaractereSpecial, OGMDP_AvecMelangeMinusculeMajuscule,
                OGMDP_AvecControleIdentifiantDifferent);
using TypeOptionsGenerationMotDePasse =
    KbSet<TypeOptionGenerationMotDePasse, OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecControleIdentifiantDifferent>;

ORV_ENUMERATION(TypePolitiqueChangementMotDePassePerime, uint8_t, PCMPP_Aucune, PCMPP_SUPPRIME, PCMPP_ForcerChangement);

struct TypeParametresSaisieMotsDePasse {
  int32_t TailleMin = 0;
  TypeOptionsGenerationMotDePasse CaracteresObligatoires;
};

struct TypeInfosSecurisationCompte {
  TypeLoginOffusque FLogin;
  String FNom;
  String FEmailOcculte;
  TypeActionsIHMSecurisationCompte FActions;
  TypeRaisonPersonnalisationMotDePasse FRaisonPersoMDP = RPMDP_MdpInitial;
  bool FReInitCodePINPossible = false;
  TypeMotDePasseOffusque FMotDePassePersonnalise;
  TypeModeGestionDoubleAuthentification FModeChoisi = MGDA_PasEncoreChoisi;
  TypeMotDePasseOffusque FCodePIN;
  TypeMotDePasseOffusque FCodeReinitPIN;
  TypeGenreSourceConnexion FGenreSourceConnexion = GSC_ClientLourd;
  TypeMotDePasseOffusque FIdentifiantSysteme;
  TypeMotDePasseOffusque FLibelleSysteme;
  TypeMotDePasseOffusque FLibelleSaisi;
  bool FAvecEnregistrementSource = false;
  bool FChangementStrategieImpose = false;
  TypeMotDePasseOffusque FJetonReconnexionDoubleAuth;

  bool ActionAFaire(TypeActionIHMSecurisationCompte AAction) const { return FActions.Contient(AAction); }
  bool AuMoinsUneActionEstNecessaire() const { return !FActions.EstVide(); }
  void AffecterValeursSystemes(TypeGenreSourceConnexion AGenre, const TypeMotDePasseOffusque& AIdentifiant,
                               const TypeMotDePasseOffusque& ALibelle);
};
ORV_ENREGISTREMENT(TypeInfosSecurisationCompte, FLogin, FNom, FEmailOcculte, FActions, FRaisonPersoMDP,
                   FReInitCodePINPossible, FMotDePassePersonnalise, FModeChoisi, FCodePIN, FCodeReinitPIN,
                   FGenreSourceConnexion, FIdentifiantSysteme, FLibelleSysteme, FLibelleSaisi, FAvecEnregistrementSource,
                   FChangementStrategieImpose, FJetonReconnexionDoubleAuth);

// What the login's exchange gives back about the account's security.
struct TypeInfosIHMSecurisationCompte {
  TypeInfosSecurisationCompte Infos;
  TypeModesGestionDoubleAuthentification ModesPossibles;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsMotDePasse;
  TypeContextesBaseClient ContextesBaseClient;
  TBytes DefiPosteEmploye;
};
ORV_ENREGISTREMENT(TypeInfosIHMSecurisationCompte, Infos, ModesPossibles, TailleMinMotDePasse, OptionsMotDePasse,
                   ContextesBaseClient, DefiPosteEmploye);

class TUtilitaireMotDePasse : public TClasseNonInstanciable {
public:
  // Whether the password meets the policy: minimum length, the character kinds the options
  // require, none of the forbidden strings; and not both identical flags set. The out flags tell
  // what failed.
  static bool VerifContrainte(int32_t ATailleMinMotDePasse,
                              TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, StringView AMotDePasse,
                              const std::vector<String>& AChainesInterdites, bool AInterdireMDPIdentique,
                              bool AMotDePasseIdentique, TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                              bool& AErrRepetitions, bool& AErrChaines);
  static bool VerifContrainte(int32_t ATailleMinMotDePasse,
                              TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, StringView AMotDePasse,
                              const std::vector<String>& AChainesInterdites, bool AInterdireMDPIdentique,
                              bool AMotDePasseIdentique);
  // The minimum lengths an administrator may choose.
  static std::vector<int32_t> TaillesPossiblesMinMotDePasse();
  // A policy is strong from 12 characters and three options.
  static bool PolitiqueMotDePasseForte(int32_t ATailleMinMotDePasse,
                                       TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse);
};

}  // namespace orv
