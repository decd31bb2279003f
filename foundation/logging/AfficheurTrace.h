// Showing texts keyed by a name, optionally only when a key's text changed
// since it was last shown: the client of an administered server's base file
// shows there what the server tells about its base. The window that shows them
// (with the comparison of the new text with the previous one in a diff tool)
// belongs to the skinned forms; here are the contract, the memory of the last
// texts and what the comparison needs.
#pragma once

#include <map>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/results/Resultat.h"
#include "platform/rtl/String.h"

namespace orv {

// Display modes: 0 nothing, 1 shown without waiting, 2 and above shown until
// the user closes it.
class IAfficheurTrace : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AEF44BCD-AD98-4D93-847E-286E926C3E11}");
  virtual void AfficherTexte(StringView ATitre, StringView ATexte, StringView ACle,
                             bool ASiModifie, int AMode) = 0;
  // AfficherTexte of the result's text with its details on lines of their
  // own (FormaterResultatEnTexte).
  virtual void AfficherResultat(StringView ATitre, const Ref<IResultat>& AResultat, StringView ACle,
                                bool ASiModifie, int AMode) = 0;
  // Forgets the key's last text.
  virtual void Oublier(StringView ACle) = 0;
  // Between Suspendre and Reprendre nothing is shown nor kept.
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

class TAfficheurTrace : public TObjetInterfacable, public IAfficheurTrace {
  ORV_CLASSE(TAfficheurTrace, TObjetInterfacable, IAfficheurTrace)
public:
  using TObjetInterfacable::TObjetInterfacable;

  // Shows the text (through Afficher, with the key's previous text) unless
  // ASiModifie is set and the key's last text is the same.
  void AfficherTexte(StringView ATitre, StringView ATexte, StringView ACle, bool ASiModifie,
                     int AMode) override;
  void AfficherResultat(StringView ATitre, const Ref<IResultat>& AResultat, StringView ACle, bool ASiModifie,
                        int AMode) override;
  void Oublier(StringView ACle) override;
  void Suspendre() override { ++FSuspensions; }
  void Reprendre() override { --FSuspensions; }

protected:
  // Shows one text; APrecedent is empty for a key shown for the first time.
  virtual void Afficher(StringView ATitre, StringView ATexte, StringView APrecedent, int AMode) = 0;

private:
  std::map<String, String, std::less<>> FDernieresTraces;
  int FSuspensions = 0;
};

// The diff tool that compares two traces: the registry value "Executable"
// under the user's key "Software\Thingamahoochie\WinMerge"; empty when absent.
String CheminComparateurTraces();
// Its arguments for the previous trace's file and the new one's: both panes
// described ("Ancienne trace", "Nouvelle trace") and opened read-only.
std::vector<String> ArgumentsComparaisonTraces(StringView AFichierAncien, StringView AFichierNouveau);

}  // namespace orv
