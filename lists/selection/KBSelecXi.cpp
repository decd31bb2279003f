/*
 * Maps a table's records, placed after optional fixed text rows, to the rows of a selection list,
 * and maps chosen rows back to record numbers. Remplir builds the row map FArticlesLignes, and the
 * calls that take a row reach their record through ArticleDeLigne, which reads that map, so
 * records are found only after a fill. Across a refill the selection travels as record numbers,
 * because sorting and filtering change the rows. Valider stores the choice that GetArticlesChoisis
 * and GetLignesFixesChoisies return afterwards. The sort direction is shared through
 * FInterfaceurListe, whose state the fill reads.
 */
#include "lists/selection/KBSelecXi.h"

#include <algorithm>

#include "lists/cells/InterfaceurListeLignes.h"

namespace orv {

// The list's data side: one article per row (the content keeps the row map), no groups, and the
// sort state the grid's cursors set, whose first direction orders the records.
class TInterfaceurListeXi : public TInterfaceurListeLignes {
  ORV_CLASSE(TInterfaceurListeXi, TInterfaceurListeLignes)
public:
  using TInterfaceurListeLignes::TInterfaceurListeLignes;
  uint16_t GetEtatTri() override { return FEtatTri; }
  void SetEtatTri(uint16_t AEtat) override { FEtatTri = AEtat; }
  // The direction of the first sort level: 1 ascending, -1 descending (sign-extended).
  int32_t SensPremierTri() const { return static_cast<int8_t>(FEtatTri & 0xFF); }

private:
  // The low byte is the first level: 0x01FF gives 0xFF, read as -1, and the fill reverses the
  // records; 0 leaves their order alone.
  uint16_t FEtatTri = 0;
};

namespace {

TypeLignesSelec VersLignes(const TypeEnsemble<int32_t>& AEnsemble) {
  const auto elements = AEnsemble.Elements();
  return TypeLignesSelec(elements.begin(), elements.end());
}

}  // namespace

std::vector<uint32_t> NumerosIndex(TIndexComparaison_* AIndex) {
  return AIndex != nullptr ? AIndex->Numeros() : std::vector<uint32_t>{};
}

// AChoix seeds two sets with different lives: FCochesInitiales stays the opening state that
// GetEtatCoche reports, while FArticlesChoisis is replaced at each validation.
TContenuSelecXi::TContenuSelecXi(bool AAutoLiberation, TCustomXi* AXi, TIndexComparaison_* AIndex,
                                 const std::vector<uint32_t>& AArticles, const std::vector<uint32_t>& AChoix)
    : TContenuSelec(AAutoLiberation),
      FXi(AXi),
      FIndex(AIndex),
      FInterfaceurListe(Creer<TInterfaceurListeXi>(true)),
      FArticles(AArticles),
      FCochesInitiales(std::span<const uint32_t>(AChoix)),
      FArticlesChoisis(std::span<const uint32_t>(AChoix)) {}

// AIndex must not be null here, as its table is read from it at once.
TContenuSelecXi::TContenuSelecXi(bool AAutoLiberation, SurIndex, TIndexComparaison_* AIndex,
                                 const std::vector<uint32_t>& AChoix)
    : TContenuSelecXi(AAutoLiberation, AIndex->GetXi(), AIndex, NumerosIndex(AIndex), AChoix) {
  // From now on GetNumerosTries reads the numbers from the index again at each fill; the copy
  // passed to FArticles above no longer decides the rows.
  FSurIndex = true;
}

// Defined here, where TInterfaceurListeXi is complete; the header only declares its name.
TContenuSelecXi::~TContenuSelecXi() = default;

// Positions in ATextes are row numbers, the fixed rows being first. Nothing is refilled here, yet
// ArticleDeLigne counts the new rows at once, so a fill must follow before rows are used again.
void TContenuSelecXi::SetLignesFixes(const std::vector<String>& ATextes, const std::vector<int32_t>& AChoisies,
                                     bool ACumulables) {
  FTextesFixes = ATextes;
  FLignesFixesInitiales = TypeEnsemble<int32_t>(std::span<const int32_t>(AChoisies));
  FLignesFixesChoisies = FLignesFixesInitiales;
  FLignesFixesCumulables = ACumulables;
}

// An index of another table is ignored, but its table is still returned, so a caller can compare
// it with GetXi(). A null index keeps the present one and returns null. The new order shows at the
// next fill.
TCustomXi* TContenuSelecXi::SetIndex(TIndexComparaison_* AIndex) {
  if (AIndex != nullptr && AIndex->GetXi() == FXi) FIndex = AIndex;
  return AIndex != nullptr ? AIndex->GetXi() : nullptr;
}

void TContenuSelecXi::SetChoix(TListeSelec& AListe, const std::vector<uint32_t>& AArticles,
                               const std::vector<int32_t>& ALignesFixes) {
  // The next fill applies the choice, as the first one does.
  FArticlesLignes.clear();
  // Must be cleared before the refill below: Remplir takes the selection from the chosen sets only
  // while this is false and the selection is not being kept.
  FCarteFaite = false;
  FArticlesChoisis.AjouterTableau(std::span<const uint32_t>(AArticles));
  FLignesFixesChoisies = TypeEnsemble<int32_t>(std::span<const int32_t>(ALignesFixes));
  AListe.Actualiser(false);
}

std::vector<uint32_t> TContenuSelecXi::GetArticlesChoisis() const {
  const auto elements = FArticlesChoisis.Elements();
  // Records may have been deleted since the choice was stored, so existence is tested at each
  // reading.
  return FXi->FiltrerNumerosExistants(std::vector<uint32_t>(elements.begin(), elements.end()));
}

std::vector<int32_t> TContenuSelecXi::GetLignesFixesChoisies() const { return VersLignes(FLignesFixesChoisies); }

bool TContenuSelecXi::ArticleDeLigne(int32_t ALigne, uint32_t& ANumero) const {
  ANumero = 0;
  // With 2 fixed rows, row 5 is entry 3 of the map and row 1 gives -1, a fixed row. The 64-bit
  // subtraction cannot overflow, even for the lowest row number.
  const int64_t indice = static_cast<int64_t>(ALigne) - NombreLignesFixes();
  if (indice < 0 || indice >= static_cast<int64_t>(FArticlesLignes.size())) return false;
  ANumero = FArticlesLignes[static_cast<size_t>(indice)];
  return true;
}

// Inverse of ArticleDeLigne, by a linear search; a record the filter kept out has no row and gives
// -1.
int32_t TContenuSelecXi::LigneDeArticle(uint32_t ANumero) const {
  const auto trouve = std::find(FArticlesLignes.begin(), FArticlesLignes.end(), ANumero);
  if (trouve == FArticlesLignes.end()) return -1;
  return NombreLignesFixes() + static_cast<int32_t>(trouve - FArticlesLignes.begin());
}

void TContenuSelecXi::RepartirLignes(const TypeLignesSelec& ALignes, TypeEnsemble<uint32_t>& AArticles,
                                     TypeEnsemble<int32_t>& ALignesFixes) const {
  AArticles.Vider();
  ALignesFixes.Vider();
  for (const int32_t ligne : ALignes) {
    uint32_t numero = 0;
    // A row past the last record also fails this test and joins the fixed rows under its own
    // number; Remplir ignores it, since it looks up real fixed rows only.
    if (ArticleDeLigne(ligne, numero))
      AArticles.Ajouter(numero);
    else
      ALignesFixes.Ajouter(ligne);
  }
}

// The same object is handed out at each call, so the sort state set on it is the one Remplir
// reads.
Ref<IInterfaceurListe> TContenuSelecXi::GetInterfaceurListe() {
  return Ref<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FInterfaceurListe.get()));
}

