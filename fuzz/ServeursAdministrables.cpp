// Fuzz target of the machine-wide list of installed servers: the bytes as
// "ListeServeursAdministrables.xml". Whatever it holds, reading returns only entries whose
// executable exists, and a second reading returns as many and leaves the file as the first left it;
// deleting an identifier the list returned removes that entry, and deleting it again finds nothing.
#include "administration/serveurs/PersistanceInfosServeursAdministres.h"
#include "fuzz/Commun.h"
#include "fuzz/DossierServeursFuzz.h"
#include "platform/rtl/FichiersSysteme.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/environnement/InformationApplication.h"

namespace orv::fuzz {
namespace {

// Every folder is the process's own.
class TDossierServeursFuzz : public TObjetInterfacable, public IDossierSpecial {
  ORV_CLASSE(TDossierServeursFuzz, TObjetInterfacable, IDossierSpecial)
public:
  // The base class receives true, as the automatic release flag, so references manage this
  // object's lifetime.
  TDossierServeursFuzz() : TObjetInterfacable(true) {}
  String GetDossier(int32_t, TypeNiveauDossierSpecial, uint32_t, StringView) override { return Dossier(); }
  String ConstruireChemin(StringView, int32_t, TypeNiveauDossierSpecial, uint32_t, StringView) override {
    return Dossier();
  }
  String GetDossierContexte(const Ref<IContexteExecution>&) override { return Dossier(); }
  String GetDossierInstance() override { return Dossier(); }
  // No instance folder is stored: the request is turned down and GetDossierInstance goes on giving
  // the same folder.
  bool SetDossierInstance(StringView) override { return false; }

private:
  static String Dossier() { return UTF8ToString(DossierServeursFuzz().string()) + u"/"; }
};

// Built by the lambda on the first call, then shared by every input of the process. What one input
// leaves in the object is therefore still there for the next one.
TPersistanceInfosServeursAdministres& ListeMachine() {
  static const auto liste = [] {
    auto info = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees,
                                               TypeVersion{2026, 0, 3}, uint8_t{1}, FRANCE, uint8_t{0});
    auto dossiers = Creer<TDossierServeursFuzz>();
    return std::make_unique<TPersistanceInfosServeursAdministres>(Ref<IInformationApplication>(info), *dossiers,
                                                                  u"ADMINSERVEUR");
  }();
  return *liste;
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesApplication);
  TPersistanceInfosServeursAdministres& liste = fuzz::ListeMachine();
  // The file must hold this input's bytes before the first reading below, as the list object
  // itself is kept from earlier inputs.
  const String fichier = fuzz::EcrireFichierServeursFuzz("ListeServeursAdministrables.xml", AOctets, ATaille);
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  for (const TypeInfosServeurAdministre& serveur : infos.InfosServeursSignales)
    ORV_FUZZ_VERIFIER(FichierExiste(serveur.CheminCompletExe));
  for (const TypeInfosExecutable& executable : infos.InfosExecutables)
    ORV_FUZZ_VERIFIER(FichierExiste(executable.CheminCompletExe));
  // Taken after the first reading, not before: that reading may itself change the file, so the raw
  // input is no fair reference. Only the second reading has to leave these bytes alone.
  const std::string apres = fuzz::LireFichierServeursFuzz(fichier);
  const TypeInfosServeurs encore = liste.GetInfosServeursAdministres();
  ORV_FUZZ_VERIFIER(encore.InfosServeursSignales.size() == infos.InfosServeursSignales.size());
  ORV_FUZZ_VERIFIER(encore.InfosExecutables.size() == infos.InfosExecutables.size());
  ORV_FUZZ_VERIFIER(fuzz::LireFichierServeursFuzz(fichier) == apres);
  // The deletion steps need a first reported server; executables alone do not lead there, and
  // indexing the empty list would be undefined.
  if (infos.InfosServeursSignales.empty()) return 0;
  const String identifiant = infos.InfosServeursSignales[0].IdentifiantServiceWindows;
  // The input can give several entries the same identifier, so the count decides below what a
  // second deletion may be expected to do.
  size_t meme = 0;
  for (const TypeInfosServeurAdministre& serveur : infos.InfosServeursSignales)
    if (serveur.IdentifiantServiceWindows == identifiant) ++meme;
  ORV_FUZZ_VERIFIER(liste.SupprimerServeur(identifiant));
  // Exactly one entry goes, even when others share its identifier: from A, A, B, deleting A must
  // leave two.
  ORV_FUZZ_VERIFIER(liste.GetInfosServeursAdministres().InfosServeursSignales.size() ==
                    infos.InfosServeursSignales.size() - 1);
  // With A, A, B the count is 2 and a second deletion could still find the other A, so refusal is
  // required only of an identifier that was unique.
  if (meme == 1) ORV_FUZZ_VERIFIER(!liste.SupprimerServeur(identifiant));
  return 0;
}
