// What a support mail sent from a data server's screen learns of the base the server has in
// service, and the compressed archive of that base the server makes for it. Reads the server's
// state at each call. Created for one support mail; GUI thread.
#pragma once

#include "administration/extensions/ServiceASFichierBase.h"
#include "assistance/courrier/InfoBasePourEnvoiAssistance.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TGestionServeurAdministre;

inline constexpr StringView RS_BAS_Bases = u"Bases";
inline constexpr StringView RS_BAS_ExtensionBase = u".orv";

class TInfosBasePourAssistanceAS : public TObjetInterfacable, public IInfoBasePourEnvoiAssistance {
  ORV_CLASSE(TInfosBasePourAssistanceAS, TObjetInterfacable, IInfoBasePourEnvoiAssistance)
public:
  // Auto-free; the server is not owned and outlives the mail.
  explicit TInfosBasePourAssistanceAS(TGestionServeurAdministre* AServeur);

  bool EstBaseDisponible() override { return InfosBaseChargee().BaseChargee; }
  String GetNomBase() override { return InfosBaseChargee().NomFichier; }
  TypeVersion GetVersionBase() override { return InfosBaseChargee().Version; }
  // The server's base-file service tells neither of the establishment: empty.
  String GetNomEtablissement() override { return {}; }
  String GetRneEtablissement() override { return {}; }
  // The console does not know the server installation's customer number nor whether it is hosted.
  String GetNumeroClient() override { return {}; }
  bool EstVersionHebergee() override { return false; }
  String GetTexteComplementaire() override { return {}; }
  // The base is the server's: never read from this machine.
  bool CopierBaseMemoire(int32_t, const String&, TBytes& ADonnees) override {
    ADonnees.clear();
    return false;
  }
  bool CopierBaseFichier(int32_t ANbJours, const String& ANomBase, const String& ARepertoire, bool AAvecJournal,
                         TBytes& ADonnees) override;
  void GetParametresRecherche(String& AExtension, String& AEmplacement, String& AFiltre) override;

protected:
  // The server's loaded-base record and its base-file service (nil when it has none).
  virtual TypeInfosBaseChargee InfosBaseChargee();
  virtual Ref<IServiceASFichierBase> ServiceFichierBase();

private:
  TGestionServeurAdministre* FServeur;
};

}  // namespace orv
