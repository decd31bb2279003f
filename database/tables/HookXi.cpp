#include "database/tables/HookXi.h"

#include "foundation/serialisation/InfosChamps.h"

namespace orv {

bool THookXi::AccepteAjout(uint32_t, const void*) { return true; }
void THookXi::ApresAjout(uint32_t) {}
bool THookXi::AccepteModification(uint32_t, const void*, const void*) { return true; }
void THookXi::ApresModification(uint32_t) {}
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
