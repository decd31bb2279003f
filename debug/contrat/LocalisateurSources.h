// Finding the source file of a unit of the running program, and the files of
// the units it includes, so that the structure spy opens them in the
// developer's editor: "OPEN UNIT" (the form's unit), "OPEN CLASS UNIT" (the
// control's class), the menu of what a unit includes, and the file where a
// class's constructor is written.
//
// It reads the source index the build writes beside each program
// (<program>.sources, looked for in the program's folder and each folder
// above it): the program's units, each "<Unit> in '<absolute path>'" on its
// line, the classes of each unit, and per unit its includes as two uses
// clauses (its header's, then its source's). On a machine without the index
// every attempt ends with a message box. The index is outside input: it is
// read whole up to the string lists' file limit and only searched, and a
// file it names is opened with the desktop opener, never run.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TStrings;
class TMenuItem;
class TDbgCommandList;

// The index's extension, in place of the program's own, and the units'.
inline constexpr StringView ExtensionIndexSources = u".sources";
inline constexpr StringView ExtensionSourceUnite = u".cpp";
// Files under one of these folders (between two "/") are never opened by the
// constructor search: the platform layer and third-party headers.
inline constexpr StringView DossiersExclusSources[] = {u"platform", u"include", u"Librairies"};

struct TSearchPathUses {
  String FilePath;
  std::vector<String> UsesInterfaces;      // paths, and "//" comment lines
  std::vector<String> UsesImplementation;  // the same for the source's includes
  String ErrorNotFound;                    // empty on success
};

// Fills AR for the unit AUnitName from the index of the program AExecutable
// (the running one when empty); AWithUses also reads its two uses clauses.
// True when the index lists the unit.
bool ResolveUnitPath(StringView AUnitName, TSearchPathUses& AR, bool AWithUses, StringView AExecutable = {});
// The same in an index already read (AIndex: its lines).
bool ResolveUnitPathIndex(const TStrings& AIndex, StringView AUnitName, TSearchPathUses& AR, bool AWithUses);
// Looks for AKey (a unit's name in upper case with its extension) in the
// index's lines: true on the first line where it follows a quote or a "/",
// APath then being its absolute path (empty when the line gives none).
bool FindUnitInDpr(const TStrings& ADpr, StringView AKey, String& APath);
// One line of a uses clause: a comment joins AList as it stands, a unit found
// in ADpr joins it as its path. True when the line ends the clause.
bool ParseUsesLine(StringView ALine, std::vector<String>& AList, const TStrings& ADpr);
// The unit of a class as the index lists it (empty when it does not).
String UniteDeClasse(StringView AClassName, StringView AExecutable = {});

// The spy's actions on sources, for a program's index. The opener gets a path
// (the desktop opener by default); the messages go to a plain message box
// (by default).
class TLocalisateurSources {
public:
  using TOuvreur = std::function<void(StringView AChemin)>;
  using TAfficheur = std::function<void(StringView AMessage)>;
  using TClicCommande = std::function<void(TMenuItem& AItem)>;

  explicit TLocalisateurSources(String AExecutable = {}, TOuvreur AOuvreur = nullptr, TAfficheur AAfficheur = nullptr);

  // The program whose index is read (empty: the running one).
  const String& Executable() const { return FExecutable; }
  // "OPEN UNIT" and "OPEN CLASS UNIT": opens the unit's file or says why not.
  void OuvrirUnite(StringView AUnite) const;
  // Fills the uses menu of AUnite: first the commands of ACommandes that name
  // a class (Tag: the command's index, click: AClicCommande) and a separator,
  // then "Uses Interface" and "Uses Implementation", each with its groups of
  // files, captions followed by their counts. False (and the message shown)
  // when the unit is not found.
  bool RemplirMenuUses(TMenuItem& AMenu, StringView AUnite, const TDbgCommandList* ACommandes,
                       const TClicCommande& AClicCommande) const;
  // Opens the first file, among AUnite's own and those it includes, that
  // defines a constructor of AClassName; nothing when none does.
  void OuvrirConstructeurClasse(StringView AUnite, StringView AClassName) const;

private:
  void AjouterGroupes(TMenuItem& AMenu, StringView ACaption, const std::vector<String>& AEntrees) const;
  bool EssayerConstructeur(const String& AChemin, StringView AClassName) const;

  String FExecutable;
  TOuvreur FOuvreur;
  TAfficheur FAfficheur;
};

}  // namespace orv
