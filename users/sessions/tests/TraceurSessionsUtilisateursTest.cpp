/*
 * Checks the session tracer's journal line by line: the daily file, the time stamp with its
 * offset, the wording of each operation and what happens when a write fails. Most tests go through
 * TraceurSessionsTemporaire, whose clock stands still, so expected lines can be written out in
 * full. The time zone comes from the TZ variable and has to be set before the tracer is created,
 * because switching it on already writes a line. The last test builds its tracer by hand, to see
 * it switched off and then failing.
 */
#include "users/sessions/TraceurSessionsUtilisateurs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "tests/support/AttendreException.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "users/sessions/tests/SessionsEssais.h"

namespace orv {
namespace {

using test::TraceurSessionsTemporaire;

// A constant id lets the expected lines below be plain literals.
constexpr Guid kIdTraceurEssai = Guid::Litteral("{0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F}");

class TraceurSessionsUtilisateursTest : public ::testing::Test {
protected:
  void TearDown() override {
    // TZ is put back before tzset, which makes the C library read it again; otherwise the zone of
    // this test would remain in force for the next ones.
    FEnvironnement.Restaurer();
    tzset();
  }
  void Zone(const char* AZone) {
    FEnvironnement.Definir("TZ", AZone);
    // Changing the variable is not enough: tzset applies it to the C library's local time.
    tzset();
  }
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(TraceurSessionsUtilisateursTest, DailyFileAndLocalStampWithItsOffset) {
  // The clock gives 10:00 local time in every zone, so only the offset changes. On 1 March Paris
  // is at +01:00 and Montreal at -05:00, both on winter time, and UTC is written Z rather than
  // +00:00.
  const struct {
    const char* Zone;
    const char* Debut;
  } cas[] = {
      {"Europe/Paris", "2026-03-01T10:00:00.000+01:00 : "},
      {"America/Montreal", "2026-03-01T10:00:00.000-05:00 : "},
      {"UTC", "2026-03-01T10:00:00.000Z : "},
  };
  for (const auto& c : cas) {
    Zone(c.Zone);
    // A new temporary folder for each zone, so the file holds just the two lines compared below.
    TraceurSessionsTemporaire traces;
    traces.Traceur().TracerPurge(3, 1);
    // Switching on wrote the first line.
    const std::string attendu = std::string(c.Debut) + "Trace activée\r\n" + c.Debut +
                                "Purge vieilles sessions gelées (nb sessions ouvertes : 3; nb sessions gelées : 1)\r\n";
    EXPECT_EQ(traces.Lire(), attendu) << c.Zone;
  }
}

TEST_F(TraceurSessionsUtilisateursTest, MessagesOfEachOperation) {
  Zone("UTC");
  // The ident -2 appears in the journal as unsigned: 4294967296 - 2 = 4294967294.
  TQuiAdminServeur admin(-2);
  test::TQuiSessionsEssai personne(nullptr, 0, 17);
  // The last argument of the two filling operations is the number of fillers left, and it changes
  // the wording. With 2 left the start line gives the count instead of the user, and the end line
  // reads "Suite" rather than "Fin". A null session is written as "null".
  const struct {
    std::function<void(TTraceurSessionsUtilisateurs&)> Action;
    const char* Ligne;
  } cas[] = {
      {[](auto& ATraceur) { ATraceur.TracerSessionLocale(kIdTraceurEssai); },
       "La session {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F} est affectée à la session locale"},
      {[&](auto& ATraceur) { ATraceur.TracerRemplissage(nullptr, &admin, 2); },
       "Remplissage de la session null (reste 2 remplisseurs à appeler)"},
      {[&](auto& ATraceur) { ATraceur.TracerRemplissage(nullptr, &personne, 0); },
       "Remplissage de la session null (utilisateur : DUPONT Jeanne)"},
      {[&](auto& ATraceur) { ATraceur.TracerFinRemplissage(nullptr, &personne, 0); },
       "Fin du remplissage de la session null de l'utilisateur DUPONT Jeanne"},
      {[&](auto& ATraceur) { ATraceur.TracerFinRemplissage(nullptr, &admin, 2); },
       "Suite du remplissage de la session null de l'utilisateur genre=255, ident=4294967294 (il reste 2 "
       "remplisseurs à appeler)"},
      {[](auto& ATraceur) { ATraceur.TracerSessionMemorisee(kIdTraceurEssai, 2, 0); },
       "Nouvelle session mémorisée : {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F} (nb sessions ouvertes : 2; nb sessions "
       "gelées : 0)"},
      {[](auto& ATraceur) { ATraceur.TracerSessionInvalide(kIdTraceurEssai); },
       "La session {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F} est invalide"},
      {[](auto& ATraceur) { ATraceur.TracerSessionDegelee(kIdTraceurEssai, 1, 2); },
       "La session {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F} est dégelée (nb sessions ouvertes : 1; nb sessions gelées : "
       "2)"},
      {[](auto& ATraceur) { ATraceur.TracerSessionGelee(kIdTraceurEssai, 1, 2); },
       "La session {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F} est gelée (nb sessions ouvertes : 1; nb sessions gelées : "
       "2)"},
      {[](auto& ATraceur) { ATraceur.TracerSessionDesenregistree(kIdTraceurEssai, 1, 2); },
       "La session {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F} n'est plus enregistrée (nb sessions ouvertes : 1; nb "
       "sessions gelées : 2)"},
      {[](auto& ATraceur) { ATraceur.TracerSuppression(kIdTraceurEssai); },
       "Suppression de la session {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F}"},
      {[](auto& ATraceur) { ATraceur.TracerSessionInvalideAcces(kIdTraceurEssai); },
       "Session invalide : {0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F}"},
  };
  TraceurSessionsTemporaire traces;
  // Skips the activation line. Each case then compares only what was added after this offset, and
  // the exact match proves that an operation writes one line and no more.
  size_t lu = traces.Lire().size();
  for (const auto& c : cas) {
    c.Action(traces.Traceur());
    const std::string contenu = traces.Lire();
    EXPECT_EQ(contenu.substr(lu), std::string("2026-03-01T10:00:00.000Z : ") + c.Ligne + "\r\n");
    lu = contenu.size();
  }
}

TEST_F(TraceurSessionsUtilisateursTest, CreationAndCurrentSessionLines) {
  Zone("UTC");
  TraceurSessionsTemporaire traces;
  const Guid jeton = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");
  const auto session = test::CreerSessionEssai(gsClientHttp, CreerPossede<TQuiAdminServeur>(-2), {}, jeton);
  const String id = session->GetId().ToString();
  // The token appears as its eight-character fingerprint, not as its text.
  const std::string creation = UTF8Encode(u"Création de la session " + id +
                                          u" de genre ClientHttp (utilisateur : genre=255, ident=4294967294) avec le "
                                          u"token de reconnexion " +
                                          EmpreinteJetonReconnexion(jeton) + u"\r\n");
  EXPECT_NE(traces.Lire().find(creation), std::string::npos) << traces.Lire();
  EXPECT_EQ(EmpreinteJetonReconnexion(jeton).size(), 8u);

  // The current-session switch is off at creation.
  const size_t avant = traces.Lire().size();
  // Session changes have a switch of their own: the tracer is on, yet this call leaves the journal
  // at the same size.
  traces.Traceur().TracerChangementSessionCourante(nullptr, session.get(), 1);
  EXPECT_EQ(traces.Lire().size(), avant);
  traces.Traceur().SetTracerChangementSessionCourante(true);
  // The line about an invalid session says "Session invalide" in place of its details, and tracing
  // it does not raise although the guard refuses its identity. Invalider writes a line too, hence
  // the search instead of a size check.
  session->Invalider();
  traces.Traceur().TracerChangementSessionCourante(nullptr, session.get(), 1);
  EXPECT_NE(
      traces.Lire().find("Changement de session courante : null - > Session invalide (niveau impersonnalisation = 1)"),
      std::string::npos);
}

TEST_F(TraceurSessionsUtilisateursTest, SwitchedOffWritesNothingAndFailuresByOperation) {
  test::DossierTemporaire dossier;
  const auto fournisseur = Creer<test::TFournisseurDossierSessionsEssai>(dossier.Sous(""));
  const auto traceur = Creer<test::TTraceurSessionsEssai>(Ref<IFournisseurDossierTraces>(fournisseur));
  // The folder is asked for in the constructor, even while the tracer is off; the count is still 1
  // at the end, after all the traces.
  EXPECT_EQ(fournisseur->FAppels, 1);
  EXPECT_FALSE(traceur->EstActif());
  traceur->TracerPurge(1, 1);
  traceur->TracerSuppression(kIdTraceurEssai);
  // While the tracer is off, operations do not even create the file.
  EXPECT_FALSE(std::filesystem::exists(dossier / "Journaux/SessionsUtilisateurs/2026-03-01.log"));

  traceur->ModifierActif(true);
  // Set after the switch-on, whose own line has to be written without error.
  traceur->FEchec = true;
  TQuiAdminServeur admin(-2);
  // The filling and local-session operations absorb the write error, so a full disk does not
  // disturb their caller.
  traceur->TracerRemplissage(nullptr, &admin, 0);
  traceur->TracerSessionLocale(kIdTraceurEssai);
  traceur->TracerChangementSessionCourante(nullptr, nullptr, 0);
  // The recording of a session and the refused access let the same error through, so their callers
  // must expect it.
  test::AttendreException([&] { traceur->TracerSessionMemorisee(kIdTraceurEssai, 1, 0); }, u"Disque plein");
  test::AttendreException([&] { traceur->TracerSessionInvalideAcces(kIdTraceurEssai); }, u"Disque plein");
  EXPECT_EQ(fournisseur->FAppels, 1);
}

}  // namespace
}  // namespace orv
