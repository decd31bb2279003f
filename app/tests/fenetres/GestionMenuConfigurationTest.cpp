/*
 * Checks the configuration menu that a manager object renders into a menu item, first as plain
 * text and then as opened with the mouse. The text tests build a manager for an entity, attach it
 * to an item, reset its visibilities and compare the visible lines with an expected string. The
 * screen tests open the menu from a popup or a menu bar, read its entries and click one, with
 * command handlers that count their runs. The manager is given a bare pointer to the entity, so
 * the tests release the manager first and the entity after it. The real X server test runs through
 * a separate session started by the last test, which reads its exit code and output.
 */
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"

#include <gtest/gtest.h>

#include <string>

#include "administration/entites/GestionServeurAdministre.h"
#include "app/fenetres/Chaines_MenuConfiguration.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "app/fenetres/UtilitairesAffichageAdminServeur.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "screens/parametres/FicheConfigClientsHttp.h"
#include "screens/parametres/SessionsClientsHttpAppGraphique.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// An entity of a given kind, local or not: what the menu asks of it.
class TEntiteMenuEssai final : public TEntiteAdministrable {
public:
  // The kind goes into a field of this class, while FLocal is inherited and can therefore only be
  // assigned in the body, once the base has been built.
  TEntiteMenuEssai(uint8_t AType, bool ALocal) : TEntiteAdministrable(nullptr, nullptr, u"", u""), FType(AType) {
    FLocal = ALocal;
  }
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  void SetVerrouille(bool) override {}
  uint8_t GetTypeEntite() override { return FType; }
  bool EstAccessible() override { return true; }
  String GetMessageInaccessible() override { return {}; }
  bool Deverrouiller() override { return true; }

private:
  uint8_t FType;
};

// Builds an entity ready for a manager. std::make_unique runs nothing beyond the constructors, so
// AfterConstruction is called by hand here; the tests give the result back through LibererEntite,
// once the manager that points to it has gone.
std::unique_ptr<TEntiteMenuEssai> EntiteMenu(uint8_t AType, bool ALocal) {
  // Again after a test's application has taken the declarations down with it.
  if (!TSingletonInterfacesInvocables::Chercher(IAbonneAvantDestructionEntiteAdministrable::IID))
    DeclarerInterfacesEntiteAdministrable();
  auto entite = std::make_unique<TEntiteMenuEssai>(AType, ALocal);
  entite->AfterConstruction();
  return entite;
}

// The console's manager with the number of interface languages the test says.
class TGestionMenuEssai final : public TGestionMenuConfigurationAdminServeur {
public:
  // The comma operator declares the drawing resources before the base constructor starts, then
  // passes AOwner on unchanged. A call in the constructor's body would come too late, because the
  // base is built before it.
  TGestionMenuEssai(TComponent* AOwner, TEntiteAdministrable* AEntite, bool AAdministrateur, int32_t ALangues)
      : TGestionMenuConfigurationAdminServeur((DeclarerRessourcesDessin(), AOwner), AEntite, nullptr, nullptr,
                                              AAdministrateur),
        FLangues(ALangues) {}

protected:
  // C++ does not dispatch to this override while the base constructor runs, and FLangues is not
  // set by then either. The test's number therefore counts only for calls made after construction,
  // such as those of the reset or of an update.
  int32_t NombreLanguesInterface() const override { return FLangues; }

private:
  int32_t FLangues;
};

