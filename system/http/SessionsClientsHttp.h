// The HTTP client service of an application: it owns the configuration thread, keeps its own copy
// of the configuration, builds the User-Agent, and hands out up to three sessions that follow the
// configuration: which proxy a request takes (evaluating an automatic configuration script when
// needed) and which credentials answer a proxy, asking the user when none are stored. It also
// exposes the configuration for reading, changing, testing and searching better ones.
//
// A sessions object and its sessions belong to the thread that uses them; another thread gets its
// own object with CreerSessionsPourThread, all of them sharing one configuration thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "system/http/ClientHttp.h"
#include "system/proxyconfig/ConfigClientsHttp.h"
#include "system/proxyconfig/RechercheAutresConfigClientsHttp.h"
#include "system/proxyconfig/TestConfigClientsHttp.h"
#include "system/proxyconfig/ThreadConfigClientsHttp.h"
#include "system/windows/InfoOS.h"

namespace orv {

// Title and text of the request for a proxy's login. The %s of the second string takes the name of
// the proxy, so a translation has to keep exactly one %s.
inline constexpr StringView RS_AuthentificationNecessaire = u"Demande d'authentification";
inline constexpr StringView RS_AuthentificationNecessaire_S = u"Veuillez vous authentifier auprès du serveur proxy %s";

// Eleven numbered parts, %0 to %10. Parts 1, 6, 9 and 10 directly follow the part before them,
// with no separator in the format, so a text passed there must bring its own leading space or ";
// ". In return, an empty one leaves no stray punctuation behind.
inline constexpr StringView kFormatUserAgent = u"%0:s%1:s/%2:s (%3:s; %4:s; Windows %5:s%6:s; %7:s; %8:s%9:s%10:s)";
inline constexpr StringView kSousDossierConfigClientsHttp = u"Commun";

// Implemented by whoever wants to hear of configuration changes. The protected, non-virtual
// destructor keeps anyone from deleting a subscriber through this interface; its lifetime goes by
// the references held on it.
class IAbonneChangementConfigClientsHttp : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C740EB52-E3F2-4582-A9ED-19E341617AA7}");
  // Carries no detail of what changed: a subscriber that needs the new values reads them again
  // through IConfigClientsHttp.
  virtual void SurChangementConfig() = 0;

protected:
  ~IAbonneChangementConfigClientsHttp() = default;
};

