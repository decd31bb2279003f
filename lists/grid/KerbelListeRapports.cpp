// The developer's reports of a grid for the debugging tools: its columns and
// column groups as HTML tables, and the evaluation of the panel's
// SurAccederHint handler against the hints the cells give without it, which
// can also be written to a private file and opened. Every text of the data
// put into them (names, titles, hints) is escaped.
#include <set>
#include <string>

#include "foundation/logging/TraceSimple.h"
#include "foundation/properties/CommandeShell.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Booleen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/BalisesPikt.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/EchappementHtml.h"

namespace orv {

namespace {

// The evaluation stops a column after this many answers of one kind.
constexpr int32_t kEchantillonsMax = 200;

// ATexte goes into the markup as it is, here and in Cellule: a caller that passes text from the
// data must run it through EncoderEnHtml first, while tags such as pictograms pass unchanged.
String Titre(StringView ATexte) {
  return Format(u"<div style=\"font-weight: bold; font-size: 11pt; margin-bottom: 3px;\">%s</div>", {ATexte});
}

String Cellule(StringView ATexte) { return Format(u"<td>%s</td>", {ATexte}); }
String Cellule(int32_t AValeur) { return Format(u"<td>%d</td>", {AValeur}); }

// The pictogram of a title button, empty without the button.
String BaliseBouton(const TDrawButton* ABouton) {
  return ABouton ? ConstruireBalisePikt(ABouton->FPicto, u"", 0, u"", u"") : String();
}

// Works on its own copy of the text. The search resumes at the cut, so a match formed by the join
// across a cut can remain: removing "ab" from "aabb" leaves "ab".
String SansTexte(String ATexte, StringView AOte) {
  // An empty AOte would be found at each position and erase nothing, and the loop would never end.
  if (AOte.empty()) return ATexte;
  for (size_t p = ATexte.find(AOte); p != String::npos; p = ATexte.find(AOte, p)) ATexte.erase(p, AOte.size());
  return ATexte;
}

// The part of a file name the panel's name gives: its ASCII letters and
// digits, "-" and "_", nothing else.
String NomFichierNettoye(StringView ANom) {
  // Path separators, dots, blanks and accented letters all drop out: "Été 2024" gives "t2024". A
  // name made only of such characters comes back empty, and the caller must then supply one.
  String nom;
  for (const char16_t c : ANom)
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_')
      nom += c;
  return nom;
}

}  // namespace

std::unique_ptr<TypeDicoDebug> TKerbelListe::InfosDebug(TypeDebugGeneriques ACategories) {
  return GetInfosDebug(ACategories);
}

// The two fixed counts are reported whatever the categories. The hint evaluation and the column
// tables each need their own category, and the order of the Ajouter calls is the order of the
// entries handed over.
std::unique_ptr<TypeDicoDebug> TKerbelListe::GetInfosDebug(TypeDebugGeneriques ACategories) {
  auto dico = std::make_unique<TypeDicoDebug>();
  dico->Ajouter(dgInfos, Format(u"FixedCols: %d", {FFixedCols}));
  dico->Ajouter(dgInfos, Format(u"FixedRows: %d", {FFixedRows}));
  // The evaluation calls the panel's handler for many rows of each column, so it runs only when
  // its category is asked for and a panel with a handler exists.
  if (ACategories.Contient(dgSurAccederHint) && FListePanneau && FListePanneau->AvecSurAccederHint())
    dico->Ajouter(dgSurAccederHint, Titre(u"Evaluation SurAccederHint") + EvaluerSurAccederHint());
  // Nothing below runs without the column category, neither the group table nor the repaint at the
  // end.
  if (!ACategories.Contient(dgInfosColonnes)) return dico;
  // Three cases: no column at all, registered columns to list, or a grid that has columns but no
  // descriptors, which gets a recommendation instead of a table.
  if (FColCount == 0) {
    dico->Ajouter(dgInfos, u"Aucune colonne");
  } else if (!FColonnesOrdreCreation.empty()) {
    // One rank runs over both tables: the displayed columns, then the
    // ordered ones that are not displayed.
    int32_t rang = 0;
    // Builds one HTML table. rang is captured by reference, so the numbering and the test for
    // fixed columns go on from one call to the next.
    const auto table = [this, &rang](const std::vector<TAbstractInfoColonne*>& AColonnes, bool AAffichees) {
      if (AColonnes.empty()) return String();
      String texte(
          u"<table border=\"1\"><tr><th>Rang</th><th>TInfoColonne</th><th>Numero</th><th>Nom</th><th>Long</th>"
          u"<th>Court</th><th>DPI96</th><th>Largeur</th><th>LuePersistance</th><th>BtnPop</th><th>BtnAct</th>"
          u"<th>BtnPrm</th><th>Rect</th></tr>");
      for (TAbstractInfoColonne* c : AColonnes) {
        ++rang;
        // rang is already incremented and counts from 1, the fixed columns count from 0: with
        // FFixedCols at 2, ranks 1 and 2 are fixed.
        const bool fixe = rang - 1 < FFixedCols;
        TListZiZDrawState etat;
        if (fixe) etat.Inclure(gdFixed);
        String style;
        // Red for a column that is always visible takes precedence over the text colour of a fixed
        // one; the background still follows the fixed state.
        if (c->ToujoursVisible)
          style = u"color: red;";
        else if (fixe)
          style = Format(u"color: %s;", {ConvertirCouleurEnCss(CouleurTexteCellule(etat, clNone))});
        texte +=
            Format(u"<tr style=\"%sbackground-color: %s;\">", {style, ConvertirCouleurEnCss(CouleurFondCellule(etat))});
        texte += Cellule(rang);
        // Only the distinguishing part of the class name is shown: "TInfoColonneTexte" would read
        // "Texte".
        texte += Cellule(EncoderEnHtml(SansTexte(c->NomClasse(), u"TInfoColonne")));
        texte += Cellule(c->Numero);
        texte += Cellule(EncoderEnHtml(c->Nom));
        texte += Cellule(EncoderEnHtml(c->TitreLong));
        texte += Cellule(EncoderEnHtml(c->TitreCourt));
        texte += Cellule(c->FLargeurDefautDPI96);
        texte += Cellule(c->Largeur);
        texte += Cellule(BoolToStr(c->FLargeurLuePersistance, true));
        texte += Cellule(BaliseBouton(c->FBtnTitlePopupMenu));
        texte += Cellule(BaliseBouton(c->FBtnTitleAction));
        texte += Cellule(BaliseBouton(c->FBtnTitleParametre));
        // A column that is not displayed has no place on the grid, so its rectangle is not asked
        // for.
        texte += AAffichees ? Cellule(RectEnChaine(c->DisplayRect())) : String(u"<td>Null</td>");
        texte += u"</tr>";
      }
      return texte + u"</table>";
    };
    const std::vector<TAbstractInfoColonne*> affichees(FColonnesAffichees.begin(), FColonnesAffichees.end());
    std::vector<TAbstractInfoColonne*> cachees;
    // Goes through the user's order, so the hidden columns keep it. The fixed right columns land
    // here too, since the grid registers them without displaying them.
    for (TAbstractInfoColonne* c : FColonnesOrdonnees)
      if (FColonnesAffichees.IndexOf(c) < 0) cachees.push_back(c);
    // This call must come before the next one because of the shared rank: with three displayed
    // columns the hidden ones start at 4.
    dico->Ajouter(dgInfosColonnes, Titre(u"Triées visibles") + table(affichees, true));
    dico->Ajouter(dgInfosColonnes, Titre(u"Triées toutes") + table(cachees, false));
  } else {
    dico->Ajouter(dgRecommande, u"<div style=\"color: red; font-weight: bold;\">Liste codée sans InfoColonnes !");
  }
  if (!FGroupesColonnes.empty()) {
    String texte(
        u"<table border=\"1\"><caption>Groupes de colonnes</caption><tr><th>ID</th><th>Titre</th><th>Rect</th>"
        u"<th>BtnPop</th><th>BtnAct</th><th>BtnPrm</th><th>NomsColonnes</th><th>Row</th></tr>");
    for (const TGroupeColonne& g : FGroupesColonnes) {
      String rect = RectEnChaine(g.Rect);
      // A group whose painting is not confirmed is flagged in bold red. If its rectangle has a
      // width, the rectangle is kept with a note after it; otherwise a message takes its place.
      if (!g.PeintureOk)
        rect = g.Rect.Width() > 0 ? rect + u"<br/>DessinerCelluleTitre à éradiquer"
                                  : String(u"Groupe non appliqué<br/>peinture écrasée");
      String noms;
      // Each name is escaped on its own, before the line break is added, so that the break stays a
      // tag.
      for (const String& n : g.NomsColonnes) noms += EncoderEnHtml(n) + u"<br />";
      // These three cells bring their own td tags, which is why the row format below has a bare %s
      // between the rectangle and the names.
      const String boutons = Cellule(BaliseBouton(g.BtnPopup)) + Cellule(BaliseBouton(g.BtnAction)) +
                             Cellule(BaliseBouton(g.BtnParametres));
      texte += Format(u"<tr style=\"%s\"><td>%d</td><td>%s</td><td>%s</td>%s<td>%s</td><td>%d</td></tr>",
                      {g.PeintureOk ? String() : String(u"color: red; font-weight: bold;"), g.ID,
                       EncoderEnHtml(g.Titre), rect, boutons, noms, g.Row});
    }
    dico->Ajouter(dgInfosColonnes, texte + u"</table>");
  }
  Invalidate();
  return dico;
}

// For each displayed column, runs the handler on the data rows and compares each answer with the
// hint the cell gives without it. Equal answers count as doublons, others as differents, and the
// row's suggestion is derived from these two counts. Without a panel no row is read, and each
// column is reported with zeros.
String TKerbelListe::EvaluerSurAccederHint() {
  const String piktOk = ConstruireBalisePiktSimple(0xE941, GetCouleurVerte(), u"", 0, u"");
  const String piktKo = ConstruireBalisePiktSimple(0xF071, GetCouleurRouge(), u"", 0, u"");
  IPanneauListe* panneau = FListePanneau;
  // The cell's hint without the handler; a failing one counts as none.
  const auto hintAuto = [this, panneau](int32_t ACol, int32_t ARow) {
    if (!panneau) return String();
    // One cell whose hint fails must not end the whole evaluation: the error is traced and the
    // comparison goes on with an empty hint.
    try {
      return panneau->HintAutomatiqueCellule(TListCoord{ACol, ARow});
    } catch (const std::exception& e) {
      TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : erreur du hint de la cellule (%d, %d) : %s",
                                      {Name(), ACol, ARow, UTF8ToString(e.what())}, 1);
      return String();
    }
  };
  if (panneau) panneau->DebuterTraitement();
  String lignes;
  bool avecDifferences = false;
  for (int32_t c = 0; c < FColCount; ++c) {
    if (panneau) panneau->AfficherProgression(0, FColCount, c);
    int32_t doublons = 0;
    int32_t differents = 0;
    int32_t sans = 0;
    String echantillon;
    bool autoOk = false;
    bool largeurSup = false;
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(c);
    const String nom = colonne ? colonne->Nom : String();
    for (int32_t r = FFixedRows; r < FRowCount && panneau; ++r) {
      // Reset for each row, so that a width the handler set for one cell is not counted for the
      // next.
      int32_t largeur = 0;
      // The handler counts columns and data rows from 1, without the fixed rows: with FFixedRows
      // at 2, the cell at column 0, row 5 is passed as (1, 4).
      const String h = panneau->SurAccederHint(c + 1, r - FFixedRows + 1, nom, largeur);
      if (largeur > 0) largeurSup = true;
      if (!h.empty()) {
        if (hintAuto(c, r) != h) {
          // Only the first difference is kept as the sample. It is escaped here and therefore goes
          // into the table row unescaped below.
          if (++differents == 1) echantillon = Format(u"Row %d, %s\r\n", {r, EncoderEnHtml(h)});
          if (differents >= kEchantillonsMax) break;
        } else if (++doublons >= kEchantillonsMax) {
          break;
        }
      } else if (!autoOk) {
        // Reached only when the handler gave nothing for the row. The automatic hint is tried
        // until one cell has one; after that sans no longer grows, so if the third such row
        // succeeds it stays at 3.
        autoOk = !hintAuto(c, r).empty();
        if (++sans >= kEchantillonsMax) break;
      }
    }
    String suggestion;
    // The handler never answered in the rows read, so the sample column tells instead whether the
    // automatic hint works, or after how many attempts the search ended.
    if (doublons == 0 && differents == 0) {
      suggestion = u"SurAccederHint ne renvoie rien";
      echantillon =
          autoOk ? String(u"Le hint auto fonctionne") : Format(u"Stoppé à %d test auto, pas de données !", {sans});
    } else if (differents == 0) {
      suggestion = u"DOUBLONS (100%) => SurAccederHint inutile ?";
    } else if (differents < kEchantillonsMax) {
      // Below the limit, differents covers all the differences met before the loop ended; from the
      // limit on, the texts say that counting was stopped there.
      suggestion = doublons == 0 ? String(u"Aucun doublon => SurAccederHint spécifique ?")
                                 : String(u"Différence et doublons trouvés => SurAccederHint spécifique ou erreur ? ?");
    } else {
      suggestion =
          doublons == 0
              ? Format(u"Stoppé à %d différences trouvées => SurAccederHint spécifique (à conserver) ?", {differents})
              : Format(u"Stoppé à %d différences trouvées, et %d doublons => SurAccederHint spécifique ou erreur ?",
                       {differents, doublons});
    }
    // A single differing column is enough to change the introduction of the whole report.
    if (differents > 0) avecDifferences = true;
    if (largeurSup) echantillon = u"<span style=\"color: red;\"><b>LRG SUP !</span> " + echantillon;
    lignes += Format(u"<tr><td>%s</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                     {EncoderEnHtml(nom), doublons, differents, echantillon, autoOk ? piktOk : piktKo, suggestion});
  }
  if (panneau) panneau->MasquerProgression();
  // Each column adds a row, so an empty text means the grid has no column.
  if (lignes.empty()) return u"<div>Erreur données</div>";
  String texte = avecDifferences ? String(
                                       u"<div>DessinerCellule : conserver seulement les hints non déductibles dans "
                                       u"SurAccederHint</div><div>GetInfosCell : renseigner seulement les hints non "
                                       u"déductibles dans TypeInfosCell.HintCell</div>")
                                 : String(
                                       u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ???"
                                       u"</div>");
  texte +=
      u"<div style=\"color: red;\">Pour être sûr : pré-remplir qq lignes en entier, avec si possible toutes les "
      u"combinaisons métiers pouvant faire varier les hints</div><table border=\"1\"><tr><th>NomColonne</th>"
      u"<th>Doublons</th><th>Différents</th><th>SurAccederHint</th><th>Hint auto</th><th>Suggestion</th></tr>";
  return texte + lignes + u"</table>";
}

// Evaluates first, then writes the page as UTF-8 to a file of its own in the system's temporary
// folder and opens it. The caller gets the path back.
String TKerbelListe::ExporterRapportSurAccederHint() {
  const String texte = EvaluerSurAccederHint() + u"\n";
  String nom = NomFichierNettoye(FListePanneau ? FListePanneau->NomPanneau() : String());
  // The cleaned name can be empty, without a panel or when no character of its name was kept; the
  // file name then starts with "liste-".
  if (nom.empty()) nom = u"liste";
  const String dossier = DossierTemporaireSysteme();
  String chemin;
  const int erreur = CreerFichierPriveUnique(dossier, nom + u"-", u".html", UTF8Encode(texte), chemin);
  // Without a file there is nothing to return, so a failed write is raised to the caller with the
  // folder and the system's message.
  if (erreur != 0)
    throw Exception(
        Format(u"Le rapport SurAccederHint n'a pas pu être écrit dans %s : %s", {dossier, SysErrorMessage(erreur)}));
  // A failed opening is only traced: the report is already on disk and its path is still returned.
  if (!ExecuterCommandeShell(chemin))
    TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : le rapport %s n'a pas pu être ouvert", {Name(), chemin},
                                    1);
  return chemin;
}

}  // namespace orv
