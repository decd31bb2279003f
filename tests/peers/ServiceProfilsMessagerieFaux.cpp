/*
 * Keeps a small list of mail profiles in memory and applies additions, changes and deletions to
 * it, so that the next RecupererListe shows them. Each call is noted first, even when it then
 * raises. Changes and deletions go through Trouver, which raises for a locked or unknown
 * identifier before the list is touched. Configurations are duplicated on their way in and out of
 * the list.
 */
#include "tests/peers/ServiceProfilsMessagerieFaux.h"

#include <algorithm>
#include <cstdio>

#include "administration/extensions/ServiceProfilsMessagerie.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

void NoterProfilsFaux(const std::string& AAppel) {
  std::printf("profils %s\n", AAppel.c_str());
  std::fflush(stdout);
}

// Both starting profiles differ only by identifier, name and server. CompleterValeursParDefaut
// comes last, once the explicit port, time-out and confirmation are in place.
TypeProfilMessagerie Profil(const char16_t* AIdentifiant, const char16_t* ANom, const char16_t* AServeur) {
  TypeProfilMessagerie profil;
  profil.Identifiant = AIdentifiant;
  profil.Nom = ANom;
  profil.ConfigSmtp.NomServeur = AServeur;
  profil.ConfigSmtp.PortTcpServeur = 587;
  profil.ConfigSmtp.TimeOut = 30000;
  profil.ConfigSmtp.Confirmes = true;
  profil.ConfigSmtp.CompleterValeursParDefaut();
  return profil;
}

std::string Decrire(const TypeProfilMessagerie& AProfil) {
  return UTF8Encode(AProfil.Nom) + " " + UTF8Encode(AProfil.ConfigSmtp.Adresse());
}

class TServiceProfilsMessagerieFaux : public TServiceInvocable, public IServiceProfilsMessagerie {
  ORV_CLASSE(TServiceProfilsMessagerieFaux, TServiceInvocable, IServiceProfilsMessagerie)
public:
  TServiceProfilsMessagerieFaux(TListeProxiesServicesInvocables& AListe, const std::vector<std::string>& AEchecs)
      : TServiceInvocable(true, AListe), FEchecs(AEchecs) {
    // These identifiers go with the starting value of FDernier: adding a profile here means
    // raising it, or the first addition would repeat an identifier.
    FProfils = {Profil(u"P1", u"Collège", u"smtp.college.fr"), Profil(u"P2", u"Lycée", u"smtp.lycee.fr")};
  }

  TArrayProfilMessagerie RecupererListe() override {
    NoterProfilsFaux("RecupererListe");
    TArrayProfilMessagerie copie;
    // The list handed out is built entry by entry with Dupliquer, so that each entry has a
    // configuration of its own rather than the one held here.
    for (const TypeProfilMessagerie& p : FProfils) copie.push_back({p.Identifiant, p.Nom, p.ConfigSmtp.Dupliquer()});
    return copie;
  }
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override {
    NoterProfilsFaux("AjouterProfil " + Decrire(AProfil));
    // The identifier sent by the caller is ignored. The counter goes up before use, so the first
    // addition is "P3", and it never goes down: after deleting "P3" the next one is "P4".
    FProfils.push_back({u"P" + UTF8ToString(std::to_string(++FDernier)), AProfil.Nom, AProfil.ConfigSmtp.Dupliquer()});
  }
  void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
    NoterProfilsFaux("ModifierProfil " + UTF8Encode(AIdentifiant) + " " + Decrire(AProfil));
    // The lookup raises before anything is assigned, so a failed change leaves the profile whole.
    // The identifier inside AProfil is not taken over.
    TypeProfilMessagerie& profil = Trouver(AIdentifiant);
    profil.Nom = AProfil.Nom;
    profil.ConfigSmtp = AProfil.ConfigSmtp.Dupliquer();
  }
  void SupprimerProfil(const String& AIdentifiant) override {
    NoterProfilsFaux("SupprimerProfil " + UTF8Encode(AIdentifiant));
    // Called for its exceptions alone: erase_if would pass over an unknown or locked identifier
    // without a word.
    Trouver(AIdentifiant);
    std::erase_if(FProfils,
                  [&AIdentifiant](const TypeProfilMessagerie& AProfil) { return AProfil.Identifiant == AIdentifiant; });
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceProfilsMessagerie>(),
                                                         kTypeClientTous, false));
  }

private:
  // The failing identifiers are tested first, so one of them raises "verrouillé" even when no
  // profile bears it. The reference returned points into FProfils and must not be kept across an
  // addition or a deletion.
  TypeProfilMessagerie& Trouver(const String& AIdentifiant) {
    if (std::find(FEchecs.begin(), FEchecs.end(), UTF8Encode(AIdentifiant)) != FEchecs.end())
      throw Exception(u"Profil " + AIdentifiant + u" verrouillé");
    for (TypeProfilMessagerie& profil : FProfils)
      if (profil.Identifiant == AIdentifiant) return profil;
    throw Exception(u"Profil " + AIdentifiant + u" inconnu");
  }

  std::vector<std::string> FEchecs;
  TArrayProfilMessagerie FProfils;
  // Number of the last identifier given, matching "P2" of the constructor.
  int FDernier = 2;
};

}  // namespace

void PublierServiceProfilsMessagerieFaux(TListeProxiesServicesInvocables& AListe,
                                         const std::vector<std::string>& AEchecs) {
  DeclarerServiceProfilsMessagerie();
  Creer<TServiceProfilsMessagerieFaux>(AListe, AEchecs);
}

}  // namespace orv
