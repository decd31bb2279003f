/*
 * Builds the users base on two levels: TBaseXiUTI creates the in-memory tables, their kind
 * associations and their query objects, and the instanciators pair it with a stored base and its
 * file. FTables is the shared state: CreerTables fills it, and the association and query steps
 * then read it by row number, so they need the tables to exist first. The client instanciator
 * assembles both bases in InstancierBase, lets an optional hook add objects, and on disconnection
 * signals the closing before the inherited work runs.
 */
#include "users/stockage/InstanciateursBaseUTI.h"

#include "foundation/results/GestionNotificationsCommandesModifications.h"
#include "users/schema/RequetesUtilisateur.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/RequetesVisuServeurDonnees.h"
#include "users/schema/RequetesVisuUtilisateur.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/schema/TableUTI_VilleBU.h"
#include "users/stockage/AbonneModificationEtatServeursUTI.h"
#include "users/stockage/FichierBaseUTI.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {

namespace {

// Rows of the tables the associations and query objects use.
enum : int32_t {
  // These numbers must equal the Numero of the matching schema rows, because the code below casts
  // FTables[row] to a concrete table class without a check. A wrong number would still compile and
  // yield a pointer of the wrong type.
  cRangInstUTIFamilles = 2,
  cRangInstUTIGroupes = 3,
  cRangInstUTIPays = 6,
  cRangInstUTIRegions = 8,
  cRangInstUTIServeursDonnees = 9,
  cRangInstUTIServeursSecondaires = 10,
  cRangInstUTISousFamilles = 11,
  cRangInstUTIUtilisateursServeurs = 12,
  cRangInstUTIVilles = 13,
  cRangInstUTIUtilisateurs = 14,
  cRangInstUTIAffectations = 15,
  cRangInstUTIIdSources = 18,
  cRangInstUTIRelationsFamilles = 21,
};

}  // namespace

// The parent takes the notifier before the accessor, the reverse of this constructor's own order.
TBaseXiUTI::TBaseXiUTI(int32_t AOptions, Ref<IAccesseurLectureSessionCourante> AAccesseurSessionCourante,
                       Ref<INotifieurEventImpactantSession> ANotifieurEventImpactantSession, uint8_t AOption1,
                       uint8_t AOption2)
    : TBaseXiAvecSession(AOptions, std::move(ANotifieurEventImpactantSession), std::move(AAccesseurSessionCourante)),
      FOption1(AOption1),
      FOption2(AOption2) {}

// Each factory receives FTables as filled so far, so a table can refer only to rows listed before
// its own. Moving a row of the schema list can therefore hand a factory an empty slot.
void TBaseXiUTI::CreerTables() {
  for (const TypeTableSchemaUTI& ligne : TablesSchemaUTI()) {
    // The slot is the schema's row number, not the loop position: row 14 lands in FTables[14], and
    // slot 0 stays unused since rows start at 1.
    const auto rang = static_cast<size_t>(ligne.Numero);
    FTables[rang] = AjouterTable(ligne.Fabrique(FTables));
  }
}

// A kind's value is the position in its list. For TypeGenreFamilleBU, value 0 leads to row 14 and
// value 1 to row 3, so a change in an enumeration's order needs the same change here.
void TBaseXiUTI::CreerAssociations() {
  // Indexed by the values of each kind enumeration.
  AssocGenres().FAssoc[TypeInfo<TypeGenreContexteNotifApp>()] = {FTables[cRangInstUTIUtilisateurs]};
  AssocGenres().FAssoc[TypeInfo<TypeGenreFamilleBU>()] = {FTables[cRangInstUTIUtilisateurs],
                                                          FTables[cRangInstUTIGroupes]};
  AssocGenres().FAssoc[TypeInfo<TypeGenreUtilisateur>()] = {FTables[cRangInstUTIUtilisateurs],
                                                            FTables[cRangInstUTIUtilisateursServeurs]};
}

// Hands the query object direct pointers to four tables, which must already be in FTables.
void TBaseXiUTI::CreerRequetes() {
  AjouterRequetes(
      std::make_unique<TRequetesUtilisateur>(static_cast<TXiUtilisateur*>(FTables[cRangInstUTIUtilisateurs]),
                                             static_cast<TXiGroupeUtilisateurs*>(FTables[cRangInstUTIGroupes]),
                                             static_cast<TXiAffectationUtilisateur*>(FTables[cRangInstUTIAffectations]),
                                             static_cast<TXiServeurDonnees*>(FTables[cRangInstUTIServeursDonnees])));
}

// Same principle as CreerRequetes, with four query objects for the views. The servers table is
// fetched once because two of them share it.
void TBaseXiUTI::CreerRequetesVisu() {
  auto* serveurs = static_cast<TXiServeurDonnees*>(FTables[cRangInstUTIServeursDonnees]);
  AjouterRequetes(std::make_unique<TRequetesVisuFamilleBU>(
      static_cast<TXiFamilleBU*>(FTables[cRangInstUTIFamilles]),
      static_cast<TXiSousFamilleBU*>(FTables[cRangInstUTISousFamilles]),
      static_cast<TXiRelationFamilleBU*>(FTables[cRangInstUTIRelationsFamilles])));
  AjouterRequetes(std::make_unique<TRequetesVisuServeurDonnees>(serveurs));
  AjouterRequetes(std::make_unique<TRequetesVisuServeurSecondaire>(
      serveurs, static_cast<TXiServeurSecondaire*>(FTables[cRangInstUTIServeursSecondaires])));
  // Row 18 is passed without a cast, as the general table type held in FTables, unlike the four
  // tables before it.
  AjouterRequetes(std::make_unique<TRequetesVisuUtilisateur>(
      static_cast<TXiUtilisateur*>(FTables[cRangInstUTIUtilisateurs]),
      static_cast<TXiVilleBU*>(FTables[cRangInstUTIVilles]), static_cast<TXiRegionBU*>(FTables[cRangInstUTIRegions]),
      static_cast<TXiPaysBU*>(FTables[cRangInstUTIPays]), FTables[cRangInstUTIIdSources]));
}

