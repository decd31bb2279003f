// Fuzz target of the HTML reader: the console shows HTML received from servers and read from files.
// The input, as UTF-16 code units little-endian, is a document's source: it is read, read again
// after itself, then the document is emptied. The reader never raises, never builds a tree deeper
// than its bound, and the flat list stays in step with the tree at every step.
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "ui/html/DocumentHtml.h"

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

}  // namespace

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
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer&) {
    // A "resourceid" without an image cache: the program's fault, told to it, not the reader's.
  }
  document.Reset();
  ORV_FUZZ_VERIFIER(document.FlatChildNodes().empty() && document.ChildNodes().empty());
  return 0;
}