// The configuration as a settings screen needs it. Lists and texts come back by value, so editing
// a returned vector changes nothing until it is handed to a setter or to one of the Ajouter,
// Renommer and Supprimer methods.
class IConfigClientsHttp : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7DC48AC8-F37E-4533-8D3D-9B9BC282A250}");
  virtual bool GetUtiliserVersionsTLSDuSysteme() = 0;
  virtual bool GetSansSupportTls1_3() = 0;
  virtual bool GetAnciennesVersionsTLS() = 0;
  virtual void SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS) = 0;
  virtual TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() = 0;
  virtual void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre) = 0;
  // The three Systeme values have getters but no setters here, while their Kerbel counterparts
  // below have both. CopierConfigKerbelVersConfigSysteme is the one member that names the system's
  // settings as a destination.
  virtual String GetProxyHttpSysteme() = 0;
  virtual String GetProxyHttpsSysteme() = 0;
  virtual std::vector<String> GetTabExceptionsProxiesSysteme() = 0;
  virtual String GetProxyHttpKerbel() = 0;
  virtual void SetProxyHttpKerbel(StringView AProxy) = 0;
  virtual String GetProxyHttpsKerbel() = 0;
  virtual void SetProxyHttpsKerbel(StringView AProxy) = 0;
  virtual std::vector<String> GetTabExceptionsProxiesKerbel() = 0;
  virtual void SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions) = 0;
  virtual String GetUrlConfigProxies() = 0;
  virtual void SetUrlConfigProxies(StringView AUrl) = 0;
  virtual std::vector<String> GetTabProxiesConnus() = 0;
  virtual std::vector<String> GetTabExceptionsProxiesConnues() = 0;
  virtual std::vector<String> GetTabUrlConfigProxiesConnues() = 0;
  virtual std::vector<String> GetTabUrlTestPlusBuiltIn() = 0;
  virtual void AjouterProxyConnu(StringView AProxy) = 0;
  virtual void RenommerProxyConnu(StringView AAncien, StringView ANouveau) = 0;
  // To be asked before offering a rename or a removal: some entries of the list may not be
  // modifiable. The same question exists for exceptions and test addresses, but not for the
  // addresses of configuration scripts.
  virtual bool ProxyConnuModifiable(StringView AProxy) = 0;
  virtual void SupprimerTabProxiesConnus(const std::vector<String>& ATabProxies) = 0;
  virtual void AjouterExceptionProxiesConnue(StringView AException) = 0;
  virtual void RenommerExceptionProxiesConnue(StringView AAncienne, StringView ANouvelle) = 0;
  virtual bool ExceptionProxiesConnueModifiable(StringView AException) = 0;
  virtual void SupprimerTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions) = 0;
  virtual void AjouterUrlConfigProxiesConnue(StringView AUrl) = 0;
  virtual void RenommerUrlConfigProxiesConnue(StringView AAncienne, StringView ANouvelle) = 0;
  virtual void SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl) = 0;
  virtual void AjouterUrlTest(StringView AUrl) = 0;
  virtual void RenommerUrlTest(StringView AAncienne, StringView ANouvelle) = 0;
  virtual bool UrlTestModifiable(StringView AUrl) = 0;
  virtual void SupprimerTabUrlTest(const std::vector<String>& ATabUrl) = 0;
  virtual std::vector<String> GetTabProxiesAvecInfoAuth() = 0;
  virtual void SupprimerInfoAuthDeProxies(const std::vector<String>& ATabProxies) = 0;
  virtual void CopierConfigKerbelVersConfigSysteme() = 0;
  // Takes the proxy to try as an argument, so a candidate can be tested before it is set.
  // TesterUrlConfigProxies does the same for a script address, while TesterConfig takes no
  // candidate.
  virtual TypeTabResultatsTestsConfigClientsHttp TesterProxy(StringView AProxy, const Ref<IAttente>& AAttente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(StringView AUrl,
                                                                        const Ref<IAttente>& AAttente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterConfig(const Ref<IAttente>& AAttente) = 0;
  virtual TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(const Ref<IAttente>& AAttente) = 0;
  // Takes one element of the kind RechercherAutresConfigs returns, which leaves room between the
  // two calls to show the proposals and let the user choose.
  virtual void AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) = 0;
  virtual void VerifierChangementConfig(bool AVerifierConfigSysteme) = 0;
  virtual void AjouterAbonne(const Ref<IAbonneChangementConfigClientsHttp>& AAbonne) = 0;
  virtual void EnleverAbonne(const Ref<IAbonneChangementConfigClientsHttp>& AAbonne) = 0;

protected:
  ~IConfigClientsHttp() = default;
};

// Derives from IConfigClientsHttp, so one reference gives both the sessions and the settings they
// follow.
class ISessionsClientsHttp : public IConfigClientsHttp {
public:
  static constexpr Guid IID = Guid::Litteral("{F830481E-3747-4FB2-AA63-615146DAA1E2}");
  // The three getters return plain references to sessions that the implementing object owns.
  // Callers must not delete them, and must hold a reference to that object for as long as they use
  // the session.
  virtual TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() = 0;
  virtual TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() = 0;
  virtual TSessionClientsHttp& GetSession() = 0;
  virtual Ref<ISessionsClientsHttp> CreerSessionsPourThread() = 0;

protected:
  ~ISessionsClientsHttp() = default;
};