TInstanciateurBaseUTI::TInstanciateurBaseUTI(bool AAutoLiberation, const TypeExtensionsBaseAvecSession& AExtensions,
                                             uint8_t AOption)
    : TInstanciateurBaseAvecSession(AAutoLiberation, AExtensions), FOption(AOption) {}

// Each call makes a new registry.
Ref<IListeNetFormatterClass> TInstanciateurBaseUTI::GetListeNetFormatterClass() {
  return Ref<IListeNetFormatterClass>(
      Creer<TListeNetFormatterClassBaseUtilisateurs>(true, Ref<IInterface>(GestionChiffrementAsymSecretNetBase())));
}

// Delegates to CreerFichier, so both entry points produce the same class of file; only the
// interface returned differs.
Ref<IInterface> TInstanciateurBaseUTI::CreerFichierParametresUtilisateur(TNetBase& ANetBase) {
  return Ref<IInterface>(CreerFichier(ANetBase));
}

// The file reaches its base through the IBaseFichierNetBase interface of ANetBase itself, not
// through a copy.
Ref<IFichierNetBase> TInstanciateurBaseUTI::CreerFichier(TNetBase& ANetBase) {
  return Ref<IFichierNetBase>(
      Creer<TNetFichierParametresUtilisateurs>(true, static_cast<IBaseFichierNetBase*>(&ANetBase)));
}

// No control object is created: the returned reference designates ANetBase itself, and the event
// invoker is ignored.
Ref<IControleBase> TInstanciateurBaseUTI::CreerControleBase(TNetBase& ANetBase, TInvocateurEvenementNetBase&) {
  return Ref<IControleBase>(static_cast<IControleBase*>(&ANetBase));
}

// AOption1 is stored by the parent and read back through Option(), while AOption2 stays here;
// InstancierBase brings the two together again.
TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient(bool AAutoLiberation,
                                                         const TypeExtensionsBaseAvecSession& AExtensions,
                                                         uint8_t AOption1, uint8_t AOption2,
                                                         Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur,
                                                         int32_t ARole,
                                                         TProcAjoutObjetsSpecifiques AAjoutObjetsSpecifiques)
    : TInstanciateurBaseUTI(AAutoLiberation, AExtensions, AOption1),
      FFournisseurInterlocuteur(std::move(AFournisseurInterlocuteur)),
      FRole(ARole),
      FOption2(AOption2),
      FAjoutObjetsSpecifiques(std::move(AAjoutObjetsSpecifiques)) {}

// Both bases are built in local owners and handed over at the end. If a step throws, the caller's
// pointers are unchanged and the locals are destroyed in reverse order, the stored base before the
// tables it points to.
void TInstanciateurBaseUTIClient::InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                                                 std::unique_ptr<TNetBase>& ANetBase) {
  // Stays nil when there is no session management, and the base of tables is then built with a nil
  // accessor.
  Ref<IAccesseurLectureSessionCourante> accesseur;
  if (GestionSessions()) accesseur = GestionSessions()->GetAccesseurSessionCourante();
  auto baseXi = CreerPossede<TBaseXiUTI>(static_cast<int32_t>(AGenreDistant), accesseur,
                                         NotifieurEventImpactantSession(), Option(), FOption2);
  // The stored base gets a plain pointer to the tables, so baseXi must be created first. This
  // instanciator passes itself as the customisation interface.
  auto netBase = CreerPossede<TNetBaseUTI>(false, AGenreDistant, baseXi.get(), 0,
                                           Ref<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)),
                                           InformationApplication());
  TGestionNotificationsCommandesModifications::Creer(*netBase);
  TAbonneModificationEtatServeursUTI::Creer(*baseXi);
  // Runs after the two calls above, so the hook works on a base they have already handled. The
  // test is needed because calling an empty std::function throws.
  if (FAjoutObjetsSpecifiques) FAjoutObjetsSpecifiques(*baseXi, *netBase);
  ABaseXi = std::move(baseXi);
  ANetBase = std::move(netBase);
}

// The signal must go out before the inherited disconnection, while the service can still be
// reached through the base of tables.
void TInstanciateurBaseUTIClient::DeconnecterBase(TNetBase& ANetBase) {
  Ref<IInterface> service;
  // A missing base of tables, an unregistered service or one without the expected interface only
  // skips the signal; the disconnection still takes place.
  if (ANetBase.BaseXi() != nullptr &&
      ANetBase.BaseXi()->TryGetServiceDeGuid(IServiceSignalementNetBaseDistante::IID, service))
    if (Ref<IServiceSignalementNetBaseDistante> signalement = Interroger<IServiceSignalementNetBaseDistante>(service))
      signalement->SignalerFermeture();
  TInstanciateurBaseUTI::DeconnecterBase(ANetBase);
}

// The role is converted to unsigned for the provider, so a negative one would wrap: -1 would
// arrive as 4294967295.
Ref<IInterlocuteur> TInstanciateurBaseUTIClient::GetInterlocuteur() {
  if (!FFournisseurInterlocuteur) return nullptr;
  return FFournisseurInterlocuteur->GetInterlocuteur(static_cast<uint32_t>(FRole));
}

}  // namespace orv
