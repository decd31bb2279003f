/*
 * Answers the session calls from one table in memory, filled when the service is built. Listing
 * copies that table out and works out from it whether the server is exclusive; disconnecting
 * erases from the same table, so a later listing shows the effect of earlier disconnections. The
 * request for client details changes nothing and is only noted. Publishing declares the interface
 * before it creates the service.
 */
#include "tests/peers/ServiceInfosServeurFaux.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "administration/extensions/ServiceInfosServeur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

// The flush matters when the output is a pipe or a file: stdout is then buffered in blocks, and
// the line would not be out before the call answers.
void NoterInfosFaux(const std::string& AAppel) {
  std::printf("infos %s\n", AAppel.c_str());
  std::fflush(stdout);
}

// 2 March 2026 at 06:00, the reference of the scripted connection times.
constexpr TDateTime kReference = 46083.25;

// Builds one row from what differs between sessions; status, product, base and version are the
// same for all. Times count in days, so kReference - 2.125 is two days and three hours before the
// reference, 28 February 2026 at 03:00.
TypeAffUtilisateurConnecte Session(const Guid& AIdSession, const Guid& APasserelle, bool ADirecte,
                                   TypeGenreApplicationKerbel AGenre, const char16_t* APoste, const char16_t* AIdentite,
                                   uint8_t AGenreUtilisateur, TDateTime AHeure) {
  TypeAffUtilisateurConnecte s;
  s.IdSession = AIdSession;
  s.IdentifiantPasserelle = APasserelle;
  s.ConnexionDirecte = ADirecte;
  s.GenreClient = AGenre;
  s.Statut = AutoriseModif;
  s.Produit = PKB_OV;
  s.Poste = APoste;
  s.StrIdentite = AIdentite;
  s.StrBase = u"Lycée 2026";
  s.GenreBaseDemandee = GBD_BasePubliee;
  s.GenreUtilisateur = AGenreUtilisateur;
  s.HeureConnexion = AHeure;
  s.StrVersion = u"2026.1.3.7";
  return s;
}

class TServiceInfosServeurFaux : public TServiceInvocable, public IServiceInfosServeur {
  ORV_CLASSE(TServiceInfosServeurFaux, TServiceInvocable, IServiceInfosServeur)
public:
  explicit TServiceInfosServeurFaux(TListeProxiesServicesInvocables& AListe) : TServiceInvocable(true, AListe) {
    // The first four rows carry this gateway identifier, the relay's own row with ConnexionDirecte
    // true and its three clients with false. The last two rows use the default Guid instead.
    constexpr Guid relais = Guid::Litteral("{A1000000-0000-4000-8000-000000000001}");
    constexpr Guid direct;
    FSessions = {
        Session(Guid::Litteral("{B1000000-0000-4000-8000-000000000001}"), relais, true, GAI_Relais,
                u"RELAIS-CDI :10.1.0.2", u"", 0, kReference - 2.125),
        Session(Guid::Litteral("{B1000000-0000-4000-8000-000000000002}"), relais, false, GAI_Client, u"PC12 :10.1.2.3",
                u"Dupont Marie", 1, kReference - 1),
        Session(Guid::Litteral("{B1000000-0000-4000-8000-000000000003}"), relais, false, GAI_Client, u"PC13 :10.1.2.4",
                u"Martin Paul", 0, kReference - 0.5),
        Session(Guid::Litteral("{B1000000-0000-4000-8000-000000000004}"), relais, false, GAI_Client, u"PC14",
                u"Petit Léa", 2, 0),
        Session(Guid::Litteral("{B1000000-0000-4000-8000-000000000005}"), direct, true, GAI_Client,
                u"DIRECTION :10.1.0.9", u"Bernard Luc", 0, kReference - 0.25),
        Session(Guid::Litteral("{00000000-0000-0000-0000-000000000000}"), direct, true, GAI_Client,
                u"ACCUEIL :10.1.0.20", u"Accueil", 2, kReference - 0.1),
    };
    // These two lines go by position: 4 is the DIRECTION row and 5 the ACCUEIL row. Adding or
    // moving a row above means changing the indexes too.
    FSessions[4].ModeExclusif = true;
    FSessions[5].Statut = AutoriseConsult;
  }

  void GetInfosClientsConnectes(const TypeFiltresAffSession& AFiltres, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override {
    NoterInfosFaux("GetInfosClientsConnectes " + std::to_string(AFiltres.Contient(FAS_ClientExecutable)) + " " +
                   std::to_string(AFiltres.Contient(FAS_ClientHttp)));
    // Computed anew at each call rather than stored: once the DIRECTION session is disconnected,
    // the next listing gives false.
    AServeurModeExclusif =
        std::any_of(FSessions.begin(), FSessions.end(),
                    [](const TypeAffUtilisateurConnecte& ASession) { return ASession.ModeExclusif; });
    // The filters are noted but do not narrow the answer, which is the whole remaining table.
    ATableau = FSessions;
  }
  void DeconnecterClientConnecte(const Guid& AIdSessionUtilisateur, TypeModeDeconnexionApplicatif AMode) override {
    NoterInfosFaux("DeconnecterClientConnecte " + UTF8Encode(AIdSessionUtilisateur.ToString()) + " " +
                   std::to_string(static_cast<int>(AMode)));
    // An identifier that matches no row erases nothing and raises nothing. The mode is only noted.
    std::erase_if(FSessions, [&AIdSessionUtilisateur](const TypeAffUtilisateurConnecte& ASession) {
      return ASession.IdSession == AIdSessionUtilisateur;
    });
  }
  // Gives one " id=poste" group per client; an empty list leaves the method name alone on the
  // line.
  void DemanderInfosClients(const TypeSessionsClients& AClientsSuspects) override {
    std::string texte;
    for (const TypeSessionClient& client : AClientsSuspects)
      texte += " " + UTF8Encode(client.IdSession.ToString()) + "=" + UTF8Encode(client.NomPoste);
    NoterInfosFaux("DemanderInfosClients" + texte);
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceInfosServeur>(),
                                                         kTypeClientTous, false));
  }

private:
  TAffUtilisateurConnecteDynArray FSessions;
};

}  // namespace

void PublierServiceInfosServeurFaux(TListeProxiesServicesInvocables& AListe) {
  DeclarerServiceInfosServeur();
  Creer<TServiceInfosServeurFaux>(AListe);
}

}  // namespace orv
