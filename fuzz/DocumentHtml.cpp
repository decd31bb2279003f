// Fuzz target of the HTML reader and drawing: the console shows HTML received from servers and read
// from files. The input, as UTF-16 code units little-endian, is a document's source: it is read,
// read again after itself; then, read afresh, it is measured and painted on a 300 x 200 bitmap, hit
// at a few points, searched for a word of its own text and turned into plain text (the viewer's
// boxed one too); then the document is emptied. The reader never raises, never builds a tree deeper
// than its bound, and the flat list stays in step with the tree at every step; a search loses nor
// moves no character of the text. The program starts Qt offscreen, as the drawing tests do.
#include <algorithm>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace {

int32_t ProfondeurMax(const orv::THtmlContent& ARacine) {
  int32_t profondeur = 0;
  std::vector<std::pair<const orv::THtmlContent*, int32_t>> pile{{&ARacine, 0}};
  while (!pile.empty()) {
    const auto [noeud, p] = pile.back();
    pile.pop_back();
    profondeur = std::max(profondeur, p);
    for (const auto& enfant : noeud->ChildNodes()) pile.emplace_back(enfant.get(), p + 1);
  }
  return profondeur;
}

// A word of the document's text: up to 8 characters after its first blank (from its start without
// blank).
orv::String MotDuTexte(orv::StringView ATexte) {
  const size_t debut = ATexte.find(u' ');
  if (debut == orv::StringView::npos) return orv::String(ATexte.substr(0, 8));
  const orv::StringView reste = ATexte.substr(debut + 1);
  return orv::String(reste.substr(0, std::min<size_t>(8, reste.find(u' '))));
}

void Dessiner(const orv::String& ASource) {
  using namespace orv;
  THtmlDocument document;
  document.SetHTMLString(ASource);
  TBitmap bitmap;
  bitmap.SetSize(300, 200);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName(u"Arial");
  canvas.Font().SetSize(8);
  const TRect zone{0, 0, 300, 200};
  TypeDrawErrors erreurs;
  const TRect mesure = document.Draw(canvas, zone, TypeDrawOptions{doCalcSize}, erreurs);
  ORV_FUZZ_VERIFIER(mesure.Left == 0 && mesure.Top == 0 && mesure.Bottom >= 0);
  const TRect peint = document.Draw(canvas, zone, {}, erreurs);
  ORV_FUZZ_VERIFIER(peint.Left == 0 && peint.Top == 0 && peint.Bottom >= 0);
  ORV_FUZZ_VERIFIER(document.VerifierListePlate().empty());
  for (const TPoint point : {TPoint{5, 5}, TPoint{150, 20}, TPoint{299, 199}, TPoint{40, 100}}) {
    THtmlContent* noeud = nullptr;
    if (document.HitTest(point.X, point.Y, noeud)) {
      ORV_FUZZ_VERIFIER(noeud != nullptr);
      THtmlDocument::GetAHrefParent(noeud);
      THtmlDocument::GetNodeText(noeud);
      // Redrawn in place, as after a click on it.
      document.ReDrawNode(canvas, *noeud);
    }
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> enLignes;
    document.GetContentsAt(point, blocs, enLignes);
  }
  const String texte = document.DocumentReady() ? THtmlDocument::GetNodeText(&document) : String();
  const std::vector<THtmlInLine*> spans = document.SearchWords({MotDuTexte(texte)}, {});
  ORV_FUZZ_VERIFIER(document.VerifierListePlate().empty());
  ORV_FUZZ_VERIFIER(THtmlDocument::GetNodeText(&document) == texte);
  ORV_FUZZ_VERIFIER(document.WordsSelected() == !spans.empty());
  if (!spans.empty()) document.Draw(canvas, zone, {}, erreurs);
  document.ToPlainText(false, true);
  // The viewer's boxed plain text walks the same tree.
  String brut;
  TKBCustomHTMLViewer::TexteBrut(brut, document);
  // Unread, tags become blanks and entities decode: never longer than the source.
  document.SetHTMLString(ASource);
  ORV_FUZZ_VERIFIER(document.ToPlainText(false, false).size() <= ASource.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  String texte(ATaille / 2, u'\0');
  for (size_t i = 0; i < texte.size(); ++i)
    texte[i] = static_cast<char16_t>(AOctets[2 * i] | (AOctets[2 * i + 1] << 8));

  THtmlDocument document;
  try {
    document.SetHTMLString(texte);
    const bool pret = document.PrepareDocument();
    ORV_FUZZ_VERIFIER(pret == !document.FlatChildNodes().empty());
    ORV_FUZZ_VERIFIER(document.VerifierListePlate().empty());
    ORV_FUZZ_VERIFIER(ProfondeurMax(document) <= kProfondeurMaxHtml);
    ORV_FUZZ_VERIFIER(document.HTMLString().size() <= texte.size());
    const size_t avant = document.FlatChildNodes().size();
    const bool ajoute = document.AppendDocument(texte);
    ORV_FUZZ_VERIFIER(document.VerifierListePlate().empty());
    ORV_FUZZ_VERIFIER(ProfondeurMax(document) <= kProfondeurMaxHtml);
    // The nodes held stay, the same nodes first.
    ORV_FUZZ_VERIFIER(document.FlatChildNodes().size() >= avant);
    ORV_FUZZ_VERIFIER(!ajoute || document.FlatChildNodes().size() > avant || avant == 0);
    Dessiner(texte);
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer&) {
    // A "resourceid" without an image cache: the program's fault, told to it, not the reader's.
  }
  document.Reset();
  ORV_FUZZ_VERIFIER(document.FlatChildNodes().empty() && document.ChildNodes().empty());
  return 0;
}
