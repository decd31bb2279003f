/*
 * Answers the creation, modification and deletion calls on countries, regions and towns without
 * storing anything. The three services hold one journal through a shared pointer, so one refused
 * set applies to them all and one counter numbers their creations. Each call goes to the journal
 * first, which prints its line and may raise; a creation takes its number only after that.
 * Countries have a class of their own, while regions and towns are two instances of one template.
 */
#include "tests/peers/ServicesAdressesFaux.h"

#include <cstdio>
#include <span>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "users/schema/ServicesAdressesBU.h"

namespace orv {
namespace {

std::string T(const String& ATexte) { return UTF8Encode(ATexte); }

// The comma goes before every number but the first: {4, 9} gives "4,9", and an empty array gives
// an empty text.
std::string Liste(std::span<const uint32_t> ANumeros) {
  std::string texte;
  for (const uint32_t n : ANumeros) texte += (texte.empty() ? "" : ",") + std::to_string(n);
  return texte;
}

// The line of each call and the refusals, shared by the three services.
class TJournalAdressesFaux {
public:
  TJournalAdressesFaux(std::string APrefixe, std::set<std::string> ARefuses)
      : FPrefixe(std::move(APrefixe)), FRefuses(std::move(ARefuses)) {}
  // The line is printed before the refusal is tested, so a refused call leaves its line too. It is
  // flushed at once because standard output may be a pipe, where it would otherwise wait in the
  // buffer. An empty prefix silences the line but keeps the refusals.
  void Appel(const std::string& AMethode, const std::string& AArguments) {
    if (!FPrefixe.empty()) {
      std::printf("%s %s %s\n", FPrefixe.c_str(), AMethode.c_str(), AArguments.c_str());
      std::fflush(stdout);
    }
    // The whole name is compared: "Region.Creer" in the set does not refuse "Ville.Creer".
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  // Incremented before it is returned: the first creation gets 6001, and if that was a country, a
  // town created next gets 6002.
  uint32_t Numero() { return ++FNumero; }

private:
  std::string FPrefixe;
  std::set<std::string> FRefuses;
  uint32_t FNumero = 6000;
};

class TServicePaysFaux : public TServiceInvocable, public IServicePaysBU {
  ORV_CLASSE(TServicePaysFaux, TServiceInvocable, IServicePaysBU)
public:
  TServicePaysFaux(TListeProxiesServicesInvocables& AListe, std::shared_ptr<TJournalAdressesFaux> AJournal)
      : TServiceInvocable(true, AListe), FJournal(std::move(AJournal)) {}
  // A refusal leaves through Appel, so ANumero is then left as the caller had it and no number is
  // used up.
  void Creer(const String& ANom, const String& ANationalite, const String& ACode, uint32_t& ANumero) override {
    FJournal->Appel("Pays.Creer", T(ANom) + "|" + T(ANationalite) + "|" + T(ACode));
    ANumero = FJournal->Numero();
  }
  void ModifierNom(uint32_t ANumero, const String& AValeur) override { Modifier("Pays.ModifierNom", ANumero, AValeur); }
  void ModifierNationalite(uint32_t ANumero, const String& AValeur) override {
    Modifier("Pays.ModifierNationalite", ANumero, AValeur);
  }
  void ModifierCode(uint32_t ANumero, const String& AValeur) override {
    Modifier("Pays.ModifierCode", ANumero, AValeur);
  }
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    FJournal->Appel("Pays.SupprimerTableau", Liste(ANumeros));
    return {};
  }

protected:
  void DeclarerProxies() override {
    // The orv:: qualifier is needed: inside the class, the plain name Creer finds the service's
    // own method and hides the namespace's function template.
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServicePaysBU>(),
                                                              kTypeClientTous, false));
  }

private:
  void Modifier(const char* AMethode, uint32_t ANumero, const String& AValeur) {
    FJournal->Appel(AMethode, std::to_string(ANumero) + " " + T(AValeur));
  }
  std::shared_ptr<TJournalAdressesFaux> FJournal;
};

// A region or a town: a name only. ATable names the lines.
template <class I>
class TServiceNomFaux : public TServiceInvocable, public I {
  ORV_CLASSE_NOMMEE(TServiceNomFaux, u"TServiceNomFaux", TServiceInvocable, I)
public:
  // ATable is the part of the name before the dot, in the printed line and in the refused set
  // alike: "Ville" gives "Ville.ModifierNom".
  TServiceNomFaux(TListeProxiesServicesInvocables& AListe, std::shared_ptr<TJournalAdressesFaux> AJournal,
                  std::string ATable)
      : TServiceInvocable(true, AListe), FJournal(std::move(AJournal)), FTable(std::move(ATable)) {}
  void Creer(const String& ANom, uint32_t& ANumero) override {
    FJournal->Appel(FTable + ".Creer", T(ANom));
    ANumero = FJournal->Numero();
  }
  void ModifierNom(uint32_t ANumero, const String& AValeur) override {
    FJournal->Appel(FTable + ".ModifierNom", std::to_string(ANumero) + " " + T(AValeur));
  }
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    FJournal->Appel(FTable + ".SupprimerTableau", Liste(ANumeros));
    return {};
  }

protected:
  void DeclarerProxies() override {
    this->RecenserProxy(
        orv::Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<I>(), kTypeClientTous, false));
  }

private:
  std::shared_ptr<TJournalAdressesFaux> FJournal;
  std::string FTable;
};

}  // namespace

// APrefixe becomes a std::string, so it must not be null; an empty string is the way to ask for
// silence.
void PublierServicesAdressesFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                 std::set<std::string> ARefuses) {
  // Held by each service, the journal lives as long as the last of them.
  const auto journal = std::make_shared<TJournalAdressesFaux>(APrefixe, std::move(ARefuses));
  Creer<TServicePaysFaux>(AListe, journal);
  Creer<TServiceNomFaux<IServiceRegionBU>>(AListe, journal, "Region");
  Creer<TServiceNomFaux<IServiceVilleBU>>(AListe, journal, "Ville");
}

}  // namespace orv
