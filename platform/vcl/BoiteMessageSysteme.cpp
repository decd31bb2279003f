/*
 * Shows a message box whose buttons are chosen by the flags and turns the click into a numeric
 * answer. One table gives each button its answer, its toolkit button and its caption, and both
 * roads of MessageBoxSysteme read it, so an installed answerer is given the captions a person
 * would see. The answerer is shared by the whole process and looked up at each call; while one is
 * set, no window is made.
 */
#include "platform/vcl/BoiteMessageSysteme.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

TRepondeurBoiteMessageSysteme gRepondeurBoitesSysteme;

// The buttons of each kind of box, with their answers and default captions.
struct BoutonBoiteSysteme {
  int32_t Reponse;
  QMessageBox::StandardButton Standard;
  const char16_t* Libelle;
};

std::vector<BoutonBoiteSysteme> BoutonsBoiteSysteme(uint32_t ADrapeaux) {
  const BoutonBoiteSysteme ok{IDOK, QMessageBox::Ok, u"OK"};
  const BoutonBoiteSysteme annuler{IDCANCEL, QMessageBox::Cancel, u"Annuler"};
  const BoutonBoiteSysteme oui{IDYES, QMessageBox::Yes, u"&Oui"};
  const BoutonBoiteSysteme non{IDNO, QMessageBox::No, u"&Non"};
  const BoutonBoiteSysteme reessayer{IDRETRY, QMessageBox::Retry, u"&Recommencer"};
  // For MB_YESNO with MB_ICONWARNING, 0x34 & 0xF is 4: Yes and No. Values without a case get the
  // OK button, so the list is never empty, which back() in MessageBoxSysteme needs.
  switch (ADrapeaux & 0xF) {
    case MB_OKCANCEL: return {ok, annuler};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, QMessageBox::Abort, u"&Abandonner"}, reessayer, {IDIGNORE, QMessageBox::Ignore, u"&Ignorer"}};
    case MB_YESNOCANCEL: return {oui, non, annuler};
    case MB_YESNO: return {oui, non};
    case MB_RETRYCANCEL: return {reessayer, annuler};
    case MB_CANCELTRYCONTINUE:
      // The toolkit has no standard button for the last two answers: RestoreDefaults and Apply are
      // borrowed, and their captions replaced when the box is built.
      return {annuler,
              {IDTRYAGAIN, QMessageBox::RestoreDefaults, u"&Réessayer"},
              {IDCONTINUE, QMessageBox::Apply, u"&Continuer"}};
    default: return {ok};
  }
}

QMessageBox::Icon IconeBoiteSysteme(uint32_t ADrapeaux) {
  switch (ADrapeaux & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int32_t MessageBoxSysteme(StringView ATitre, StringView ATexte, uint32_t ADrapeaux,
                          const TypeLibellesBoutons& ALibelles) {
  const std::vector<BoutonBoiteSysteme> boutons = BoutonsBoiteSysteme(ADrapeaux);
  const auto libelle = [&ALibelles](const BoutonBoiteSysteme& AB) {
    // Answers count from 1 and entries from 0: IDYES, 6, reads entry 5, and IDCONTINUE, 11, the
    // last one.
    const String& nom = ALibelles[static_cast<size_t>(AB.Reponse - 1)];
    return nom.empty() ? String(AB.Libelle) : nom;
  };
  // Closing the box is the Cancel button when there is one, else the last.
  int32_t fermeture = boutons.back().Reponse;
  for (const BoutonBoiteSysteme& b : boutons)
    if (b.Reponse == IDCANCEL) fermeture = IDCANCEL;
  if (gRepondeurBoitesSysteme) {
    TDemandeBoiteMessageSysteme demande{String(ATitre), String(ATexte), ADrapeaux, {}};
    for (const BoutonBoiteSysteme& b : boutons) demande.Libelles.push_back(libelle(b));
    // The answer may install the next answerer: it is taken before it runs.
    TRepondeurBoiteMessageSysteme repondeur = gRepondeurBoitesSysteme;
    return repondeur(demande);
  }
  QMessageBox boite(IconeBoiteSysteme(ADrapeaux), VersQString(ATitre), VersQString(ATexte));
  boite.setWindowModality(Qt::ApplicationModal);
  for (const BoutonBoiteSysteme& b : boutons) {
    QAbstractButton* bouton = boite.addButton(b.Standard);
    bouton->setText(VersQString(libelle(b)));
    // The button carries its answer itself, since the toolkit's standard button values are not the
    // ID values returned here.
    bouton->setProperty("orv_reponse", b.Reponse);
  }
  boite.exec();
  if (QAbstractButton* clique = boite.clickedButton()) {
    const QVariant reponse = clique->property("orv_reponse");
    if (reponse.isValid()) return reponse.toInt();
  }
  return fermeture;
}

void RemplacerBoitesMessagesSysteme(TRepondeurBoiteMessageSysteme ARepondeur) {
  gRepondeurBoitesSysteme = std::move(ARepondeur);
}

}  // namespace orv
