/*
 * Joins, compares and expands paths, and finds the folder the program's module runs from. One set
 * of rules, Regles, serves both flavours: kLocal and kWindows hold the separator and the test that
 * restarts a join, and the public methods of TPath and TCheminWindows pass their arguments to one
 * or the other. Module folders follow another path: DossierDuModule finds the folder,
 * InitDepuisDossier splits off the development layout, and DossierModule keeps the result for the
 * life of the process.
 */
#include "foundation/text/KBPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/text/Chaine.h"
#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/win/Modules.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

bool CommenceParUneLettreDeLecteur(StringView AC) {
  return AC.size() >= 2 && AC[1] == u':' && ((AC[0] >= u'A' && AC[0] <= u'Z') || (AC[0] >= u'a' && AC[0] <= u'z'));
}

// The rules both flavours share; only the separator and what makes a path
// start again from its own root differ.
struct Regles {
  char16_t Separateur;
  // Tells whether a part stands on its own root; Make and Combine then drop what comes before it.
  bool (*PorteUnLecteur)(StringView);

  String Make(StringView ADossier, StringView ANom) const {
    if (ADossier.empty() || PorteUnLecteur(ANom)) return String(ANom);
    String r(ADossier);
    if (r.back() != Separateur) r += Separateur;
    r += ANom;
    return r;
  }

  String Combine(std::initializer_list<StringView> AParts) const {
    // Every part is checked before joining, so a forbidden character raises even in a part that a
    // later root would drop.
    for (StringView p : AParts)
      if (p.find_first_of(u"\"<>|") != StringView::npos)
        throw EArgumentException(Format(RS_CaracteresInterdits_S, {p}));
    // The join starts at the last rooted part, or at the first part when none is rooted: with the
    // local rules "a", "/b", "", "c" gives "/b/c".
    const StringView* debut = AParts.begin();
    for (const StringView* p = AParts.begin(); p != AParts.end(); ++p)
      if (!p->empty() && PorteUnLecteur(*p)) debut = p;
    String r;
    for (const StringView* p = debut; p != AParts.end(); ++p) {
      if (p->empty()) continue;
      if (!r.empty() && r.back() != Separateur && p->front() != Separateur) r += Separateur;
      r += *p;
    }
    return r;
  }

  String CombinerNomExterieur(StringView ADossier, StringView ANom) const {
    // Both separators and the drive letter are refused in both flavours, whatever the target
    // system. The explicit length 3 keeps the NUL character in the searched set; without it the
    // literal would end before it.
    if (ANom.empty() || ANom == u"." || ANom == u".." || CommenceParUneLettreDeLecteur(ANom) ||
        ANom.find_first_of(StringView(u"/\\\0", 3)) != StringView::npos)
      throw EArgumentException(Format(RS_NomFichierRefuse_S, {ANom}));
    return Make(ADossier, ANom);
  }

  String RepertoireCommun(StringView AA, StringView AB) const {
    String sa(AA), sb(AB);
    // Closing both paths with a separator makes whole folder names compare: "/a/b" and "/a/b/c"
    // share "/a/b/", while "/a/bc" and "/a/bd" share only "/a/", because the cut falls after the
    // last common separator.
    if (sa.empty() || sa.back() != Separateur) sa += Separateur;
    if (sb.empty() || sb.back() != Separateur) sb += Separateur;
    const String prefixe = PrefixeCommun(sa, sb, false);
    const int32_t p = DernierePositionCaractere(Separateur, prefixe);
    return prefixe.substr(0, static_cast<size_t>(p));
  }
};

bool EstAbsolu(StringView AS) { return !AS.empty() && AS[0] == u'/'; }

const Regles kLocal{u'/', EstAbsolu};
const Regles kWindows{u'\\', TCheminWindows::PorteUnLecteur};

String Dossier(const std::string& AFichier) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(AFichier, ec);
  if (ec) p = AFichier;
  String r = UTF8ToString(p.parent_path().string());
  if (r.empty() || r.back() != u'/') r += u'/';
  return r;
}

// For the code's own module, the address of this very function identifies the module that contains
// it. When no file name is found, the answer is the current folder, "./".
String DossierDuModule(bool AExePrincipal) {
  String fichier;
  uintptr_t base = 0;
  if (AExePrincipal)
    fichier = CheminExecutable();
  else if (!ModuleDeAdresse(reinterpret_cast<const void*>(&DossierDuModule), fichier, base))
    fichier.clear();
  return fichier.empty() ? String(u"./") : Dossier(UTF8Encode(fichier));
}

bool FinitParSansCasse(StringView AS, StringView AFin) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the ending.
  return AS.size() >= AFin.size() &&
         PrefixeCommun(AS.substr(AS.size() - AFin.size()), AFin, false).size() == AFin.size();
}

}  // namespace

void TypeNomEtPlateformeDossierBin::Init(bool AExePrincipal) { InitDepuisDossier(DossierDuModule(AExePrincipal)); }

