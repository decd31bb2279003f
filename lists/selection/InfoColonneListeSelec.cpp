#include "lists/selection/InfoColonneListeSelec.h"

#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"

namespace orv {

TInfoColonneListeSelec::TInfoColonneListeSelec(TListeSelec* AListeSelec, StringView ANom, int32_t AColContenu,
                                               int32_t ALargeur, StringView ADefaultHintCelluleTitre, bool AEditable)
    : TInfoColonne(ANom, ALargeur, ADefaultHintCelluleTitre), FListeSelec(AListeSelec), FColContenu(AColContenu) {
  FEditable = AEditable;
}

int32_t TInfoColonneListeSelec::LigneContenu(uint32_t AArticle) const {
  IInterfaceurListe* interfaceur = Liste() != nullptr ? Liste()->InterfaceurListe() : nullptr;
  IIndexAffichageListe* index = interfaceur != nullptr ? interfaceur->GetIndexAffichage() : nullptr;
  if (index == nullptr) return -1;
  const int32_t ligne = index->LigneDeArticle(AArticle);
  return ligne > 0 ? ligne - 1 : -1;
}

bool TInfoColonneListeSelec::GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  const int32_t ligne = LigneContenu(AArticle);
  if (contenu == nullptr || ligne < 0) return false;
  TListeSelec& liste = *FListeSelec;
  if (FColContenu == -1) {
    if (!contenu->AvecCoche(ligne)) {
      AInfos.CreateStd(u"");
      return true;
    }
    TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
    if (!liste.Colonnes().empty()) contenu->GetOptionsAffichageCellule(liste, liste.Colonnes()[0], ligne, options);
    const bool petite =
        options.FTypeCellule != caa_Cumul && !contenu->EstLigneCumul(liste, ligne) && !contenu->AvecGrandeCoche(ligne);
    const bool inactive =
        !liste.Enabled() || liste.AvecOption(cSelecLectureSeule) || !contenu->EstCocheModifiable(ligne);
    AInfos.CreateCoche(TListeSelec::FormeCoche(liste.GetEtatCoche(ligne), inactive), petite);
    return true;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
  if (liste.AvecOption(cSelecCentrer)) options.HAlign = taCenter;
  options.EstEditable = !AEtat.Contient(gdNotEditable) && liste.EstCelluleEditable(FColContenu, ligne);
  const bool avecTexte = contenu->GetOptionsAffichageCellule(liste, FColContenu, ligne, options);
  if (!options.EstEditable) AEtat.Inclure(gdNotEditable);
  // A total cell shows no text beside a picture; a cell that answered no text shows none.
  String texte = avecTexte ? contenu->GetTexteCellule(liste, FColContenu, ligne) : String();
  if (options.FAfficherEnHtml) {
    AInfos.CreateHtmlStd(texte);
  } else {
    AInfos.CreateStd(texte, options.HAlign);
  }
  AInfos.FVAlign = options.VAlign;
  AInfos.SetFontStyle(options.FontStyles);
  if (options.FontColor != cCouleurPoliceNonDefinie) AInfos.SetFontColor(options.FontColor);
  if (options.FTypeCellule == caa_Total) {
    AInfos.FLookCell = lcTotal;
    AInfos.FTotalStyle = options.FTotalStyle;
  }
  bool forcer = false;
  AInfos.FHint = contenu->GetHintCellule(liste, FColContenu, ligne, forcer);
  if (!forcer) AInfos.FHint.clear();
  return true;
}

void TInfoColonneListeSelec::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (contenu == nullptr || Liste() == nullptr) return;
  TListeSelec& liste = *FListeSelec;
  // Title rows are numbered from -1, the last one, upwards; the creation row is not one of them.
  const int32_t fixes = liste.NombreLignesFixes();
  const int32_t ligneTitre = ARow - fixes;
  if (FColContenu == -1) {
    // The general check box, once, in the last title row.
    if (ligneTitre != -1 || liste.AvecOption(cSelecSansCocheGenerale) || !contenu->AvecCoche(-1)) return;
    Liste()->DrawStdCocheTitle(ARect,
                               TListeSelec::FormeCoche(liste.GetEtatCoche(-1), liste.AvecOption(cSelecLectureSeule)));
    return;
  }
  TypeOptionsAffichageTitre options = TypeOptionsAffichageTitre::Create();
  if (contenu->GetOptionsAffichageTitre(liste, ligneTitre, FColContenu, options)) {
    if (options.FAfficherCoche) {
      Liste()->DrawStdCocheTitle(ARect, options.FEtatCocheSelec);
    } else {
      DessinerTitre(ARect, contenu->GetTitreColonne(liste, FColContenu, ligneTitre),
                    contenu->GetTitreCourtColonne(liste, FColContenu, ligneTitre));
    }
  }
  contenu->ApresDessinTitre(liste, ligneTitre, FColContenu, Liste()->GetCanvasDessin(), ARect);
  (void)ACol;
}

}  // namespace orv
