/*
 * Ensures that the user base holds its initial records: the data server of a single-server
 * installation, the supervisor, the administration group and the security policies. Each
 * GarantirArticlesInitiaux searches the local table first and asks a service to create what is
 * missing; the service hands the new number back by reference. When AComplet is true nothing is
 * created or changed, and only records already present are used. Service calls go through
 * AppelProtege, which turns a failure into a trace and the number 0, so the remaining work goes
 * on.
 */
#include "users/evenements/ArticlesInitiauxUTI.h"

#include <array>
#include <exception>

#include "foundation/logging/TraceSimple.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "users/schema/ServiceServeurDonnees.h"

namespace orv {

namespace {

// The kinds of person given a policy, in creation order.
constexpr std::array<TypeGenreIndividuAuthentifiable, 7> cArticlesInitiauxUTIGenresPolitiques = {
    GIAU_Administratif, GIAU_Appariteur,  GIAU_Contact,      GIAU_Eleve,
    GIAU_Professeur,    GIAU_Responsable, GIAU_MaitreDeStage};

// Only these two kinds of client are switched on; the others keep the default of the type.
TypeConnexionAutoriseeGenreClientMetier ArticlesInitiauxUTIConnexionAdministration() {
  TypeConnexionAutoriseeGenreClientMetier connexion;
  connexion[GCM_Tabrix] = true;
  connexion[GCM_VIESCOLAIRE] = true;
  return connexion;
}

}  // namespace

// ---- TGestionnaireArticlesInitiauxUTI

TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI(bool AAutoLiberation, TBaseXi* ABaseXiUTI)
    : TGestionnaireArticlesInitiaux(AAutoLiberation), FBaseXiUTI(ABaseXiUTI) {
  // Refused at construction, so the methods below use BaseXiUTI() without testing it.
  if (ABaseXiUTI == nullptr) throw EInvalidCast(String(SInvalidCast));
}

// Runs AAppel and, if it throws, traces the operation with the exception's class and message.
// ANumero is normally the variable that AAppel fills in. Anything thrown that is neither an
// Exception nor a std::exception still reaches the caller.
void TGestionnaireArticlesInitiauxUTI::AppelProtege(StringView AOperation, uint32_t& ANumero,
                                                    const std::function<void()>& AAppel) {
  try {
    AAppel();
    return;
  } catch (const Exception& e) {
    TTraceSimple::Tracer(cNomTraceArticlesInitiauxUTI,
                         String(AOperation) + u" : " + NomClasseException(e) + u" : " + e.Message(), 1);
  } catch (const std::exception& e) {
    TTraceSimple::Tracer(cNomTraceArticlesInitiauxUTI,
                         String(AOperation) + u" : " + NomClasseException(e) + u" : " + UTF8ToString(e.what()), 1);
  }
  // Reached only after a failure. It erases a number the service may have written before throwing,
  // so that callers can rely on 0 meaning "no record".
  ANumero = 0;
}

// ---- TGestionnaireServeursDonneesInitiauxMonoServeur

void TGestionnaireServeursDonneesInitiauxMonoServeur::GarantirArticlesInitiaux(bool AComplet) {
  auto* table = BaseXiUTI()->GetTable<TXiServeurDonnees>();
  if (table == nullptr) return;
  uint32_t numero = table->FIndexNomSysteme->ChercherValeurs(String(cNomSystemeMonoServeur));
  if (numero == 0 && !AComplet) {
    // The same variable is captured by the lambda and passed as ANumero: it receives the new
    // number on success and 0 on failure.
    AppelProtege(u"IServiceServeurDonnees.Creer", numero,
                 [&] { Service<IServiceServeurDonnees>()->Creer(String(cNomSystemeMonoServeur), false, numero); });
  }
  // Executed in every case where the table exists, even with 0, when the record is missing and
  // could not or must not be created.
  table->SetServeurDonneesReserve(numero);
}

// ---- TGestionnaireUtilisateursInitiaux

TGestionnaireUtilisateursInitiaux::TGestionnaireUtilisateursInitiaux(bool AAutoLiberation, TBaseXi* ABaseXiUTI,
                                                                     bool ACreerSuperviseur)
    : TGestionnaireArticlesInitiauxUTI(AAutoLiberation, ABaseXiUTI), FCreerSuperviseur(ACreerSuperviseur) {}

// FU_SPRHistorique has to stay in this set: the search for an existing supervisor looks for that
// function, and without it each call would create another one.
TypeFonctionsUtilisateur TGestionnaireUtilisateursInitiaux::FonctionsSuperviseur() {
  return {FU_UtilisateurBase, FU_AdministrateurReseau, FU_AdminBasePotentiel, FU_SuperAdministrateur, FU_SPRHistorique};
}

void TGestionnaireUtilisateursInitiaux::GarantirArticlesInitiaux(bool AComplet) {
  // Without the flag, an existing supervisor is neither looked up nor marked as reserved or
  // protected.
  if (!FCreerSuperviseur) return;
  auto* table = BaseXiUTI()->GetTable<TXiUtilisateur>();
  if (table == nullptr) return;
  uint32_t numero = table->PremierUtilisateurDeFonction(FU_SPRHistorique);
  if (numero == 0 && !AComplet) {
    AppelProtege(u"IServiceUtilisateur.Creer", numero, [&] {
      Service<IServiceUtilisateur>()->Creer(String(), String(RS_UtilisateurSuperviseur), String(),
                                            TypeLoginOffusque::Create(cLoginSuperviseur), FonctionsSuperviseur(),
                                            numero);
    });
  }
  table->SetUtilisateurReserve(numero);
  table->ProtegerUtilisateur(numero);
}

// ---- TGestionnaireGroupesUtilisateursInitiaux

void TGestionnaireGroupesUtilisateursInitiaux::GarantirArticlesInitiaux(bool AComplet) {
  auto* table = BaseXiUTI()->GetTable<TXiGroupeUtilisateurs>();
  if (table == nullptr) return;
  const TBytes droits = DroitsParDefaut(GA_Admin);
  const TypeConnexionAutoriseeGenreClientMetier connexion = ArticlesInitiauxUTIConnexionAdministration();
  // Two regimes. With a fixed administrators' group, one precise group is tracked by its origin
  // and its number is given to the table. Otherwise any group with the GA_Admin authorisation will
  // do, and one is created only if there is none.
  if (table->GroupeAdministrateursFixe()) {
    // The final false leaves the rights of a group already attached to this origin as they are;
    // the default rights serve only for a creation.
    const uint32_t numero = RechercherOuCreerGroupeDOrigine(AComplet, GA_Admin, OCGU_Admin, RS_NomGroupeAdministration,
                                                            connexion, droits, false);
    table->DefinirGroupeAdministrateurs(numero);
  } else if (table->NumerosGroupesDAutorisation(GA_Admin).empty() && !AComplet) {
    RechercherOuCreerGroupe(AComplet, GA_Admin, RS_NomGroupeAdministration, connexion, droits);
  }
}

// Tries three ways in turn: a group already bearing the origin, then a group of the right name,
// which is adopted, then a creation. Returns 0 if none succeeds.
uint32_t TGestionnaireGroupesUtilisateursInitiaux::RechercherOuCreerGroupeDOrigine(
    bool AComplet, TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigine, StringView ANom,
    const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TBytes& ADroits, bool AMajDroits) {
  const auto origine = static_cast<uint32_t>(AOrigine);
  // Origins outside 1 to 9, such as 0 or 10, are not tracked, so the search falls back on
  // authorisation and name.
  if (origine < 1 || origine > 9)
    return RechercherOuCreerGroupe(AComplet, AAutorisation, ANom, AConnexionAutorisee, ADroits);
  auto* table = BaseXiUTI()->GetTable<TXiGroupeUtilisateurs>();
  uint32_t numero = table->NumeroGroupeDOrigine(AOrigine);
  if (numero != 0) {
    if (!AComplet && AMajDroits) {
      // A copy, because AppelProtege sets its number to 0 on failure. With numero itself, a failed
      // update of the rights would make an existing group look missing.
      uint32_t ignore = numero;
      AppelProtege(u"IServiceGroupeUtilisateurs.ModifierDroits", ignore,
                   [&] { Service<IServiceGroupeUtilisateurs>()->ModifierDroits(numero, ADroits); });
    }
    return numero;
  }
  if (AComplet) return 0;
  const uint32_t numeroDeNom = table->NumeroGroupeDeNom(ANom);
  TypeGroupeUtilisateurs groupe;
  // If the group found by name cannot be read, the code goes on to a creation.
  if (numeroDeNom != 0 && table->LireGroupe(numeroDeNom, groupe)) {
    // Adopted for that origin, in this copy of the base only.
    groupe.OrigineCreation = AOrigine;
    table->ModifierLocalement(numeroDeNom, &groupe, false);
    return numeroDeNom;
  }
  AppelProtege(u"IServiceGroupeUtilisateurs.CreerAvecOrigineCreation", numero, [&] {
    Service<IServiceGroupeUtilisateurs>()->CreerAvecOrigineCreation(AAutorisation, AOrigine, String(ANom),
                                                                    AConnexionAutorisee, ADroits, numero);
  });
  return numero;
}

uint32_t TGestionnaireGroupesUtilisateursInitiaux::RechercherOuCreerGroupe(
    bool AComplet, TypeGenreAutorisation AAutorisation, StringView ANom,
    const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TBytes& ADroits) {
  auto* table = BaseXiUTI()->GetTable<TXiGroupeUtilisateurs>();
  uint32_t numero = 0;
  // For administrators, the first group with that authorisation is accepted whatever its name, so
  // a renamed group does not lead to a second one. The name is tried only afterwards.
  if (AAutorisation == GA_Admin) {
    const TNumerosArticles admins = table->NumerosGroupesDAutorisation(GA_Admin);
    if (!admins.empty()) numero = admins.front();
  }
  if (numero == 0) numero = table->NumeroGroupeDeNom(ANom);
  if (numero == 0 && !AComplet) {
    AppelProtege(u"IServiceGroupeUtilisateurs.Creer", numero, [&] {
      Service<IServiceGroupeUtilisateurs>()->Creer(AAutorisation, String(ANom), AConnexionAutorisee, ADroits, numero);
    });
  }
  return numero;
}

// ---- TGestionnairePolitiqueSecuriteOV

void TGestionnairePolitiqueSecuriteOV::GarantirArticlesInitiaux(bool AComplet) {
  // Policies are only ever created here, with no number to record, so there is nothing to do when
  // creation is ruled out.
  if (AComplet) return;
  auto* table = BaseXiUTI()->GetTable<TXiPolitiqueSecurite>();
  if (table == nullptr) return;
  const TypeOptionsGenerationMotDePasse options = {OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                                   OGMDP_AvecAuMoinsUnCaractereSpecial,
                                                   OGMDP_AvecMelangeMinusculeMajuscule};
  const TypeModesGestionDoubleAuthentification modes = {MGDA_Inactive, MGDA_NotificationSeulement, MGDA_SaisieCodePIN};
  for (TypeGenreIndividuAuthentifiable genre : cArticlesInitiauxUTIGenresPolitiques) {
    // An existing policy is left untouched, whatever its settings. If three of the seven exist,
    // four calls are made; each is protected separately, and one that fails is tried again at the
    // next call.
    if (table->PolitiqueExiste(genre)) continue;
    // Needed only because AppelProtege requires a number; its value is not used.
    uint32_t ignore = 0;
    AppelProtege(u"IServicePolitiqueSecurite.CreerPolitiqueSecurite", ignore, [&] {
      Service<IServicePolitiqueSecurite>()->CreerPolitiqueSecurite(genre, 12, options, false, 365,
                                                                   PCMPP_ForcerChangement, true, modes, true, false);
    });
  }
}

}  // namespace orv
