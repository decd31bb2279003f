/*
 * Reads the process's arguments once and answers questions about switches from that list. The list
 * sits in one shared Arguments object under its mutex, filled by the first reader unless
 * DefinirArguments has already supplied it. The count is cached apart, in an atomic, and ParamStr
 * checks it first, which is how arguments from "--" on stay hidden from the switch searches built
 * on it.
 */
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
  // The system gives the arguments as one block, each ended by a NUL. Two NULs in a row therefore
  // yield an empty argument, which keeps its place in the numbering.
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

String Argument(int32_t AN) {
  Arguments& a = LesArguments();
  std::lock_guard verrou(a.Verrou);
  if (!a.Lus) {
    a.Liste = LireArgumentsDuSysteme();
    a.Lus = true;
  }
  if (AN < 0 || static_cast<size_t>(AN) >= a.Liste.size()) return {};
  return a.Liste[static_cast<size_t>(AN)];
}

int32_t CompterParametres() {
  Arguments& a = LesArguments();
  std::lock_guard verrou(a.Verrou);
  if (!a.Lus) {
    a.Liste = LireArgumentsDuSysteme();
    a.Lus = true;
  }
  int32_t n = 0;
  // Starts at 1 because the program's path is not counted: "prog -x -- y" gives 1.
  for (size_t i = 1; i < a.Liste.size(); ++i) {
    if (a.Liste[i] == u"--") break;
    ++n;
  }
  return n;
}

}  // namespace

void TLigneDeCommande::DefinirArguments(std::vector<String> AArguments) {
  Arguments& a = LesArguments();
  std::lock_guard verrou(a.Verrou);
  a.Liste = std::move(AArguments);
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

String TLigneDeCommande::ParamStr(int32_t AN) {
  if (AN > ParamCount()) return {};
  return Argument(AN);
}

bool TLigneDeCommande::IemeParametreEst(int32_t AN, StringView ACommutateur) {
  const String p = ParamStr(AN);
  // The exact length also guarantees that p[0] exists, even for an empty switch name.
  if (p.size() != ACommutateur.size() + 1) return false;
  return (p[0] == u'-' || p[0] == u'/') && StringView(p).substr(1) == ACommutateur;
}

bool TLigneDeCommande::ParametrePresent(StringView ACommutateur) {
  const int32_t n = ParamCount();
  for (int32_t i = 0; i <= n; ++i)
    if (IemeParametreEst(i, ACommutateur)) return true;
  return false;
}

bool TLigneDeCommande::ValeurParam(StringView ACommutateur, String& AValeur) {
  const int32_t n = ParamCount();
  for (int32_t i = 0; i <= n; ++i) {
    if (IemeParametreEst(i, ACommutateur)) {
      // The first occurrence decides. "-port 80" gives true with "80"; a switch in last place
      // gives true with an empty value, since ParamStr answers empty past the count.
      AValeur = ParamStr(i + 1);
      return !ParametreEstUneOption(AValeur);
    }
  }
  return false;
}

bool TLigneDeCommande::ParametreEstUneOption(StringView AParam) {
  return !AParam.empty() && (AParam[0] == u'-' || AParam[0] == u'/');
}

}  // namespace orv
