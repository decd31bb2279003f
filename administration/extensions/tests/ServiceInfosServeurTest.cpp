// What a data server answers about its connected sessions, as the console reads it: the array of
// session records in their field order, pinned by a byte fixture, and an array whose count the bytes
// do not hold refused before anything is allocated for it.
#include <gtest/gtest.h>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/extensions/ServiceInfosServeur.h"
#include "comm/DeclarerClassesComm.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "platform/rtl/Stream.h"
#include "system/DeclarerClassesSysteme.h"

namespace orv {
namespace {

class ReponseInfosServeur : public testing::Test {
protected:
  ReponseInfosServeur() {
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesAdministration();
  }

  // The array as the service's proxy reads its out parameter; raises on damaged bytes.
  static TAffUtilisateurConnecteDynArray Lire(const TBytes& AOctets) {
    const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<TAffUtilisateurConnecteDynArray>());
    TBytesStream flux(AOctets);
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"ATableau");
    TAffUtilisateurConnecteDynArray valeur;
    try {
      serialisateur->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(formateur), TFSTout::Classe(), false);
    } catch (...) {
      serialisateur->LibererConteneur(conteneur, true);
      throw;
    }
    serialisateur->CopierValeur(conteneur->AdresseValeur(), &valeur, false);
    serialisateur->LibererConteneur(conteneur, false);
    EXPECT_EQ(flux.Position(), static_cast<int64_t>(AOctets.size()));
    return valeur;
  }
  static TBytes Ecrire(const TAffUtilisateurConnecteDynArray& AValeur) {
    const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<TAffUtilisateurConnecteDynArray>());
    TBytesStream flux;
    {
      TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
      TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"ATableau");
      serialisateur->CopierValeur(&AValeur, conteneur->AdresseValeur(), false);
      serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(formateur), TFSTout::Classe(), false);
      serialisateur->LibererConteneur(conteneur, false);
    }
    return flux.Bytes();
  }
};

// One direct client in exclusive mode, as the server writes it.
constexpr uint8_t kUneSession[] = {
    0x01, 0x00, 0x00, 0x00,                                // one record
    0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 0x00,              // sort value, visible, expanded, expandable
    0x07, 0x00, 0x00, 0x00, 0x01,                          // parent, direct connection
    0x00, 0x00, 0x00, 0xA1, 0x00, 0x00, 0x00, 0x40,        // relay's identifier
    0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,        //
    0x00, 0x00, 0x00, 0xB1, 0x00, 0x00, 0x00, 0x40,        // session's identifier
    0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,        //
    0x2A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04,              // user, kind of client, status, product
    0x05, 0x00, 0x00, 0x00, 0x50, 0x43, 0x20, 0x3A, 0x31,  // workstation "PC :1"
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // space, version text
    0x04, 0x00, 0x00, 0x00, 0x4C, 0xC3, 0xA9, 0x61,        // identity "Léa"
    0x00, 0x00, 0x00, 0x00, 0x00, 0x02,                    // base, kind of base, kind of user
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,        // connection time 1.5
    0x01, 0x00,                                            // exclusive, exclusive mode prevented
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // seven texts
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x00,                                                                                // kind of row
    0x04, 0x00, 0x00, 0x00, 0xEA, 0x07, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,              // version 2026.1
    0x03, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,                                      // .3.7
};

TEST_F(ReponseInfosServeur, TheRecordsComeInTheirFieldOrder) {
  const TBytes octets(std::begin(kUneSession), std::end(kUneSession));
  const TAffUtilisateurConnecteDynArray sessions = Lire(octets);
  ASSERT_EQ(sessions.size(), 1u);
  const TypeAffUtilisateurConnecte& s = sessions[0];
  EXPECT_EQ(s.ValeurTri, 0x11223344u);
  EXPECT_TRUE(s.Visible);
  EXPECT_EQ(s.Pere, 7u);
  EXPECT_TRUE(s.ConnexionDirecte);
  EXPECT_EQ(s.IdentifiantPasserelle, Guid::Litteral("{A1000000-0000-4000-8000-000000000001}"));
  EXPECT_EQ(s.IdSession, Guid::Litteral("{B1000000-0000-4000-8000-000000000005}"));
  EXPECT_EQ(s.IdentUtilisateur, 42u);
  EXPECT_EQ(s.GenreClient, GAI_Client);
  EXPECT_EQ(s.Statut, AutoriseModif);
  EXPECT_EQ(s.Produit, PKB_OV);
  EXPECT_EQ(s.Poste, u"PC :1");
  EXPECT_EQ(s.StrIdentite, u"Léa");
  EXPECT_EQ(s.GenreUtilisateur, 2);
  EXPECT_EQ(s.HeureConnexion, 1.5);
  EXPECT_TRUE(s.ModeExclusif);
  EXPECT_FALSE(s.ModeExclusifVerrouille);
  EXPECT_EQ(s.Version, (TypeVersion{2026, 1, 3, 7}));
  EXPECT_EQ(Ecrire(sessions), octets);
}

TEST_F(ReponseInfosServeur, ACountTheBytesDoNotHoldIsRefused) {
  // A billion records announced, one record's bytes sent.
  TBytes octets(std::begin(kUneSession), std::end(kUneSession));
  octets[0] = 0x00;
  octets[3] = 0x40;
  try {
    Lire(octets);
    ADD_FAILURE() << "read";
  } catch (const Exception& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  // A truncated record likewise.
  octets.assign(std::begin(kUneSession), std::end(kUneSession) - 3);
  EXPECT_THROW(Lire(octets), Exception);
}

}  // namespace
}  // namespace orv
