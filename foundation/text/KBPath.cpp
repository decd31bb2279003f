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

bool CommenceParUneLettreDeLecteur(StringView c) {
  return c.size() >= 2 && c[1] == u':' &&
         ((c[0] >= u'A' && c[0] <= u'Z') || (c[0] >= u'a' && c[0] <= u'z'));
}

// The rules both flavours share; only the separator and what makes a path
// start again from its own root differ.
struct Regles {
  char16_t Separateur;
  bool (*PorteUnLecteur)(StringView);

  String Make(StringView dossier, StringView nom) const {
    if (dossier.empty() || PorteUnLecteur(nom)) return String(nom);
    String r(dossier);
    if (r.back() != Separateur) r += Separateur;
    r += nom;
    return r;
  }

  String Combine(std::initializer_list<StringView> parts) const {
    for (StringView p : parts)
      if (p.find_first_of(u"\"<>|") != StringView::npos)
        throw EArgumentException(Format(RS_CaracteresInterdits_S, {p}));
    const StringView* debut = parts.begin();
    for (const StringView* p = parts.begin(); p != parts.end(); ++p)
      if (!p->empty() && PorteUnLecteur(*p)) debut = p;
    String r;
    for (const StringView* p = debut; p != parts.end(); ++p) {
      if (p->empty()) continue;
      if (!r.empty() && r.back() != Separateur && p->front() != Separateur) r += Separateur;
      r += *p;
    }
    return r;
  }

  String CombinerNomExterieur(StringView dossier, StringView nom) const {
    if (nom.empty() || nom == u"." || nom == u".." || CommenceParUneLettreDeLecteur(nom) ||
        nom.find_first_of(StringView(u"/\\\0", 3)) != StringView::npos)
      throw EArgumentException(Format(RS_NomFichierRefuse_S, {nom}));
    return Make(dossier, nom);
  }

  String RepertoireCommun(StringView a, StringView b) const {
    String sa(a), sb(b);
    if (sa.empty() || sa.back() != Separateur) sa += Separateur;
    if (sb.empty() || sb.back() != Separateur) sb += Separateur;
    const String prefixe = PrefixeCommun(sa, sb, false);
    const int32_t p = DernierePositionCaractere(Separateur, prefixe);
    return prefixe.substr(0, static_cast<size_t>(p));
  }
};

bool EstAbsolu(StringView s) { return !s.empty() && s[0] == u'/'; }

const Regles kLocal{u'/', EstAbsolu};
const Regles kWindows{u'\\', TCheminWindows::PorteUnLecteur};

String Dossier(const std::string& fichier) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(fichier, ec);
  if (ec) p = fichier;
  String r = UTF8ToString(p.parent_path().string());
  if (r.empty() || r.back() != u'/') r += u'/';
  return r;
}

String DossierDuModule(bool exePrincipal) {
  String fichier;
  uintptr_t base = 0;
  if (exePrincipal)
    fichier = CheminExecutable();
  else if (!ModuleDeAdresse(reinterpret_cast<const void*>(&DossierDuModule), fichier, base))
    fichier.clear();
  return fichier.empty() ? String(u"./") : Dossier(UTF8Encode(fichier));
}

bool FinitParSansCasse(StringView s, StringView fin) {
  return s.size() >= fin.size() && PrefixeCommun(s.substr(s.size() - fin.size()), fin, false).size() ==
                                       fin.size();
}

}  // namespace

void TypeNomEtPlateformeDossierBin::Init(bool aExePrincipal) {
  InitDepuisDossier(DossierDuModule(aExePrincipal));
}