// The menu as it shows once opened: each item's action brought up to date,
// the lines reduced; "*" marks an item that shows an image.
std::string ApercuConfiguration(TMenuItem& AMenu) {
  // The update pass comes first because it may show or hide items; the lines are worked out
  // afterwards, from what is left visible. In the other order a separator could stay next to a
  // group that has just been hidden.
  for (int i = 0; i < AMenu.Count(); ++i) AMenu.Items(i)->InitiateAction();
  AMenu.RethinkLines();
  std::string texte;
  for (int i = 0; i < AMenu.Count(); ++i) {
    const TMenuItem& e = *AMenu.Items(i);
    if (!e.Visible()) continue;
    // The bar goes in front of every shown item except the first, so hidden items leave no empty
    // place in the text: two shown items around a hidden one read "a|b".
    if (!texte.empty()) texte += '|';
    texte += e.IsLine() ? "-" : UTF8Encode(e.Caption());
    // The star is the only trace of the image in the text. An image index of 0 is a valid image, a
    // negative one means none.
    if (e.ImageIndex() >= 0) texte += "*";
  }
  return texte;
}

struct CasMenuConfiguration {
  const char* Nom;
  // Passed to the entity as its kind, cast to uint8_t; with 0 no entity is built and the manager
  // receives a null pointer.
  int Type;  // 0: no entity
  bool Local;
  bool Administrateur;
  int32_t Langues;
  // In the notation of ApercuConfiguration: "Mise à jour|A propos ..." means two visible commands,
  // neither with an image and no line between them.
  const char* Attendu;
};

TEST(TGestionMenuConfiguration, WhatTheMenuShowsForEachEntity) {
  // The first two rows differ only in the administrator flag, and their texts only in the star
  // after the Windows settings entry: the image is there when the flag is false. The last two
  // differ only in the languages: with 2 "Langues ..." appears, with 1 it does not.
  const CasMenuConfiguration cas[] = {
      {"local server, not elevated", 3, true, false, 1,
       "Configuration HTTP...|-|Administration des paramètres Windows ...*|"
       "Accéder aux fichiers de configuration de l'application ...|-|Mise à jour|A propos ..."},
      {"local server, elevated", 3, true, true, 1,
       "Configuration HTTP...|-|Administration des paramètres Windows ...|"
       "Accéder aux fichiers de configuration de l'application ...|-|Mise à jour|A propos ..."},
      {"server over a socket", 2, false, false, 1, "Mise à jour|A propos ..."},
      {"controller client", 1, false, false, 1,
       "Administration des paramètres Windows ...*|-|Mise à jour|A propos ..."},
      {"no entity", 0, false, false, 1, "Mise à jour|A propos ..."},
      {"no entity, two languages", 0, false, false, 2, "Mise à jour|Langues ...|A propos ..."},
  };
  for (const CasMenuConfiguration& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Declared first, so destroyed last: it owns the menu item, which must still exist when the
    // manager attached to it is released at the end of the turn.
    TComponent fenetre(nullptr);
    TMenuItem& menu = Creer<TMenuItem>(fenetre);
    menu.SetCaption(u"Configuration");
    std::unique_ptr<TEntiteMenuEssai> entite = c.Type ? EntiteMenu(static_cast<uint8_t>(c.Type), c.Local) : nullptr;
    auto& gestion = Creer<TGestionMenuEssai>(fenetre, entite.get(), c.Administrateur, c.Langues);
    gestion.Attacher(menu);
    gestion.ReinitialiserVisibilites();
    // What a banner does: its update action in the "A propos" sector.
    auto& maj = Creer<TAction>(gestion);
    maj.SetCaption(u"Mise à jour");
    // With aLaSuite the added action lands ahead of the sector's own entries, as the two-language
    // row shows: "Mise à jour", then "Langues ...", then "A propos ...".
    gestion.AjouterAction(kSecteurAPropos, maj, aLaSuite);
    EXPECT_EQ(ApercuConfiguration(menu), c.Attendu);
    // The items carry only an image index, so the menu must use the same image list as the actions
    // for that index to mean the same picture.
    EXPECT_EQ(menu.SubMenuImages(), gestion.ActionsMenuConfiguration.Images());
    // The manager goes before the entity, whose bare pointer it was given. A null entity needs no
    // release, hence the test on the next line.
    Liberer(&gestion);
    if (entite) LibererEntite(entite);
  }
}

