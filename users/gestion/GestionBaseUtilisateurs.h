// The users-base manager of one context: it builds the pair Xi base / stored base through the
// users-base instanciator, frees it, tells the subscribers on its invoker manager, loads the base a
// server sends (the transfer stream: the base file as a block, then the servers' run states) and
// may keep the base in a ".profils" file (opening, creating, replacing, importing, saving). The
// console builds its managers without a file. Beside it, the lock-result handler it installs on
// every stored base turns a refused lock on the users-base file into a readable error.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "database/netbase/InstanciateursBase.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "users/evenements/EvenementsBaseUtilisateurs.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TGestionBaseUtilisateurs : public TObjetInterfacable, public IGestionNetBaseUtilisateurs {
  ORV_CLASSE(TGestionBaseUtilisateurs, TObjetInterfacable, IGestionNetBaseUtilisateurs, IGestionBaseUtilisateurs)
public:
  // AFichier is joined to the folder of ADossier when both are given; any argument may be nil or
  // empty (the console: no collaborator, no folder, no file, option 0).
  TGestionBaseUtilisateurs(Ref<IInformationApplication> AInformationApplication, Ref<IInstanciateurBase> AInstanciateur,
                           TGestionnaireInvocateursMultiples* AInvocateurs, Ref<IInterface> ACollaborateur,
                           const Ref<IDossierSpecial>& ADossier, StringView AFichier, uint8_t AOptionBase);
  // Frees the base (LibererBase).
  ~TGestionBaseUtilisateurs() override;

  // ---- IGestionBaseUtilisateurs
  Ref<IInformationApplication> GetInformationApplication() override { return FInformationApplication; }
  TBaseXiUTI* GetBaseXiUTI() override { return FBaseXiUTI.get(); }
  bool GetAvecBaseDistante() override { return FAvecBaseDistante; }
  bool GetOptionBase() override { return (FOptionBase & 1u) != 0; }

  // ---- IGestionNetBaseUtilisateurs
  TNetBaseUTI* GetNetBaseUTI() override { return FNetBaseUTI.get(); }
  String GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(StringView ANomFichier) override { FNomFichier = String(ANomFichier); }
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FInvocateurs; }
  void CreerBase() override;
  void LibererBase() override;
  void CreerBaseDistante(std::unique_ptr<TBaseXiUTI>& ABaseXiUTI, std::unique_ptr<TNetBaseUTI>& ANetBaseUTI) override;
  uint8_t OuvrirFichier(bool AEnregistrer, bool ACreation, bool ALecture) override;
  void EcrireBaseEtEtats(TStream& AStream) override;
  void LireBaseEtEtats(TStream& AStream) override;
  // "Erreur relecture fichier profils suite à remplacement" when the manager's own file cannot be
  // read back; the reading message of AFichier when it cannot be read.
  bool RemplacerFichier(StringView ANomFichier) override;
  bool ImporterFichier(StringView ANomFichier, bool APolitiquesSecurite) override;
  bool Enregistrer() override;
  IFormatter* GetFormateurFichier() override;

private:
  // 0 read, 1 lock refused, 2 any other failure; AMessage says why.
  uint8_t LireFichier(StringView ANomFichier, bool ALecture, const std::vector<TypeModeOuvertureFichier>& AModes,
                      String& AMessage);
  bool CreerFichier(String& AMessage, bool ACreation);
  // A new pair of that remote kind from the instanciator, each half of the expected class.
  void InstancierPaire(uint8_t AGenreDistant, std::unique_ptr<TBaseXiUTI>& ABaseXiUTI,
                       std::unique_ptr<TNetBaseUTI>& ANetBaseUTI);

  // Fields, in order.
  Ref<IInformationApplication> FInformationApplication;
  Ref<IInstanciateurBase> FInstanciateur;
  String FNomFichier;
  bool FAvecBaseDistante = false;
  uint8_t FOptionBase;
  std::unique_ptr<TBaseXiUTI> FBaseXiUTI;
  std::unique_ptr<TNetBaseUTI> FNetBaseUTI;
  TGestionnaireInvocateursMultiples* FInvocateurs;  // not owned
  // Given at creation and kept; nothing of it is called (no caller gives one).
  Ref<IInterface> FCollaborateur;
};

// Turns a refused lock on a users-base file into an EExceptionVerrouillageFichier whose text says
// why: read-only (judged from the file's mode, through a link), in use, or not writable at all.
class TGestionnaireResultatVerrouillageFichierUTI : public TObjetInterfacable,
                                                    public IGestionResultatVerrouillageFichier {
  ORV_CLASSE(TGestionnaireResultatVerrouillageFichierUTI, TObjetInterfacable, IGestionResultatVerrouillageFichier)
public:
  TGestionnaireResultatVerrouillageFichierUTI() : TObjetInterfacable(true) {}
  void TraiterResultatVerrouillage(IFichierNetBase& AFichier, bool AReussi) override;
};

}  // namespace orv
