// What the about-the-base window of a data server reads, and the object that reads it from the
// server: the base's name and file facts, its identity card, the last import reports and the
// history of its operations. Every question goes to the server's base-file or import-report service
// as it is; a missing service raises the entity's "Service non recensé" and a failed call its own
// exception, both for the window to show. Made by the data server's banner with automatic freeing,
// it borrows the entity, which outlives the window that holds it. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/extensions/ServiceASFichierBase.h"
#include "administration/extensions/ServiceASRapportImport.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TGestionServeurAdministre;

class IGestionAProposBaseOV : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5E8A1C93-2D74-4B6F-A0C5-87F3E9D21B46}");
  virtual String NomBase(bool AComplet) = 0;
  virtual void InfosFichierBase(String& ANomBase, int64_t& ATailleFichier, TDateTime& ADateDerniereModification,
                                TypeVersion& AVersion, String& AIdent) = 0;
  virtual TypeIdentite GetIdentiteBase() = 0;
  virtual std::vector<uint32_t> ListeDerniersRapportImports() = 0;
  virtual bool GetRapportDImportNumero(uint32_t ANumeroRapport, TypeRapportImportImpacteBase& ARapportImport) = 0;
  virtual std::vector<uint32_t> NumerosInfosBase() = 0;
  virtual TypeAffOperationBase GetAffOperationBase(uint32_t ANumero) = 0;
  virtual void GetDateOperationCreationBase(TDateTime& ADate) = 0;

protected:
  ~IGestionAProposBaseOV() = default;
};

class TGestionASAProposBaseOV : public TObjetInterfacable, public IGestionAProposBaseOV {
  ORV_CLASSE(TGestionASAProposBaseOV, TObjetInterfacable, IGestionAProposBaseOV)
public:
  explicit TGestionASAProposBaseOV(TGestionServeurAdministre& AGestionServeurAdministre);

  String NomBase(bool AComplet) override;
  void InfosFichierBase(String& ANomBase, int64_t& ATailleFichier, TDateTime& ADateDerniereModification,
                        TypeVersion& AVersion, String& AIdent) override;
  TypeIdentite GetIdentiteBase() override;
  std::vector<uint32_t> ListeDerniersRapportImports() override;
  bool GetRapportDImportNumero(uint32_t ANumeroRapport, TypeRapportImportImpacteBase& ARapportImport) override;
  std::vector<uint32_t> NumerosInfosBase() override;
  TypeAffOperationBase GetAffOperationBase(uint32_t ANumero) override;
  void GetDateOperationCreationBase(TDateTime& ADate) override;

private:
  Ref<IServiceASFichierBase> ServiceFichierBase();
  Ref<IServiceASRapportImport> ServiceRapportImport();

  TGestionServeurAdministre* FGestionServeurAdministre;
};

}  // namespace orv
