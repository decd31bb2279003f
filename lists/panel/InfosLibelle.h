// Two small objects of the list panel that owners set: the count labels at
// the left of the horizontal bar (the data rows of the list, the selected
// rows or the size of a block of cells) and the sort cursors, at most two,
// each bound to a column and a direction. The grid never sorts: the cursors
// say which columns the owner sorts by. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "ui/controls/KBLabel.h"

namespace orv {

class TKBCustomSkinListe;

class TInfosLibelle {
public:
  // Over the horizontal bar's label ALabel (borrowed: the bar owns it).
  TInfosLibelle(TKBCustomSkinListe& AListe, TKBLabel& ALabel);

  TKBLabel& Label() const { return *FLabel; }
  const String& Caption() const;
  // The bar lays its children out again (labels are as wide as their text).
  void SetCaption(StringView ACaption);
  bool Visible() const;
  void SetVisible(bool AValeur);
  bool Automatique() const { return FAutomatique; }
  void SetAutomatique(bool AValeur) { FAutomatique = AValeur; }
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool AValeur);
  void SetAlignment(TAlignment AValeur);
  void SetHint(StringView AHint);
  TColor CustomColor() const { return FCustomColor; }
  TColor FontColor() const { return FCustomFontColor; }
  // Both refresh the labels when the value changes.
  void SetCustomColor(TColor AValeur);
  void SetFontColor(TColor AValeur);

private:
  TKBCustomSkinListe* FSkinListe;
  TKBLabel* FLabel;
  bool FAutomatique = true;
  bool FAutosize = true;
  TColor FCustomColor = clNone;
  TColor FCustomFontColor = clNone;
};

class TCurseurTri {
public:
  TCurseurTri(TKBCustomSkinListe& AListe, int32_t ANumeroTri) : FKBSkinListe(&AListe), FNumeroTri(ANumeroTri) {}

  int32_t NumeroTri() const { return FNumeroTri; }
  int32_t NumeroColonne() const { return FNumeroColonne; }
  int8_t SensTri() const { return FSensTri; }
  bool InversionPopup() const { return FInversionPopup; }
  void SetInversionPopup(bool AValeur) { FInversionPopup = AValeur; }
  String GetNomColonne() const;
  // A name that matches no column changes nothing.
  void SetNomColonne(StringView ANom);
  // The cursor goes to ANumero, or, when that column is not acceptable (the
  // other cursor's, or neither displayed nor a fixed right column), to the
  // nearest acceptable one before it in the column order, else after it,
  // that the owner does not refuse. When none is found it stays.
  void SetNumeroColonne(int32_t ANumero);
  // The panel's move of the cursor (column and direction kept).
  void Placer(int32_t ANumero, int8_t ASens) {
    FNumeroColonne = ANumero;
    FSensTri = ASens;
  }

private:
  TKBCustomSkinListe* FKBSkinListe;
  int32_t FNumeroTri;
  int32_t FNumeroColonne = 0;
  int8_t FSensTri = 1;
  bool FInversionPopup = false;
};

}  // namespace orv
