// Fuzz target of the attributes and inline CSS of the HTML the console shows (stored texts, mails,
// pages received): the input, as UTF-16 code units little-endian, is the text of a tag after its
// name, read onto a span, a text run, a link, an input, a pictogram, a text area, a table with a row
// and a header cell, a field set with its legend and a list; the nodes then inherit their style and
// answer the layout's questions. No length may leave the bound the reading keeps, nothing may
// overflow, and the document's flat list stays in step with its tree.
#include <cstdlib>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "ui/html/AttributsHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/LongueursHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  String texte(ATaille / 2, u'\0');
  for (size_t i = 0; i < texte.size(); ++i)
    texte[i] = static_cast<char16_t>(AOctets[2 * i] | (AOctets[2 * i + 1] << 8));

  THtmlDocument document;
  document.SetCanvasFontRatio(1.25);
  document.SetZoomFactor(8);
  THtmlInLine& span = *document.AddInlineChild(hiSpan);
  span.AddInlineChild(hiText);
  // The inline and block tags whose attribute tables differ: controls, pictograms, links, tables.
  span.AddInlineChild(hiA);
  span.AddInlineChild(hiInput);
  span.AddInlineChild(hiPiktFont);
  span.AddInlineChild(hiTextArea)->AddInlineChild(hiText);
  THtmlBlock& table = *document.AddBlockChild(hbTable);
  table.AddBlockChild(hbTr)->AddBlockChild(hbTh);
  document.AddBlockChild(hbFieldSet)->AddBlockChild(hbLegend);
  document.AddBlockChild(hbOl);
  const std::vector<THtmlContent*> noeuds = document.FlatChildNodes();
  for (THtmlContent* noeud : noeuds) {
    try {
      ParseTagAttributes(*noeud, texte);
    } catch (const EConvertError&) {
      // A "tobject" or "tag" that is no number: the parser's caller is told.
    } catch (const EExtensionNonSupportee_GraveNePasIgnorer&) {
      // A "resourceid": the program registers its image cache at start-up, this target runs without.
    }
  }
  for (THtmlContent* noeud : document.FlatChildNodes()) {
    noeud->InheritStyles();
    ORV_FUZZ_VERIFIER(std::abs(noeud->Width()) <= kLimiteLongueurHtml);
    ORV_FUZZ_VERIFIER(std::abs(noeud->FontSize()) <= kLimiteLongueurHtml);
    constexpr int32_t kZoomMax = 8;
    for (int32_t longueur :
         {noeud->GetMarginLeft(1000), noeud->GetMarginRight(1000), noeud->GetMarginTop(), noeud->GetMarginBottom(),
          noeud->GetPaddingLeft(1000), noeud->GetPaddingRight(1000), noeud->GetMaxBorderWidth(), noeud->LostBottom()})
      ORV_FUZZ_VERIFIER(std::abs(longueur) <= 3 * kZoomMax * kLimiteLongueurHtml);
    const TSize boite = noeud->GetBoxSize(TRect{0, 0, 800, 600}, true);
    ORV_FUZZ_VERIFIER(boite.cx >= 0 && boite.cx <= kZoomMax * kLimiteLongueurHtml);
    ORV_FUZZ_VERIFIER(std::abs(boite.cy) <= kZoomMax * kLimiteLongueurHtml);
    noeud->GetLineHeight(14, 2);
    noeud->ClipsOverflow();
    noeud->ColorFont();
    noeud->ColorFrame();
    noeud->Title();
    noeud->InfosToString();
    noeud->DebugLine(true);
    if (auto* enligne = dynamic_cast<THtmlInLine*>(noeud)) {
      ORV_FUZZ_VERIFIER(enligne->MaxLength() <= 0 ||
                        enligne->Value().size() <= static_cast<size_t>(enligne->MaxLength()));
      enligne->ClearText();
      enligne->GetInfoChar(false);
      enligne->GetBoxSize(TRect{0, 0, 800, 600}, true);
    } else if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud)) {
      ORV_FUZZ_VERIFIER(bloc->RowSpan() != 1 && bloc->ColSpan() != 1);
      ORV_FUZZ_VERIFIER(bloc->TextAngle() > -360 && bloc->TextAngle() < 360);
      bloc->GetContentRect(TRect{0, 0, 800, 600}, TPoint{});
    }
  }
  ORV_FUZZ_VERIFIER(document.VerifierListePlate().empty());
  return 0;
}
