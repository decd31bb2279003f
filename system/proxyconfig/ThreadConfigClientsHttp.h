// The one owner of a process's master HTTP client configuration. The thread keeps the master in
// step with "ConfigClientsHttp.xcfg" (read at start, read again when another process changed it,
// written after every change, never written back right after a reading), follows the system's
// default proxy setting, and runs the configuration treatments one step per turn. Other threads
// hold copies (TypeConfigClientsHttp::Dupliquer) and change the master through the
// revision-checked operations below: a stale copy is refreshed instead, and the caller asks again.
//
// The file holds the proxies' credentials in a reversible form: it is written mode 0660 with the
// product's users group (0600 when that group cannot be given), atomically, and no credential
// reaches a trace.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "foundation/object/KBThread.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "platform/rtl/SurveillanceDossier.h"
#include "system/proxyconfig/ConfigClientsHttp.h"
#include "system/proxyconfig/TraitementConfigClientsHttp.h"

namespace orv {

inline constexpr StringView kNomFichierConfigClientsHttp = u"ConfigClientsHttp.xcfg";
inline constexpr StringView RS_NomServeurAvecBarreOblique =
    u"Un nom de serveur ne doit pas contenir le caractère \"/\"";

// Opens the parameter file of a path, version "1" (the application shell's parameter file object);
// called on the configuration thread, which alone uses the object.
using TOuvertureParametresConfigClientsHttp =
    std::function<Ref<IPersistanceParametresApplicatifPartages>(const String& AFichier)>;

class TThreadConfigClientsHttp : public TKBThread {
public:
  // Created suspended with the start-up handshake: the owner calls Start then
  // AttendreFinInitialisation. ANomDossierFichierConfig: the folder of the file. Raises the
  // internal-error text (context "CreateEvent") when the event cannot be made.
  TThreadConfigClientsHttp(StringView ANomDossierFichierConfig, StringView AUserAgent,
                           TOuvertureParametresConfigClientsHttp AOuvrirFichier);
  ~TThreadConfigClientsHttp() override;

  // Any thread: something is to be done.
  void SignalerEvenement();
  void AjouterTraitement(const Ref<ITraitementConfigClientsHttp>& ATraitement);
  // The thread ends at the first turn in which no treatment remains, after writing what is pending.
  void DemanderArret();
  // Re-reads the system setting first when asked; true when AConfig was stale and is refreshed.
  bool VerifierChangementConfig(TypeConfigClientsHttp& AConfig, bool AVerifierConfigSysteme);

  // --- Revision-checked changes: true when AConfig was stale (refreshed, nothing changed; ask
  // again) or when the change moved the revision (AConfig refreshed). A name holding "/" raises
  // RS_NomServeurAvecBarreOblique before anything is looked at.
  bool SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS, TypeConfigClientsHttp& AConfig);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre, TypeConfigClientsHttp& AConfig);
  bool SetProxyHttpKerbel(StringView AProxy, TypeConfigClientsHttp& AConfig);
  bool SetProxyHttpsKerbel(StringView AProxy, TypeConfigClientsHttp& AConfig);
  bool SetUrlConfigProxies(StringView AUrl, TypeConfigClientsHttp& AConfig);
  bool SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions, TypeConfigClientsHttp& AConfig);
  bool AjouterProxyConnu(StringView AProxy, TypeConfigClientsHttp& AConfig);
  bool AjouterExceptionProxiesConnue(StringView AException, TypeConfigClientsHttp& AConfig);
  // The old name is removed (a programs' proxy or exception of that name is emptied, not carried
  // over), then the new one added.
  bool RenommerProxyConnu(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig);
  bool RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabProxiesConnus(const std::vector<String>& ATabProxies, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions, TypeConfigClientsHttp& AConfig);
  bool AjouterUrlConfigProxiesConnue(StringView AUrl, TypeConfigClientsHttp& AConfig);
  bool AjouterUrlTest(StringView AUrl, TypeConfigClientsHttp& AConfig);
  bool RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig);
  bool RenommerUrlTest(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabUrlTest(const std::vector<String>& ATabUrl, TypeConfigClientsHttp& AConfig);
  // Writes the programs' proxies as the machine's default setting (needs the rights to change
  // the machine's settings; raises otherwise), then takes the system's configuration.
  bool CopierConfigKerbelVersConfigSysteme(TypeConfigClientsHttp& AConfig);
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition,
                                       TypeConfigClientsHttp& AConfig);

  // --- Credentials (the master's; copies hold none) ---
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema, uint32_t& ASchemaRetenu,
                           TypeInfoAuthHttp& AInfoAuth);
  // Stores a copy that shares nothing with AInfoAuth.
  void SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth);
  std::vector<String> GetTabProxiesAvecInfoAuth();
  void SupprimerInfoAuthDeProxies(const std::vector<String>& ATabProxies);

  // The file object's handler: another process changed the file (on this thread, outside the lock).
  void TraiterModifExterne(const Ref<IPersistanceParametresApplicatif>& APersistance);

  // Set once the body has ended (its exception then in FatalException), before the waiters of the
  // pending treatments are woken.
  bool Termine() const { return FTermine.load(std::memory_order_acquire); }

protected:
  void Execute() override;
  void DoTerminate() override;

private:
  using TModificationConfigClientsHttp = std::function<void(TypeConfigClientsHttp&)>;

  bool Modifier(TypeConfigClientsHttp& AConfig, const TModificationConfigClientsHttp& AModification);
  // Under the lock.
  void RelireConfigSysteme();
  void Nettoyer();
  // One turn on the event; true when the file's document was changed and must be written.
  bool TraiterEvenement(const Ref<IPersistanceParametresApplicatifPartages>& APersistance, bool& AFin);

  TypeConfigClientsHttp FConfig;
  TSignalFin FEvenement;
  String FNomDossierASurveiller;
  int32_t FRevisionDerniereEcriture = 0;
  std::vector<Ref<ITraitementConfigClientsHttp>> FTraitementsEnCours;
  TypeInfoProxyHttp FInfoProxyParDefautSysteme;
  std::recursive_mutex FSectionCritique;
  std::atomic<bool> FArretDemande{false};
  TOuvertureParametresConfigClientsHttp FOuvrirFichier;
  uint64_t FProchaineVerificationSysteme = 0;
  std::atomic<bool> FTermine{false};
};

// Passes the file object's external changes to the configuration thread.
class TTraitementModifExterneConfigClientsHttp : public TObjetInterfacable,
                                                 public ITraitementModifExternePersistanceApplicatif {
  ORV_CLASSE(TTraitementModifExterneConfigClientsHttp, TObjetInterfacable, ITraitementModifExternePersistanceApplicatif)
public:
  TTraitementModifExterneConfigClientsHttp(bool AAutoLiberation, TThreadConfigClientsHttp& AThread)
      : TObjetInterfacable(AAutoLiberation), FThread(&AThread) {}
  void SurModificationExterne(const Ref<IPersistanceParametresApplicatif>& APersistance, bool) override {
    FThread->TraiterModifExterne(APersistance);
  }

private:
  TThreadConfigClientsHttp* FThread;  // not owned
};

}  // namespace orv