// The User-Agent of an application on a system (ANomDnsPoste empty: left out).
String ConstruireUserAgent(IInformationApplication& AInformationApplication, const TypeInfoOS& AInfoOS,
                           StringView ANomDnsPoste);

// Declared ahead because the two classes refer to each other: the session keeps a pointer to its
// owner, and the owner holds its sessions in unique_ptr members.
class TSessionsClientsHttp;

// A session that turns to its owner for proxy decisions. Each override has a counterpart of the
// same name in TSessionsClientsHttp, where the request count and the configuration live. The
// counterpart of TryGetProxy takes one argument more, the session that is asking.
class TSessionClientsHttpAvecGestionProxy : public TSessionClientsHttp {
public:
  TSessionClientsHttpAvecGestionProxy(const TypeInfoCreationSessionClientsHttp& AInfoCreation,
                                      TSessionsClientsHttp& ASessions)
      : TSessionClientsHttp(AInfoCreation), FSessions(&ASessions) {}
  // Brackets a request together with FinRequete: the owner's count stays right only if each start
  // is matched by exactly one end, on failure too.
  void DebutRequete() override;
  void FinRequete() override;
  bool TryGetProxy(StringView ANomServeur, uint16_t APortTcp, bool AHttps, const Ref<IAttente>& AAttente,
                   String& AProxy) override;
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth) override;

private:
  // A counted reference here would form a cycle with the owner's unique_ptr members, and neither
  // side would ever be freed. The plain pointer stays valid because the owner destroys its
  // sessions along with itself.
  TSessionsClientsHttp* FSessions;  // not owned
};

// Getters answer from the private copy FConfig without going through the thread, so they don't
// wait; a change made through another object sharing the thread is not visible in them until this
// copy is refreshed. Sessions, copy and request count have no lock, which is why each thread needs
// an object of its own.
class TSessionsClientsHttp : public TObjetInterfacable, public ISessionsClientsHttp {
  // Both interfaces are listed, although one derives from the other, because each has its own IID.
  ORV_CLASSE(TSessionsClientsHttp, TObjetInterfacable, ISessionsClientsHttp, IConfigClientsHttp)
public:
  // Opens the configuration file of the folder "Commun" at the company level of ADossierSpecial,
  // AOuvrirFichier giving the parameter file object.
  TSessionsClientsHttp(bool AAutoLiberation, IInformationApplication& AInformationApplication,
                       IDossierSpecial& ADossierSpecial, bool AAvecNomDnsPoste,
                       TOuvertureParametresConfigClientsHttp AOuvrirFichier);
  // With a ready User-Agent and folder.
  TSessionsClientsHttp(bool AAutoLiberation, StringView ADossierConfig, StringView AUserAgent,
                       TOuvertureParametresConfigClientsHttp AOuvrirFichier);
  ~TSessionsClientsHttp() override;

  // ISessionsClientsHttp
  TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() override;
  TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() override;
  TSessionClientsHttp& GetSession() override;
  // The new object uses this one's configuration thread through the private constructor and holds
  // a reference to its source, so the caller may release the two in either order.
  Ref<ISessionsClientsHttp> CreerSessionsPourThread() override;

