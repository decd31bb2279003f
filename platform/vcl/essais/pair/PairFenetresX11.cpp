// Another program's windows for the tests of the foreign windows: given the X identifier of one of the
// test's windows, it maps a window transient for it ("Fenêtre possédée", class OrvPairPossedee) and a
// window owned by nobody ("Fenêtre libre", class OrvPairLibre), both taking WM_DELETE_WINDOW. It
// writes "pret <owned> <free>" once the server holds both, then one line for each client message it
// receives ("WM_DELETE_WINDOW possedee", "WM_DELETE_WINDOW libre", "autre"), and ends with 0 after
// the owned window's close request. Usage: orv_pair_fenetres_x11 <window id> [--teamviewer].
//
// With --teamviewer it also maps a third window transient for the test's, of class
// "TeamViewer_Essai" (a utility window of other software: "WM_DELETE_WINDOW teamviewer"), writes
// "pret <owned> <free> <teamviewer>", and no close request ends it: it waits for "sync" on its
// standard input, then makes a round trip to the server, writes the client messages that came
// before it and "fin", and ends with 0 (its input's end ends it too).
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atome(xcb_connection_t* AConnexion, const char* ANom) {
  xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(
      AConnexion, xcb_intern_atom(AConnexion, 0, static_cast<uint16_t>(std::strlen(ANom)), ANom), nullptr);
  const xcb_atom_t atome = reponse ? reponse->atom : XCB_ATOM_NONE;
  std::free(reponse);
  return atome;
}

void Texte(xcb_connection_t* AConnexion, xcb_window_t AFenetre, xcb_atom_t AAtome, xcb_atom_t AType,
           const std::string& AValeur) {
  xcb_change_property(AConnexion, XCB_PROP_MODE_REPLACE, AFenetre, AAtome, AType, 8,
                      static_cast<uint32_t>(AValeur.size()), AValeur.data());
}

xcb_window_t CreerFenetre(xcb_connection_t* AConnexion, const xcb_screen_t& AEcran, int16_t AX,
                          const std::string& AClasse, const std::string& ATitre, xcb_atom_t AProtocoles,
                          xcb_atom_t ASuppression, xcb_atom_t ANomUtf8, xcb_atom_t AUtf8) {
  const xcb_window_t fenetre = xcb_generate_id(AConnexion);
  const uint32_t valeurs[] = {AEcran.white_pixel};
  xcb_create_window(AConnexion, XCB_COPY_FROM_PARENT, fenetre, AEcran.root, AX, 400, 160, 60, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, AEcran.root_visual, XCB_CW_BACK_PIXEL, valeurs);
  Texte(AConnexion, fenetre, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("orv-pair") + '\0' + AClasse + '\0');
  Texte(AConnexion, fenetre, ANomUtf8, AUtf8, ATitre);
  xcb_change_property(AConnexion, XCB_PROP_MODE_REPLACE, fenetre, AProtocoles, XCB_ATOM_ATOM, 32, 1, &ASuppression);
  return fenetre;
}

}  // namespace

