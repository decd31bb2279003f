/*
 * Finds source files through a text index lying near the program, and builds the spy's open
 * actions and uses menu on it. A request loads the index afresh, looks the unit up by its file
 * name, and, when asked, turns the unit's two uses clauses into lists of paths and comments.
 * TLocalisateurSources adds the visible side: a path goes to its opener, a failed unit lookup to
 * its message display. Comparisons of unit names ignore the case of ASCII letters, while class
 * names must match exactly.
 */
#include "debug/contrat/LocalisateurSources.h"

#include <memory>
#include <utility>

#include "debug/contrat/Chaines_Debug.h"
#include "debug/contrat/PointDArret.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/BoiteMessageSysteme.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/skin/InfosDebug.h"

namespace orv {

namespace {

// Letters a to z in upper (lower) case, the rest unchanged: the length stays,
// so that a position found in the converted line holds in the line itself.
String MajusculesAscii(StringView AS) {
  String r(AS);
  for (char16_t& c : r)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return r;
}

String MinusculesAscii(StringView AS) {
  String r(AS);
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return r;
}

// A text shorter than the prefix is no problem: substr stops at its end and the comparison fails.
bool CommencePar(StringView AS, StringView ADebut) { return AS.substr(0, ADebut.size()) == ADebut; }
bool FinitPar(StringView AS, StringView AFin) {
  return AS.size() >= AFin.size() && AS.substr(AS.size() - AFin.size()) == AFin;
}

// The form FindUnitInDpr looks for: "Menus" gives "MENUS.CPP".
String Cle(StringView AUnite) { return MajusculesAscii(AUnite) + MajusculesAscii(ExtensionSourceUnite); }

String CheminIndex(StringView AExecutable, String& ADossier) {
  const String executable = AExecutable.empty() ? CheminExecutable() : String(AExecutable);
  ADossier = DossierDuChemin(executable);
  return CheminSansExtension(NomDuChemin(executable)) + String(ExtensionIndexSources);
}

// The index of the program: found in its folder or one above, loaded in AIndex.
bool ChargerIndex(StringView AExecutable, TStringList& AIndex) {
  String dossier;
  const String nom = CheminIndex(AExecutable, dossier);
  // Each turn cuts the folder at an earlier slash: "/a/b/" is tried, then "/a/", then "/". A slash
  // at position 0 ends the search, because barre - 1 would wrap round and find the same slash
  // again.
  for (size_t barre = dossier.rfind(u'/'); barre != String::npos;
       barre = barre == 0 ? String::npos : dossier.rfind(u'/', barre - 1)) {
    const String chemin = dossier.substr(0, barre + 1) + nom;
    if (!FichierExiste(chemin)) continue;
    try {
      AIndex.LoadFromFile(chemin);
    } catch (const Exception&) {
      // An index that cannot be read counts as found but empty, so the unit is reported as not
      // listed rather than the index as missing.
      AIndex.Clear();
    }
    return true;
  }
  return false;
}

// The uses clauses of a unit's section of the index ("unit X;" up to "end.").
void LireUses(const TStrings& AIndex, StringView AUnite, TSearchPathUses& AR) {
  const String entete = u"unit " + MinusculesAscii(AUnite) + u";";
  // Without a matching header, ligne runs up to Count and the loop below reads nothing.
  int ligne = 0;
  while (ligne < AIndex.Count() && MinusculesAscii(Trim(AIndex.Strings(ligne))) != entete) ++ligne;
  int clause = 0;
  for (++ligne; ligne < AIndex.Count() && clause < 2; ++ligne) {
    const String texte = MinusculesAscii(Trim(AIndex.Strings(ligne)));
    if (texte == u"end.") break;
    if (!CommencePar(texte, u"uses")) continue;
    // The first clause met is the interface's and the second the implementation's; a unit with a
    // single clause therefore fills only the first list.
    std::vector<String>& liste = clause == 0 ? AR.UsesInterfaces : AR.UsesImplementation;
    ++clause;
    // Moves the same counter as the outer loop, which then resumes after the line that closed the
    // clause.
    while (++ligne < AIndex.Count())
      if (ParseUsesLine(AIndex.Strings(ligne), liste, AIndex)) break;
  }
}

bool EstCommentaire(StringView AEntree) { return CommencePar(AEntree, u"//"); }

}  // namespace

bool FindUnitInDpr(const TStrings& ADpr, StringView AKey, String& APath) {
  APath.clear();
  const String cle = MajusculesAscii(AKey);
  const String extension = MinusculesAscii(ExtensionSourceUnite);
  for (int i = 0; i < ADpr.Count(); ++i) {
    const String& ligne = ADpr.Strings(i);
    const size_t p = MajusculesAscii(ligne).find(cle);
    // The character before the key must be a quote or a slash, so "MENUS.CPP" does not match
    // within "SousMenus.cpp".
    if (p == String::npos || p < 2 || (ligne[p - 1] != u'\'' && ligne[p - 1] != u'/')) continue;
    const size_t c = ligne.find(u"'/");
    const size_t e = MinusculesAscii(ligne).find(extension);
    // Takes the text from the slash after the quote through the extension. In "Menus in
    // '/src/Menus.cpp'", c is 9 and e is 20, so 14 characters from position 10 give
    // "/src/Menus.cpp".
    if (c != String::npos && e != String::npos && e > c) APath = ligne.substr(c + 1, e + extension.size() - c - 1);
    return true;
  }
  return false;
}

bool ParseUsesLine(StringView ALine, std::vector<String>& AList, const TStrings& ADpr) {
  String s = MinusculesAscii(Trim(ALine));
  if (EstCommentaire(s)) {
    AList.push_back(s);
    return false;
  }
  // Noted before the semicolon is removed, as it is the function's answer.
  const bool fin = FinitPar(s, u";");
  // Commas may stand on either side: "Menus," and ",Menus" both leave "menus".
  if (FinitPar(s, u";") || FinitPar(s, u","))
    s.pop_back();
  else if (CommencePar(s, u","))
    s.erase(0, 1);
  String chemin;
  // A unit the index does not list is dropped silently and does not stop the clause.
  if (FindUnitInDpr(ADpr, Cle(s), chemin)) AList.push_back(chemin);
  return fin;
}

bool ResolveUnitPath(StringView AUnitName, TSearchPathUses& AR, bool AWithUses, StringView AExecutable) {
  // Reset so that a reused AR keeps nothing from an earlier lookup, even when no index is found.
  AR = TSearchPathUses{};
  TStringList index;
  if (!ChargerIndex(AExecutable, index)) {
    AR.ErrorNotFound = LoadResString(RS_IndexAbsent);
    return false;
  }
  return ResolveUnitPathIndex(index, AUnitName, AR, AWithUses);
}

bool ResolveUnitPathIndex(const TStrings& AIndex, StringView AUnitName, TSearchPathUses& AR, bool AWithUses) {
  AR = TSearchPathUses{};
  // Set in advance for the early return and cleared once the unit is found.
  AR.ErrorNotFound = LoadResString(RS_UniteNonReferencee);
  String chemin;
  if (!FindUnitInDpr(AIndex, Cle(AUnitName), chemin)) return false;
  AR.ErrorNotFound.clear();
  AR.FilePath = chemin;
  if (AWithUses) LireUses(AIndex, AUnitName, AR);
  return true;
}

String UniteDeClasse(StringView AClassName, StringView AExecutable) {
  TStringList index;
  if (AClassName.empty() || !ChargerIndex(AExecutable, index)) return String();
  // Matches the start of the trimmed line with its case: for "TMenuItem", the line "TMenuItem =
  // Menus," gives "Menus".
  const String debut = String(AClassName) + u" = ";
  for (int i = 0; i < index.Count(); ++i) {
    const StringView ligne = Trim(index.Strings(i));
    if (!CommencePar(ligne, debut)) continue;
    StringView unite = ligne.substr(debut.size());
    if (!unite.empty() && (unite.back() == u',' || unite.back() == u';')) unite.remove_suffix(1);
    return String(Trim(unite));
  }
  return String();
}

TLocalisateurSources::TLocalisateurSources(String AExecutable, TOuvreur AOuvreur, TAfficheur AAfficheur)
    : FExecutable(std::move(AExecutable)), FOuvreur(std::move(AOuvreur)), FAfficheur(std::move(AAfficheur)) {
  // Both functions are called without a test elsewhere, so neither may stay empty after
  // construction.
  if (!FOuvreur)
    FOuvreur = [](StringView AChemin) {
      LancerProcessusExterne(AChemin, u"", u"", u"open", false, AffichageFenetreNormale, false);
    };
  if (!FAfficheur) FAfficheur = [](StringView AMessage) { MessageBoxStd(u"", AMessage, MB_OK); };
}

void TLocalisateurSources::OuvrirUnite(StringView AUnite) const {
  TSearchPathUses r;
  if (ResolveUnitPath(AUnite, r, false, FExecutable))
    FOuvreur(r.FilePath);
  else
    FAfficheur(r.ErrorNotFound);
}

bool TLocalisateurSources::RemplirMenuUses(TMenuItem& AMenu, StringView AUnite, const TDbgCommandList* ACommandes,
                                           const TClicCommande& AClicCommande) const {
  TSearchPathUses r;
  if (!ResolveUnitPath(AUnite, r, true, FExecutable)) {
    FAfficheur(r.ErrorNotFound);
    return false;
  }
  // Cleared only once the unit is found; a failed lookup leaves the menu as it was.
  AMenu.Clear();
  if (ACommandes) {
    for (int i = 0; i < ACommandes->Count(); ++i) {
      const TDbgCommand& commande = ACommandes->Items(i);
      if (commande.ClassName.empty()) continue;
      TMenuItem& item = AMenu.Add(std::make_unique<TMenuItem>(nullptr));
      item.SetCaption(commande.Name);
      // The position in ACommandes, not in the menu, since commands without a class are skipped:
      // if only commands 0 and 3 name one, the tags are 0 and 3.
      item.SetTag(i);
      // The item is held by reference in its own handler, while AClicCommande is copied because
      // the click comes after this call has returned.
      item.OnClick = [AClicCommande, &item](TComponent&) {
        if (AClicCommande) AClicCommande(item);
      };
    }
    if (AMenu.Count() > 0) AMenu.Add(std::make_unique<TMenuItem>(nullptr)).SetCaption(u"-");
  }
  AjouterGroupes(AMenu, LoadResString(RS_UsesInterface), r.UsesInterfaces);
  AjouterGroupes(AMenu, LoadResString(RS_UsesImplementation), r.UsesImplementation);
  return true;
}

void TLocalisateurSources::AjouterGroupes(TMenuItem& AMenu, StringView ACaption,
                                          const std::vector<String>& AEntrees) const {
  if (AEntrees.empty()) return;
  TMenuItem& haut = AMenu.Add(std::make_unique<TMenuItem>(nullptr));
  haut.SetCaption(ACaption);
  TMenuItem* groupe = nullptr;
  for (const String& entree : AEntrees) {
    // A comment opens a new group and the files after it join that group. The entries "/a.cpp",
    // "// ui", "/b.cpp", "/c.cpp" give a default group of one file and a "// ui" group of two.
    if (EstCommentaire(entree) || !groupe) {
      groupe = &haut.Add(std::make_unique<TMenuItem>(nullptr));
      groupe->SetCaption(EstCommentaire(entree) ? entree : LoadResString(RS_PasDeCommentaires));
      if (EstCommentaire(entree)) continue;
    }
    TMenuItem& fichier = groupe->Add(std::make_unique<TMenuItem>(nullptr));
    fichier.SetCaption(entree);
    // Copies of the opener and the path let the click work after this locator and AEntrees are
    // gone.
    fichier.OnClick = [ouvreur = FOuvreur, entree](TComponent&) { ouvreur(entree); };
  }
  // Counts are added last, when the groups are complete; the top caption gets the number of files,
  // not of groups.
  int total = 0;
  for (int i = 0; i < haut.Count(); ++i) {
    TMenuItem& g = *haut.Items(i);
    total += g.Count();
    g.SetCaption(g.Caption() + Format(u" (%d)", {g.Count()}));
  }
  haut.SetCaption(haut.Caption() + Format(u" (%d)", {total}));
}

bool TLocalisateurSources::EssayerConstructeur(const String& AChemin, StringView AClassName) const {
  // An empty path can come from a listed unit whose line gives no absolute path.
  if (AChemin.empty() || !FichierExiste(AChemin)) return false;
  // The slashes make it match whole folder names: "/src/platform/Menus.cpp" is refused,
  // "/src/platforms/Menus.cpp" is not.
  for (const StringView dossier : DossiersExclusSources)
    if (AChemin.find(u"/" + String(dossier) + u"/") != String::npos) return false;
  TStringList lignes;
  try {
    lignes.LoadFromFile(AChemin);
  } catch (const Exception&) {
    return false;
  }
  // A constructor's definition: "TClasse::TClasse(".
  const String motif = String(AClassName) + u"::" + String(AClassName) + u"(";
  // A plain text search: the first line containing the pattern decides, whatever surrounds it.
  for (int i = 0; i < lignes.Count(); ++i) {
    if (lignes.Strings(i).find(motif) == String::npos) continue;
    FOuvreur(AChemin);
    return true;
  }
  return false;
}

void TLocalisateurSources::OuvrirConstructeurClasse(StringView AUnite, StringView AClassName) const {
  TSearchPathUses r;
  // The uses clauses are read too, as the constructor may be defined in an included unit's file.
  if (!ResolveUnitPath(AUnite, r, true, FExecutable)) {
    FAfficheur(r.ErrorNotFound);
    return;
  }
  // The unit's own file comes first, then the interface's files, then the implementation's; the
  // search stops at the first one opened.
  if (EssayerConstructeur(r.FilePath, AClassName)) return;
  for (const auto* liste : {&r.UsesInterfaces, &r.UsesImplementation})
    for (const String& chemin : *liste)
      if (EssayerConstructeur(chemin, AClassName)) return;
}

}  // namespace orv
