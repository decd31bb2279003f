/*
 * Passes the owner's label and sort settings on to the list panel. Label setters write to the
 * borrowed label or keep a value, and where layout or colours are concerned they have the
 * horizontal bar or ActualiserLibelles bring the display in line. A sort cursor only picks an
 * admissible column; the move itself goes through the panel's DeplacerCurseurTri.
 */
#include "lists/panel/InfosLibelle.h"

#include "lists/panel/KBSkinListe.h"

namespace orv {

TInfosLibelle::TInfosLibelle(TKBCustomSkinListe& AListe, TKBLabel& ALabel) : FSkinListe(&AListe), FLabel(&ALabel) {}

const String& TInfosLibelle::Caption() const { return FLabel->Caption(); }

void TInfosLibelle::SetCaption(StringView ACaption) {
  // While the label is visible and Automatique is set, the next ActualiserLibelles replaces this
  // text with its own count.
  FLabel->SetCaption(ACaption);
  FSkinListe->AscenseurH().DisposerControles();
}

bool TInfosLibelle::Visible() const { return FLabel->Visible(); }

void TInfosLibelle::SetVisible(bool AValeur) {
  FLabel->SetVisible(AValeur);
  FSkinListe->AscenseurH().MettreAJourVisibilite();
}

void TInfosLibelle::SetAutosize(bool AValeur) {
  FAutosize = AValeur;
  FSkinListe->AscenseurH().DisposerControles();
}

void TInfosLibelle::SetAlignment(TAlignment AValeur) { FLabel->SetAlignment(AValeur); }

void TInfosLibelle::SetHint(StringView AHint) {
  FLabel->SetHint(AHint);
  FLabel->SetShowHint(true);
}

void TInfosLibelle::SetCustomColor(TColor AValeur) {
  // Stopping on an equal value also ends the loop when an OnAfficherInfos handler sets the same
  // colour again.
  if (AValeur == FCustomColor) return;
  FCustomColor = AValeur;
  FSkinListe->ActualiserLibelles();
}

void TInfosLibelle::SetFontColor(TColor AValeur) {
  if (AValeur == FCustomFontColor) return;
  FCustomFontColor = AValeur;
  FSkinListe->ActualiserLibelles();
}

String TCurseurTri::GetNomColonne() const { return FKBSkinListe->Liste().GetNomColonne(FNumeroColonne); }

void TCurseurTri::SetNomColonne(StringView ANom) { SetNumeroColonne(FKBSkinListe->Liste().NumeroColonne(ANom)); }

void TCurseurTri::SetNumeroColonne(int32_t ANumero) {
  TKBCustomSkinListe& p = *FKBSkinListe;
  TKerbelListe& liste = p.Liste();
  // 0 means no rival column: the other cursor counts only when two sorts are active.
  int32_t autre = 0;
  if (p.GetNombreTris() == 2)
    if (TCurseurTri* c = p.CurseurTriExistant(FNumeroTri == 1 ? 2 : 1)) autre = c->NumeroColonne();
  if (ANumero <= 0 || ANumero > liste.NombreColonnes()) return;
  // A displayed column or one of the panel's fixed right columns.
  const auto acceptable = [&](int32_t ANumeroColonne) {
    const TAbstractInfoColonne* colonne = liste.GetInfoColonne(ANumeroColonne);
    return ANumeroColonne > 0 && ANumeroColonne != autre &&
           (liste.ColonneAfficheeNumero(ANumeroColonne) || TKBCustomSkinListe::EstColonneFixeDroite(colonne));
  };
  int32_t cible = 0;
  // An acceptable column is taken without asking OnAutoriserTri; only the fallback candidates are
  // put to it.
  if (acceptable(ANumero)) {
    cible = ANumero;
  } else {
    // The nearest before in the column order, else after, that the owner accepts.
    std::vector<int32_t> ordre;
    for (int32_t rang = 1; rang <= liste.NombreColonnes(); ++rang) ordre.push_back(liste.NumeroColonneOrdonnee(rang));
    int32_t p0 = -1;
    for (size_t i = 0; i < ordre.size(); ++i)
      if (ordre[i] == ANumero) p0 = static_cast<int32_t>(i);
    std::vector<int32_t> candidats;
    if (p0 >= 0) {
      // With the order 4, 2, 7, 5 and 7 requested, the candidates are 7, 2, 4, 5, and 7 fails the
      // test again.
      for (int32_t i = p0; i >= 0; --i) candidats.push_back(ordre[static_cast<size_t>(i)]);
      for (size_t i = static_cast<size_t>(p0) + 1; i < ordre.size(); ++i) candidats.push_back(ordre[i]);
    }
    for (const int32_t c : candidats) {
      if (!acceptable(c)) continue;
      bool accepte = true;
      if (p.OnAutoriserTri) p.OnAutoriserTri(p, 0, 0, liste.GetNomColonne(c), accepte);
      if (accepte) {
        cible = c;
        break;
      }
    }
  }
  // Nothing acceptable, or every candidate refused: the cursor stays.
  if (cible > 0 && cible != FNumeroColonne) p.DeplacerCurseurTri(FNumeroTri, cible, 1);
}

}  // namespace orv
