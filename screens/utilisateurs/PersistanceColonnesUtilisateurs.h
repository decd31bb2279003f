// The column layout of the users list as the list reads and writes it, kept in the layout of the
// entity's display settings (ranks, visibility, widths at the DPI they were saved at, sort level).
// What the layout has no place for (grouping, levels, millimetre widths) is neither kept nor given.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/ImplPersistanceColonnes.h"
#include "lists/cells/PersistanceColonnes.h"

namespace orv {

class TPersistanceColonnesUtilisateurs : public TObjetInterfacable, public IPersistanceColonnes {
  ORV_CLASSE(TPersistanceColonnesUtilisateurs, TObjetInterfacable, IPersistanceColonnes)
public:
  // AColonnes is borrowed: the display settings own it and outlive the users frame.
  explicit TPersistanceColonnesUtilisateurs(TImplPersistanceColonnes& AColonnes)
      : TObjetInterfacable(true), FColonnes(AColonnes) {}

  void Debut(int32_t ADpi, uint32_t AFlags) override;
  void SetRang(StringView ANom, int32_t ARang) override { FColonnes.SetRang(ANom, ARang); }
  void SetLargeurPX(StringView ANom, int32_t ALargeur) override { FColonnes.SetLargeur(ANom, ALargeur, FDpi); }
  void SetLargeurMM(StringView, int32_t) override {}
  void SetVisible(StringView ANom, bool AVisible) override { FColonnes.SetVisible(ANom, AVisible); }
  void SetDisponible(StringView, bool) override {}
  void SetEditable(StringView, bool) override {}
  void SetTri(StringView ANom, bool ATrie, int32_t ANiveau, bool AAvecSens, int32_t ASens) override;
  void SetCumul(int32_t) override {}
  void SetNiveaux(int32_t, int32_t) override {}
  bool Existe(StringView ANom) override;
  bool GetLargeurPX(StringView ANom, int32_t ADpi, int32_t& ALargeur) override {
    return FColonnes.GetLargeur(ANom, ADpi, ALargeur);
  }
  bool GetLargeurMM(StringView, int32_t&) override { return false; }
  bool GetDisponible(StringView, bool&) override { return false; }
  bool GetEditable(StringView, bool&) override { return false; }
  bool GetRang(StringView ANom, int32_t& ARang) override { return FColonnes.GetRang(ANom, ARang); }
  bool GetVisible(StringView ANom, bool& AVisible) override { return FColonnes.GetVisible(ANom, AVisible); }
  bool GetTri(StringView ANom, int32_t& ANiveau, int32_t& ASens) override;
  bool GetCumul(int32_t&) override { return false; }
  bool GetNiveaux(int32_t&, int32_t&) override { return false; }

private:
  TImplPersistanceColonnes& FColonnes;
  int32_t FDpi = kDPIReferenceColonnes;
};

}  // namespace orv
