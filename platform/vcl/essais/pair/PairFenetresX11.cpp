// Another program's windows for the tests of the foreign windows: given the X identifier of one of the
// test's windows, it maps a window transient for it ("Fenêtre possédée", class OrvPairPossedee) and a
// window owned by nobody ("Fenêtre libre", class OrvPairLibre), both taking WM_DELETE_WINDOW. It
// writes "pret <owned> <free>" once the server holds both, then one line for each client message it
// receives ("WM_DELETE_WINDOW possedee", "WM_DELETE_WINDOW libre", "autre"), and ends with 0 after
// the owned window's close request. Usage: orv_pair_fenetres_x11 <window id>.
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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orv_pair_fenetres_x11 <window id>\n", stderr);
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
  xcb_map_window(connexion, possedee);
  xcb_map_window(connexion, libre);
  // A round trip: once answered, the server has done everything asked before it.
  std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
  std::printf("pret %u %u\n", possedee, libre);
  std::fflush(stdout);

  while (xcb_generic_event_t* evenement = xcb_wait_for_event(connexion)) {
    const bool message = (evenement->response_type & 0x7F) == XCB_CLIENT_MESSAGE;
    if (message) {
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(evenement);
      const bool fermeture = client->type == protocoles && client->data.data32[0] == suppression;
      if (!fermeture)
        std::puts("autre");
      else
        std::printf("WM_DELETE_WINDOW %s\n", client->window == possedee ? "possedee" : "libre");
      std::fflush(stdout);
      if (fermeture && client->window == possedee) {
        std::free(evenement);
        xcb_disconnect(connexion);
        return 0;
      }
    }
    std::free(evenement);
  }
  xcb_disconnect(connexion);
  return 1;
}
