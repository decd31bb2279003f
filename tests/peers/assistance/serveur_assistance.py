#!/usr/bin/env python3
"""The maker's assistance services as the console's tests meet them, on a free loopback port
printed as "PORT <n>" (plain HTTP; the tests allow it with the products' debug option).

Routes:
  POST /rapport-erreur.php   the error-report page: 200 with an empty body
  POST /rapport-500.php      the same page failing: 500
Every request is appended to the recording file given as first argument: one JSON object a line
with the method, the path, the headers in order and the body as text.
"""
import http.server
import json
import socketserver
import sys

ENREGISTREMENT = sys.argv[1]


class Assistance(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def repondre(self, code, corps=b""):
        self.send_response(code)
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def do_POST(self):
        longueur = int(self.headers.get("Content-Length", "0"))
        corps = self.rfile.read(longueur) if longueur > 0 else b""
        with open(ENREGISTREMENT, "a", encoding="utf-8") as fichier:
            fichier.write(json.dumps({"methode": "POST", "chemin": self.path,
                                      "entetes": [[n, v] for n, v in self.headers.items()],
                                      "corps": corps.decode("utf-8", "replace")}) + "\n")
        if self.path == "/rapport-erreur.php":
            self.repondre(200)
        elif self.path == "/rapport-500.php":
            self.repondre(500, b"erreur interne")
        else:
            self.repondre(404)


class Serveur(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


serveur = Serveur(("127.0.0.1", 0), Assistance)
print("PORT", serveur.server_address[1], flush=True)
serveur.serve_forever()