TEST(TGestionMenuConfiguration, TheActionsTheirCategoryAndTheirSectors) {
  TComponent fenetre(nullptr);
  auto& gestion = Creer<TGestionMenuEssai>(fenetre, nullptr, true, 1);
  // An assertion that stops the test, because the loops below index the actions from 0 to 8
  // without checking again.
  ASSERT_EQ(gestion.ActionsMenuConfiguration.ActionCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(gestion.ActionsMenuConfiguration.Actions(i)->Category(), u"Assistance") << i;
  EXPECT_EQ(gestion.Action_GestionProfilMessagerie.Caption(), u"Gérer les profils d'envoi d'e-mails");
  EXPECT_EQ(gestion.Action_TesterPerformancesConnexion.Caption(), u"Diagnostiquer la connexion réseau ...");
  EXPECT_EQ(gestion.Action_MettreAJourFichierVacances.Caption(), u"Mettre à jour le fichier vacances");
  EXPECT_EQ(gestion.Action_AProposDeLaBase.Caption(), u"A propos de la base ...");
  // The sectors in display order, the complement right under the first.
  TStructureMenu& structure = gestion.Structure();
  std::string secteurs;
  // RangSecteurs gives, in display order, indexes into Secteurs; joining the labels that way
  // checks the order shown and not the order of storage.
  for (int32_t s : structure.RangSecteurs())
    secteurs += UTF8Encode(structure.Secteurs()[static_cast<size_t>(s)].libelle) + ";";
  EXPECT_EQ(secteurs,
            "SecteurMenuConfiguration;SecteurConfigurationKerbel1;SecteurConfigurationComplement;"
            "SecteurConfigurationKerbel2;SecteurConfigurationTuto;SecteurConfigurationConfig;"
            "SecteurConfigurationAdmin;SecteurAPropos;");
  // The sector is looked up by its identifier, since its index in the table is not fixed here. Its
  // separator flag must be off, so that it asks for no line of its own.
  EXPECT_FALSE(
      structure.Secteurs()[static_cast<size_t>(structure.TrouverSecteur(kSecteurConfigurationComplement))].separat);

  // Everything shown, the order of the places the table gives.
  TComponent autre(nullptr);
  TMenuItem& menu = Creer<TMenuItem>(autre);
  gestion.Attacher(menu);
  for (int i = 0; i < 9; ++i) {
    TCustomAction& a = *gestion.ActionsMenuConfiguration.Actions(i);
    // The update handler is removed before the action is made visible: ApercuConfiguration runs
    // each item's update, which could otherwise hide the action again.
    a.OnUpdate = nullptr;
    a.SetVisible(true);
  }
  EXPECT_EQ(ApercuConfiguration(menu),
            "Gérer les profils d'envoi d'e-mails|Configuration HTTP...|Diagnostiquer la connexion réseau ...|"
            "Mettre à jour le fichier vacances|-|Administration des paramètres Windows ...|"
            "Accéder aux fichiers de configuration de l'application ...|-|Langues ...|A propos ...|"
            "A propos de la base ...");

  // A banner's complement is emptied by the reset (its items go with it).
  auto& complement = Creer<TAction>(gestion);
  complement.SetCaption(u"Complément");
  gestion.AjouterAction(kSecteurConfigurationComplement, complement, aLaFin);
  // substr counts bytes, not letters. In UTF-8 "Complément" takes 11 bytes because of its accent,
  // so 13 bytes hold the word, the bar and the line. The added action thus heads the menu, with a
  // line after it.
  EXPECT_EQ(ApercuConfiguration(menu).substr(0, 13), "Complément|-");
  gestion.ReinitialiserVisibilites();
  gestion.MettreAJour();
  // Searches the whole text and not just its start, so the action would also be found if it had
  // moved elsewhere in the menu.
  EXPECT_EQ(ApercuConfiguration(menu).find("Complément"), std::string::npos);
  Liberer(&gestion);
}

// --- On the screen ---

TEST(TGestionMenuConfigurationEcran, TheMenuOpensAsThePictureAndAClickRunsTheCommand) {
  // The capture is compared with a stored picture, which depends on the fonts used. An empty
  // answer means that the expected ones are there; anything else stops the test before a
  // misleading picture difference.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  std::unique_ptr<TEntiteMenuEssai> entite = EntiteMenu(3, true);
  TComponent fenetre(nullptr);
  auto& popup = Creer<TPopupMenu>(fenetre);
  auto& gestion = Creer<TGestionMenuEssai>(fenetre, entite.get(), false, 1);
  gestion.Attacher(popup.Items());
  gestion.ReinitialiserVisibilites();
  auto& maj = Creer<TAction>(gestion);
  maj.SetCaption(u"Mise à jour");
  gestion.AjouterAction(kSecteurAPropos, maj, aLaSuite);
  int aPropos = 0;
  // Replaces the command's own handler by a counter, so the click leaves a number to check and
  // opens no window.
  gestion.Action_APropos.OnExecute = [&aPropos](TComponent&) { ++aPropos; };

  std::unique_ptr<TBitmap> capture;
  size_t entrees = 0;
  // OnPopup runs before the menu is on the screen, so the work is posted to the loop and done once
  // the menu is open. The variables captured by reference belong to the test and outlive the Popup
  // call below.
  popup.OnPopup = [&](TComponent&) {
    BoucleEssais().Poster([&] {
      const std::vector<TRect> rects = EntreesMenuOuvert();
      entrees = rects.size();
      capture = CaptureMenuOuvert();
      // Without an entry there is nothing to click, and the menu would stay open; closing it lets
      // Popup return and leaves the count at 0 for the check below.
      if (rects.empty()) return FermerMenus();
      // The last entry is "A propos ...". The point is 20 pixels in from its left edge and halfway
      // down: an entry from 100 to 120 is clicked at 110.
      const TRect& dernier = rects.back();
      const TPoint point{dernier.Left + 20, (dernier.Top + dernier.Bottom) / 2};
      SimulerSourisMenu(ActionSouris::Deplacement, point);
      SimulerSourisMenu(ActionSouris::Appui, point);
      SimulerSourisMenu(ActionSouris::Relache, point);
    });
  };
  popup.Popup(200, 150);
  // Runs what is still waiting after the menu has closed, so that the click's command has been
  // counted before the checks.
  TraiterEvenements();
  EXPECT_EQ(entrees, 7U) << "five commands and two lines";
  EXPECT_EQ(aPropos, 1) << "the click on \"A propos ...\" ran it";
  ASSERT_TRUE(capture);
  EXPECT_TRUE(ComparerAvecReference(*capture, "menu-configuration"));
  Liberer(&gestion);
  LibererEntite(entite);
}

// The texts of the menu open on top, without their accelerator marks.
std::vector<std::string> ConfigurationTextesOuverts() {
  std::vector<std::string> textes;
  for (const String& t : TextesMenuOuvert()) textes.push_back(UTF8Encode(StripHotkey(t)));
  return textes;
}

// Opens the bar's menu at AIndex with the mouse, then clicks its entry at
// AChoix (-1: closes it with Escape); answers what it showed.
std::vector<std::string> ConfigurationOuvrirDansLaBarre(TForm& AForme, int AIndex, int AChoix) {
  // The bar is read afresh at each call, because merging and removing menus changes it. An index
  // beyond its end gives an empty list, which the caller's comparison then reports.
  const std::vector<EntreeBarreMenus> barre = EntreesBarreMenus(AForme);
  if (AIndex >= static_cast<int>(barre.size())) return {};
  const TRect& r = barre[static_cast<size_t>(AIndex)].Rect;
  SimulerClic(AForme, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  // Texts and rectangles are read before the click, since the menu closes with it and could not be
  // read afterwards.
  const std::vector<std::string> textes = ConfigurationTextesOuverts();
  const std::vector<TRect> entrees = EntreesMenuOuvert();
  // Separators have a rectangle too and count in AChoix: among 7 entries with 2 lines, 6 is the
  // last one. A choice out of range also ends in Escape, so no menu is left open for the next
  // call.
  if (AChoix < 0 || AChoix >= static_cast<int>(entrees.size())) {
    SimulerTouche(VK_ESCAPE);
  } else {
    const TRect& e = entrees[static_cast<size_t>(AChoix)];
    const TPoint p{e.Left + 20, (e.Top + e.Bottom) / 2};
    SimulerSourisMenu(ActionSouris::Deplacement, p);
    SimulerSourisMenu(ActionSouris::Appui, p);
    SimulerSourisMenu(ActionSouris::Relache, p);
  }
  TraiterEvenements();
  return textes;
}

TEST(TGestionMenuConfigurationEcran, InTheWindowsMenuBarWithABannersMenusMergedAndTakenOutAgain) {
  std::unique_ptr<TEntiteMenuEssai> entite = EntiteMenu(3, true);
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 480, 300);
  auto& menu = Creer<TMainMenu>(forme);
  // The actions belong to the form, so returning a reference is sound as long as the form lives.
  // Each starts with a handler that does nothing; the test gives "Exporter" a counting one later.
  auto commande = [&](StringView ALibelle, int AGroupe) -> TAction& {
    auto& action = Creer<TAction>(forme);
    action.SetCaption(ALibelle);
    action.SetGroupIndex(AGroupe);
    action.OnExecute = [](TComponent&) {};
    return action;
  };
  auto& fichier = Creer<TMenuItem>(forme);
  fichier.SetCaption(u"&Fichier");
  menu.Items().Add(fichier);
  // The group numbers give the order within the menu and leave a gap: "Exporter", merged later
  // with 195, must fall between 190 and 200.
  for (auto [libelle, groupe] : {std::pair{u"Ouvrir", 190}, std::pair{u"Quitter", 200}}) {
    auto& element = Creer<TMenuItem>(forme);
    element.SetAction(&commande(libelle, groupe));
    InsererOrdonne(fichier, element, groupe);
  }
  auto& configuration = Creer<TMenuItem>(forme);
  configuration.SetCaption(u"Configuration");
  configuration.SetGroupIndex(10);
  menu.Items().Add(configuration);
  forme.SetMenu(&menu);
  forme.Show();
  TraiterEvenements();

  // The entity selected: its configuration menu, then its banner's menus.
  auto& gestion = Creer<TGestionMenuEssai>(forme, entite.get(), false, 1);
  gestion.Attacher(configuration);
  gestion.ReinitialiserVisibilites();
  auto& maj = Creer<TAction>(gestion);
  maj.SetCaption(u"Mise à jour");
  gestion.AjouterAction(kSecteurAPropos, maj, aLaSuite);
  int aPropos = 0;
  gestion.Action_APropos.OnExecute = [&aPropos](TComponent&) { ++aPropos; };
  // Filled by the merge with what it added, and handed back to SupprimerMenusAjoutes to take out
  // exactly those items. It must therefore live until then.
  TypeMenusAjoutes ajoutes;
  TAction& exporter = commande(u"Exporter", 195);
  int exportations = 0;
  exporter.OnExecute = [&exportations](TComponent&) { ++exportations; };
  FusionnerMenus(TypeFenetreFusion{forme, menu}, ajoutes, 0,
                 {TypeInfosMenus::Creer({u"Fichier"}, {false}, {0}, {&exporter}, {{}})});
  TraiterEvenements();
  // Still two menus in the bar: the banner's "Fichier" joined the existing "&Fichier", although
  // only the latter has an accelerator mark. A third entry would mean that it had been added
  // beside it.
  ASSERT_EQ(EntreesBarreMenus(forme).size(), 2u);

  EXPECT_EQ(ConfigurationOuvrirDansLaBarre(forme, 0, 1), (std::vector<std::string>{"Ouvrir", "Exporter", "Quitter"}));
  // Choice 1, counted from 0, is "Exporter" between the two items of the window.
  EXPECT_EQ(exportations, 1);
  // The configuration menu as its actions' update pass leaves it when it opens.
  EXPECT_EQ(ConfigurationOuvrirDansLaBarre(forme, 1, 6),
            (std::vector<std::string>{"Configuration HTTP...", "-", "Administration des paramètres Windows ...",
                                      "Accéder aux fichiers de configuration de l'application ...", "-", "Mise à jour",
                                      "A propos ..."}));
  // Choice 6 is "A propos ...", after four commands and the two lines.
  EXPECT_EQ(aPropos, 1);

  // The next entity: the banner's items leave the bar, the new manager
  // renders into the same menu.
  SupprimerMenusAjoutes(ajoutes, 0);
  // Released before its successor attaches to the same item, so that two managers never render
  // into it together.
  Liberer(&gestion);
  auto& suivante = Creer<TGestionMenuEssai>(forme, nullptr, false, 1);
  suivante.Attacher(configuration);
  suivante.ReinitialiserVisibilites();
  TraiterEvenements();
  EXPECT_EQ(ConfigurationOuvrirDansLaBarre(forme, 0, -1), (std::vector<std::string>{"Ouvrir", "Quitter"}));
  // Without an entity, with one language and without the banner's update action, a single command
  // is left. Anything more would be an item the first manager had left behind.
  EXPECT_EQ(ConfigurationOuvrirDansLaBarre(forme, 1, -1), (std::vector<std::string>{"A propos ..."}));
  forme.SetMenu(nullptr);
  Liberer(&suivante);
  LibererEntite(entite);
}

// Acts in the first visible form of type F once one is up (within ATours turns of the loop), then
// cancels it if the action left it open. The search is posted again before the toolkit's events
// run: a command that those events run may open the form modally, inside this very task.
template <class F>
void DansFicheOuverte(std::function<void(F&)> AAction, int ATours) {
  // Each turn looks once and posts the next look with one turn less. With ATours at 2 the forms
  // are searched three times, at 2, 1 and 0, and the last failure is reported. The action is
  // copied into the next task, because this one ends.
  BoucleEssais().Poster([AAction = std::move(AAction), ATours]() mutable {
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* f = dynamic_cast<F*>(Screen().Forms(i)); f && f->Visible()) {
        AAction(*f);
        // Also closes the window when an assertion inside the action returned early, before its
        // own SetModalResult; otherwise the modal run would not end and the test would hang.
        if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
        return;
      }
    ASSERT_GT(ATours, 0) << "la fenêtre ne s'est pas ouverte";
    DansFicheOuverte<F>(AAction, ATours - 1);
    TraiterEvenements();
  });
}

