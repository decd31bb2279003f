/*
 * Keeps texts in a map under increasing numbers, so that a debugger can fetch each by its number.
 * Every access goes through Creer, which builds the shared state on the first call and throws once
 * Finaliser has taken it away. gCreation guards that creation and removal; the state's own Verrou
 * guards storing and lookup. The two C readers at the end turn exceptions into plain return
 * values.
 */
#include "debug/contrat/TamponEvaluationsDebogueur.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "debug/contrat/Chaines_Debug.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

struct Etat {
  std::recursive_mutex Verrou;
  std::map<int32_t, String> Textes;
};

std::mutex gCreation;
std::unique_ptr<Etat> gEtat;
// 0: never created. After destruction it stays at 1 or more, which tells a
// destroyed buffer from one not created yet.
int32_t gProchain = 0;

Etat& Creer() {
  std::lock_guard creation(gCreation);
  if (gEtat) return *gEtat;
  // No state but a nonzero counter means Finaliser has run; throwing keeps a late caller from
  // bringing the buffer back to life.
  if (gProchain != 0) throw Exception(LoadResString(RS_TamponEvaluationsDetruit));
  gEtat = std::make_unique<Etat>();
  gProchain = 1;
  TClasseFinalisable::EnregistrerFinaliseur<TTamponEvaluationsDebogueur>(cfFinalisationPrecoce);
  return *gEtat;
}

}  // namespace

int32_t TTamponEvaluationsDebogueur::AjouterEvaluation(StringView AEvaluation) {
  Etat& etat = Creer();
  if (AEvaluation.empty()) return 0;
  std::lock_guard verrou(etat.Verrou);
  const int32_t numero = gProchain++;
  etat.Textes.emplace(numero, String(AEvaluation));
  return numero;
}

String TTamponEvaluationsDebogueur::GetEvaluation(int32_t AIndice) {
  Etat& etat = Creer();
  if (AIndice == 0) return String();
  std::lock_guard verrou(etat.Verrou);
  const auto it = etat.Textes.find(AIndice);
  if (it == etat.Textes.end()) throw EListError(String(SGenericItemNotFound));
  return it->second;
}

int32_t TTamponEvaluationsDebogueur::TailleEvaluation(int32_t AIndice) {
  const String texte = GetEvaluation(AIndice);
  // The 2 stands for the surrounding quotes: l'an gives 4 + 2, plus 1 for its doubled quote, so 7.
  size_t taille = texte.size() + 2;
  for (const char16_t c : texte)
    if (c == u'\'') ++taille;
  return static_cast<int32_t>(taille);
}

void TTamponEvaluationsDebogueur::Finaliser() {
  // Declared before the lock, hence destroyed after it: the texts are freed once gCreation is
  // released.
  std::unique_ptr<Etat> etat;
  std::lock_guard creation(gCreation);
  etat = std::move(gEtat);
}

}  // namespace orv

extern "C" const char* orv_evaluation_debogueur(int32_t AIndice) {
  thread_local std::string texte;
  try {
    texte = orv::UTF8Encode(orv::TTamponEvaluationsDebogueur::GetEvaluation(AIndice));
  } catch (...) {
    texte.clear();
  }
  return texte.c_str();
}

extern "C" int32_t orv_taille_evaluation_debogueur(int32_t AIndice) {
  try {
    return orv::TTamponEvaluationsDebogueur::TailleEvaluation(AIndice);
  } catch (...) {
    return -1;
  }
}