// Writes the line of a client message; true for the owned window's close request.
bool Ecrire(const xcb_generic_event_t* AEvenement, xcb_atom_t AProtocoles, xcb_atom_t ASuppression,
            xcb_window_t APossedee, xcb_window_t ATeamViewer) {
  if ((AEvenement->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(AEvenement);
  const bool fermeture = client->type == AProtocoles && client->data.data32[0] == ASuppression;
  if (!fermeture)
    std::puts("autre");
  else
    std::printf("WM_DELETE_WINDOW %s\n", client->window == APossedee     ? "possedee"
                                         : client->window == ATeamViewer ? "teamviewer"
                                                                         : "libre");
  std::fflush(stdout);
  return fermeture && client->window == APossedee;
}

// The --teamviewer run: see the top of the file.
int AttendreSynchronisation(xcb_connection_t* AConnexion, xcb_atom_t AProtocoles, xcb_atom_t ASuppression,
                            xcb_window_t APossedee, xcb_window_t ATeamViewer) {
  std::string entree;
  for (;;) {
    pollfd attentes[2] = {{xcb_get_file_descriptor(AConnexion), POLLIN, 0}, {0, POLLIN, 0}};
    if (poll(attentes, 2, -1) < 0) return 1;
    while (xcb_generic_event_t* evenement = xcb_poll_for_event(AConnexion)) {
      Ecrire(evenement, AProtocoles, ASuppression, APossedee, ATeamViewer);
      std::free(evenement);
    }
    if (xcb_connection_has_error(AConnexion)) return 1;
    if (!(attentes[1].revents & (POLLIN | POLLHUP))) continue;
    char octets[64];
    const ssize_t lus = read(0, octets, sizeof octets);
    if (lus <= 0) return 0;
    entree.append(octets, static_cast<size_t>(lus));
    if (entree.find("sync\n") == std::string::npos) continue;
    std::free(xcb_get_input_focus_reply(AConnexion, xcb_get_input_focus(AConnexion), nullptr));
    while (xcb_generic_event_t* evenement = xcb_poll_for_event(AConnexion)) {
      Ecrire(evenement, AProtocoles, ASuppression, APossedee, ATeamViewer);
      std::free(evenement);
    }
    std::puts("fin");
    std::fflush(stdout);
    return 0;
  }
}

int main(int argc, char** argv) {
  const bool teamViewer = argc == 3 && std::strcmp(argv[2], "--teamviewer") == 0;
  if (argc != 2 && !teamViewer) {
    std::fputs("usage: orv_pair_fenetres_x11 <window id> [--teamviewer]\n", stderr);
    return 2;
  }
  const auto proprietaire = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 10));
  xcb_connection_t* connexion = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connexion)) {
    std::fputs("no X display\n", stderr);
    return 2;
  }
  const xcb_screen_t& ecran = *xcb_setup_roots_iterator(xcb_get_setup(connexion)).data;
  const xcb_atom_t protocoles = Atome(connexion, "WM_PROTOCOLS");
  const xcb_atom_t suppression = Atome(connexion, "WM_DELETE_WINDOW");
  const xcb_atom_t nomUtf8 = Atome(connexion, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atome(connexion, "UTF8_STRING");

  const xcb_window_t possedee = CreerFenetre(connexion, ecran, 100, "OrvPairPossedee", "Fenêtre possédée", protocoles,
                                             suppression, nomUtf8, utf8);
  xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, possedee, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                      &proprietaire);
  const xcb_window_t libre =
      CreerFenetre(connexion, ecran, 300, "OrvPairLibre", "Fenêtre libre", protocoles, suppression, nomUtf8, utf8);
  xcb_window_t utilitaire = XCB_WINDOW_NONE;
  if (teamViewer) {
    utilitaire =
        CreerFenetre(connexion, ecran, 500, "TeamViewer_Essai", "Utilitaire", protocoles, suppression, nomUtf8, utf8);
    xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, utilitaire, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &proprietaire);
  }
  xcb_map_window(connexion, possedee);
  xcb_map_window(connexion, libre);
  if (teamViewer) xcb_map_window(connexion, utilitaire);
  // A round trip: once answered, the server has done everything asked before it.
  std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
  if (teamViewer) {
    std::printf("pret %u %u %u\n", possedee, libre, utilitaire);
    std::fflush(stdout);
    const int code = AttendreSynchronisation(connexion, protocoles, suppression, possedee, utilitaire);
    xcb_disconnect(connexion);
    return code;
  }
  std::printf("pret %u %u\n", possedee, libre);
  std::fflush(stdout);

  while (xcb_generic_event_t* evenement = xcb_wait_for_event(connexion)) {
    const bool fin = Ecrire(evenement, protocoles, suppression, possedee, XCB_WINDOW_NONE);
    std::free(evenement);
    if (fin) {
      xcb_disconnect(connexion);
      return 0;
    }
  }
  xcb_disconnect(connexion);
  return 1;
}
