// The initial articles of the users base: the data server of a single-server installation, the
// supervisor account and the administrators profile, and the security policies of each kind of
// person. Each manager is registered on the users base for its table class; when the base
// processes its initial articles (after a reading, with the flag F: the reading was complete), the
// second step looks the articles up, notes their numbers in the tables and, when F is false,
// creates the missing ones through the users-base services. The first and third steps do nothing.
//
// A service call that raises leaves the number at 0 and writes one line to the trace
// cNomTraceArticlesInitiauxUTI (the exception's class and message); nothing else is reported.
#pragma once

#include <cstdint>
#include <functional>

#include "database/base/BaseXi.h"
#include "database/base/ParametresBase.h"
#include "users/evenements/Chaines_ArticlesInitiauxUTI.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

inline constexpr StringView cNomSystemeMonoServeur = u"MonoServeur";
inline constexpr StringView cLoginSuperviseur = u"SPR";
inline constexpr StringView cNomTraceArticlesInitiauxUTI = u"ArticlesInitiauxUTI";

// Holds the users base of tables. Built auto-freed (Creer<T>(true, ...)).
class TGestionnaireArticlesInitiauxUTI : public TGestionnaireArticlesInitiaux {
  ORV_CLASSE(TGestionnaireArticlesInitiauxUTI, TGestionnaireArticlesInitiaux)
public:
  TGestionnaireArticlesInitiauxUTI(bool AAutoLiberation, TBaseXi* ABaseXiUTI);

  TBaseXi* BaseXiUTI() const { return FBaseXiUTI; }

protected:
  // The base's service I; EProxyNonRecense_GraveNePasIgnorer when it has none.
  template <class I>
  Ref<I> Service() const {
    return Interroger<I>(FBaseXiUTI->GetServiceDeGuid(I::IID));
  }
  // Runs the call; an exception is swallowed, traced with AOperation, and ANumero set back to 0.
  static void AppelProtege(StringView AOperation, uint32_t& ANumero, const std::function<void()>& AAppel);

private:
  TBaseXi* FBaseXiUTI;  // not owned
};

class TGestionnaireServeursDonneesInitiaux : public TGestionnaireArticlesInitiauxUTI {
  ORV_CLASSE(TGestionnaireServeursDonneesInitiaux, TGestionnaireArticlesInitiauxUTI)
public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;
};

// The data server "MonoServeur" becomes the reserved data server, created when missing.
class TGestionnaireServeursDonneesInitiauxMonoServeur : public TGestionnaireServeursDonneesInitiaux {
  ORV_CLASSE(TGestionnaireServeursDonneesInitiauxMonoServeur, TGestionnaireServeursDonneesInitiaux)
public:
  using TGestionnaireServeursDonneesInitiaux::TGestionnaireServeursDonneesInitiaux;

  void GarantirArticlesInitiaux(bool AComplet) override;
};

// The supervisor (the first user holding FU_SPRHistorique) becomes the reserved, protected user,
// created when missing; nothing at all without ACreerSuperviseur.
class TGestionnaireUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
  ORV_CLASSE(TGestionnaireUtilisateursInitiaux, TGestionnaireArticlesInitiauxUTI)
public:
  TGestionnaireUtilisateursInitiaux(bool AAutoLiberation, TBaseXi* ABaseXiUTI, bool ACreerSuperviseur);

  void GarantirArticlesInitiaux(bool AComplet) override;
  // {FU_UtilisateurBase, FU_AdministrateurReseau, FU_AdminBasePotentiel, FU_SuperAdministrateur,
  // FU_SPRHistorique}.
  virtual TypeFonctionsUtilisateur FonctionsSuperviseur();

  bool CreerSuperviseur() const { return FCreerSuperviseur; }

private:
  bool FCreerSuperviseur;
};

// The administrators profile: with the profiles table's fixed-profile option, the profile made for
// OCGU_Admin (adopted by name or created) becomes the table's administrators profile; without it,
// a GA_Admin profile is created when there is none.
class TGestionnaireGroupesUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
  ORV_CLASSE(TGestionnaireGroupesUtilisateursInitiaux, TGestionnaireArticlesInitiauxUTI)
public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

  void GarantirArticlesInitiaux(bool AComplet) override;
  // The default rights of a profile of that authorisation.
  virtual TBytes DroitsParDefaut(TypeGenreAutorisation AAutorisation) = 0;

protected:
  // The profile made for AOrigine (its rights replaced by ADroits when AMajDroits and not
  // AComplet); without one and not AComplet, the profile named ANom adopted for that origin, or a
  // new one. An origin outside 1 to 9 is left to RechercherOuCreerGroupe. 0 when none.
  uint32_t RechercherOuCreerGroupeDOrigine(bool AComplet, TypeGenreAutorisation AAutorisation,
                                           TypeOrigineCreationGroupeUtilisateur AOrigine, StringView ANom,
                                           const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                           const TBytes& ADroits, bool AMajDroits);
  // For GA_Admin the first GA_Admin profile by name; else (or without one) the profile named ANom;
  // else, when not AComplet, a new one. 0 when none.
  uint32_t RechercherOuCreerGroupe(bool AComplet, TypeGenreAutorisation AAutorisation, StringView ANom,
                                   const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                   const TBytes& ADroits);
};

// The security policies of the kinds of person that have none, created only when AComplet is
// false: length 12, the four kinds of character, no password reset, 365 days, forced change when
// expired, strategy choice and PIN reset allowed, PIN by SMS off.
class TGestionnairePolitiqueSecuriteOV : public TGestionnaireArticlesInitiauxUTI {
  ORV_CLASSE(TGestionnairePolitiqueSecuriteOV, TGestionnaireArticlesInitiauxUTI)
public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

  void GarantirArticlesInitiaux(bool AComplet) override;
};

}  // namespace orv
