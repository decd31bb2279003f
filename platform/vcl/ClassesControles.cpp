#include "platform/vcl/ClassesControles.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/vcl/Classes.h"

namespace orv {

namespace {

String NomType(const std::type_info& AType) {
  int etat = 0;
  const char* brut = AType.name();
  std::unique_ptr<char, void (*)(void*)> nom(abi::__cxa_demangle(brut, nullptr, nullptr, &etat), std::free);
  std::string texte = etat == 0 && nom ? nom.get() : brut;
  if (const size_t p = texte.rfind("::"); p != std::string::npos) texte = texte.substr(p + 2);
  return UTF8ToString(texte);
}

// The bases of a class, in their declaration order.
std::vector<const std::type_info*> Bases(const std::type_info& AType) {
  if (const auto* simple = dynamic_cast<const abi::__si_class_type_info*>(&AType)) return {simple->__base_type};
  std::vector<const std::type_info*> bases;
  if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&AType))
    for (unsigned i = 0; i < multiple->__base_count; ++i) bases.push_back(multiple->__base_info[i].__base_type);
  return bases;
}

bool DeriveDe(const std::type_info& AType, const std::type_info& ARacine, int AProfondeur = 0) {
  if (AType == ARacine) return true;
  if (AProfondeur > 64) return false;
  for (const std::type_info* b : Bases(AType))
    if (DeriveDe(*b, ARacine, AProfondeur + 1)) return true;
  return false;
}

// The base of a component class on the way to TComponent (the interfaces a
// class also implements are left aside); nullptr for TComponent itself.
const std::type_info* BaseComposant(const std::type_info& AType) {
  for (const std::type_info* b : Bases(AType))
    if (DeriveDe(*b, typeid(TComponent))) return b;
  return nullptr;
}

}  // namespace

String NomClasseComposant(const TComponent& AComposant) { return NomType(typeid(AComposant)); }

std::vector<String> AscendanceClasseComposant(const TComponent& AComposant) {
  std::vector<String> noms;
  // Bounded: a hierarchy is never this deep.
  for (const std::type_info* t = &typeid(AComposant); t && noms.size() < 64; t = BaseComposant(*t))
    noms.push_back(NomType(*t));
  return noms;
}

}  // namespace orv
