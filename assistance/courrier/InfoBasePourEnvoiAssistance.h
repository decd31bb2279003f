// What a support mail may learn of the base its sender works on, and the copy of that base it may
// attach: given by the screen that opens the support form (a data server's adapter), nil when no
// base is concerned. GUI thread.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

// Whether the support form offers a base: none, a base file the user chooses, the served base.
ORV_ENUMERATION(TypeOptionBaseJointe, uint8_t, objSansBaseJointe, objBaseJointeAChoisir, objBaseJointeEnMemoire);

class IInfoBasePourEnvoiAssistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E4B8AE22-3C96-4BB9-BF31-47E61B9D4EB9}");
  virtual bool EstBaseDisponible() = 0;
  virtual String GetNomBase() = 0;
  virtual TypeVersion GetVersionBase() = 0;
  virtual String GetNomEtablissement() = 0;
  virtual String GetRneEtablissement() = 0;
  virtual String GetNumeroClient() = 0;
  virtual bool EstVersionHebergee() = 0;
  virtual String GetTexteComplementaire() = 0;
  // A copy of the base this machine holds in memory; false (and no bytes) when there is none.
  virtual bool CopierBaseMemoire(int32_t ANbJours, const String& ARepertoire, TBytes& ADonnees) = 0;
  // A copy of the named base, made unreadable after ANbJours; AAvecJournal joins the event journal.
  virtual bool CopierBaseFichier(int32_t ANbJours, const String& ANomBase, const String& ARepertoire, bool AAvecJournal,
                                 TBytes& ADonnees) = 0;
  // The base files' extension, their default folder and the file dialog's filter.
  virtual void GetParametresRecherche(String& AExtension, String& AEmplacement, String& AFiltre) = 0;

protected:
  ~IInfoBasePourEnvoiAssistance() = default;
};

}  // namespace orv