std::vector<uint32_t> TContenuSelecXi::GetNumerosTries() {
  if (FIndex == nullptr) return FArticles;
  return FIndex->TrierNumeros(FSurIndex ? NumerosIndex(FIndex) : FArticles, false);
}

bool TContenuSelecXi::Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                              int32_t& ANombreLignes, bool AGarderSelection) {
  TypeEnsemble<uint32_t> articlesSelectionnes, articlesDecoches;
  TypeEnsemble<int32_t> fixesSelectionnees, fixesDecochees;
  if (AGarderSelection) {
    // Old rows only make sense with the old map, so they are translated before it is rebuilt. With
    // one fixed row and the map 12, 5, 9, row 2 is record 5; if the new order is 5, 9, 12, the
    // selection comes back as row 1.
    RepartirLignes(ASelectionnees, articlesSelectionnes, fixesSelectionnees);
    RepartirLignes(ADecochees, articlesDecoches, fixesDecochees);
  } else if (!FCarteFaite) {
    // Applies to the first fill and the one after SetChoix; a later fill that does not keep the
    // selection starts with none.
    articlesSelectionnes = FArticlesChoisis;
    fixesSelectionnees = FLignesFixesChoisies;
  }
  // A check list opened on records 4 and 7 thus gets no selected row from here; if SetChoix then
  // adds 9, only the row of 9 is passed.
  if (AListe.AvecOption(cSelecAvecCheck)) {
    // Those the content reports checked itself.
    articlesSelectionnes.EnleverEnsemble(FCochesInitiales);
    fixesSelectionnees.EnleverEnsemble(FLignesFixesInitiales);
  }
  ASelectionnees.clear();
  ADecochees.clear();
  int32_t nombre = 0;
  for (int32_t ligne = 0; ligne < NombreLignesFixes(); ++ligne, ++nombre) {
    if (fixesSelectionnees.Contient(ligne)) ASelectionnees.push_back(nombre);
    if (fixesDecochees.Contient(ligne)) ADecochees.push_back(nombre);
  }
  std::vector<uint32_t> numeros = GetNumerosTries();
  // Reversed before the rows are numbered, so the fixed rows stay on top in both directions.
  if (FInterfaceurListe->SensPremierTri() == -1) std::reverse(numeros.begin(), numeros.end());
  FArticlesLignes.clear();
  FArticlesLignes.reserve(numeros.size());
  for (const uint32_t numero : numeros) {
    // A record left out gets no row, and its selected or unchecked state is dropped with it.
    if (FFiltre && !FFiltre(numero)) continue;
    if (articlesSelectionnes.Contient(numero)) ASelectionnees.push_back(nombre);
    if (articlesDecoches.Contient(numero)) ADecochees.push_back(nombre);
    FArticlesLignes.push_back(numero);
    ++nombre;
  }
  FArticlesLignes.shrink_to_fit();
  FCarteFaite = true;
  ANombreLignes = nombre;
  // The count includes the fixed rows, not just the records.
  FInterfaceurListe->DefinirNombre(nombre);
  return ResultatRemplir(TypeRemplissage::Rempli);
}

