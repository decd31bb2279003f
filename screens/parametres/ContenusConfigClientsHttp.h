// The lists the "..." buttons of the HTTP configuration window open: the known proxies (from which
// the custom HTTP or HTTPS proxy is chosen), the known direct-access servers (checked to make the
// custom exceptions) and the known automatic configuration addresses. In each the administrator
// also adds, renames and deletes entries; the entries the system gave stay locked. The proxies and
// addresses windows test the selected entry through their "Tester" button. Every change goes at
// once to the configuration service, which keeps the lists. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/Attente.h"
#include "lists/selection/ContenuSelec.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class TKBSelec;

// The in-place entry of a cell's text (at most 200 characters): true when validated. The list's
// own entry over the grid unless a caller gives another.
using TypeSaisieTexteSelec = std::function<bool(TListeSelec& AListe, String& ATexte)>;
bool SaisirTexteSelec(TListeSelec& AListe, String& ATexte);

// The rule every text list of the HTTP configuration shares: rows of texts kept by the
// configuration service, a text entered in place (trimmed; empty changes nothing), locked rows,
// and the deletion of one unlocked row at a time.
class TContenuSelecTextesConfig : public TContenuSelec {
public:
  explicit TContenuSelecTextesConfig(Ref<IConfigClientsHttp> AConfig);

  const std::vector<String>& Lignes() const { return FLignes; }
  void SetSaisie(TypeSaisieTexteSelec ASaisie) { FSaisie = std::move(ASaisie); }

  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AGarderSelection) override;
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  // True when something changed.
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  bool EstLectureSeule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  // A single row that is not locked; AMessage is its text.
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) override;
  // The trash button or the ghost is the user's confirmation.
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override { return true; }
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

protected:
  virtual std::vector<String> LireLignes() = 0;
  // The rows selected (or checked) when the list is filled.
  virtual TypeLignesSelec LignesChoisies() = 0;
  virtual bool EstModifiable(TListeSelec& AListe, int32_t ALigne) = 0;
  // Whether an existing row may be entered (by default: when it is not locked).
  virtual bool PeutEditer(TListeSelec& AListe, int32_t ALigne) { return EstModifiable(AListe, ALigne); }
  // False refuses the text, after telling the user why.
  virtual bool TexteAccepte(StringView /*ATexte*/) { return true; }
  virtual void Ajouter(StringView ATexte) = 0;
  virtual void Renommer(StringView AAncien, StringView ANouveau) = 0;
  virtual void SupprimerTextes(const std::vector<String>& ATextes) = 0;
  // Called after an entry was added or renamed to ATexte.
  virtual void ApresSaisie(StringView /*ATexte*/) {}
  String TexteLigne(int32_t ALigne) const;
  // The first row equal to ATexte (case ignored), -1 for none.
  int32_t LigneDeTexte(StringView ATexte) const;

  Ref<IConfigClientsHttp> FConfig;
  std::vector<String> FLignes;
  TypeSaisieTexteSelec FSaisie;
};

// Whether ATexte parses as an address; if not, the user is told and false returned.
bool VerifierUrlSaisie(StringView ATexte);

// The known proxies, with "(pas de serveur proxy)" first.
class TContenuSelecProxy : public TContenuSelecTextesConfig {
public:
  TContenuSelecProxy(Ref<IConfigClientsHttp> AConfig, Ref<IAttente> AAttente, bool AHttps);