void TypeNomEtPlateformeDossierBin::InitDepuisDossier(StringView ADossier) {
  Nom = String(ADossier);
  Plateforme.clear();
  Configuration.clear();
  // Development layout: <racine>/bin/<configuration>/win64/.
  if (!FinitParSansCasse(Nom, u"/win64/")) return;
  // 7 is the length of "/win64/". For "/srv/bin/Release/win64/" this leaves "/srv/bin/Release";
  // the last "/" is at position 9, counted from one, so the parent is "/srv/bin/" and the
  // configuration "Release".
  const StringView sansPlateforme = StringView(Nom).substr(0, Nom.size() - 7);
  const int32_t p = DernierePositionCaractere(u'/', sansPlateforme);
  const StringView parent = sansPlateforme.substr(0, static_cast<size_t>(p));
  if (!FinitParSansCasse(parent, u"/bin/")) return;
  Configuration = String(sansPlateforme.substr(static_cast<size_t>(p)));
  Plateforme = u"win64";
  // Assigned last: both views above point into the text of Nom, so Configuration must be copied
  // out before it changes.
  Nom = String(parent);
}

String TPath::Make(StringView ADirectory, StringView AFileName, bool AExpand) {
  String r = kLocal.Make(ADirectory, AFileName);
  if (!AExpand) return r;
  std::error_code ec;
  // A relative path is taken from the current directory; "." and ".." are then resolved on the
  // text alone, without following links. On failure the unexpanded path is returned.
  const std::filesystem::path p = std::filesystem::absolute(UTF8Encode(r), ec).lexically_normal();
  return ec ? r : UTF8ToString(p.string());
}

String TPath::Combine(std::initializer_list<StringView> AChemins) { return kLocal.Combine(AChemins); }

String TPath::CombinerNomExterieur(StringView ADossier, StringView ANom) {
  return kLocal.CombinerNomExterieur(ADossier, ANom);
}

bool TPath::Exists(StringView APath) { return CheminExiste(APath); }

String TPath::RepertoireCommun(StringView AA, StringView AB) { return kLocal.RepertoireCommun(AA, AB); }

String TPath::SubstituerVariablesDEnvironnement(StringView APath) {
  String r;
  size_t i = 0;
  while (i < APath.size()) {
    const size_t debut = APath.find(u'%', i);
    if (debut == StringView::npos) break;
    r += APath.substr(i, debut - i);
    const size_t fin = APath.find(u'%', debut + 1);
    if (fin == StringView::npos) {
      i = debut;
      break;
    }
    const StringView nom = APath.substr(debut + 1, fin - debut - 1);
    const char* valeur = nom.empty() ? nullptr : std::getenv(UTF8Encode(nom).c_str());
    if (valeur) {
      // The value goes straight to the result and is not scanned again, so a "%" inside it opens
      // no reference. A variable set to an empty text counts as known and vanishes.
      r += UTF8ToString(valeur);
      i = fin + 1;
    } else {
      // Left as written; the closing "%" may open the next reference.
      r += APath.substr(debut, fin - debut);
      // Resuming on the closing "%" rather than after it lets "%A%B%", with A unknown and B worth
      // "x", become "%Ax".
      i = fin;
    }
  }
  r += APath.substr(std::min(i, APath.size()));
  while (!r.empty() && r.back() == u'\0') r.pop_back();
  return r;
}

String TPath::RepertoireTemporaire() {
  const char* tmp = std::getenv("TMPDIR");
  String r = UTF8ToString(tmp && *tmp ? tmp : "/tmp");
  if (r.back() != u'/') r += u'/';
  return r;
}

TypeNomEtPlateformeDossierBin TPath::DossierModule(bool AExePrincipal) {
  // Both layouts are worked out once, on the first call and whichever one is asked for; later
  // calls return copies.
  static const TypeNomEtPlateformeDossierBin principal = [] {
    TypeNomEtPlateformeDossierBin d;
    d.Init(true);
    return d;
  }();
  static const TypeNomEtPlateformeDossierBin code = [] {
    TypeNomEtPlateformeDossierBin d;
    d.Init(false);
    return d;
  }();
  return AExePrincipal ? principal : code;
}

String TPath::RepertoireModule(bool AExePrincipal) { return DossierModule(AExePrincipal).Nom; }

// The configuration comes after the subfolder: "data" under "/srv/bin/" in configuration "Release"
// gives "/srv/bin/data/Release/".
String TPath::RepertoireModuleAvecSousDossier(StringView ASousDossier, bool AExePrincipal) {
  const TypeNomEtPlateformeDossierBin d = DossierModule(AExePrincipal);
  String r = d.Nom;
  if (!ASousDossier.empty()) (r += ASousDossier) += u'/';
  if (!d.Configuration.empty()) (r += d.Configuration) += u'/';
  return r;
}

bool TCheminWindows::PorteUnLecteur(StringView AC) {
  // No separator is needed after the colon, so "C:x" restarts a join, whereas a single leading "\"
  // does not.
  return CommenceParUneLettreDeLecteur(AC) || (AC.size() >= 2 && AC[0] == u'\\' && AC[1] == u'\\');
}

String TCheminWindows::Make(StringView ADirectory, StringView AFileName) {
  return kWindows.Make(ADirectory, AFileName);
}

String TCheminWindows::Combine(std::initializer_list<StringView> AChemins) { return kWindows.Combine(AChemins); }

String TCheminWindows::CombinerNomExterieur(StringView ADossier, StringView ANom) {
  return kWindows.CombinerNomExterieur(ADossier, ANom);
}

String TCheminWindows::RepertoireCommun(StringView AA, StringView AB) { return kWindows.RepertoireCommun(AA, AB); }

}  // namespace orv