// The final choice is the list's whole selection, while the two arguments are kept apart for the
// validation accessors: slot 0 selected, slot 1 unchecked. It never refuses.
bool TContenuSelecXi::Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees,
                              const TypeLignesSelec& ADecochees) {
  RepartirLignes(AListe.GetLignesSelectionnees(), FArticlesChoisis, FLignesFixesChoisies);
  RepartirLignes(ASelectionnees, FArticlesValidation[0], FLignesFixesValidation[0]);
  RepartirLignes(ADecochees, FArticlesValidation[1], FLignesFixesValidation[1]);
  return true;
}

bool TContenuSelecXi::GetCumulDeLigne(int32_t ALigne, int32_t& ACumul) {
  uint32_t numero = 0;
  const bool article = ArticleDeLigne(ALigne, numero);
  ACumul = static_cast<int32_t>(numero);
  return article;
}

// Gives the state at the opening, not the user's current one, which the list holds.
TypeEtatCoche TContenuSelecXi::GetEtatCoche(TListeSelec& /*AListe*/, int32_t ALigne) {
  uint32_t numero = 0;
  if (ArticleDeLigne(ALigne, numero)) return FCochesInitiales.Contient(numero) ? cEtatCoche : cEtatDecoche;
  return FLignesFixesInitiales.Contient(ALigne) ? cEtatCoche : cEtatDecoche;
}

TypeEtatCoche TContenuSelecXi::GetEtatCocheGeneral(TListeSelec& AListe) {
  const TypeEtatCoche etat = TContenuSelec::GetEtatCocheGeneral(AListe);
  // Unchecked fixed rows do not keep the records from a fully checked state.
  TypeLignesSelec avecCoche = AListe.GetLignesAvecCoche();
  std::erase_if(avecCoche, [this](int32_t ALigne) { return ALigne < NombreLignesFixes(); });
  // With one fixed row and three records, selected rows 1, 2, 3 match and give checked; if row 0
  // is selected too, the inherited state stands. The empty test keeps a list without checkable
  // records from matching an empty selection.
  if (!avecCoche.empty() && avecCoche == AListe.GetLignesSelectionnees()) return cEtatCoche;
  return etat;
}