  const String& ProxyCourant() const { return FProxyCourant; }
  const Ref<IAttente>& Attente() const { return FAttente; }
  // The text a row stands for: empty for the first row.
  String ProxyDeLigne(int32_t ALigne) const { return TexteLigne(ALigne); }

  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;

protected:
  std::vector<String> LireLignes() override;
  TypeLignesSelec LignesChoisies() override;
  bool EstModifiable(TListeSelec& AListe, int32_t ALigne) override;
  void Ajouter(StringView ATexte) override { FConfig->AjouterProxyConnu(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override { FConfig->RenommerProxyConnu(AAncien, ANouveau); }
  void SupprimerTextes(const std::vector<String>& ATextes) override { FConfig->SupprimerTabProxiesConnus(ATextes); }
  void ApresSaisie(StringView ATexte) override { FProxyCourant = String(ATexte); }

private:
  Ref<IAttente> FAttente;
  bool FHttps;
  String FProxyCourant;
};

// The known direct-access servers, the custom exceptions checked.
class TContenuSelecException : public TContenuSelecTextesConfig {
public:
  explicit TContenuSelecException(Ref<IConfigClientsHttp> AConfig);

  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;

protected:
  std::vector<String> LireLignes() override { return FConfig->GetTabExceptionsProxiesConnues(); }
  TypeLignesSelec LignesChoisies() override;
  bool EstModifiable(TListeSelec& AListe, int32_t ALigne) override;
  void Ajouter(StringView ATexte) override { FConfig->AjouterExceptionProxiesConnue(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override {
    FConfig->RenommerExceptionProxiesConnue(AAncien, ANouveau);
  }
  void SupprimerTextes(const std::vector<String>& ATextes) override {
    FConfig->SupprimerTabExceptionsProxiesConnues(ATextes);
  }

private:
  std::vector<String> FExceptionsCourantes;
};

// The known automatic configuration addresses.
class TContenuSelecUrlConfig : public TContenuSelecTextesConfig {
public:
  TContenuSelecUrlConfig(Ref<IConfigClientsHttp> AConfig, Ref<IAttente> AAttente);

  const String& UrlCourante() const { return FUrlCourante; }
  const Ref<IAttente>& Attente() const { return FAttente; }
  String UrlDeLigne(int32_t ALigne) const { return TexteLigne(ALigne); }

  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;

protected:
  std::vector<String> LireLignes() override { return FConfig->GetTabUrlConfigProxiesConnues(); }
  TypeLignesSelec LignesChoisies() override;
  bool EstModifiable(TListeSelec&, int32_t) override { return true; }
  bool TexteAccepte(StringView ATexte) override { return VerifierUrlSaisie(ATexte); }
  void Ajouter(StringView ATexte) override { FConfig->AjouterUrlConfigProxiesConnue(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override {
    FConfig->RenommerUrlConfigProxiesConnue(AAncien, ANouveau);
  }
  void SupprimerTextes(const std::vector<String>& ATextes) override {
    FConfig->SupprimerTabUrlConfigProxiesConnues(ATextes);
  }
  void ApresSaisie(StringView ATexte) override { FUrlCourante = String(ATexte); }

private:
  Ref<IAttente> FAttente;
  String FUrlCourante;
};

// The "Tester" button of the proxies window: the selected proxy (the direct access for the first
// row) tested, its results shown. Nothing unless exactly one row is selected. Borrows the window
// and the content.
class TTesteurProxy {
public:
  TTesteurProxy(Ref<IConfigClientsHttp> AConfigHttp, Ref<IAttente> AAttente, TKBSelec& ASelec,
                TContenuSelecProxy& AContenuSelec);
  // Always false.
  bool Tester();

private:
  Ref<IConfigClientsHttp> FConfigHttp;
  Ref<IAttente> FAttente;
  TKBSelec& FSelec;
  TContenuSelecProxy& FContenuSelec;
};

// The same for the automatic configuration addresses.
class TTesteurUrlConfig {
public:
  TTesteurUrlConfig(Ref<IConfigClientsHttp> AConfigHttp, Ref<IAttente> AAttente, TKBSelec& ASelec,
                    TContenuSelecUrlConfig& AContenuSelec);
  bool Tester();

private:
  Ref<IConfigClientsHttp> FConfigHttp;
  Ref<IAttente> FAttente;
  TKBSelec& FSelec;
  TContenuSelecUrlConfig& FContenuSelec;
};

// The three windows, modal; the configuration changes when the user validates (or edits).
void ChoisirProxyConnu(const Ref<IConfigClientsHttp>& AConfig, const Ref<IAttente>& AAttente, bool AHttps);
void ChoisirExceptionsProxies(const Ref<IConfigClientsHttp>& AConfig);
void ChoisirUrlConfigProxies(const Ref<IConfigClientsHttp>& AConfig, const Ref<IAttente>& AAttente);

}  // namespace orv
