// What a data server sends the console about its own link to the network controller, about its
// publication and about its backups, as the connection, publication and backup clients read it: the
// answers of its connection service (the controller's address and port, the state of the link), of
// its publication service (the publication state), of its backup service (the archive and backup
// settings, the list of backups and archives), of its security service (the security settings with
// their nine lists of IP blocks, the workstations seen, the saturation dates) and of its
// remote-administration service (the settings, the allowed blocks, the message), read through their
// parameter serialisers as the services'
// proxies read them, and the arguments of its two questions, read the same way, from which the
// connection client words the question it shows. Whatever the bytes: only the formatter's expected errors come out; a
// record read writes back and reads again the same; and a question always opens and ends with the
// system's own sentences, with every name and address the server sent inserted as it is (a "%s"
// among them is not expanded).
#include <cstddef>
#include <cstdint>

#include "administration/extensions/GestionASConnexionServeur.h"
#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "administration/extensions/ServiceASPublicationServeur.h"
#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "fuzz/Commun.h"
#include "fuzz/ValeursParametres.h"

namespace {

using namespace orv;

// Written back, the record reads again whole and the same.
template <class R, class Egal>
void VerifierRelecture(const R& ALu, Egal AEgal) {
  const TBytes ecrits = fuzz::EcrireValeurParametre(ALu);
  R relu;
  size_t position = 0;
  ORV_FUZZ_VERIFIER(fuzz::LireValeurParametre(ecrits, position, relu) && position == ecrits.size());
  ORV_FUZZ_VERIFIER(AEgal(relu, ALu));
}

// Records compared by what they write: every field counts, a NaN date included.
template <class R>
bool MemesOctets(const R& AGauche, const R& ADroite) {
  return fuzz::EcrireValeurParametre(AGauche) == fuzz::EcrireValeurParametre(ADroite);
}

bool Contient(StringView ATexte, StringView AMorceau) { return ATexte.find(AMorceau) != StringView::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser();
  const TBytes octets = fuzz::Octets(AOctets, ATaille);
  // The first byte says what the rest is.
  if (octets.empty()) return 0;
  size_t position = 1;
  switch (octets[0] & 7) {
    case 0: {
      TypeParametresConnexion parametres;
      if (!fuzz::LireValeurParametre(octets, position, parametres)) return 0;
      VerifierRelecture(parametres, [](const TypeParametresConnexion& AGauche, const TypeParametresConnexion& ADroite) {
        return AGauche.AdresseIp == ADroite.AdresseIp && AGauche.PortTcp == ADroite.PortTcp;
      });
      break;
    }
    case 1: {
      TypeInfosEtatInformationsConnexion etat;
      if (!fuzz::LireValeurParametre(octets, position, etat)) return 0;
      VerifierRelecture(etat, [](const TypeInfosEtatInformationsConnexion& AGauche,
                                 const TypeInfosEtatInformationsConnexion& ADroite) {
        return AGauche.Actif == ADroite.Actif && AGauche.EnRecherche == ADroite.EnRecherche &&
               AGauche.Connecte == ADroite.Connecte &&
               AGauche.ReconnexionAutomatique == ADroite.ReconnexionAutomatique &&
               AGauche.GUIDNonValide == ADroite.GUIDNonValide;
      });
      break;
    }
    case 2: {
      bool posteChange = false;
      bool adressesChangees = false;
      String ancienPoste, nouveauPoste, anciennes, nouvelles;
      if (!fuzz::LireValeurParametre(octets, position, posteChange) ||
          !fuzz::LireValeurParametre(octets, position, ancienPoste) ||
          !fuzz::LireValeurParametre(octets, position, nouveauPoste) ||
          !fuzz::LireValeurParametre(octets, position, adressesChangees) ||
          !fuzz::LireValeurParametre(octets, position, anciennes) ||
          !fuzz::LireValeurParametre(octets, position, nouvelles))
        return 0;
      const String texte = TexteConfirmationPosteOuAdressesIP(posteChange, ancienPoste, nouveauPoste, adressesChangees,
                                                              anciennes, nouvelles);
      ORV_FUZZ_VERIFIER(
          texte.starts_with(u"Lors de son dernier lancement ce planning était associé à un autre "
                            u"poste.\r\nLe lancement depuis ce poste aura pour effet de réinitialiser "));
      ORV_FUZZ_VERIFIER(texte.ends_with(u").\r\nConfirmez-vous le lancement ?"));
      if (posteChange) ORV_FUZZ_VERIFIER(Contient(texte, ancienPoste) && Contient(texte, nouveauPoste));
      if (!posteChange || adressesChangees) ORV_FUZZ_VERIFIER(Contient(texte, anciennes) && Contient(texte, nouvelles));
      break;
    }
    case 4: {
      TypeInfosEtatServeur etat;
      if (!fuzz::LireValeurParametre(octets, position, etat)) return 0;
      VerifierRelecture(etat, [](const TypeInfosEtatServeur& AGauche, const TypeInfosEtatServeur& ADroite) {
        return AGauche.IdentServeurDonnees == ADroite.IdentServeurDonnees && AGauche.Actif == ADroite.Actif &&
               AGauche.BaseChargee == ADroite.BaseChargee && AGauche.ModeExclusif == ADroite.ModeExclusif;
      });
      break;
    }
    case 3: {
      String ancienne;
      bool plusieurs = false;
      if (!fuzz::LireValeurParametre(octets, position, ancienne) ||
          !fuzz::LireValeurParametre(octets, position, plusieurs))
        return 0;
      const String texte = TexteConfirmationReInitialisationAdresseEcoute(ancienne, plusieurs);
      ORV_FUZZ_VERIFIER(texte.starts_with(u"Impossible d'écouter sur l'adresse IP " + ancienne +
                                          u" (elle ne correspond pas à ce poste).\r\n"));
      ORV_FUZZ_VERIFIER(texte.ends_with(plusieurs ? StringView(u"paramètres de publication.")
                                                  : StringView(u"en réinitialisant cette adresse ?")));
      break;
    }
    case 5: {
      TypeParametresArchivage archivage;
      TypeParametresSauvegarde sauvegarde;
      bool contexteSAV = false;
      if (!fuzz::LireValeurParametre(octets, position, archivage) ||
          !fuzz::LireValeurParametre(octets, position, sauvegarde) ||
          !fuzz::LireValeurParametre(octets, position, contexteSAV))
        return 0;
      VerifierRelecture(archivage, MemesOctets<TypeParametresArchivage>);
      VerifierRelecture(sauvegarde, MemesOctets<TypeParametresSauvegarde>);
      break;
    }
    case 6: {
      TArrayOfTypeAffichageListeArchi liste;
      if (!fuzz::LireValeurParametre(octets, position, liste)) return 0;
      VerifierRelecture(liste, MemesOctets<TArrayOfTypeAffichageListeArchi>);
      break;
    }
    case 7: {
      // Bit 3 of the first byte: the remote-administration answer rather than the security cache's
      // three reads, in the order the cache makes them.
      if ((octets[0] & 8) != 0) {
        TypeParametresAdministrationDistance parametres;
        TypeBlocsIp blocs;
        String message;
        if (!fuzz::LireValeurParametre(octets, position, parametres) ||
            !fuzz::LireValeurParametre(octets, position, blocs) ||
            !fuzz::LireValeurParametre(octets, position, message))
          return 0;
        VerifierRelecture(parametres, MemesOctets<TypeParametresAdministrationDistance>);
        VerifierRelecture(blocs, MemesOctets<TypeBlocsIp>);
        break;
      }
      int32_t niveau = 0;
      bool filtrage = false;
      bool parInterdiction = false;
      TypeParametreInterdictionApplication interdiction;
      TypeBlocsIpBlacklistage blocs;
      bool consistant = false;
      TArrayIPsPosteConnecte postes;
      TArrayDatesSaturation dates;
      if (!fuzz::LireValeurParametre(octets, position, niveau) ||
          !fuzz::LireValeurParametre(octets, position, filtrage) ||
          !fuzz::LireValeurParametre(octets, position, parInterdiction) ||
          !fuzz::LireValeurParametre(octets, position, interdiction) ||
          !fuzz::LireValeurParametre(octets, position, blocs) ||
          !fuzz::LireValeurParametre(octets, position, consistant))
        return 0;
      VerifierRelecture(blocs, MemesOctets<TypeBlocsIpBlacklistage>);
      if (!fuzz::LireValeurParametre(octets, position, postes) || !fuzz::LireValeurParametre(octets, position, dates))
        return 0;
      VerifierRelecture(postes, MemesOctets<TArrayIPsPosteConnecte>);
      VerifierRelecture(dates, MemesOctets<TArrayDatesSaturation>);
      break;
    }
    default: break;
  }
  return 0;
}
