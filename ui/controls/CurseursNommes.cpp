/*
 * Ties the console's cursor numbers to the names of their resources and loads them into the
 * screen's cursor list. The built-in pictures are declared in the program's module first;
 * EnregistrerCurseursNommes then walks the table and looks up each name in the module it is given.
 * Controls refer to a cursor by number only, so the table is the one link between number and
 * picture.
 */
#include "ui/controls/CurseursNommes.h"

#include <array>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

std::span<const TRessourceIntegree> RessourcesControles();

namespace {

// The size must follow the list: a larger one would leave zeroed entries at the end, with number 0
// and no name, which the loading loop would register too.
constexpr std::array<TCurseurNomme, 42> kCurseursNommes{{
    {1, u"CurseurDoubleClic"},
    {2, u"CurseurClicDroit"},
    {3, u"CurseurFlecheAvecPoigneeVersLeBas"},
    {4, u"CurseurFlecheAvecPoigneeVersLeHaut"},
    {5, u"CurseurFlecheAvecPoigneeDoubleVerticale"},
    {6, u"CurseurFlecheAvecPoigneeVersLaDroite"},
    {7, u"CurseurFlecheAvecPoigneeVersLaGauche"},
    {8, u"CurseurFlecheAvecPoigneeDoubleHorizontale"},
    {9, u"CurseurAbsence"},
    {10, u"CurseurRetard"},
    {11, u"CurseurEclusion"},
    {12, u"CurseurSensInterdit"},
    {13, u"CurseurPinceau"},
    {14, u"CurseurPinceauBleu"},
    {15, u"CurseurPinceauMagenta"},
    {16, u"CurseurPinceauViolet"},
    {17, u"CurseurPinceauBleuClair"},
    {18, u"CurseurPinceauOrange"},
    {19, u"CurseurPinceauRouge"},
    {20, u"CurseurPinceauVert"},
    {21, u"CurseurCliclong"},
    {22, u"CurseurMainOuverte"},
    {23, u"CurseurCreationCours"},
    {24, u"CurseurInfirmerie"},
    {25, u"CurseurClic"},
    {26, u"CurseurPinceauGris"},
    {27, u"CurseurAssistantActive"},
    {28, u"CurseurPeriodeCloturee"},
    {29, u"CurseurPinceauBlanc"},
    {30, u"CurseurCtrl+Clic"},
    {31, u"CurseurInclureDans"},
    {32, u"CurseurDeplacerIci"},
    {33, u"CurseurCalcul2"},
    {34, u"CurseurDevoirCloture"},
    {35, u"CurseurSilhouetteEleve"},
    {36, u"CurseurAppelVerrouille"},
    {37, u"CurseurSeuil"},
    {38, u"CurseurActionImpossible"},
    {39, u"CurseurChangerGroupe"},
    {40, u"CurseurChangerListe"},
    {41, u"CurseurChangerOrdre"},
    {42, u"CurseurSuppression"},
}};

}  // namespace

// The span views a constant static table, so it stays valid for the whole run.
std::span<const TCurseurNomme> CurseursNommes() { return kCurseursNommes; }

void DeclarerRessourcesControles() { DeclarerRessourcesModule(HInstance(), RessourcesControles()); }

void EnregistrerCurseursNommes(HMODULE AModule) {
  for (const TCurseurNomme& c : kCurseursNommes) {
    const std::optional<TCurseurEcran> curseur = ChargerCurseurRessource(AModule, c.Nom);
    // A failed load still defines the number, with a default-constructed cursor, and the loop goes
    // on to the next name.
    Screen().DefinirCurseur(c.Numero, curseur ? *curseur : TCurseurEcran{});
  }
}

}  // namespace orv
