// The console's ready-made choices among the values of a short enumeration: the caller gives the
// labels (and optionally hints, pictures and pictogram glyphs) and gets back the position or the
// positions chosen. Each choice builds its content, opens a choice window next to a rectangle of
// the screen, runs it and frees both. The two simple contents those windows show are here too:
// TContenuSelecEnum over parallel arrays, TContenuSelecStrings over a string list; other screens
// show them in their own choice windows. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/selection/KBSelec.h"

namespace orv {

class TGraphic;
class TStrings;

// The values of an enumeration: row i shows value i.
class TContenuSelecEnum : public TContenuSelecSimple {
  ORV_CLASSE(TContenuSelecEnum, TContenuSelecSimple)
public:
  // A label may hold several lines separated by CR LF; the hints, pictures and glyphs may be
  // shorter than the labels. The pictures stay the caller's.
  TContenuSelecEnum(bool AAutoLiberation, std::vector<String> ALibelles, std::vector<String> AHints,
                    std::vector<TGraphic*> AImages, std::vector<TypeInfoChar> AGlyphes, StringView ATitre);

  // The width the column of the values needs: the widest line of a label, with its picture and
  // 10 pixels beside it, plus 10 pixels and the list's room outside its columns.
  int32_t GetLargeurNecessaire(TListeSelec& AListe);
  // Some value has neither a picture nor a glyph.
  bool SansImage() const { return FSansImage; }
  int32_t NombreValeurs() const { return static_cast<int32_t>(FLibelles.size()); }

  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  TGraphic* GetImageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override;
  TypeInfoChar GetInfoCharCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageImageCellule& AOptions) override;
  String GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne, bool& AForcer) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  TypeEtatCoche GetEtatCocheGeneral(TListeSelec& AListe) override;
  bool GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes) override;

private:
  std::vector<String> FLibelles;
  std::vector<String> FHints;
  std::vector<TGraphic*> FImages;  // borrowed
  std::vector<TypeInfoChar> FGlyphes;
  String FTitre;
  bool FSansImage = false;
};

// The strings of a list: row i shows string i.
class TContenuSelecStrings : public TContenuSelecSimple {
  ORV_CLASSE(TContenuSelecStrings, TContenuSelecSimple)
public:
  // The list stays the caller's, who keeps it alive as long as the content.
  TContenuSelecStrings(bool AAutoLiberation, TStrings* AStrings, StringView ATitre);

  // The list raises its own error for a row outside it.
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  TypeEtatCoche GetEtatCocheGeneral(TListeSelec& AListe) override;
  bool GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes) override;

private:
  TStrings* FStrings;  // borrowed
  String FTitre;
};

class TSaisieStd {
public:
  // One value: its position, or AAnnulation when the user cancels or chooses nothing. ADefaut is
  // selected at the opening (none when negative). ARectProtege receives the window's place, so
  // that a next call with it opens where this window stood.
  static int32_t SaisirEnumerationAvecRetourPosition(StringView ATitre, const std::vector<String>& ALabels,
                                                     const std::vector<String>& AHints,
                                                     const std::vector<TGraphic*>& AGraphics,
                                                     const std::vector<TypeInfoChar>& APiktFonts, int32_t ADefaut,
                                                     int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                                     TypeOptionsListeSelec AOptionsListe, TRect& ARectProtege,
                                                     TControl* AControleParallele);
  // Several values: the positions chosen in ascending order (empty on a cancel) and the window's
  // result. An empty ATitreCol shows no title row.
  static std::vector<int32_t> SaisirEnumerationsAvecRetourModalResult(
      StringView ATitre, const std::vector<String>& ALabels, const std::vector<String>& AHints,
      const std::vector<TGraphic*>& AGraphics, const std::vector<TypeInfoChar>& APiktFonts,
      const std::vector<int32_t>& ASelection, const TRect& ARectProtege, TypeOptionsSelec AOptionsFiche,
      TypeOptionsListeSelec AOptionsListe, StringView ATitreCol, TControl* AControleParallele,
      TModalResult& AModalResult);
};

}  // namespace orv
