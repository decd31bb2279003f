/*
 * Files printed pages into named documents and orders the recipients of letters. A page enters
 * through the list's AjouterPage, which picks or makes the named document, then records the page a
 * second time in the single document. Both rely on TDocument keeping its pages sorted, since its
 * searches are binary. Recipients are compared through one shared tuple of fields, followed by
 * their class.
 */
#include "printing/options/Documents.h"

#include <algorithm>
#include <tuple>

#include "foundation/text/Chaine.h"

namespace orv {

namespace {

// Ties references, so the result must not outlive AD. The order of the fields is the sort order:
// Nom decides only when GenreIndividu is equal. A field added here counts in both equality and
// ordering.
auto ChampsCompares(const TypeDestinataireImpressionCourrier& AD) {
  return std::tie(AD.GenreIndividu, AD.Nom, AD.NumeroRessource, AD.NomCible, AD.NomClasseCible, AD.NumeroEleveCible,
                  AD.EnvoyerMail, AD.NumeroSupport, AD.PremierePagePaysage);
}

// Classes compare by name: an address would order them differently from one run to the next.
std::strong_ordering ComparerClasses(const ClassInfo* AA, const ClassInfo* AB) {
  // Null sorts before a class, and these tests ensure that Nom() is called on two non-null
  // classes.
  if (AA == AB) return std::strong_ordering::equal;
  if (!AA) return std::strong_ordering::less;
  if (!AB) return std::strong_ordering::greater;
  return AA->Nom() <=> AB->Nom();
}

}  // namespace

bool operator==(const TypeDestinataireImpressionCourrier& AA, const TypeDestinataireImpressionCourrier& AB) {
  return ChampsCompares(AA) == ChampsCompares(AB) && AA.ClassDestinataire == AB.ClassDestinataire;
}

std::strong_ordering operator<=>(const TypeDestinataireImpressionCourrier& AA,
                                 const TypeDestinataireImpressionCourrier& AB) {
  if (const auto ordre = ChampsCompares(AA) <=> ChampsCompares(AB); ordre != 0) return ordre;
  return ComparerClasses(AA.ClassDestinataire, AB.ClassDestinataire);
}

bool TDocument::AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation) {
  // Finds the first page whose number is not below the new one, which is also where inserting
  // keeps the order. With pages 1, 3, 5, adding 4 stops at 5 and inserts before it; adding 3 stops
  // at 3 and is refused.
  const auto place = std::lower_bound(FPages.begin(), FPages.end(), ANumeroPage,
                                      [](const TPage& APage, int32_t ANumero) { return APage.NumeroPage < ANumero; });
  if (place != FPages.end() && place->NumeroPage == ANumeroPage) return false;
  FPages.insert(place, TPage{ANumeroPage, AOrientation});
  return true;
}

bool TDocument::ContientPage(int32_t ANumeroPage) const {
  // The comparison takes two pages, so the number is wrapped in one; its orientation is a filler
  // that the comparison ignores.
  return std::binary_search(FPages.begin(), FPages.end(), TPage{ANumeroPage, poPortrait},
                            [](const TPage& AA, const TPage& AB) { return AA.NumeroPage < AB.NumeroPage; });
}

String TDocument::NomEnAscii() const { return ConvertirEnNomFichierAscii(FNom); }

// The list keeps ownership. Documents are held by pointer, so the result survives later additions,
// but not Clear.
TDocument* TListeDocuments::GetValeur(int ARang) const {
  if (ARang < 0 || ARang >= Count()) return nullptr;
  return FListeDocuments[static_cast<size_t>(ARang)].get();
}

bool TListeDocuments::AjouterPage(StringView ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation,
                                  bool AAvecCadreAdresse,
                                  const std::vector<TypeDestinataireImpressionCourrier>& ADestinataires) {
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  String nom(Trim(ANom));
  if (nom.empty()) nom = String(RS_DocumentSansNom);
  // Looks through every document, not just the one named, and before any is created: if page 4 is
  // in "A", filing it under "B" fails without leaving an empty "B" behind.
  for (const auto& document : FListeDocuments) {
    if (document->ContientPage(ANumeroPage)) return false;
  }
  auto trouve = std::find_if(FListeDocuments.begin(), FListeDocuments.end(),
                             [&](const auto& ADocument) { return ADocument->Nom() == nom; });
  if (trouve == FListeDocuments.end()) {
    FListeDocuments.push_back(std::make_unique<TDocument>(nom));
    // Adding to the vector may move its storage, so the iterator is taken again.
    trouve = FListeDocuments.end() - 1;
  }
  TDocument& document = **trouve;
  const bool ajoutee = document.AjouterPage(ANumeroPage, AOrientation);
  document.Destinataires() = ADestinataires;
  document.SetAvecCadreAdresse(AAvecCadreAdresse);
  FDocumentUnique.AjouterPage(ANumeroPage, AOrientation);
  // Pages may arrive out of order, hence the maximum rather than the latest number.
  FNumeroDernierePage = std::max(FNumeroDernierePage, ANumeroPage);
  return ajoutee;
}

int TListeDocuments::NombrePagesTotal() const {
  int total = 0;
  for (const auto& document : FListeDocuments) total += static_cast<int>(document->Pages().size());
  return total;
}

int TListeDocuments::NombrePagesDocumentCourant() const {
  // The last document created, not the last one filled: after "A", then "B", another page for "A"
  // still gives the count of "B".
  return FListeDocuments.empty() ? 0 : static_cast<int>(FListeDocuments.back()->Pages().size());
}

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  FDocumentUnique.ViderPages();
  // Zero is what AjouterPage tests to start the numbering at 1 again.
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

}  // namespace orv
