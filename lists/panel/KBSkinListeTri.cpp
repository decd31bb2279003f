// The list panel around a change of sort, and the column layout: the owner
// re-orders its rows when a sort cursor moves, and the panel carries the
// user's selection (by article) and the rows' heights across; the sort menu
// of a two-level list; the layout written to and read back from a store;
// the personalisation dialog.
#include <algorithm>
#include <array>
#include <span>

#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

// The number put in place of %d is the sort level, 1 or 2, as in "Tri 2 croissant".
inline constexpr char16_t RS_TriCroissant[] = u"Tri %d croissant";
inline constexpr char16_t RS_TriDecroissant[] = u"Tri %d décroissant";
inline constexpr char16_t RS_Tri[] = u"Tri %d";
inline constexpr char16_t RS_PersonnalisationListe[] = u"Personnalisation de la liste";
inline constexpr char16_t kSeparateurGroupes[] = u" > ";
constexpr TColor kCouleurMenu = clSystemColor | 4;

// The data interface keeps one byte per sort level (level 1 the low byte): 1 ascending.
uint16_t EtatTriAvecSens(uint16_t AEtat, int32_t ANumeroTri, int8_t ASens) {
  // Clears the level's byte, then writes the direction there, leaving the other level alone. The
  // cast through uint8_t keeps the sign of -1 out of the other byte: 0x0101 with level 2 set to -1
  // gives 0xFF01.
  const int decalage = ANumeroTri == 2 ? 8 : 0;
  const auto octet = static_cast<uint16_t>(static_cast<uint8_t>(ASens));
  return static_cast<uint16_t>((AEtat & ~(0xFF << decalage)) | (octet << decalage));
}

// A stored height and the article of its row; Rang: the row's place among
// the rows read.
struct THauteurArticle {
  // Stays 0 while the rows are collected; AppliquerTri fills it in a second pass, before the sort
  // by article.
  uint32_t Article;
  int32_t Hauteur;
  uint32_t Rang;
};

// Compares the article alone, so a search can use an element whose other two fields mean nothing.
bool AvantArticle(const THauteurArticle& AA, const THauteurArticle& AB) { return AA.Article < AB.Article; }

// AHauteurs sorted by article, one per article: the last row's height where
// an article shows on several rows.
void TrierParArticle(std::vector<THauteurArticle>& AHauteurs) {
  // The higher Rang comes first within an article and std::unique keeps the first of each run: for
  // article 7 with height 40 at rank 0 and 60 at rank 3, 60 remains.
  std::sort(AHauteurs.begin(), AHauteurs.end(), [](const THauteurArticle& AA, const THauteurArticle& AB) {
    return AA.Article != AB.Article ? AA.Article < AB.Article : AA.Rang > AB.Rang;
  });
  AHauteurs.erase(
      std::unique(AHauteurs.begin(), AHauteurs.end(),
                  [](const THauteurArticle& AA, const THauteurArticle& AB) { return AA.Article == AB.Article; }),
      AHauteurs.end());
}

// A binary search: AHauteurs must have gone through TrierParArticle, or articles present may be
// missed.
bool ContientArticle(const std::vector<THauteurArticle>& AHauteurs, uint32_t AArticle) {
  return std::binary_search(AHauteurs.begin(), AHauteurs.end(), THauteurArticle{AArticle, 0, 0}, AvantArticle);
}

