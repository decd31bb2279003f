/*
 * Exercises the manager that classifies exceptions and builds error reports from an environment, a
 * set of information providers and two connection objects. Fixture wires a manager to a sender
 * that merely records, so a test calls EnvoyerRapport and then reads the recorded pair by its
 * index. Providers are subscribed to a multicast invoker handed out by TRapportInvocateursEssai
 * and are asked in the order of subscription. The tests also fix what becomes of a report when one
 * of these sources throws.
 */
#include <gtest/gtest.h>

#include "foundation/logging/GestionRapportErreur.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/DateTimeFormat.h"

namespace orv {
namespace {

// Named in the classification lists of the tests. EErreurDerivee is declared under it, so an entry
// for this class must also match the derived one.
class EErreurBase : public Exception, public TObject {
  ORV_CLASSE(EErreurBase, Exception)
public:
  using Exception::Exception;
};
class EErreurDerivee : public EErreurBase {
  ORV_CLASSE(EErreurDerivee, EErreurBase)
public:
  using EErreurBase::EErreurBase;
};
// Shares nothing but Exception with the other two classes, so an entry for EErreurBase must not
// match it.
class EErreurAutre : public Exception, public TObject {
  ORV_CLASSE(EErreurAutre, Exception)
public:
  using Exception::Exception;
};

// Supplies the two overrides through which an exception becomes a report: TraiterException filters
// by class, then EnvoyerRapportErreur passes name and message to the inherited EnvoyerRapport.
class TGestionEssai : public TGestionRapportErreur {
  ORV_CLASSE(TGestionEssai, TGestionRapportErreur)
public:
  using TGestionRapportErreur::TGestionRapportErreur;
  void EnvoyerRapportErreur(const std::exception& AE, TDateTime ADate, StringView ACommentaire,
                            TObject* AFicheEnvoi) override {
    // The 0 stands where the date of first occurrence goes and the 1 where the number of
    // occurrences goes; with a count of 1 the comment is sent unchanged.
    EnvoyerRapport(NomClasseException(AE), UTF8ToString(AE.what()), 0, ADate, 1, ACommentaire, AFicheEnvoi);
  }
  void TraiterException(TObject*, const std::exception& AE) override {
    // Classes 1 and 2 stop here without a report; 0 means that neither list knows the exception.
    if (ClasserException(AE) == 0) EnvoyerRapportErreur(AE, Now(), u"", nullptr);
  }
};

// The multicast invokers of the communication layer stand in a broadcaster
// that calls the providers in their order.
class TRapportInvocateurEssai : public TObjetInterfacable, public IInvocateurMultiple {
  ORV_CLASSE(TRapportInvocateurEssai, TObjetInterfacable, IInvocateurMultiple)
public:
  TRapportInvocateurEssai() : TObjetInterfacable(true) {
    // The broadcaster has to know the interface before GetDiffuseur hands out its generated
    // implementation, so this is done in the constructor.
    FDiffusion->DefinirInfoService(InfoServiceInvocable<IFournisseurInformationsRapportErreur>());
  }
  Ref<IInterface> GetDiffuseur() override { return FDiffusion->InterfaceGeneree(); }
  int32_t NombreAbonnes() override { return FDiffusion->NombreAbonnes(); }
  bool Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) override { return FDiffusion->Abonner(AAbonne, AEnTete); }
  bool Retirer(const Ref<IInterface>& AAbonne) override { return FDiffusion->Desabonner(AAbonne); }
  void Vider() override { FDiffusion->Vider(); }
  void Suspendre() override {}
  void Reprendre() override {}

private:
  // The initialiser runs before the constructor body, which already uses the broadcaster.
  Ref<TConcentrateurDiffusion> FDiffusion = Creer<TConcentrateurDiffusion>(true);
};

class TRapportInvocateursEssai : public TObjetInterfacable, public IGestionnaireInvocateursMultiples {
  ORV_CLASSE(TRapportInvocateursEssai, TObjetInterfacable, IGestionnaireInvocateursMultiples)
public:
  TRapportInvocateursEssai() : TObjetInterfacable(true) {}
  // Each call returns a new, empty invoker, so the subscriptions live in the one the caller keeps.
  // The expectation catches a request for another interface.
  Ref<IInvocateurMultiple> GetInvocateur(const Guid& AIID) override {
    EXPECT_EQ(AIID, IFournisseurInformationsRapportErreur::IID);
    return Creer<TRapportInvocateurEssai>();
  }
};

class TEnvoiEnregistre : public TObjetInterfacable, public IEnvoiRapportErreur {
  ORV_CLASSE(TEnvoiEnregistre, TObjetInterfacable, IEnvoiRapportErreur)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // Both vectors grow together, so one index designates the sender and the content of the same
  // report.
  void Envoyer(const TypeEmetteurRapportErreur& AEmetteur, const TypeContenuRapportErreur& AContenu) override {
    Emetteurs.push_back(AEmetteur);
    Contenus.push_back(AContenu);
  }
  std::vector<TypeEmetteurRapportErreur> Emetteurs;
  std::vector<TypeContenuRapportErreur> Contenus;
};

// Constant answers keep the expected texts independent of the machine that runs the tests.
class TEnvironnementFixe : public TObjetInterfacable, public IEnvironnementRapportErreur {
  ORV_CLASSE(TEnvironnementFixe, TObjetInterfacable, IEnvironnementRapportErreur)
public:
  using TObjetInterfacable::TObjetInterfacable;
  String NomDnsCompletPoste() override { return u"poste.ecole.fr"; }
  String TexteSystemeExploitation() override { return u"Linux 6.1"; }
  bool UtilisateurEstAdministrateur() override { return true; }
  bool ProgrammeSurDisqueDistant() override { return false; }
};

class TFournisseurEcran : public TObjetInterfacable, public IFournisseurInformationsRapportErreur {
  ORV_CLASSE(TFournisseurEcran, TObjetInterfacable, IFournisseurInformationsRapportErreur)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void AjouterInformations(TypeInformationsRapportErreur& AInformations, TObject* AFiche) override {
    // Kept as a bare pointer for an identity check; this object does not own the form.
    Fiche = AFiche;
    AInformations[u"AffichageCourant"] = u"Emploi du temps";
    AInformations[u"Moniteurs"] = u"1920x1080";
  }
  TObject* Fiche = nullptr;
};

// The connection label can be read but the class name throws. The report then carries the error
// text in ClasseQui, and the label "Connecté" never shows up in the expected results.
class TQuiEnPanne : public TObjetInterfacable, public IFournisseurQui {
  ORV_CLASSE(TQuiEnPanne, TObjetInterfacable, IFournisseurQui)
public:
  using TObjetInterfacable::TObjetInterfacable;
  String LibelleEtatConnexion() override { return u"Connecté"; }
  String NomClasseQui() override { throw Exception(u"plus de session"); }
};

class TMode : public TObjetInterfacable, public IFournisseurModeConnexion {
  ORV_CLASSE(TMode, TObjetInterfacable, IFournisseurModeConnexion)
public:
  // APanne makes EstConnecte throw before it looks at AConnecte; the other two answers are not
  // affected.
  TMode(bool AA, bool AConnecte, bool AExclusif, bool APublie, bool APanne = false)
      : TObjetInterfacable(AA), FConnecte(AConnecte), FExclusif(AExclusif), FPublie(APublie), FPanne(APanne) {}
  bool EstConnecte() override {
    if (FPanne) throw Exception(u"lien coupé");
    return FConnecte;
  }
  bool EstExclusif() override { return FExclusif; }
  bool InterlocuteurServeurPublie() override { return FPublie; }
  bool FConnecte, FExclusif, FPublie, FPanne;
};

// Builds a manager ready for use. Without arguments it has no connection objects and two empty
// class lists, so an exception is classified 0 and gets a report.
struct Fixture {
  explicit Fixture(Ref<IFournisseurQui> AQui = {}, Ref<IFournisseurModeConnexion> AMode = {}, int AGenre = 0,
                   std::vector<const ClassInfo*> AIgnorees = {}, std::vector<const ClassInfo*> ASimples = {}) {
    TypeApplicationRapportErreur app{u"Orvalis", u"AdminServeurOV", 3, u"2026.4.6.0", true, AGenre};
    // The ignored classes come before the plain-message ones; the invoker manager is passed by
    // reference.
    Gestion = Creer<TGestionEssai>(true, app, AQui, AMode, Ref<IInterface>(), AIgnorees, ASimples,
                                   *Creer<TRapportInvocateursEssai>());
    // The recording sender and the fixed environment are installed before a test can ask for a
    // report. Envoi already exists here because member initialisers run before this body.
    Gestion->SetEnvoi(Ref<IEnvoiRapportErreur>(Envoi));
    Gestion->SetEnvironnement(Creer<TEnvironnementFixe>(true));
  }
  Ref<TEnvoiEnregistre> Envoi = Creer<TEnvoiEnregistre>(true);
  Ref<TGestionEssai> Gestion;
};

// Result 1 stands for a plain message, 2 for an ignored exception and 0 for neither. EErreurBase
// is in both lists of f, and the plain-message list decides; in g it is in the ignored list alone,
// which gives 2.
TEST(GestionRapportErreur, ClassificationPlainMessageListFirstSubclassesCount) {
  Fixture f({}, {}, 0, {EErreurBase::StaticClassType()},
            {EErreurBase::StaticClassType(), ClassInfoDe<Exception>()});
  Fixture g({}, {}, 0, {EErreurBase::StaticClassType()}, {});
  EXPECT_EQ(f.Gestion->ClasserException(EErreurDerivee(u"x")), 1);
  EXPECT_EQ(g.Gestion->ClasserException(EErreurDerivee(u"x")), 2);
  EXPECT_EQ(g.Gestion->ClasserException(EErreurAutre(u"x")), 0);
  EXPECT_EQ(f.Gestion->ClasserException(EConvertError(u"x")), 1);  // known as Exception
  // Not derived from Exception, so even the entry for that class does not match and the result is
  // 0.
  EXPECT_EQ(f.Gestion->ClasserException(std::runtime_error("x")), 0);
}

TEST(GestionRapportErreur, TheSenderReceivesTheContextInOrder) {
  Fixture f;
  auto ecran = Creer<TFournisseurEcran>(true);
  f.Gestion->AjouterFournisseur(Ref<IFournisseurInformationsRapportErreur>(ecran));
  TObject fiche;
  // A constant date lets the report's DateErreur be compared for equality.
  const TDateTime date = EncodeDateTime(2026, 3, 14, 9, 30, 0, 0);
  f.Gestion->EnvoyerRapport(u"EAccessViolation", u"Violation d'accès", 0, date, 1, u"en imprimant", &fiche);
  ASSERT_EQ(f.Envoi->Contenus.size(), 1u);
  const auto& e = f.Envoi->Emetteurs[0];
  EXPECT_EQ(e.NomProduit, u"Orvalis");
  EXPECT_EQ(e.NomComposant, u"AdminServeurOV");
  EXPECT_EQ(e.CodePays, u"CH");
  EXPECT_EQ(e.Version, u"2026.4.6.0");
  EXPECT_TRUE(e.Plateforme);
  const auto& c = f.Envoi->Contenus[0];
  // Eleven texts compared in one go, so position counts. FichesOuvertes is empty because the
  // provider writes no such key; ClasseQui and ModeConnexion are empty because this fixture has no
  // connection objects.
  const std::vector<String> textes = {c.NomDns,          c.SystemeExploitation, c.NomClasse,  c.Message,
                                      c.AffichageCourant, c.FichesOuvertes,     c.Moniteurs,  c.ClasseQui,
                                      c.ModeConnexion,   c.SeparateurDecimal,   c.Commentaire};
  EXPECT_EQ(c.DateErreur, date);
  EXPECT_EQ(textes, (std::vector<String>{u"poste.ecole.fr", u"Linux 6.1", u"EAccessViolation",
                                         u"Violation d'accès", u"Emploi du temps", u"", u"1920x1080", u"",
                                         u"", u",", u"en imprimant"}));
  EXPECT_TRUE(c.Administrateur);
  EXPECT_FALSE(c.DisqueDistant);
  // The form given to EnvoyerRapport reaches the provider as the same object.
  EXPECT_EQ(ecran->Fiche, &fiche);

  // Once the provider is withdrawn its key is not filled again, and nothing from the first report
  // is carried over to the second.
  f.Gestion->RetirerFournisseur(Ref<IFournisseurInformationsRapportErreur>(ecran));
  f.Gestion->EnvoyerRapport(u"E", u"m", 0, date, 1, u"", nullptr);
  EXPECT_EQ(f.Envoi->Contenus[1].AffichageCourant, u"");
}

// Writes its name under one key: the last provider asked wins.
class TFournisseurNomme : public TObjetInterfacable, public IFournisseurInformationsRapportErreur {
  ORV_CLASSE(TFournisseurNomme, TObjetInterfacable, IFournisseurInformationsRapportErreur)
public:
  explicit TFournisseurNomme(String ANom) : TObjetInterfacable(true), FNom(std::move(ANom)) {}
  void AjouterInformations(TypeInformationsRapportErreur& AInformations, TObject*) override {
    // Appends instead of assigning, so the field spells out the order of the calls and would
    // betray a provider asked twice.
    AInformations[kInfoFichesOuvertes] += FNom;
  }

private:
  String FNom;
};

TEST(GestionRapportErreur, ProvidersAreAskedInTheOrderTheyWereAdded) {
  Fixture f;
  auto a = Creer<TFournisseurNomme>(u"a");
  f.Gestion->AjouterFournisseur(Ref<IFournisseurInformationsRapportErreur>(a));
  f.Gestion->AjouterFournisseur(Creer<TFournisseurNomme>(u"b"));
  // Adding a provider again neither moves it nor doubles it: the result stays "ab", where a second
  // entry would give "aba" and a move "ba".
  f.Gestion->AjouterFournisseur(Ref<IFournisseurInformationsRapportErreur>(a));  // already there
  f.Gestion->EnvoyerRapport(u"E", u"m", 0, Now(), 1, u"", nullptr);
  ASSERT_EQ(f.Envoi->Contenus.size(), 1u);
  EXPECT_EQ(f.Envoi->Contenus[0].FichesOuvertes, u"ab");
}

TEST(GestionRapportErreur, RepeatedErrorComment) {
  Fixture f;
  const TDateTime premiere = EncodeDateTime(2026, 1, 5, 8, 7, 6, 0);
  // Three shapes of comment: a count of 3 puts the sentence in brackets after "x", a count of 2
  // with an empty comment leaves the bare sentence, and a count of 1 sends "seul" alone although a
  // first date is given.
  f.Gestion->EnvoyerRapport(u"E", u"m", premiere, Now(), 3, u"x", nullptr);
  f.Gestion->EnvoyerRapport(u"E", u"m", premiere, Now(), 2, u"", nullptr);
  f.Gestion->EnvoyerRapport(u"E", u"m", premiere, Now(), 1, u"seul", nullptr);
  ASSERT_EQ(f.Envoi->Contenus.size(), 3u);
  EXPECT_EQ(f.Envoi->Contenus[0].Commentaire,
            u"x (Cette erreur est apparue 3 fois depuis le 05/01/2026 à 08:07:06)");
  EXPECT_EQ(f.Envoi->Contenus[1].Commentaire, u"Cette erreur est apparue 2 fois depuis le 05/01/2026 à 08:07:06");
  EXPECT_EQ(f.Envoi->Contenus[2].Commentaire, u"seul");
}

TEST(GestionRapportErreur, ConnectionProvidersAndTheirFailures) {
  // TMode takes connected, exclusive, published. With kind 0 a connected, published link reads
  // ConsultTemporaire, or Exclusif when exclusive; kind 2 reads Exclusif without the flag; kind 1
  // with an unpublished server reads Deconnecte although connected. An unconnected link falls back
  // on the caption, empty here, and a throwing one puts its message in the field.
  struct Cas {
    Ref<IFournisseurModeConnexion> mode;
    int genre;
    String attendu;
  } cas[] = {
      {Creer<TMode>(true, true, false, true), 0, u"ConsultTemporaire"},
      {Creer<TMode>(true, true, true, true), 0, u"Exclusif"},
      {Creer<TMode>(true, true, false, true), 2, u"Exclusif"},
      {Creer<TMode>(true, true, false, false), 1, u"Deconnecte"},
      {Creer<TMode>(true, false, false, true), 0, u""},  // the caption of the failed "Qui"
      {Creer<TMode>(true, false, false, true, true), 0, u"Erreur recuparation infos mode connexion (lien coupé)"},
  };
  for (auto& c : cas) {
    // A new fixture per case, so the report under test is always at index 0.
    Fixture f(Creer<TQuiEnPanne>(true), c.mode, c.genre);
    f.Gestion->EnvoyerRapport(u"E", u"m", 0, Now(), 1, u"", nullptr);
    ASSERT_EQ(f.Envoi->Contenus.size(), 1u);
    // The same in all six cases: the failure of one connection object neither stops the report nor
    // keeps the mode from being worked out.
    EXPECT_EQ(f.Envoi->Contenus[0].ClasseQui, u"Erreur recuparation infos TQui (plus de session)");
    EXPECT_EQ(f.Envoi->Contenus[0].ModeConnexion, c.attendu);
  }
}

class TFournisseurEnPanne : public TObjetInterfacable, public IFournisseurInformationsRapportErreur {
  ORV_CLASSE(TFournisseurEnPanne, TObjetInterfacable, IFournisseurInformationsRapportErreur)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void AjouterInformations(TypeInformationsRapportErreur&, TObject*) override { throw Exception(u"x"); }
};

// Both lists are empty, so the exception is classified 0 and a report is begun; the provider then
// throws. Unlike a failing connection object, which leaves its text in a field, this loses the
// whole report, yet nothing reaches the caller.
TEST(GestionRapportErreur, NothingRaisesOutOfAReport) {
  Fixture f;
  f.Gestion->AjouterFournisseur(Creer<TFournisseurEnPanne>(true));
  EXPECT_NO_THROW(f.Gestion->TraiterException(nullptr, EErreurAutre(u"boum")));
  EXPECT_TRUE(f.Envoi->Contenus.empty());
}

// Its address lies inside the test program, which gives the address helper a module to name.
void FonctionDuProgramme() {}

TEST(GestionRapportErreur, TextHelpers) {
  const String adresse = AdresseModuleEtDecalage(reinterpret_cast<const void*>(&FonctionDuProgramme), false);
  // rfind from position 0 tests for a prefix. The next check makes sure that an offset follows the
  // plus sign.
  EXPECT_EQ(adresse.rfind(u"foundation_tests+", 0), 0u) << UTF8Encode(adresse);
  EXPECT_NE(adresse.back(), u'+');
  // An address that belongs to no module: the flag chooses between an empty text and the bare
  // address on sixteen hexadecimal digits.
  const void* nulle = reinterpret_cast<const void*>(uintptr_t(0x10));
  EXPECT_EQ(AdresseModuleEtDecalage(nulle, false), u"");
  EXPECT_EQ(AdresseModuleEtDecalage(nulle, true), u"0000000000000010");


  // The last argument picks the layout: 1 joins the details on one line, 0 puts them on lines of
  // their own. Without details both return the message untouched.
  EXPECT_EQ(FormaterResultatEnTexte(u"msg", {}, 1), u"msg");
  EXPECT_EQ(FormaterResultatEnTexte(u"msg", {}, 0), u"msg");
  EXPECT_EQ(FormaterResultatEnTexte(u"msg", {u"d1", u"d2"}, 1), u"msg (Détail : d1 - d2)");
  EXPECT_EQ(FormaterResultatEnTexte(u"msg", {u"d1", u"d2"}, 0), u"msg\r\n\r\nDétail :\r\n\r\nd1\r\nd2");
  // 9 still has a country; 10 has none and gives an empty text instead of an error.
  EXPECT_EQ(CodePaysDistribution(9), u"US");
  EXPECT_EQ(CodePaysDistribution(10), u"");
}

}  // namespace
}  // namespace orv