// "Configuration HTTP..." clicked in the window's menu bar on a real X server: the configuration
// window opens over the console's sessions, in WPAD mode as the screens' reference draws it.
TEST(ConfigurationHttpSousXvfb, TheMenusCommandOpensTheHttpConfigurationWindow) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // The console's start-up declarations of its windows: the pictogram font among them.
  DeclarerFenetresConsole();
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kReglageUrlTestIntegree, TValeurRegistre::Chaine(u"https://fixe.test/")), 0);
  const Ref<TSessionsClientsHttpAppGraphique> sessions =
      Creer<TSessionsClientsHttpAppGraphique>(true, dossier.Sous("config"), u"Essai/1.0", [](const String& AFichier) {
        return Ref<IPersistanceParametresApplicatifPartages>(
            TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
      });
  // The mode that the window must show: its rbWpad button is checked below.
  sessions->SetGenreConfigProxy(gcpWpad);
  sessions->SetProxyHttpKerbel(u"proxy.lycee.fr:3128");

  std::unique_ptr<TEntiteMenuEssai> entite = EntiteMenu(3, true);
  TForm forme(nullptr);
  forme.SetBounds(700, 40, 300, 200);
  auto& menu = Creer<TMainMenu>(forme);
  auto& configuration = Creer<TMenuItem>(forme);
  configuration.SetCaption(u"Configuration");
  menu.Items().Add(configuration);
  forme.SetMenu(&menu);
  // Called by hand here, because this test uses the console's own manager and not
  // TGestionMenuEssai, whose constructor does it.
  DeclarerRessourcesDessin();
  auto& gestion = Creer<TGestionMenuConfigurationAdminServeur>(
      forme, entite.get(), Ref<ISessionsClientsHttp>(sessions.get()), nullptr, std::optional<bool>(false));
  gestion.Attacher(configuration);
  gestion.ReinitialiserVisibilites();
  forme.Show();
  // A real X server shows and activates windows in its own time, so the test waits before it
  // clicks; the same holds for the menu after the click.
  ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";

  bool vue = false;
  const std::vector<EntreeBarreMenus> barre = EntreesBarreMenus(forme);
  ASSERT_EQ(barre.size(), 1u);
  const TRect& r = barre[0].Rect;
  SimulerClic(forme, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  ASSERT_TRUE(AttendreMenuExpose()) << "le menu n'a pas été exposé en 10 s";
  const std::vector<String> textes = TextesMenuOuvert();
  const std::vector<TRect> entrees = EntreesMenuOuvert();
  ASSERT_FALSE(entrees.empty());
  // Checked before the click, so that another command that had come first in the menu is not run
  // by mistake.
  ASSERT_EQ(UTF8Encode(StripHotkey(textes[0])), "Configuration HTTP...");
  const TPoint p{entrees[0].Left + 20, (entrees[0].Top + entrees[0].Bottom) / 2};
  SimulerSourisMenu(ActionSouris::Deplacement, p);
  SimulerSourisMenu(ActionSouris::Appui, p);
  // Posted before the release, whose command opens the window modally.
  DansFicheOuverte<TFicheConfigClientsHttp>(
      [&](TFicheConfigClientsHttp& AFiche) {
        // Set before any check, so that a failure further down is reported as itself and not as a
        // window that did not open.
        vue = true;
        AFiche.SetLeft(0);
        AFiche.SetTop(0);
        // An assertion in a lambda leaves only the lambda: the test goes on, and DansFicheOuverte
        // closes the window.
        ASSERT_TRUE(AttendreFenetreActive(AFiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
        EXPECT_EQ(AFiche.Caption(), u"Configuration HTTP");
        EXPECT_TRUE(AFiche.rbWpad->Checked());
        // The screens' own reference of the window in this mode.
        EXPECT_TRUE(
            ComparerAvecReference(*CaptureControle(AFiche), "config-proxy", 8, 0,
                                  test::CheminDonneesEssai("/../screens/tests/ConfigClientsHttpTest.cpp").c_str()));
        AFiche.SetModalResult(mrCancel);
      },
      1000);
  SimulerSourisMenu(ActionSouris::Relache, p);
  // Waits for the flag instead of reading it at once, since the window may open only after the
  // release has been handled.
  EXPECT_TRUE(AttendreServeurX([&] { return vue; }, 20000)) << "the window did not open";
  // The manager is released while its menu item and its entity still exist; the menu is then
  // detached from the form, and the entity goes last.
  Liberer(&gestion);
  forme.SetMenu(nullptr);
  LibererEntite(entite);
}

TEST(ConfigurationHttp, UnderARealXServer) {
  SessionXvfb session;
  // The filter names the suite above, which needs the session's X server and so is run from here.
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConfigurationHttpSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: GoogleTest can also end with 0 when the filter matches no test or
  // the test is skipped. This line appears only if one test really passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