bool TContenuSelecXi::GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant,
                                             TypeLignesSelec& ALignes) {
  const bool resultat = TContenuSelec::GetLignesCocheGenerale(AListe, AEtatCourant, ALignes);
  // From the unchecked state the fixed rows are removed only if the list opened without any
  // choice. With one fixed row, 0, 1, 2 then becomes 1, 2.
  const bool sansChoixInitial = FCochesInitiales.Count() == 0 && FLignesFixesInitiales.Count() == 0;
  if (!FLignesFixesCumulables && NombreLignesFixes() > 0 &&
      (AEtatCourant == cEtatMixte || (AEtatCourant == cEtatDecoche && sansChoixInitial))) {
    // Checking all checks the records, never the fixed rows: the rows the default gives, less them.
    std::erase_if(ALignes, [this](int32_t ALigne) { return ALigne < NombreLignesFixes(); });
  }
  return resultat;
}

void TContenuSelecXi::Supprimer(TListeSelec& /*AListe*/, const TypeLignesSelec& ALignes) {
  for (const int32_t ligne : ALignes) {
    uint32_t numero = 0;
    // A record that still exists stays listed. Only FArticles shrinks: the row map is untouched,
    // so the remaining rows of the loop still find their records.
    if (ArticleDeLigne(ligne, numero) && !FXi->ArticleExiste(numero)) std::erase(FArticles, numero);
  }
}

int32_t TContenuSelecXi::Deplacer(TListeSelec& AListe, const TypeCoordListeSelec& AOrigine,
                                  const TypeCoordListeSelec& ADestination) {
  TypeCoordListeSelec origine = AOrigine;
  // Copied because DeplacerArticle may change it; the selection below follows the adjusted rank, 3
  // selecting grid row 4.
  TypeCoordListeSelec destination = ADestination;
  uint32_t numero = 0;
  if (ArticleDeLigne(origine.Rang, numero)) DeplacerArticle(AListe, numero, origine, destination);
  // The grid numbers its data rows from 1.
  AListe.Grille().SetLignesSelectionnees({destination.Rang + 1});
  return -1;
}

bool TContenuSelecXi::SontCompatibles(TListeSelec& /*AListe*/, int32_t ALigne, int32_t AAutreLigne) {
  if (FLignesFixesCumulables) return true;
  uint32_t numero = 0;
  // Compatible means both records or both fixed rows; the numbers themselves are not compared.
  return ArticleDeLigne(ALigne, numero) == ArticleDeLigne(AAutreLigne, numero);
}

String TContenuSelecXi::GetTexteCellule(TListeSelec& /*AListe*/, int32_t AColonne, int32_t ALigne) {
  uint32_t numero = 0;
  if (ArticleDeLigne(ALigne, numero)) return GetTexteChamp(numero, AColonne);
  // The bounds are tested because ArticleDeLigne also fails past the last record. The column is
  // ignored, so a fixed text is the same in each.
  if (ALigne >= 0 && ALigne < NombreLignesFixes()) return FTextesFixes[static_cast<size_t>(ALigne)];
  return {};
}

bool TContenuSelecXi::GetOptionsAffichageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                                 TypeOptionsAffichageCellule& AOptions) {
  uint32_t numero = 0;
  // A fixed text spans the row.
  if (!ArticleDeLigne(ALigne, numero)) AOptions.FusionLigneEntiere = true;
  // Called for fixed rows too, with record number 0, which an override must accept.
  return GetOptionsAffichageChamp(AListe, numero, AColonne, AOptions);
}

TGraphic* TContenuSelecXi::GetImageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                           TypeOptionsAffichageImageCellule& AOptions) {
  uint32_t numero = 0;
  return ArticleDeLigne(ALigne, numero) ? GetImageChamp(AListe, numero, AColonne, AOptions) : nullptr;
}

TypeInfoChar TContenuSelecXi::GetInfoCharCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                                 TypeOptionsAffichageImageCellule& AOptions) {
  uint32_t numero = 0;
  return ArticleDeLigne(ALigne, numero) ? GetInfoCharChamp(AListe, numero, AColonne, AOptions) : TypeInfoChar{};
}

void TContenuSelecXi::ApresDessinCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                         const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas,
                                         const TRect& ARect) {
  uint32_t numero = 0;
  // Skipped for fixed rows, so DessinerChamp receives from here only numbers taken from the row
  // map.
  if (ArticleDeLigne(ALigne, numero)) DessinerChamp(AListe, numero, AColonne, ALigne, AOptions, ACanvas, ARect);
}

}  // namespace orv
