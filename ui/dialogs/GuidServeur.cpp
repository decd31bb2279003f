/*
 * Finds a server's identifier and hands it to the read-only text window. AfficherGuidServeur gets
 * the two tables from the entity's users base, TexteGuidServeur picks the text from them.
 */
#include "ui/dialogs/GuidServeur.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASBaseUTI.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/win/Ressources.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/dialogs/FicheTexteSansEdition.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

String TexteGuidServeur(const TXiServeurDonnees* AServeursDonnees, const TXiServeurSecondaire* ASecondaires,
                        uint32_t ANumeroServeurDonnees, uint32_t ANumeroServeurSecondaire, StringView ATexte) {
  String texte(ATexte);
  if (texte.empty()) {
    // A remote server number takes precedence: with data server 3 and remote server 7, only record
    // 7 is read. If it is missing the text stays empty; the data server's identifier is not used
    // instead.
    if (ANumeroServeurSecondaire != 0) {
      TypeServeurSecondaire serveur;
      if (ASecondaires && ASecondaires->LireServeurSecondaire(ANumeroServeurSecondaire, serveur)) texte = serveur.GUID;
    } else {
      TypeServeurDonnees serveur;
      if (AServeursDonnees && AServeursDonnees->LireServeurDonnees(ANumeroServeurDonnees, serveur))
        texte = serveur.GUID;
    }
  }
  // An empty identifier makes no switch.
  if (OptionsLibrairies().EspionStructureKerbel && !texte.empty()) texte = u"-Serveur \"" + texte + u"\"";
  return texte;
}

void AfficherGuidServeur(TGestionServeurAdministre* AEntite, uint32_t ANumeroServeurDonnees,
                         uint32_t ANumeroServeurSecondaire, StringView ATexte) {
  TBaseXiUTI* base = nullptr;
  // The entity, its extension and the users management may each be null. The base then stays null,
  // both tables are passed as null, and the window still opens, with ATexte or an empty text.
  if (const TGestionASBaseUTI* extension = AEntite ? AEntite->Get<TGestionASBaseUTI>() : nullptr;
      extension && extension->GestionBaseUtilisateurs())
    base = extension->GestionBaseUtilisateurs()->GetBaseXiUTI();
  const String texte = TexteGuidServeur(base ? base->GetTable<TXiServeurDonnees>() : nullptr,
                                        base ? base->GetTable<TXiServeurSecondaire>() : nullptr, ANumeroServeurDonnees,
                                        ANumeroServeurSecondaire, ATexte);
  AfficherTexteSansEdition(LoadResString(RS_TitreGuid), texte);
}

}  // namespace orv
