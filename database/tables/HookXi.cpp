/*
 * Supplies the neutral behaviour of a table hook, which accepts each change and does nothing after
 * it, so a derived hook overrides just the steps it needs. A change of a few bytes is recast as a
 * change of the whole record, so a hook that knows only AccepteModification can still judge it.
 */
#include "database/tables/HookXi.h"

#include <cstring>

#include "database/tables/CustomXi.h"

#include "foundation/serialisation/InfosChamps.h"

namespace orv {

bool THookXi::AccepteAjout(uint32_t, const void*) { return true; }
void THookXi::ApresAjout(uint32_t) {}
bool THookXi::AccepteModification(uint32_t, const void*, const void*) { return true; }
void THookXi::ApresModification(uint32_t) {}
bool THookXi::LitOctets(int32_t, int32_t) const { return true; }

bool THookXi::AccepteModificationChamp(uint32_t ANumero, const void* AContenuCourant, int32_t AOffset, int32_t ATaille,
                                       const void* AValeur) {
  // The destructor returns the scratch record on every way out, including when the copy or
  // AccepteModification throws.
  struct TTampon {
    TCustomXi& Xi;
    void* Contenu;
    ~TTampon() { Xi.RendreArticleTemporaire(Contenu, true); }
  } tampon{*FXi, FXi->PrendreArticleTemporaire(true)};
  FXi->CopierContenu(AContenuCourant, tampon.Contenu);
  // Overlays the new bytes on the copied record: with AOffset 8 and ATaille 4, bytes 8 to 11
  // change and the others keep their current values.
  std::memcpy(static_cast<std::byte*>(tampon.Contenu) + AOffset, AValeur, static_cast<std::size_t>(ATaille));
  return AccepteModification(ANumero, AContenuCourant, tampon.Contenu);
}
bool THookXi::AccepteSuppression(const TNumerosArticles&) { return true; }
void THookXi::AvantSuppression(const TNumerosArticles&) {}
void THookXi::ApresSuppression(const TNumerosArticles&) {}
void THookXi::Vider() {}
bool THookXi::RendreCleUnique(void*) { return false; }
String THookXi::ToString() const { return ClassName(); }

TIndexXi::TIndexXi(TCustomXi* AXi, std::unique_ptr<TObject> AComparateur, TComparateurContenu_ AComparaison)
    : THookXi(AXi), FComparateur(std::move(AComparateur)), FComparaison(std::move(AComparaison)) {}

TIndexXi::~TIndexXi() = default;

String TIndexXi::ToString() const {
  String texte = ClassName();
  if (FComparateur == nullptr) return texte;
  texte += u' ';
  if (const auto* champs = dynamic_cast<const TComparateurChamps*>(FComparateur.get())) {
    texte += champs->ToString();
  } else {
    texte += FComparateur->ClassName();
  }
  return texte;
}

}  // namespace orv
