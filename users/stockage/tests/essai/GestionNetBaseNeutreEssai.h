// A users-base manager of the tests that does nothing: no base, no file, and a neutral answer to
// every operation (nil, empty, false, 0). Test doubles derive from it and override only what their
// tests look at.
#pragma once

#include <memory>

#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv::test {

class TGestionNetBaseNeutreEssai : public TObjetInterfacable, public IGestionNetBaseUtilisateurs {
  ORV_CLASSE(TGestionNetBaseNeutreEssai, TObjetInterfacable, IGestionNetBaseUtilisateurs, IGestionBaseUtilisateurs)
public:
  TGestionNetBaseNeutreEssai() : TObjetInterfacable(true) {}

  Ref<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TBaseXiUTI* GetBaseXiUTI() override { return nullptr; }
  bool GetAvecBaseDistante() override { return true; }
  bool GetOptionBase() override { return false; }
  TNetBaseUTI* GetNetBaseUTI() override { return nullptr; }
  String GetNomFichier() override { return {}; }
  void SetNomFichier(StringView) override {}
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return nullptr; }
  void CreerBase() override {}
  void LibererBase() override {}
  void CreerBaseDistante(std::unique_ptr<TBaseXiUTI>&, std::unique_ptr<TNetBaseUTI>&) override {}
  uint8_t OuvrirFichier(bool, bool, bool) override { return 0; }
  void EcrireBaseEtEtats(TStream&) override {}
  void LireBaseEtEtats(TStream&) override {}
  bool RemplacerFichier(StringView) override { return false; }
  bool ImporterFichier(StringView, bool) override { return false; }
  bool Enregistrer() override { return false; }
  IFormatter* GetFormateurFichier() override { return nullptr; }
};

}  // namespace orv::test
