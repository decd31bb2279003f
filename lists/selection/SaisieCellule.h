// Typing a value in a list cell: the console's in-place field opened exactly over the cell the
// grid is editing, returning once the entry is over. In the creation row every accepted exit
// (Return, Tab, the right arrow where allowed) validates, and an unchanged text is taken.
#pragma once

#include <cstdint>

#include "ui/inputs/KBChampsSaisie.h"

namespace orv {

class TKerbelListe;

// True when the entry was validated: ATexte then holds it and ATouche says how it ended.
bool SaisirTexteCellule(TKerbelListe& AListe, int32_t ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                        TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                        IFiltreCaractereSaisie* AFiltre = nullptr);
// The same with the integer field.
bool SaisirEntierCellule(TKerbelListe& AListe, bool ANegatifAutorise, int AMin, int AMax, bool AAutoSelect,
                         bool AAnnulerSiVide, TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche,
                         int& AValeur, bool AIndefini, StringView AMessageErreur);
// The exit keys of the creation row: Return, Tab and the right arrow, each reported as tvRetour.
bool FiltreToucheCreation(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                          TypeToucheDeValidation& ATouche);

}  // namespace orv
