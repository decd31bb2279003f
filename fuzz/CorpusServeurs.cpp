/*
 * Makes starting inputs for several fuzz targets, each tagged with its target's name. Where a
 * record is kept in a file, a real settings object writes it into a temporary directory and the
 * raw bytes are read back; hand-written JSON or XML adds values the writers are not asked for.
 * Each block uses its own file name, so no block sees another's content. Within a block the order
 * is fixed: set the values, let them be saved, then read the file. The directory goes at the end,
 * once the bytes are in memory.
 */
#include "fuzz/CorpusServeurs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "administration/extensions/GestionASParametresAffichage.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "administration/serveurs/ParametresConnexionServiceNTClient.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "foundation/text/XMLUtils.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv::fuzz {

namespace {

// Binary mode keeps the bytes as written, line ends included. A file that cannot be opened gives
// an empty string and no error, so a writer that saved nothing shows up as an empty input.
std::string LireCorpusServeurs(const std::filesystem::path& AFichier) {
  std::ifstream flux(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

// The path must be the same one LireCorpusServeurs reads afterwards: it is the only link between
// the object that writes and the bytes collected.
Ref<IPersistanceParametresApplicatif> PersistanceCorpusServeurs(const std::filesystem::path& AFichier) {
  return Ref<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::Create(UTF8ToString(AFichier.string()), nullptr, u"2026.0.1"));
}

}  // namespace

std::vector<std::tuple<std::string, std::string, std::string>> GrainesServeurs() {
  std::vector<std::tuple<std::string, std::string, std::string>> graines;
  // The process id in the name keeps two runs at the same time from writing over each other's
  // files.
  const auto dossier = std::filesystem::temp_directory_path() / ("corpus_serveurs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier);
  DeclarerInterfacesListeServeursAdministresADistance();

  {
    // A data server's description, and one whose product does not exist.
    TypeDescriptionApplication description{u"ORVALIS", PKB_OV, GAI_ServeurDonnees, TypeVersion{2026, 1, 0, 5},
                                           win64,      FRANCE};
    const TBytes octets = RefJsonObjectEnOctets(CreerDescriptionApplication(description));
    graines.emplace_back("description_application", "serveur", std::string(octets.begin(), octets.end()));
    graines.emplace_back("description_application", "produit_inconnu",
                         "{\"IDProduit\":\"X\",\"Produit\":\"XYZ\",\"Module\":\"GAI_Client\",\"Version\":\"1\","
                         "\"Plateforme\":\"win32\",\"Pays\":\"ITALIE\"}");
  }
  {
    const auto fichier = dossier / "console.xcfg";
    auto liste = Creer<TListeServeursAdministresADistance>(true, PersistanceCorpusServeurs(fichier), nullptr,
                                                           std::vector<uint16_t>{21200, 21201});
    // One record serves for the three additions, and fields not set again carry over: all three
    // get the same name, the ports are 21300, 21300 and 65535, and the third still has the
    // second's description. 65535 is the highest TCP port.
    TypeServeurAdministreADistance serveur;
    serveur.AdresseServeur = u"planning.exemple";
    serveur.PortServeur = 21300;
    serveur.Nom = u"Planning <Nord> & \"Sud\"";
    liste->AjouterServeur(serveur);
    serveur.AdresseServeur = u"192.0.2.7";
    serveur.Description = u"Retenue en IPv4";
    serveur.AdresseIPRetenue = AdresseSocketDeTexte(kFamilleIPv4, u"192.0.2.7:21300");
    liste->AjouterServeur(serveur);
    serveur.AdresseServeur = u"::1";
    serveur.PortServeur = 65535;
    // This address is given without a port, whereas the IPv4 one above carries ":21300", so both
    // forms of text go through the conversion.
    serveur.AdresseIPRetenue = AdresseSocketDeTexte(kFamilleIPv6, u"::1");
    liste->AjouterServeur(serveur);
    liste->SetActive(true);
    // There is no explicit save here, and the list is still alive: the input holds what the calls
    // above have put in the file by now.
    graines.emplace_back("liste_serveurs_distance", "trois", LireCorpusServeurs(fichier));
    // Written by hand because a 16-bit port cannot hold 70000; the highest value is 65535. The
    // retained address has a scope ("%2") and a port after the brackets.
    graines.emplace_back("liste_serveurs_distance", "port_illisible",
                         "<ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>True</ACTIVE><SERVEURS><SERVEUR>"
                         "<NOMDOMAINE>a</NOMDOMAINE><PORTTCP>70000</PORTTCP><FAMILLEADRESSERETENUE>23"
                         "</FAMILLEADRESSERETENUE><ADRESSERETENUE>[fe80::1%2]:1</ADRESSERETENUE></SERVEUR>"
                         "</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>");
  }
  {
    const auto fichier = dossier / "serveur.xcfg";
    auto parametres =
        Creer<TParametresConnexionServiceNTClient>(true, PersistanceCorpusServeurs(fichier), nullptr, uint16_t{21200});
    parametres->SetAdresseIP(u"controleur.exemple");
    parametres->SetPortTCP(21250);
    parametres->SetLogin(TypeLoginOffusque::Create(u"service"));
    parametres->SetMotDePasse(TypeMotDePasseOffusque::Create(u"corpus"));
    parametres->SetMethodeLogin(2);
    // Both inputs come from the same object and the same file, so the full one has to be read
    // before Reinitialiser changes the settings.
    graines.emplace_back("parametres_service_nt", "complet", LireCorpusServeurs(fichier));
    parametres->Reinitialiser();
    graines.emplace_back("parametres_service_nt", "reinitialise", LireCorpusServeurs(fichier));
  }
  {
    // The installers' file, in the form the console reads; /bin/sh stands for an installed server.
    const auto fichier = dossier / "ListeServeursAdministrables.xml";
    const Ref<IPersistanceParametresApplicatif> persistance = PersistanceCorpusServeurs(fichier);
    const Ref<IDOMNode> racine(persistance->GetNodeRoot());
    const Ref<IDOMNode> serveurs = TXMLUtils::AjouterNoeudFils(racine, u"SERVEURS");
    const Ref<IDOMNode> executables = TXMLUtils::AjouterNoeudFils(racine, u"EXECUTABLES");
    // The second path is the case of a server that is listed but whose program is absent.
    const StringView chemins[] = {u"/bin/sh", u"/nulle/part/serveur"};
    // Each path yields a SERVEUR and an EXECUTABLE node that share only CHEMINCOMPLETEXE. Version,
    // platform and country differ between the two (2026.0.1, win64, FRANCE against 2026.0.2,
    // win32, ITALIE), which shows which node a reader took a value from. The two servers have the
    // same pipe name, service identifier and GUID; only their path tells them apart.
    for (const StringView chemin : chemins) {
      const Ref<IDOMNode> serveur = TXMLUtils::AjouterNoeudFils(serveurs, u"SERVEUR");
      TXMLUtils::AjouterNoeudTexte(serveur, u"NOMTUBENOMME", u"SERVEUROV20260Tube");
      TXMLUtils::AjouterNoeudTexte(serveur, u"NOM", u"Planning");
      TXMLUtils::AjouterNoeudTexte(serveur, u"DESCRIPTIF", u"");
      TXMLUtils::AjouterNoeudTexte(serveur, u"IDENTIFIANTSERVICEWINDOWS", u"SERVEUROV20260Service1a2b3c4d");
      TXMLUtils::AjouterNoeudTexte(serveur, u"CHEMINCOMPLETEXE", chemin);
      TypeVersion{2026, 0, 1}.SerialiserDansXml(serveur);
      TXMLUtils::AjouterNoeudTexte(serveur, u"PLATEFORME", u"win64");
      TXMLUtils::AjouterNoeudTexte(serveur, u"PAYSDISTRIBUTION", u"FRANCE");
      TXMLUtils::AjouterNoeudTexte(serveur, u"GUID", u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
      const Ref<IDOMNode> executable = TXMLUtils::AjouterNoeudFils(executables, u"EXECUTABLE");
      TXMLUtils::AjouterNoeudTexte(executable, u"CHEMINCOMPLETEXE", chemin);
      TypeVersion{2026, 0, 2}.SerialiserDansXml(executable);
      TXMLUtils::AjouterNoeudTexte(executable, u"PLATEFORME", u"win32");
      TXMLUtils::AjouterNoeudTexte(executable, u"PAYSDISTRIBUTION", u"ITALIE");
    }
    // The nodes were added straight to the document, so the file is written explicitly, before it
    // is read back.
    persistance->EcrireFichier();
    graines.emplace_back("serveurs_administrables", "deux", LireCorpusServeurs(fichier));
  }
  {
    // The display settings as the console writes them (at 144 DPI, sorted on family 12, without
    // users base: no family column), and a file with family columns and values that do not read.
    const auto fichier = dossier / "affichage.xcfg";
    // The function returning 144 supplies the DPI; the width set below is given with the same
    // figure, so keep the two equal when changing either.
    auto extension = CreerPossede<TGestionASParametresAffichage>(
        nullptr, nullptr, PersistanceCorpusServeurs(fichier), [] { return 144; }, nullptr);
    TImplPersistanceColonnes& colonnes = extension->ColonnesUtilisateurs().Colonnes();
    colonnes.SetRang(u"ColUtilisateurNom", 2);
    colonnes.SetVisible(u"ColUtilisateurEmail", false);
    colonnes.SetLargeur(u"ColUtilisateurPrenom", 150, 144);
    colonnes.SetTri(u"ColUtilisateurPrenom", 1);
    // The column changes are made on the object, so this save has to come before the file is read.
    extension->Enregistrer();
    graines.emplace_back("params_aff_liste", "console", LireCorpusServeurs(fichier));
    // Values a reader may fail to convert sit beside good ones: "peut-être" as a visibility, "x"
    // as a width, and a DPI of 0 in the second section, where scaling by the DPI would divide by
    // zero. One sort entry has a "/12" suffix and the other has none. The text declares UTF-8, so
    // this source must stay in that encoding for the accented letter to match.
    graines.emplace_back(
        "params_aff_liste", "familles",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.1\"><ParamsAffListeUtilisateurs "
        "VERSION=\"1\">"
        "<DPI>96</DPI><ColonneTri>ColUtilisateurFamille/12</ColonneTri><ColonneTri>ColUtilisateurNom</ColonneTri>"
        "<ListeColonnes><ColUtilisateurNom><Rang>1</Rang><Visibilite>peut-être</Visibilite><Largeur>x</Largeur>"
        "</ColUtilisateurNom><ColUtilisateurFamille12><Rang>26</Rang><Visibilite>-1</Visibilite><Largeur>180"
        "</Largeur></ColUtilisateurFamille12><ColUtilisateurFamille2><Visibilite>0</Visibilite>"
        "</ColUtilisateurFamille2></ListeColonnes><IdentFamilleUtiCumul>2</IdentFamilleUtiCumul>"
        "<IdentFamilleUtiCourante>12</IdentFamilleUtiCourante><FamilleAvecCumul>True</FamilleAvecCumul>"
        "</ParamsAffListeUtilisateurs><ParamsAffListeSauvergardes VERSION=\"1\"><DPI>0</DPI><ListeColonnes>"
        "<ColSA_Matiere><Largeur>90</Largeur></ColSA_Matiere></ListeColonnes></ParamsAffListeSauvergardes></ROOT>");
  }
  // With an error code, a failed removal does not throw, so the inputs already collected are still
  // returned. The blocks have ended by now, and with them their local references to the settings
  // objects.
  std::error_code ignore;
  std::filesystem::remove_all(dossier, ignore);
  return graines;
}

}  // namespace orv::fuzz
