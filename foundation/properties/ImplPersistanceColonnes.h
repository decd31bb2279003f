// The column layout of a list as its screens keep it between two runs, over a property tree it
// owns: "DPIMemorise", "NombreNiveaux", "NiveauCourant", "Cumul" at the top, and for each column
// (by name) a sub-tree "Colonne_<name>" holding "Rang", "Visible", "TailleEnPX", "TailleEnMM",
// "Tri", "SensTri", "Disponible" and "Editable". A value never set is absent, so a screen keeps
// its default for it. The display-settings extension fills it from its file; the grid and its
// panel read and write it through IPersistanceColonnes.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_PersistanceColonnes.h"
#include "foundation/properties/Proprietes.h"

namespace orv {

// The DPI widths are expressed at while no saved DPI was set: that of the lists' default widths.
inline constexpr int32_t kDPIReferenceColonnes = 96;

class TImplPersistanceColonnes : public TObjetInterfacable, public IPersistanceColonnes {
  ORV_CLASSE(TImplPersistanceColonnes, TObjetInterfacable, IPersistanceColonnes)
public:
  // Auto-free: it lives as long as its last reference.
  TImplPersistanceColonnes();
  ~TImplPersistanceColonnes() override;

  TProprietes& GetProprietes() { return *FProprietes; }
  const TProprietes& GetProprietes() const { return *FProprietes; }
  // The layout becomes AProprietes (not nil), a tree read as a whole.
  void RemplacerProprietes(std::unique_ptr<TProprietes> AProprietes) { FProprietes = std::move(AProprietes); }
  // "Colonne_<ANom>".
  static String CleColonne(StringView ANom);

  // IPersistanceColonnes.
  bool EstVide() override;
  void SetDPIMemorise(int32_t ADPI) override;
  bool ColonneExiste(StringView ANom) override;
  bool GetTailleEnPX(StringView ANom, int32_t& ALargeur, int32_t ADPICourant) override;
  bool GetTailleEnMM(StringView ANom, int32_t& ALargeur) override;
  bool GetDisponible(StringView ANom, bool& ADisponible) override;
  bool GetEditable(StringView ANom, bool& AEditable) override;
  bool GetRang(StringView ANom, int32_t& ARang) override;
  bool GetVisible(StringView ANom, bool& AVisible) override;
  int32_t ConvertirTaille(double AValeur, int32_t AMultiplicateur, int32_t ADiviseur) override;
  bool GetTri(StringView ANom, int32_t& ARangTri, bool& AAvecSens, int8_t& ASens) override;
  bool GetCumul(int32_t& ACumul) override;
  bool GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) override;
  void SetRang(StringView ANom, int32_t ARang) override;
  void SetTailleEnPX(StringView ANom, int32_t ALargeur) override;
  void SetTailleEnMM(StringView ANom, int32_t ALargeur) override;
  void SetVisible(StringView ANom, bool AVisible) override;
  void SetDisponible(StringView ANom, bool ADisponible) override;
  void SetEditable(StringView ANom, bool AEditable) override;
  void SetCumul(int32_t ACumul) override;
  void SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) override;
  void SetTri(StringView ANom, bool ATrie, int32_t ARangTri, bool AAvecSens, int8_t ASens) override;
  std::vector<String> ListeColonnesParRang() override;
  String GetColonneDeTri(int32_t ARangTri) override;
  bool GetSensDeTri(int32_t ARangTri, int8_t& ASens) override;
  bool GetVisibiliteMemorisee(StringView ANom, bool& AVisible) override;
  void SupprimerColonnes(const std::vector<String>& ANoms) override;
  void SupprimerTailles(StringView ANom) override;
  std::vector<String> ListeColonnesVisibles() override;

  // What the display-settings extension uses, widths given and asked at a DPI.
  // The width at ADPI of the width stored at the saved DPI.
  bool GetLargeur(StringView ANom, int32_t ADPI, int32_t& ALargeur);
  // ALargeur is in pixels at ADPI; it is stored at the saved DPI.
  void SetLargeur(StringView ANom, int32_t ALargeur, int32_t ADPI);
  // 0: the list is not sorted on the column; 1 for its first sort column, and so on.
  int32_t GetTri(StringView ANom);
  // Writes the rank as it is, 0 included (the extension's marker of an unsorted column).
  void SetTri(StringView ANom, int32_t ARangTri);
  // kDPIReferenceColonnes while none above 0 was set.
  int32_t GetDPIMemorise() const;
  // ALargeur at ADPIVers of a width at ADPIDe: ALargeur * ADPIVers / ADPIDe, truncated and kept in
  // the Int32 range. Unchanged when either DPI is 0 or less.
  static int32_t ConvertirLargeur(int32_t ALargeur, int32_t ADPIDe, int32_t ADPIVers);

private:
  // False when absent. A column entry that is not a sub-tree raises the tree's type error, as a
  // stored value of another kind does when it is converted.
  bool Valeur(StringView AChemin, TypeValeurProp& AValeur) const;
  bool LireEntier(StringView ANom, StringView AChamp, int32_t& AValeur) const;
  bool LireBooleen(StringView ANom, StringView AChamp, bool& AValeur) const;
  void Ecrire(StringView ANom, StringView AChamp, TypeValeurProp AValeur);
  void Supprimer(StringView ANom, StringView AChamp);

  std::unique_ptr<TProprietes> FProprietes;
};

}  // namespace orv