  // IConfigClientsHttp
  bool GetUtiliserVersionsTLSDuSysteme() override { return FConfig.FUtiliserVersionsTLSDuSysteme; }
  bool GetSansSupportTls1_3() override { return FConfig.FSansSupportTls1_3; }
  bool GetAnciennesVersionsTLS() override { return FConfig.FAnciennesVersionsTLS; }
  void SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS) override;
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return FConfig.FGenreConfigProxy; }
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre) override;
  String GetProxyHttpSysteme() override { return FConfig.FProxyHttpSysteme; }
  String GetProxyHttpsSysteme() override { return FConfig.FProxyHttpsSysteme; }
  std::vector<String> GetTabExceptionsProxiesSysteme() override { return FConfig.FTabExceptionsProxiesSysteme; }
  String GetProxyHttpKerbel() override { return FConfig.FProxyHttpKerbel; }
  void SetProxyHttpKerbel(StringView AProxy) override;
  String GetProxyHttpsKerbel() override { return FConfig.FProxyHttpsKerbel; }
  void SetProxyHttpsKerbel(StringView AProxy) override;
  std::vector<String> GetTabExceptionsProxiesKerbel() override { return FConfig.FTabExceptionsProxiesKerbel; }
  void SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions) override;
  String GetUrlConfigProxies() override { return FConfig.FUrlConfigProxies; }
  void SetUrlConfigProxies(StringView AUrl) override;
  std::vector<String> GetTabProxiesConnus() override { return FConfig.FTabProxiesConnus; }
  std::vector<String> GetTabExceptionsProxiesConnues() override { return FConfig.FTabExceptionsProxiesConnues; }
  std::vector<String> GetTabUrlConfigProxiesConnues() override { return FConfig.FTabUrlConfigProxiesConnues; }
  // Unlike its neighbours this is not a plain field: FConfig builds the list on request. Ask
  // UrlTestModifiable before changing an entry taken from it.
  std::vector<String> GetTabUrlTestPlusBuiltIn() override { return FConfig.GetTabUrlTestPlusBuiltIn(); }
  void AjouterProxyConnu(StringView AProxy) override;
  void RenommerProxyConnu(StringView AAncien, StringView ANouveau) override;
  bool ProxyConnuModifiable(StringView AProxy) override { return FConfig.ProxyConnuModifiable(AProxy); }
  void SupprimerTabProxiesConnus(const std::vector<String>& ATabProxies) override;
  void AjouterExceptionProxiesConnue(StringView AException) override;
  void RenommerExceptionProxiesConnue(StringView AAncienne, StringView ANouvelle) override;
  bool ExceptionProxiesConnueModifiable(StringView AException) override {
    return FConfig.ExceptionProxiesConnueModifiable(AException);
  }
  void SupprimerTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions) override;
  void AjouterUrlConfigProxiesConnue(StringView AUrl) override;
  void RenommerUrlConfigProxiesConnue(StringView AAncienne, StringView ANouvelle) override;
  void SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl) override;
  void AjouterUrlTest(StringView AUrl) override;
  void RenommerUrlTest(StringView AAncienne, StringView ANouvelle) override;
  bool UrlTestModifiable(StringView AUrl) override { return FConfig.UrlTestModifiable(AUrl); }
  void SupprimerTabUrlTest(const std::vector<String>& ATabUrl) override;
  // Read from the thread and not from FConfig: stored credentials are not taken from this object's
  // copy, so objects that share the thread get their answer from the same place.
  std::vector<String> GetTabProxiesAvecInfoAuth() override { return FThreadConfig->GetTabProxiesAvecInfoAuth(); }
  void SupprimerInfoAuthDeProxies(const std::vector<String>& ATabProxies) override;
  void CopierConfigKerbelVersConfigSysteme() override;
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(StringView AProxy, const Ref<IAttente>& AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(StringView AUrl,
                                                                const Ref<IAttente>& AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(const Ref<IAttente>& AAttente) override;
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(const Ref<IAttente>& AAttente) override;
  void AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) override;
  void VerifierChangementConfig(bool AVerifierConfigSysteme) override;
  void AjouterAbonne(const Ref<IAbonneChangementConfigClientsHttp>& AAbonne) override;
  void EnleverAbonne(const Ref<IAbonneChangementConfigClientsHttp>& AAbonne) override;

  // Called by the sessions.
  void DebutRequete();
  // A plain decrement, neither atomic nor checked against zero. It must run on the object's own
  // thread, once per DebutRequete: with two requests open, the count goes from 2 to 1 and then to
  // 0, and an extra call would leave it at -1.
  void FinRequete() { --FNombreRequetesEnCours; }
  // AHandleSession is the session making the request. An automatic script evaluation takes its
  // User-Agent from that session, on a worker thread, so the session must outlive the evaluation.
  bool TryGetProxy(TSessionClientsHttp* AHandleSession, StringView ANomServeur, uint16_t APortTcp, bool AHttps,
                   const Ref<IAttente>& AAttente, String& AProxy);
  // The answer is delivered in AInfoAuth and means something only when the result is true.
  // DemanderInfoAuthProxy is the overridable step that can supply a login nobody has stored.
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema, TypeInfoAuthHttp& AInfoAuth);

  // Hands the configuration thread, without waiting, the searches of the browsers' preferences and
  // of the two WPAD targets.
  void LancerRecherchesProxies();

  // A reference to the member, not a copy: it must not be kept beyond the life of this object.
  const String& UserAgent() const { return FUserAgent; }
  int32_t NombreRequetesEnCours() const { return FNombreRequetesEnCours; }
  // Dereferences without a test, so FThreadConfig must already be set. With a sharing object this
  // is the source's thread, and what is done to it affects every object that uses it.
  TThreadConfigClientsHttp& ThreadConfig() { return *FThreadConfig; }

