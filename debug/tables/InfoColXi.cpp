/*
 * Builds the columns of the table overview and fills their cells from the copied rows. CreateCol
 * ties a column to a cell index when it is made; GetInfosCell later uses that index to find the
 * value in the row and has TTableXiData::RemplirCellule draw it. Group rows take the other path,
 * CompleterInfosCumul, which shows the group's title.
 */
#include "debug/tables/InfoColXi.h"

#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace orv {

// A field titled "Age" and declared Integer gives "Age", a line break, then "Integer"; without a
// field the title stays as it came.
String TInfoColXi::TitreColonne(StringView ALong, const TInfoChamp* AChamp) {
  String titre(ALong);
  if (AChamp == nullptr) return titre;
  titre += u"\r\n";
  if (AChamp->GetTypeInfo() == nullptr) {
    titre += u"nil";
  } else {
    const StringView type = AChamp->GetNomTypeDeclare();
    // An anonymous type (an array) is told by its kind.
    titre += type.empty() ? NomGenreType(AChamp->GetTypeKind()) : type;
  }
  return titre;
}

TInfoColXi::TInfoColXi(StringView ANom, StringView ALong, TAffichageTableXi* AAffichageXi, TInfoChamp* AChamp,
                       int32_t AIndexChamp)
    : TInfoColonne(ANom, 10),
      FChamp(AChamp),
      FTypeAff(TypeAffichableDeChamp(AChamp)),
      FIndexChamp(AIndexChamp),
      FAffichageXi(AAffichageXi) {
  DefinirTitres(u"", ALong);
  // The number column, which has no field, cannot be hidden.
  ToujoursVisible = AChamp == nullptr;
  FEditable = false;
  // Reads FTypeAff, so it has to come after the initialisers.
  PreparerChaineTypeCol();
}

TInfoColXi& TInfoColXi::CreateCol(TKBCustomSkinListe& AListe, TAffichageTableXi* AAffichageXi, int32_t AIndex,
                                  StringView ALong, TInfoChamp* AChamp, TCustomXi* ATable, TInfoChamp* AParent) {
  const String titre = TitreColonne(ALong, AChamp);
  // Counted before the column is added, and used as its cell index too: the first column made
  // reads cell 0, the article number, the third reads cell 2. Columns must therefore be created in
  // the order of the cells, on a grid without other columns.
  const int32_t nombre = AListe.Liste().NombreColonnes();
  // The count at the end of the name keeps two columns with the same title apart.
  auto colonne = CreerColonne<TInfoColXi>(titre + IntToStr(nombre), titre, AAffichageXi, AChamp, nombre);
  colonne->FTable = ATable;
  colonne->FParent = AParent;
  // Taken before the move below empties the local pointer; the object itself stays where it is.
  TInfoColXi& resultat = *colonne;
  AListe.AjouterColonne(std::move(colonne));
  // Places count from 1 in the grid, hence the + 1. Moving the column leaves FIndexChamp alone, so
  // it still reads the same cell.
  if (AIndex >= 0) AListe.Liste().DeplacerColonneNumero(resultat.Numero, AIndex + 1);
  return resultat;
}

void TInfoColXi::PreparerChaineTypeCol() {
  switch (FTypeAff) {
    case sDate: ChaineTypeCol.CreateDate(Date(), TypeDateTimeFormat{dfAnnee4Digits}); break;
    case sTime: ChaineTypeCol.CreateTime(Time()); break;
    case sDuree: ChaineTypeCol.CreateDuree(416.6666666666667, nullptr, azDefaut); break;
    case sColor: ChaineTypeCol.CreateStd(u"___ #AARRGGBB"); break;
    case sFloat: ChaineTypeCol.CreateNombre(10000000, 2, azDefaut, false); break;
    case sInt:
    case sInt64:
    case sUInt:
    case sUInt64: ChaineTypeCol.CreateNombre(2147483647, 0, azDefaut, false); break;
    default: ChaineTypeCol.CreateStd(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"); break;
  }
}

bool TInfoColXi::GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) {
  const TypeLigneTable* ligne = FAffichageXi != nullptr ? FAffichageXi->Contenu(AArticle) : nullptr;
  // Group rows have no cells of their own to draw here.
  if (ligne == nullptr || ligne->FEstUnPere) return false;
  // A row can hold fewer cells than there are columns, since the copy stops at the shorter of the
  // names and the values.
  if (FIndexChamp < 0 || static_cast<size_t>(FIndexChamp) >= ligne->Champs.size()) {
    AInfos.CreateStd(kTexteErrField);
    AInfos.SetFontColor(kCouleurNonDessine);
    return true;
  }
  const TChampInfo& valeur = ligne->Champs[static_cast<size_t>(FIndexChamp)];
  if (!TTableXiData::RemplirCellule(valeur, AInfos)) {
    AInfos.CreateStd(valeur.Champ);
    AInfos.SetFontColor(kCouleurNonDessine);
  }
  return true;
}

bool TInfoColXi::CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul&, TypeInfosCell& AInfos) {
  const TypeLigneTable* ligne = FAffichageXi != nullptr ? FAffichageXi->Contenu(AArticle) : nullptr;
  if (ligne == nullptr) return false;
  TypeInfosCell cellule;
  // The title goes through the same drawing as a cell and is then taken as text, so a group reads
  // like its rows; kinds without drawing fall back on the stored text.
  const String texte =
      TTableXiData::RemplirCellule(ligne->FTitle, cellule) ? cellule.ToString(iceCsv) : ligne->FTitle.Champ;
  AInfos.CreateStd(texte);
  return true;
}

}  // namespace orv