bool Contient(const std::vector<String>& ANoms, const String& ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// A change of sort

void TKBCustomSkinListe::AppliquerTri(TCurseurTri& ACurseur, int32_t ANumeroColonne, int8_t ASens) {
  // The cursor moves before anything else, so that the owner's handler finds the new column and
  // direction in it. With no sort level the rest is skipped.
  ACurseur.Placer(ANumeroColonne, ASens);
  if (FNombreTris == 0) return;
  TKerbelListe& l = *FListe;
  // What was remembered about cells belongs to rows that are about to move.
  l.ViderInfosCellsMemorisees();
  IInterfaceurListe* interfaceur = l.InterfaceurListe();
  IIndexAffichageListe* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  // The count before the sort; it is compared with the display table now and again once the owner
  // has run.
  const int32_t lignesDonnees = l.RowCount() - l.FixedRows();

  // The selection's articles in row order.
  std::vector<uint32_t> articles;
  bool avecArticles = false;
  TypeEnsemble<uint32_t> selectionAvant;
  // The rows whose height is not the default, and their heights by article
  // (sorted by article): every other row has the default height, so only
  // those rows and the rows their articles move to change.
  std::vector<int32_t> lignesHautes;
  std::vector<THauteurArticle> hauteurs;
  bool avecHauteurs = false;
  // The rows the open search hides, by article.
  const bool rechercheOuverte = RechercheVisible();
  std::vector<uint32_t> articlesMasques;
  if (interfaceur) {
    if (index) {
      // The mask is held by row, so its articles must be read while the rows still have their old
      // order.
      if (rechercheOuverte) articlesMasques = ArticlesMasquesRecherche();
      // The articles are saved, then copied to the local vector, and only then is the grid's own
      // table cleared in row selection mode.
      l.SauverArticlesSelection();
      articles.reserve(l.ArticlesParLigne().size());
      for (const auto& [ligne, article] : l.ArticlesParLigne()) articles.push_back(article);
      avecArticles = true;
      if (!l.Options().Contient(goCellSelect)) l.ArticlesParLigne().clear();
      // A copy to compare with after the owner has run: a difference means that the owner selected
      // something itself.
      selectionAvant = l.Selection();
    }
    // The data interface learns the new direction before SurTrierColonnes is called, so an owner
    // that reads it there sorts the right way.
    interfaceur->SetEtatTri(EtatTriAvecSens(interfaceur->GetEtatTri(), ACurseur.NumeroTri(), ASens));
    // Heights are carried over only if the table has as many lines as the grid has data rows;
    // otherwise a line number would not name the same row in both.
    if (index && !l.RowHeightsEtendues().empty() && index->NombreLignes() == lignesDonnees) {
      avecHauteurs = true;
      for (const TKerbelListe::TLigneHorsDefaut& autre : l.LignesHorsDefaut()) {
        const int32_t ligne = autre.Ligne - l.FixedRows() + 1;
        if (ligne < 1 || ligne > lignesDonnees) continue;
        lignesHautes.push_back(ligne);
        // Rang is the place in reading order, which settles an article shown on several rows; the
        // article itself is asked for in the loop below.
        hauteurs.push_back(THauteurArticle{0, autre.Hauteur, static_cast<uint32_t>(hauteurs.size())});
      }
      for (size_t i = 0; i < lignesHautes.size(); ++i) hauteurs[i].Article = index->ArticleDeLigne(lignesHautes[i]);
      TrierParArticle(hauteurs);
    }
  }

  if (SurTrierColonnes) {
    TypeTrisChanges changes;
    const TCurseurTri* c1 = CurseurTriExistant(1);
    const TCurseurTri* c2 = CurseurTriExistant(2);
    // A choice in the sort menu may have swapped the columns of the two levels. Both are then
    // reported as changed, not just the one that was clicked.
    if (FNombreTris == 2 && ((c1 && c1->InversionPopup()) || (c2 && c2->InversionPopup()))) {
      changes.Ajouter(1);
      changes.Ajouter(2);
    } else {
      changes.Ajouter(ACurseur.NumeroTri());
    }
    SurTrierColonnes(*this, changes);
  }

  if (interfaceur && index) {
    // The owner may have chosen its own selection: it is kept then.
    if (avecArticles && l.Selection() == selectionAvant) l.RestaurerSelectionArticles(articles);
    // The mask has to follow the articles before the heights or the layout are dealt with, so that
    // they work with the rows that really show.
    if (rechercheOuverte) RetablirLignesMasquees(articlesMasques);
    // Checked again because the owner's handler may have added or removed rows.
    if (avecHauteurs && index->NombreLignes() == l.RowCount() - l.FixedRows()) {
      const bool ouvert = DebutMiseAJourPanneau();
      try {
        const int32_t f = l.FixedRows() - 1;
        // Each pass asks or reads everything first: far apart in a long
        // list, the reads then overlap.
        std::vector<uint32_t> articlesVenus(lignesHautes.size());
        // The articles that now stand on the rows that had a height of their own; they decide
        // which of these rows return to the default.
        for (size_t i = 0; i < lignesHautes.size(); ++i) articlesVenus[i] = index->ArticleDeLigne(lignesHautes[i]);
        std::vector<int32_t> nouvelles(hauteurs.size());
        for (size_t i = 0; i < hauteurs.size(); ++i) nouvelles[i] = index->LigneDeArticle(hauteurs[i].Article);
        // The rows left by a taller article back to the default, then each
        // such article's height on its new row, set together (a row already
        // at its height is left).
        std::vector<TKerbelListe::TLigneHorsDefaut> changes;
        changes.reserve(lignesHautes.size() + hauteurs.size());
        for (size_t i = 0; i < lignesHautes.size(); ++i)
          if (!ContientArticle(hauteurs, articlesVenus[i]))
            changes.push_back(TKerbelListe::TLigneHorsDefaut{lignesHautes[i] + f, l.DefaultRowHeight()});
        for (size_t i = 0; i < hauteurs.size(); ++i)
          if (nouvelles[i] > 0)
            changes.push_back(TKerbelListe::TLigneHorsDefaut{nouvelles[i] + f, hauteurs[i].Hauteur});
        l.SetHauteursLignes(changes);
      } catch (...) {
        // The panel's update is ended on a failure too, and only if it was opened here.
        if (ouvert) FinMiseAJourPanneau();
        throw;
      }
      if (ouvert) FinMiseAJourPanneau();
    } else if (rechercheOuverte || !l.RowHeightsEtendues().empty() || index->NombreLignes() != lignesDonnees ||
               l.RowCount() - l.FixedRows() != lignesDonnees) {
      // Rows of other heights or hidden rows may have moved, or the counts
      // differ: the layout is made again. Rows of one height, as many as
      // before, leave it as it was.
      Reorganiser();
    }
  } else if (rechercheOuverte) {
    // Without a display table the lines are built again in the new order.
    RelancerRecherche();
  }
  if (l.Options().Contient(goCellSelect))
    l.MontrerCellulesSelectionnees();
  else
    l.MontrerSelection();
  Invalidate();
}

// Builds the menu for a list of two sort levels and fills it afresh on each call, since the item
// images depend on the current DPI and the choices on the data interface.
void TKBCustomSkinListe::ConstruireMenuTri() {
  if (FNombreTris <= 1) return;
  if (!FMenuTri) {
    FMenuTri = new TKBPopupMenu(this);
    // The captions stay as they are written.
    FMenuTri->Items().SetAutoHotkeys(maManual);
  }
  const int cote = GetSystemMetricsForDpi(SM_CYMENUCHECK, DpiControle());
  // The arrow takes two thirds of the check mark's height: for 15 it is 10 wide, drawn 2 from the
  // left and 5 from the top.
  const int fleche = cote * 2 / 3;
  FMenuTri->Items().Clear();
  struct Element {
    const char16_t* Texte;
    int32_t Tri;
    bool Decroissant;
  };
  std::vector<Element> elements;
  // Without a data interface the menu offers the two levels with no direction; ChoixMenuTri then
  // sorts ascending.
  if (FListe->InterfaceurListe())
    elements = {{RS_TriCroissant, 1, false},
                {RS_TriDecroissant, 1, true},
                {RS_TriCroissant, 2, false},
                {RS_TriDecroissant, 2, true}};
  else
    elements = {{RS_Tri, 1, false}, {RS_Tri, 2, false}};
  const TColor fond = ColorToRGB(kCouleurMenu);
  for (const Element& e : elements) {
    auto item = std::make_unique<TMenuItem>(FMenuTri);
    item->SetCaption(Format(e.Texte, {e.Tri}));
    // Level and direction travel together in the tag, the sign being the direction: -2 is level 2
    // descending.
    item->SetTag(e.Decroissant ? -e.Tri : e.Tri);
    TBitmap& image = item->Bitmap();
    image.SetSize(cote, cote);
    TCanvas& canvas = image.Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.FillRect(TRect{0, 0, cote, cote});
    const TColor couleur = e.Tri == 1 ? clBlack : clWhite;
    DessinerTriangle(canvas, (cote - fleche) / 2, fleche / 2, fleche, e.Decroissant ? otrBas : otrHaut, couleur,
                     couleur);
    // The same colour as the fill, so that only the triangle shows over the menu.
    image.SetTransparentColor(fond);
    // The item is moved into the menu below, so the handler needs a plain pointer. It belongs to
    // the item it points to and is not outlived by it.
    TMenuItem* brut = item.get();
    item->OnClick = [this, brut](TComponent&) { ChoixMenuTri(*brut); };
    FMenuTri->Items().Add(std::move(item));
  }
}

// Applies an item's tag to the column held in FColonneMenuTri. A tag other than 1, 2, -1 or -2 is
// ignored.
void TKBCustomSkinListe::ChoixMenuTri(TMenuItem& AItem) {
  const auto tag = static_cast<int32_t>(AItem.Tag());
  const int32_t k = tag < 0 ? -tag : tag;
  if (k != 1 && k != 2) return;
  const int8_t sens = tag < 0 ? -1 : 1;
  TCurseurTri& curseur = GetCurseurTri(k);
  // The other sort on that column takes this one's: the two swap.
  TCurseurTri* autre = CurseurTriExistant(k == 1 ? 2 : 1);
  bool change = false;
  // If level 1 sorts column 3, level 2 sorts column 5 and the user asks level 1 for column 5,
  // level 2 takes column 3 with its own direction. The mark set on it makes AppliquerTri report
  // both levels.
  if (autre && autre->NumeroColonne() == FColonneMenuTri) {
    autre->Placer(curseur.NumeroColonne(), autre->SensTri());
    autre->SetInversionPopup(true);
    change = true;
  }
  // Choosing what is already in force runs no sort.
  if (!change) change = curseur.NumeroColonne() != FColonneMenuTri || curseur.SensTri() != sens;
  if (change) AppliquerTri(curseur, FColonneMenuTri, sens);
}

// ---------------------------------------------------------------------------
// The column layout

void TKBCustomSkinListe::SauverColonnes(IPersistanceColonnes& APersistance, uint32_t AFlags) {
  FListe->SauverColonnes(APersistance, AFlags);
}

// Reads back the parts named by AFlags and returns whether the store knew at least one of the
// list's columns. The column work happens inside one panel update; totals and levels follow once
// it is closed, and only for a store that knew a column.
bool TKBCustomSkinListe::ChargerColonnes(IPersistanceColonnes& APersistance, uint32_t AFlags) {
  IPersistanceColonnes& p = APersistance;
  TKerbelListe& l = *FListe;
  bool trouve = false;
  const bool ouvert = DebutMiseAJourPanneau();
  try {
    struct TypeRangVisibilite {
      int32_t Numero;
      int32_t Rang;
      bool Visible;
    };
    std::vector<TypeRangVisibilite> rangs;
    // A copy, so that index i names the same column here and in rangs until the latter is sorted,
    // whatever happens to the grid's order meanwhile.
    const std::vector<TAbstractInfoColonne*> colonnes(l.ColonnesOrdonnees().begin(), l.ColonnesOrdonnees().end());
    for (size_t i = 0; i < colonnes.size(); ++i) {
      TAbstractInfoColonne& c = *colonnes[i];
      const String& nom = c.Nom;
      // Widths are read only if the user may size columns; otherwise the present ones stay.
      if ((AFlags & TKerbelListe::kSauverLargeur) && l.Options().Contient(goColSizing)) {
        if (int32_t largeur = 0; p.GetTailleEnPX(nom, largeur, DpiControle())) {
          c.Largeur = largeur;
          c.SetLargeurLuePersistance(true);
        }
        if (int32_t mm = 0; p.GetTailleEnMM(nom, mm)) c.LargeurMM = mm;
      }
      if (bool v = false; (AFlags & TKerbelListe::kSauverDisponible) && p.GetDisponible(nom, v)) c.Autorisee = v;
      if (bool v = false; (AFlags & TKerbelListe::kSauverEditable) && p.GetEditable(nom, v)) c.FEditable = v;
      // Starts from the present place and visibility, so a column or value missing from the store
      // keeps what it has. Ranks count from 1.
      TypeRangVisibilite rv{c.Numero, static_cast<int32_t>(i) + 1, l.ColonneAfficheeNumero(c.Numero)};
      if (int32_t r = 0; (AFlags & TKerbelListe::kSauverRang) && p.GetRang(nom, r)) rv.Rang = r;
      if (bool v = false; (AFlags & TKerbelListe::kSauverVisible) && p.GetVisible(nom, v)) rv.Visible = v;
      rangs.push_back(rv);
      trouve = p.ColonneExiste(nom) || trouve;
    }

    if (AFlags & TKerbelListe::kSauverTri) {
      std::array<String, 2> noms;
      std::array<int8_t, 2> sens{1, 1};
      // The present sorts serve as defaults: they fill in the column or direction that the store
      // does not give for a level. They must be read before the cursors are reset below.
      for (int32_t k = 1; k <= 2; ++k)
        if (const TCurseurTri* c = CurseurTriExistant(k); c && c->NumeroColonne() > 0) {
          noms[static_cast<size_t>(k - 1)] = c->GetNomColonne();
          sens[static_cast<size_t>(k - 1)] = c->SensTri();
        }
      const int32_t avant = FNombreTris;
      for (auto& c : FCurseursTri) c.reset();
      FNombreTris = 0;
      std::array<bool, 2> lus{false, false};
      bool sensLus = false;
      for (size_t i = 0; i < colonnes.size(); ++i) {
        const String& nom = colonnes[i]->Nom;
        int32_t niveau = 0;
        bool avecSens = false;
        int8_t s = 0;
        // Levels other than 1 and 2 are dropped before they can index the two-element arrays.
        if (nom.empty() || !p.GetTri(nom, niveau, avecSens, s) || (niveau != 1 && niveau != 2)) continue;
        // A column that carries a sort is shown, even if the store has it hidden.
        rangs[i].Visible = true;
        const auto k = static_cast<size_t>(niveau - 1);
        noms[k] = nom;
        lus[k] = true;
        if (avecSens) {
          // A stored direction other than 1 counts as descending, so the arrays hold nothing but 1
          // and -1.
          sens[k] = s == 1 ? 1 : -1;
          sensLus = true;
        }
      }
      // Loading never lowers the number of levels: a list that had 2 and a store that gives 1 keep
      // 2.
      FNombreTris = std::max(static_cast<int32_t>(lus[0]) + static_cast<int32_t>(lus[1]), avant);
      if (FNombreTris > 0) {
        // Placing the cursors is no sort the owner must run.
        TTrierColonnesEvent trier = std::move(SurTrierColonnes);
        TAutoriserTriEvent autoriser = std::move(OnAutoriserTri);
        // A moved-from handler has no guaranteed state, so both are emptied explicitly while the
        // cursors are placed.
        SurTrierColonnes = nullptr;
        OnAutoriserTri = nullptr;
        // Gives both handlers back. It runs on the normal path and on the failure path, without
        // which the owner would stop hearing of sorts.
        const auto retablir = [&] {
          SurTrierColonnes = std::move(trier);
          OnAutoriserTri = std::move(autoriser);
        };
        try {
          for (int32_t k = 1; k <= FNombreTris; ++k) {
            TCurseurTri& c = GetCurseurTri(k);
            const auto i = static_cast<size_t>(k - 1);
            if (!noms[i].empty())
              c.SetNomColonne(noms[i]);
            else if (k <= static_cast<int32_t>(l.ColonnesAffichees().size()))
              c.SetNumeroColonne(l.NumeroColonneAffichee(k));
            c.Placer(c.NumeroColonne(), sens[i]);
          }
        } catch (...) {
          retablir();
          throw;
        }
        retablir();
      }
      if (sensLus && l.InterfaceurListe()) {
        IInterfaceurListe& interfaceur = *l.InterfaceurListe();
        // Both bytes are written together, and only if the store gave a direction: ascending then
        // descending puts 1 in the low byte and 0xFF in the high one.
        interfaceur.SetEtatTri(EtatTriAvecSens(EtatTriAvecSens(interfaceur.GetEtatTri(), 1, sens[0]), 2, sens[1]));
      }
    }

    // Without a known column the ranks would merely repeat the present order, so it is left alone.
    if ((AFlags & TKerbelListe::kSauverRang) && trouve) {
      std::stable_sort(rangs.begin(), rangs.end(), [](const TypeRangVisibilite& AA, const TypeRangVisibilite& AB) {
        // Equal ranks fall back on the column number: columns 5 and 3, both of rank 2, come out as
        // 3 then 5.
        return AA.Rang != AB.Rang ? AA.Rang < AB.Rang : AA.Numero < AB.Numero;
      });
      std::vector<int32_t> numeros;
      std::vector<bool> visibles;
      for (const TypeRangVisibilite& rv : rangs) {
        numeros.push_back(rv.Numero);
        visibles.push_back(rv.Visible);
      }
      l.RestaurerOrdreColonnes(numeros, visibles);
    }
    // Outside the test on ranks, because widths and the other properties may have changed without
    // them.
    l.AppliquerColonnes();
  } catch (...) {
    // Some columns may already have been changed when the failure came, so the view is rebuilt
    // before the error goes on.
    l.ReinitialiserVue();
    if (ouvert) FinMiseAJourPanneau();
    throw;
  }
  l.ReinitialiserVue();
  if (ouvert) FinMiseAJourPanneau();

  if (trouve) {
    if (int32_t cumul = 0; (AFlags & TKerbelListe::kSauverCumul) && p.GetCumul(cumul)) FCumul = cumul;
    int32_t niveaux = 0, courant = 0;
    if ((AFlags & TKerbelListe::kSauverNiveaux) && p.GetNiveaux(niveaux, courant)) {
      // The count is set first because the current level is bounded by it: with 3 levels in force,
      // a stored level of 7 becomes 3 and -1 becomes 0.
      SetNombreNiveaux(niveaux);
      // A damaged store's level stays within the levels the list has.
      SetNiveauCourant(std::clamp(courant, 0, GetNombreNiveaux()));
    } else {
      // No level is kept above the number of levels.
      SetNombreNiveaux(0);
      SetNiveauCourant(0);
    }
  }
  return trouve;
}

String TKBCustomSkinListe::CheminGroupes(StringView ANom) const {
  String chemin;
  if (!FListe->AvecGroupesColonnes()) return chemin;
  for (int32_t rang = 0;; ++rang) {
    TGroupeColonne groupe;
    if (!FListe->GroupeDeColonne(ANom, groupe, rang)) break;
    // The separator follows the title, so the path ends with one and ConstruireDescriptifs can
    // append the column's title directly: "A" and "B" give "A > B". An untitled group adds
    // nothing, which avoids an empty step.
    if (!groupe.Titre.empty()) chemin += groupe.Titre + kSeparateurGroupes;
    if (rang + 1 < FListe->FixedRows()) break;
  }
  return chemin;
}

// ---------------------------------------------------------------------------
// Personalisation

std::vector<TypeDescriptifColonne> TKBCustomSkinListe::ConstruireDescriptifs(
    const std::vector<String>& AFixes, const std::vector<String>& ACachees, const std::vector<String>& AImages,
    const std::vector<String>& ACumulables, int32_t& AVisibles, bool& ATitresCourts) const {
  const TKerbelListe& l = *FListe;
  std::vector<TypeDescriptifColonne> descriptifs;
  // Both results are reset here; what the caller had in them is not added to.
  AVisibles = 0;
  ATitresCourts = false;
  for (int32_t n = 1; n <= l.NombreColonnes(); ++n) {
    TAbstractInfoColonne* c = l.GetInfoColonne(n);
    if (!c) continue;
    const String& nom = c->Nom;
    // Column numbers start at 1: with 1 fixed column in the grid, number 1 is fixed by its place.
    // The others are fixed only if the caller names them.
    const bool fixe = n - 1 < l.FixedCols() || Contient(AFixes, nom);
    TypeDescriptifColonne d = TypeDescriptifColonne::Create(
        nom, c->TitreCourt, String(Trim(CheminGroupes(nom) + c->TitreLong)), c->HintCelluleTitre(),
        l.ColonneAfficheeNumero(n), fixe || c->ToujoursVisible, fixe, l.NumeroColonne(nom) - 1);
    d.FixedRight = EstColonneFixeDroite(c);
    d.Cachee = Contient(ACachees, nom);
    d.AvecImgPaletteCouleur = Contient(AImages, nom);
    d.Cumulable = Contient(ACumulables, nom);
    d.Image = c->FImage;
    d.InfoPiktFont = c->FPiktFontTitre;
    // Counted from the descriptor rather than the grid, so the total agrees with what the dialog
    // is given.
    if (d.Visible) ++AVisibles;
    if (!c->TitreCourt.empty()) ATitresCourts = true;
    descriptifs.push_back(std::move(d));
  }
  // Sorted once all are filled in, so from here on the order is no longer that of the column
  // numbers.
  TUtilitaireDescriptifColonne::Trier(descriptifs);
  return descriptifs;
}

bool TKBCustomSkinListe::PersonnaliserListe(const std::vector<String>& AFixes, const std::vector<String>& ACachees,
                                            const std::vector<String>& AImages, const std::vector<String>& ACumulables,
                                            int32_t& ANombreCumuls, bool AAvecCumuls,
                                            Ref<IDecorateurChoixColonne> ADecorateur, bool AAvecParDefaut) {
  // Without a dialog to show, nothing is touched.
  const Ref<IInstanciateurFicheChoixColonne> instanciateur = InstanciateurFicheChoixColonne();
  if (!instanciateur) return false;
  // The zoom is reset before the columns are described, so that the dialog does not work on a
  // zoomed list.
  FListe->ReinitialiserZoom(true);
  if (OnActionPersoColonne) OnActionPersoColonne(*this, pcAvantModale);
  // Looks for the nearest form above the panel to hand to the factory; it stays null when no
  // ancestor is a form.
  TForm* forme = nullptr;
  for (TWinControl* parent = Parent(); parent && !forme; parent = parent->Parent())
    forme = dynamic_cast<TForm*>(parent);
  const Ref<IFicheCPChoixColonne> fiche = instanciateur->Creer(forme);
  if (!fiche) return false;
  int32_t visibles = 0;
  bool titresCourts = false;
  const std::vector<TypeDescriptifColonne> descriptifs =
      ConstruireDescriptifs(AFixes, ACachees, AImages, ACumulables, visibles, titresCourts);
  const auto cumulables = static_cast<int32_t>(std::count_if(
      descriptifs.begin(), descriptifs.end(), [](const TypeDescriptifColonne& AD) { return AD.Cumulable; }));
  // Without totals the grouping box is hidden; with them the dialog offers up to its own largest
  // count, bounded by the cumulable columns.
  constexpr int32_t kNiveauxMaxChoix = 8;
  fiche->ConstruireAffichage(descriptifs, cumulables, RS_PersonnalisationListe, true, ANombreCumuls,
                             AAvecCumuls ? kNiveauxMaxChoix : 0, titresCourts);
  if (AAvecParDefaut)
    fiche->SetSurLargeursParDefaut([this] {
      // An owner that returns true has set the default widths itself; otherwise the grid applies
      // its own.
      const bool pris = OnActionPersoColonne && OnActionPersoColonne(*this, pcParDefaut);
      if (!pris) FListe->LargeursParDefaut();
    });
  // Takes the decorator off on the way out, whether the dialog is accepted, refused or raises.
  // Declared after fiche, it is destroyed while the dialog is still alive. An exception leaving a
  // destructor would end the program, hence the empty catch.
  struct Retrait {
    IFicheCPChoixColonne& Fiche;
    ~Retrait() {
      try {
        Fiche.RetirerDecorateur();
      } catch (...) {
      }
    }
  } retrait{*fiche};
  if (ADecorateur) fiche->SetDecorateur(ADecorateur);
  // With a result other than 1 neither the columns nor ANombreCumuls are changed.
  if (fiche->ShowModal() != 1) return false;
  std::vector<std::pair<String, bool>> choix;
  fiche->GetColonnesAffichees(choix);
  // The columns are applied before the owner is told, so its handler sees the new layout.
  FListe->AppliquerChoixColonnes(choix);
  ANombreCumuls = fiche->GetNombreCumuls();
  if (OnActionPersoColonne) OnActionPersoColonne(*this, pcApresModale);
  return true;
}

// The count of totals is a local that is thrown away, as totals are not offered here; the return
// value is dropped too, so a caller cannot tell whether the dialog was accepted.
void TKBCustomSkinListe::PersonnaliserColonnes(const std::vector<String>& AColonnesFixes) {
  int32_t cumuls = 0;
  PersonnaliserListe(AColonnesFixes, {}, {}, {}, cumuls, false, Ref<IDecorateurChoixColonne>(), true);
}

// Names no fixed, hidden, image or cumulable column, leaving the grid's own fixed and always
// visible ones. The result tells whether the choice was applied.
bool TKBCustomSkinListe::PersonnaliserListeSimple(Ref<IDecorateurChoixColonne> ADecorateur) {
  int32_t cumuls = 0;
  return PersonnaliserListe({}, {}, {}, {}, cumuls, false, std::move(ADecorateur), true);
}

}  // namespace orv
