// Where the program keeps its own files: folders built from a root (0 common application data,
// 1 the user's documents, 2 the temporary folder), a level of sharing and the application's
// information, and the application's parameter files by level. Implemented by
// system/environnement/DossiersApplication.h.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/I_ContexteExecution.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeNiveauDossierSpecial, uint8_t, NDS_Societe, NDS_Produit, NDS_Application,
                NDS_ApplicationCommun, NDS_AppliVersionnee);

inline constexpr int32_t kRacineDonneesCommunes = 0;
inline constexpr int32_t kRacineDocuments = 1;
inline constexpr int32_t kRacineTemporaire = 2;

// Options of the folders (bits).
inline constexpr uint32_t kDossierCreer = 1;
inline constexpr uint32_t kDossierAvecPays = 2;

class IPersistanceParametresApplicatif;

class IDossierSpecial : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F}");
  // The folder, with a trailing separator, for the running application's kind.
  virtual String GetDossier(int32_t ARacine, TypeNiveauDossierSpecial ANiveau, uint32_t AOptions,
                            StringView AFichier = {}) = 0;
  virtual String ConstruireChemin(StringView ACodeGenre, int32_t ARacine, TypeNiveauDossierSpecial ANiveau,
                                  uint32_t AOptions, StringView AFichier = {}) = 0;
  virtual String GetDossierContexte(const Ref<IContexteExecution>& AContexte) = 0;
  virtual String GetDossierInstance() = 0;
  // Stores the folder and creates it; true when it exists afterwards.
  virtual bool SetDossierInstance(StringView ADossier) = 0;

protected:
  ~IDossierSpecial() = default;
};

class IListePersistanceParametresApplicatif : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8A2F47D0-C91E-4E36-9B58-16D3E0F7A2C5}");
  // Nil when no file was added for the level.
  virtual Ref<IPersistanceParametresApplicatif> GetPersistance(TypeNiveauDossierSpecial ANiveau) = 0;
  // Under the level the file reports; a second file for one level raises the duplicate error.
  virtual void Ajouter(const Ref<IPersistanceParametresApplicatif>& AFichier) = 0;

protected:
  ~IListePersistanceParametresApplicatif() = default;
};

}  // namespace orv