void TypeNomEtPlateformeDossierBin::InitDepuisDossier(StringView aDossier) {
  Nom = String(aDossier);
  Plateforme.clear();
  Configuration.clear();
  // Development layout: <racine>/bin/<configuration>/win64/.
  if (!FinitParSansCasse(Nom, u"/win64/")) return;
  const StringView sansPlateforme = StringView(Nom).substr(0, Nom.size() - 7);
  const int32_t p = DernierePositionCaractere(u'/', sansPlateforme);
  const StringView parent = sansPlateforme.substr(0, static_cast<size_t>(p));
  if (!FinitParSansCasse(parent, u"/bin/")) return;
  Configuration = String(sansPlateforme.substr(static_cast<size_t>(p)));
  Plateforme = u"win64";
  Nom = String(parent);
}

String TPath::Make(StringView aDirectory, StringView aFileName, bool aExpand) {
  String r = kLocal.Make(aDirectory, aFileName);
  if (!aExpand) return r;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(UTF8Encode(r), ec).lexically_normal();
  return ec ? r : UTF8ToString(p.string());
}

String TPath::Combine(std::initializer_list<StringView> aChemins) { return kLocal.Combine(aChemins); }

String TPath::CombinerNomExterieur(StringView aDossier, StringView aNom) {
  return kLocal.CombinerNomExterieur(aDossier, aNom);
}

bool TPath::Exists(StringView aPath) {
  return CheminExiste(aPath);
}

String TPath::RepertoireCommun(StringView a, StringView b) { return kLocal.RepertoireCommun(a, b); }

String TPath::SubstituerVariablesDEnvironnement(StringView aPath) {
  String r;
  size_t i = 0;
  while (i < aPath.size()) {
    const size_t debut = aPath.find(u'%', i);
    if (debut == StringView::npos) break;
    r += aPath.substr(i, debut - i);
    const size_t fin = aPath.find(u'%', debut + 1);
    if (fin == StringView::npos) {
      i = debut;
      break;
    }
    const StringView nom = aPath.substr(debut + 1, fin - debut - 1);
    const char* valeur = nom.empty() ? nullptr : std::getenv(UTF8Encode(nom).c_str());
    if (valeur) {
      r += UTF8ToString(valeur);
      i = fin + 1;
    } else {
      // Left as written; the closing "%" may open the next reference.
      r += aPath.substr(debut, fin - debut);
      i = fin;
    }
  }
  r += aPath.substr(std::min(i, aPath.size()));
  while (!r.empty() && r.back() == u'\0') r.pop_back();
  return r;
}

String TPath::RepertoireTemporaire() {
  const char* tmp = std::getenv("TMPDIR");
  String r = UTF8ToString(tmp && *tmp ? tmp : "/tmp");
  if (r.back() != u'/') r += u'/';
  return r;
}

TypeNomEtPlateformeDossierBin TPath::DossierModule(bool aExePrincipal) {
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
  return aExePrincipal ? principal : code;
}

String TPath::RepertoireModule(bool aExePrincipal) { return DossierModule(aExePrincipal).Nom; }

String TPath::RepertoireModuleAvecSousDossier(StringView aSousDossier, bool aExePrincipal) {
  const TypeNomEtPlateformeDossierBin d = DossierModule(aExePrincipal);
  String r = d.Nom;
  if (!aSousDossier.empty()) (r += aSousDossier) += u'/';
  if (!d.Configuration.empty()) (r += d.Configuration) += u'/';
  return r;
}

bool TCheminWindows::PorteUnLecteur(StringView c) {
  return CommenceParUneLettreDeLecteur(c) || (c.size() >= 2 && c[0] == u'\\' && c[1] == u'\\');
}

String TCheminWindows::Make(StringView aDirectory, StringView aFileName) {
  return kWindows.Make(aDirectory, aFileName);
}

String TCheminWindows::Combine(std::initializer_list<StringView> aChemins) {
  return kWindows.Combine(aChemins);
}

String TCheminWindows::CombinerNomExterieur(StringView aDossier, StringView aNom) {
  return kWindows.CombinerNomExterieur(aDossier, aNom);
}

String TCheminWindows::RepertoireCommun(StringView a, StringView b) {
  return kWindows.RepertoireCommun(a, b);
}

}  // namespace orv
