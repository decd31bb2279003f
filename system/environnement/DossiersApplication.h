// The folders where the program keeps its own files (parameter files, journals, traces, caches):
// a root (common data, documents, temporary folder), "Kerbel" and the levels of sharing (product,
// kind, all versions, one version), the country and the instance last; and the application's
// parameter files by level. Created by the application object at start-up.
#pragma once

#include <map>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "system/windows/SurchargeRepertoires.h"

namespace orv {

inline constexpr StringView RS_NomDossierIncorrect_S =
    u"La syntaxe du nom de fichier, de répertoire ou de volume est incorrecte. (%s)";

// Raises EArgumentException with RS_NomDossierIncorrect_S when ANom is not one folder name
// (a separator, "." or "..", a NUL character).
void VerifierNomDossier(StringView ANom);
// Creates the folder and its missing parents: mode 0700 under the user's home, 0755 elsewhere.
// False when it does not exist afterwards.
bool CreerDossierApplication(StringView ADossier);

class TDossierSpecial : public TObjetInterfacable, public IDossierSpecial {
  ORV_CLASSE(TDossierSpecial, TObjetInterfacable, IDossierSpecial)
public:
  TDossierSpecial(bool AAutoLiberation, const Ref<IInformationApplication>& AInformationApplication,
                  const Ref<IContexteExecution>& AContexteExecution,
                  const Ref<ISurchargeRepertoiresWindows>& ASurchargeRepertoires);

  String GetDossier(int32_t ARacine, TypeNiveauDossierSpecial ANiveau, uint32_t AOptions,
                    StringView AFichier = {}) override;
  String ConstruireChemin(StringView ACodeGenre, int32_t ARacine, TypeNiveauDossierSpecial ANiveau, uint32_t AOptions,
                          StringView AFichier = {}) override;
  String GetDossierContexte(const Ref<IContexteExecution>& AContexte) override;
  String GetDossierInstance() override;
  bool SetDossierInstance(StringView ADossier) override;

private:
  Ref<IInformationApplication> FInformationApplication;
  String FDossierInstance;
  String FDossierDonneesCommunes;
  String FDossierDocuments;
};

class TListePersistanceParametresApplicatif : public TObjetInterfacable, public IListePersistanceParametresApplicatif {
  ORV_CLASSE(TListePersistanceParametresApplicatif, TObjetInterfacable, IListePersistanceParametresApplicatif)
public:
  explicit TListePersistanceParametresApplicatif(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  Ref<IPersistanceParametresApplicatif> GetPersistance(TypeNiveauDossierSpecial ANiveau) override;
  void Ajouter(const Ref<IPersistanceParametresApplicatif>& AFichier) override;

private:
  std::map<TypeNiveauDossierSpecial, Ref<IPersistanceParametresApplicatif>> FFichiers;
};

}  // namespace orv
