#include "foundation/text/LigneDeCommande.h"

#include "platform/rtl/InstanceGlobale.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

namespace orv {

namespace {

struct Arguments {
  std::mutex Verrou;
  bool Lus = false;
  std::vector<String> Liste;
};

TInstanceGlobale<Arguments> GArguments;

Arguments& LesArguments() { return GArguments.Obtenir(); }

// The effective count; -1 until computed. A value of 0 or less is computed
// again on each call.
std::atomic<int32_t> GNombreParametres{-1};

std::vector<String> LireArgumentsDuSysteme() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string brut((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<String> liste;
  size_t debut = 0;
  while (debut < brut.size()) {
    size_t fin = brut.find('\0', debut);
    if (fin == std::string::npos) fin = brut.size();
    liste.push_back(UTF8ToString(std::string_view(brut).substr(debut, fin - debut)));
    debut = fin + 1;
  }
  return liste;
}

String Argument(int32_t n) {
  Arguments& a = LesArguments();
  std::lock_guard verrou(a.Verrou);
  if (!a.Lus) {
    a.Liste = LireArgumentsDuSysteme();
    a.Lus = true;
  }
  if (n < 0 || static_cast<size_t>(n) >= a.Liste.size()) return {};
  return a.Liste[static_cast<size_t>(n)];
}

int32_t CompterParametres() {
  Arguments& a = LesArguments();
  std::lock_guard verrou(a.Verrou);
  if (!a.Lus) {
    a.Liste = LireArgumentsDuSysteme();
    a.Lus = true;
  }
  int32_t n = 0;
  for (size_t i = 1; i < a.Liste.size(); ++i) {
    if (a.Liste[i] == u"--") break;
    ++n;
  }
  return n;
}

}  // namespace

void TLigneDeCommande::DefinirArguments(std::vector<String> aArguments) {
  Arguments& a = LesArguments();
  std::lock_guard verrou(a.Verrou);
  a.Liste = std::move(aArguments);
  a.Lus = true;
  GNombreParametres = -1;
}

int32_t TLigneDeCommande::ParamCount() {
  int32_t n = GNombreParametres.load();
  if (n <= 0) {
    n = CompterParametres();
    GNombreParametres = n;
  }
  return n;
}

String TLigneDeCommande::ParamStr(int32_t n) {
  if (n > ParamCount()) return {};
  return Argument(n);
}

bool TLigneDeCommande::IemeParametreEst(int32_t n, StringView aCommutateur) {
  const String p = ParamStr(n);
  if (p.size() != aCommutateur.size() + 1) return false;
  return (p[0] == u'-' || p[0] == u'/') && StringView(p).substr(1) == aCommutateur;
}

bool TLigneDeCommande::ParametrePresent(StringView aCommutateur) {
  const int32_t n = ParamCount();
  for (int32_t i = 0; i <= n; ++i)
    if (IemeParametreEst(i, aCommutateur)) return true;
  return false;
}

bool TLigneDeCommande::ValeurParam(StringView aCommutateur, String& aValeur) {
  const int32_t n = ParamCount();
  for (int32_t i = 0; i <= n; ++i) {
    if (IemeParametreEst(i, aCommutateur)) {
      aValeur = ParamStr(i + 1);
      return !ParametreEstUneOption(aValeur);
    }
  }
  return false;
}

bool TLigneDeCommande::ParametreEstUneOption(StringView aParam) {
  return !aParam.empty() && (aParam[0] == u'-' || aParam[0] == u'/');
}

}  // namespace orv
