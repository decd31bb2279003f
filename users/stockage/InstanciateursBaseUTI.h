// The users base of tables (its 22 tables, kind associations and query objects) and the
// instanciators that build it with its stored base: the users-base file and formatter registry, and,
// for the client, the base made over the current user session and published through the
// interlocutor of one role.
//
// Used on the thread that owns the bases; no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "database/netbase/InstanciateursBase.h"
#include "users/schema/SchemaUTI.h"

namespace orv {

// The users base of tables. Table of row n (1..22) at Tables()[n].
class TBaseXiUTI : public TBaseXiAvecSession {
  ORV_CLASSE(TBaseXiUTI, TBaseXiAvecSession)
public:
  // AOption2 goes to the usage-profiles table.
  TBaseXiUTI(int32_t AOptions, Ref<IAccesseurLectureSessionCourante> AAccesseurSessionCourante,
             Ref<INotifieurEventImpactantSession> ANotifieurEventImpactantSession, uint8_t AOption1, uint8_t AOption2);

  uint8_t Option1() const { return FOption1; }
  uint8_t Option2() const { return FOption2; }
  const TTablesSchemaUTI& Tables() const { return FTables; }

protected:
  void AvantCreationTables() override {}
  void CreerTables() override;
  void CreerAssociations() override;
  void CreerRequetes() override;
  void CreerRequetesVisu() override;

private:
  // Fields, in order.
  uint8_t FOption1;
  uint8_t FOption2;
  TTablesSchemaUTI FTables{};
};

// The instanciator of users bases: the ".profils" file and the registry of its formatter class.
class TInstanciateurBaseUTI : public TInstanciateurBaseAvecSession, public IFabriqueObjetsNetBase {
  ORV_CLASSE(TInstanciateurBaseUTI, TInstanciateurBaseAvecSession, IFabriqueObjetsNetBase)
public:
  TInstanciateurBaseUTI(bool AAutoLiberation, const TypeExtensionsBaseAvecSession& AExtensions, uint8_t AOption);

  // A TListeNetFormatterClassBaseUtilisateurs over the stored base's key manager.
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override;
  // A TNetFichierParametresUtilisateurs.
  Ref<IInterface> CreerFichierParametresUtilisateur(TNetBase& ANetBase) override;

  // ---- IFabriqueObjetsNetBase: the file above, the base as its own control.
  Ref<IFichierNetBase> CreerFichier(TNetBase& ANetBase) override;
  Ref<IAbonneEcritureFichierNetBase> GetAbonneEcriture(TNetBase&) override { return nullptr; }
  Ref<IControleBase> CreerControleBase(TNetBase& ANetBase, TInvocateurEvenementNetBase& AInvocateur) override;
  std::vector<Ref<IControleurPostLecture>> ControleursPostLecture() override { return {}; }

  uint8_t Option() const { return FOption; }

private:
  // Fields, in order.
  uint8_t FOption;
};

// Adds the product's own objects to a new base (base of tables, stored base).
using TProcAjoutObjetsSpecifiques = std::function<void(TBaseXi&, TNetBase&)>;

// The client's instanciator: the base is published through the interlocutor of one role.
class TInstanciateurBaseUTIClient : public TInstanciateurBaseUTI {
  ORV_CLASSE(TInstanciateurBaseUTIClient, TInstanciateurBaseUTI)
public:
  // AFournisseurInterlocuteur and AAjoutObjetsSpecifiques may be nil.
  TInstanciateurBaseUTIClient(bool AAutoLiberation, const TypeExtensionsBaseAvecSession& AExtensions, uint8_t AOption1,
                              uint8_t AOption2, Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur, int32_t ARole,
                              TProcAjoutObjetsSpecifiques AAjoutObjetsSpecifiques);

  // A TBaseXiUTI over the current session and a TNetBaseUTI of remote kind AGenreDistant over it,
  // with its command-notification handler; then the product's objects.
  void InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                      std::unique_ptr<TNetBase>& ANetBase) override;
  // Tells the server first that the copy closes, when its service is reachable.
  void DeconnecterBase(TNetBase& ANetBase) override;
  // The interlocutor of the role, from the provider (nil without provider).
  Ref<IInterlocuteur> GetInterlocuteur() override;

  int32_t Role() const { return FRole; }
  uint8_t Option2() const { return FOption2; }

private:
  // Fields, in order.
  Ref<IFournisseurInterlocuteur> FFournisseurInterlocuteur;
  int32_t FRole;
  uint8_t FOption2;
  TProcAjoutObjetsSpecifiques FAjoutObjetsSpecifiques;
};

}  // namespace orv