protected:
  // Asks the user for the login and password of AProxy; false: refused (this class always).
  virtual bool DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth);

private:
  // For CreerSessionsPourThread: the same thread, not owned.
  TSessionsClientsHttp(bool AAutoLiberation, TSessionsClientsHttp& ASource);
  // Takes what both public constructors come down to, a folder and a way to open the file. The
  // sharing constructor has neither, since its source already runs the thread.
  void Demarrer(StringView ADossierConfig, TOuvertureParametresConfigClientsHttp AOuvrirFichier);
  void ReconfigurerSessions();
  // A template declared without its body, so it can be used only in the source file that defines
  // it. Taking the change as a callable lets the setters share one path and differ only in the
  // edit they make.
  template <class F>
  void Modifier(F&& AModification);
  // Receives the slot itself, not the session in it, so that an empty slot can be filled on
  // demand. AGenre tells which of the three kinds the slot is for.
  TSessionClientsHttp& Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& ASession, int32_t AGenre);
  bool DemanderInfosAuthProxies(const TypeTabDemandesAuthProxy& ADemandes);
  // Works on the configuration it is given, which is const. A candidate can therefore be a
  // modified copy, and FConfig stays as it is whatever the result.
  TypeTabResultatsTestsConfigClientsHttp Tester(const TypeConfigClientsHttp& AConfig, const Ref<IAttente>& AAttente);

  // A raw pointer because several objects can share the thread. FProprietaireThread says whether
  // this object is the one responsible for freeing it; in a sharing object it must stay false, or
  // the thread would be freed twice.
  TThreadConfigClientsHttp* FThreadConfig = nullptr;
  bool FProprietaireThread = false;
  TypeConfigClientsHttp FConfig;
  int32_t FNombreRequetesEnCours = 0;
  // Strong references: a subscriber stays alive until EnleverAbonne or the end of this object. One
  // that itself holds a reference to this object forms a cycle, and has to be removed explicitly
  // for either to be freed.
  std::vector<Ref<IAbonneChangementConfigClientsHttp>> FAbonnes;
  // One slot for each fixed choice about old TLS versions and one that follows the setting, so
  // that a caller needing a fixed choice does not depend on what the user selected.
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionSansAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionAvecAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionSelonConfig;
  // Kept after construction because a session receives its User-Agent when it is created.
  String FUserAgent;
  TOuvertureParametresConfigClientsHttp FOuvrirFichier;
  // Goes with FProprietaireThread being false. Without it, releasing the source first would leave
  // FThreadConfig pointing to a destroyed thread.
  Ref<ISessionsClientsHttp> FSource;  // keeps the owner of the thread alive
};

}  // namespace orv
