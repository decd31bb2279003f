// The HTML the grid's hints are made of: a styled block around a hint text
// at the cells' font size, and the developer's diagnostic table appended to
// the hint of the cell under the mouse, telling how its column filled it.
// Every text of the data put into them is escaped; only texts marked as
// HTML go in as they are.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "foundation/object/TypeInfo.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/html/TexteHtml.h"
#include "ui/pictograms/DescriptionsPikt.h"

namespace orv {

namespace {

// Control characters such as tabs and line breaks count as blank, and so does an empty text; a
// non-breaking space does not.
bool TexteBlanc(StringView ATexte) {
  for (const char16_t c : ATexte)
    if (c > u' ') return false;
  return true;
}

// The name of an object's class as written in the source, without its namespace.
template <class T>
String NomClasse(const T& AObjet) {
  // For a polymorphic object typeid gives the class it was created as, not the declared one, so a
  // column shows its derived class.
  const char* brut = typeid(AObjet).name();
  int etat = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
  // fails, the raw name is shown instead.
  std::unique_ptr<char, void (*)(void*)> nom(abi::__cxa_demangle(brut, nullptr, nullptr, &etat), std::free);
  std::string texte = etat == 0 && nom ? nom.get() : brut;
  const size_t fin = texte.rfind("::");
  if (fin != std::string::npos) texte = texte.substr(fin + 2);
  return UTF8ToString(texte);
}

template <class E>
String NomEnum(E AValeur) {
  return GetEnumName(TypeInfo<E>(), static_cast<int64_t>(AValeur));
}

// The title goes in unescaped, so pass literals only, as the calls below do; data belongs in the
// value of Ligne.
String Entete(StringView ATitre) {
  return Format(u"<tr>%s</tr>",
                {Format(u"<th colspan=\"2\" style=\"font-weight: bold; background-color: gray; color: white;\">%s</th>",
                        {String(ATitre)})});
}

// A value row; the name is the grid's own (HTML allowed), the value is data.
String Ligne(StringView ANom, StringView AValeur) {
  return Format(u"<tr>%s</tr>", {Format(u"<td>%s</td><td>%s</td>", {String(ANom), EncoderEnHtml(AValeur)})});
}

// Each described element is followed by a comma, the last one too. A list holding only empty
// elements gives an empty text, by which HintDiagnostic knows to leave the row out.
String DecrireElements(const std::vector<TElementInfo>& AElements) {
  String texte;
  for (const TElementInfo& e : AElements) {
    switch (e.FKind) {
      case pkPikt: texte += DecrirePictogrammeElement(e.FInfoChar); break;
      case pkShapePF: texte += NomEnum(e.FInfoShape.FShape) + u" " + DecrirePictogrammeElement(e.FInfoChar); break;
      case pkShapeTxt: texte += NomEnum(e.FInfoShape.FShape) + u" " + e.Texte(); break;
      case pkPng: texte += e.FText; break;
      case pkDrawCtrl:
        // A missing control still leaves its comma, so its place in the list remains visible.
        if (e.FDrawCtrl) texte += e.FDrawCtrl->ClassType()->ClassName();
        break;
      // This continue belongs to the loop, not the switch, so the comma is skipped as well.
      default: continue;  // an empty element says nothing
    }
    texte += u", ";
  }
  return texte;
}

}  // namespace

// AHtml is inserted as it stands and must already be HTML; plain text has to go through
// ConstruireHtmlHint. A blank text gives an empty string rather than an empty coloured block.
String TKerbelListe::ConstruireHtmlHintBrut(StringView AHtml, const TColorsArray& ACouleurs, TFontStyles AStyle,
                                            int32_t AParametre) {
  if (TexteBlanc(AHtml)) return String();
  String declarations;
  if (!AStyle.EstVide()) declarations = ConstruireStyleCssPolice(AStyle);
  declarations += ConstruireStyleCssCouleurs(ACouleurs);
  // The size is that of the font now set on the drawing canvas, so the result depends on the font
  // chosen before the call.
  const String attribut = Format(u"style=\"%s font-size: %dpt;\" overrideftsize",
                                 {declarations, static_cast<int32_t>(GetCanvasDessin().Font().Size())});
  return MarquerTexteHtml(Format(u"<div %s>%s</div>", {attribut, String(AHtml)}), AParametre);
}

String TKerbelListe::ConstruireHtmlHint(StringView ATexte, const TColorsArray& ACouleurs, TFontStyles AStyle) {
  if (TexteBlanc(ATexte)) return String();
  int32_t parametre = 0;
  // A text marked as HTML is unwrapped and its parameter read out, to be put back in the new mark
  // by ConstruireHtmlHintBrut. Any other text is escaped, keeps its line breaks and carries
  // parameter 0.
  const String contenu =
      EstTexteHtml(ATexte) ? ExtraireTexteHtml(ATexte, parametre, 0) : EncoderEnHtmlAvecSautsDeLigne(ATexte);
  return ConstruireHtmlHintBrut(contenu, ACouleurs, AStyle, parametre);
}

String TKerbelListe::HintDiagnostic(StringView AHint, int32_t AX, int32_t AY) {
  int32_t parametre = 0;
  // From here on debut is HTML in either case, which is why it can be joined to the table at the
  // end without further escaping.
  String debut = EstTexteHtml(AHint) ? ExtraireTexteHtml(AHint, parametre, 0) : EncoderEnHtmlAvecSautsDeLigne(AHint);
  if (debut.empty()) debut = u"<i>Pas de hint sur place suffisante</i>";
  String lignes;
  const TListCoord cellule = MouseCoord(AX, AY);
  TAbstractInfoColonne* colonne = ColonneEnX(AX);
  // With no column under the mouse the table stays empty and only the hint or its placeholder
  // shows.
  if (colonne) {
    lignes += Entete(u"Info colonne");
    lignes += Ligne(u"ClassName", NomClasse(*colonne));
    lignes += Ligne(u"Nom", colonne->Nom);
    lignes += Ligne(u"Titre Long", colonne->TitreLong);
    lignes += Ligne(u"Titrel Court", colonne->TitreCourt);
    lignes += Entete(u"DrawCell");
    lignes += Ligne(u"Coord", Format(u"Col %d, Row %d", {cellule.X, cellule.Y}));
    // The rank counts data rows from 1: with 2 title rows, row 2 has rank 1, and title row 1 has
    // rank 0.
    lignes += Ligne(u"Rang", IntToStr(cellule.Y - FFixedRows + 1));
    uint32_t article = 0;
    // Title rows are not looked up. For them, and for rows where the lookup fails, no group
    // information is asked for and the number shown below stays 0.
    const bool avecArticle = cellule.Y >= FFixedRows && ArticleDeLigne(cellule.Y, article);
    if (FInterfaceurListe) {
      lignes += Entete(u"Interfaceur liste");
      if (FInterfaceurListe->GetIndexAffichage()) {
        lignes += Ligne(u"Numero", IntToStr(static_cast<int64_t>(article)));
        lignes += Ligne(u"GestionParente", FInterfaceurListe->AvecRegroupement() ? u"True" : u"False");
      } else {
        lignes += Ligne(u"<span style=\"color: red;\">SansIndexAffichage", u"");
      }
    }
    TypeInfosCell infos;
    TypeInfoCumul cumul;
    if (avecArticle && FInterfaceurListe && FInterfaceurListe->GetInfoCumul(article, cumul)) {
      lignes += Entete(u"Info cumuls");
      lignes += Ligne(u"Level/LevelMax", Format(u"%d/%d", {cumul.FLevel, cumul.FLevelMax}));
      lignes += Ligne(u"DessinCumul", NomEnum(cumul.DessinCumul));
      if (!cumul.Texte.empty())
        lignes +=
            Ligne(infos.Initialized() ? u"<span style=\"color: red;\">Texte + InfosCell ???" : u"Texte", cumul.Texte);
    }
    // The column is asked for this cell's content with the cell's rectangle. If it answers false,
    // a bare DessinerCellule row records that; the content rows further down depend on infos
    // having been filled, not on this answer.
    if (!infos.Initialized() && cellule.X >= 0 && cellule.Y >= 0) {
      if (!InfosCelluleColonne(cellule.X, cellule.Y, CellRect(cellule.X, cellule.Y, false), infos))
        lignes += Ligne(u"DessinerCellule", u"");
    }
    if (infos.Initialized()) {
      lignes += Entete(u"Info Cells");
      lignes += Ligne(u"TypeInfoCell", NomEnum(infos.FDrawCell));
      lignes += Ligne(u"ToString", infos.ToString(iceDefault));
      // All four descriptions are built first and the empty ones dropped, so that only the places
      // of the cell that hold something get a row.
      const std::pair<const char16_t*, String> elements[] = {
          {u"ElementInfo", DecrireElements({infos.FSingleElementInfo})},
          {u"EltsInfosLeft", DecrireElements(infos.FLeftElementInfos)},
          {u"EltsInfosCenter", DecrireElements(infos.FCenterElementInfos)},
          {u"EltsInfosRight", DecrireElements(infos.FRightElementInfos)}};
      for (const auto& [nom, valeur] : elements)
        if (!valeur.empty()) lignes += Ligne(nom, valeur);
      // A custom export text replaces the one derived from the content, and the row's name tells
      // which of the two applies.
      if (infos.CustomExportCSV.empty())
        lignes += Ligne(u"ExportCSV", infos.ToString(iceCsv));
      else
        lignes += Ligne(u"CustomExportCSV", infos.CustomExportCSV);
    }
  }
  // The new mark always gets parameter 0: the one read from the hint is not carried over to the
  // combined text.
  return MarquerTexteHtml(debut +
                              u"<table style=\"border: 1px black solid; font-family: courier new; margin-top: "
                              u"12px;\">" +
                              lignes + u"</table>",
                          0);
}

}  // namespace orv
