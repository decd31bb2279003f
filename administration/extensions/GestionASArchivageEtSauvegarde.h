// The backup and archive client of a data-server entity: it keeps the server's automatic archive
// and backup settings and the row of the base in service as last read, and gives the backup screens
// the operations to read and change those settings, check the server's folders, launch a backup or
// a special archive, list the backups and archives and put one of them in service.
//
// A failure of a remote operation is shown as an information and the operation answers its neutral
// value; a server that does not offer the service raises out of the operation before any call.
// Putting a file in service retries while the connected-users error handles itself by changing the
// call's context (the administrator agreed to disconnect them); a handler that answers "again" with
// the very context that was just refused ends the loop as a refusal does.
//
// Made by the data-server entity after its base-file client, owned by it and not told of its
// refreshes: the backup frame subscribes it while it exists. GUI thread only: the remote calls block
// with the entity's wait.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class TGestionASFichierBase;

// What the backup screens work through.
class IAdminGestionArchivageSauvegarde : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B9E3A61-2F47-4C8D-A0B6-E1734C9D2F85}");
  virtual TypeParametresArchivage GetParametresArchivage() = 0;
  virtual TypeParametresSauvegarde GetParametresSauvegarde() = 0;
  // 24 divided by the backups a day, in whole hours; 24 when there are none.
  virtual int32_t GetIntervalleSauvegardesEnHeures() = 0;
  virtual String VerifierRepertoireArchivage() = 0;
  virtual String VerifierRepertoireSauvegarde() = 0;
  virtual bool RepertoireArchivageOK() = 0;
  virtual bool RepertoireSauvegardeOK() = 0;
  virtual bool GetBaseChargee() = 0;
  virtual bool GetContexteSAVBaseClient() = 0;
  virtual void Initialiser(bool ARAJDateArchivage) = 0;
  virtual void InitialiserArchivage(bool ARAJDateArchivage) = 0;
  virtual void InitialiserSauvegarde() = 0;
  virtual void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) = 0;
  virtual void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) = 0;
  virtual void SauvegarderManuellement() = 0;
  // Keeps its slot; nothing here.
  virtual void Reserve() = 0;
  virtual void LancerArchivageSpecial() = 0;

protected:
  ~IAdminGestionArchivageSauvegarde() = default;
};

class TGestionASArchivageEtSauvegarde : public TObjetInterfacable,
                                        public IAdminGestionArchivageSauvegarde,
                                        public IActualisable {
  ORV_CLASSE(TGestionASArchivageEtSauvegarde, TObjetInterfacable, IAdminGestionArchivageSauvegarde, IActualisable)
public:
  // Makes the client of AGestion, whose base-file client must already be registered, and registers
  // it under this class (owned by the entity, not told of its refreshes); answers it.
  static TGestionASArchivageEtSauvegarde* Creer(TGestionServeurAdministre& AGestion);
  TGestionASArchivageEtSauvegarde(const TGestionASArchivageEtSauvegarde&) = delete;
  TGestionASArchivageEtSauvegarde& operator=(const TGestionASArchivageEtSauvegarde&) = delete;

  // ---- IAdminGestionArchivageSauvegarde
  TypeParametresArchivage GetParametresArchivage() override { return FParametresArchivage; }
  TypeParametresSauvegarde GetParametresSauvegarde() override { return FParametresSauvegarde; }
  int32_t GetIntervalleSauvegardesEnHeures() override;
  String VerifierRepertoireArchivage() override;
  String VerifierRepertoireSauvegarde() override;
  bool RepertoireArchivageOK() override;
  bool RepertoireSauvegardeOK() override;
  bool GetBaseChargee() override;
  bool GetContexteSAVBaseClient() override { return FContexteSAVBaseClient; }
  void Initialiser(bool ARAJDateArchivage) override;
  void InitialiserArchivage(bool ARAJDateArchivage) override;
  void InitialiserSauvegarde() override;
  void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) override;
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) override;
  void SauvegarderManuellement() override;
  void Reserve() override {}
  void LancerArchivageSpecial() override;

  // ---- IActualisable: rereads the settings and the row of the base in service; nothing while no
  // base is in service (the cache keeps its last values).
  void Actualiser() override;

  // ---- The backups list window
  // Empty when the server does not offer the service; a failure reaches the caller.
  TArrayOfTypeAffichageListeArchi GetListe();
  // Puts the backup or archive ACheminComplet in service, asking the administrator before
  // disconnecting users; nothing when the server does not offer the service. Every way out
  // refreshes this client and the entity.
  void MettreEnServiceBase(StringView ACheminComplet, TypeFormatFichierArchive AFormat, TypeEnumereTypeArchi ATypeArchi,
                           TDateTime ADateArchi);

  const TypeAffichageListeArchi& ArticleBaseCourante() const { return FArticleBaseCourante; }

protected:
  explicit TGestionASArchivageEtSauvegarde(TGestionServeurAdministre& AGestion);

private:
  Ref<IServiceASArchivageEtSauvegarde> Service();
  // Calls AAppel on the service, then refreshes; a failure of either is shown as an information
  // (the refresh skipped when the call failed).
  template <class F>
  void AppelerPuisActualiser(F AAppel);
  template <class F>
  String Texte(F AAppel);
  template <class F>
  bool Verification(F AAppel);

  TGestionServeurAdministre* FGestionServeurAdministre;
  TypeAffichageListeArchi FArticleBaseCourante;
  TGestionASFichierBase* FGestionFichierBase;
  TypeParametresArchivage FParametresArchivage;
  TypeParametresSauvegarde FParametresSauvegarde;
  bool FContexteSAVBaseClient = false;
};

}  // namespace orv
