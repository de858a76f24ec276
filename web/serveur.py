#!/usr/bin/env python3
# web/serveur.py — sert la page de Vorn2 (build/web) sur 127.0.0.1 seulement.
# Un fichier qui a sa copie compressée (vorn2.data.gz…) est envoyé compressé
# aux navigateurs qui l'acceptent. Bibliothèque standard seulement.
#
# Usage : serveur.py [--port N] [RÉPERTOIRE]   (port 0 : un port libre)
# La première ligne écrite sur la sortie standard est l'adresse de la page.

import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


class Page(http.server.SimpleHTTPRequestHandler):
    """Les fichiers du répertoire, compressés quand c'est permis, jamais mis
    en cache : une nouvelle construction se voit au rechargement."""

    def send_head(self):
        chemin = self.translate_path(self.path)
        if os.path.isdir(chemin):
            return super().send_head()
        compresse = chemin + ".gz"
        accepte = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepte and os.path.isfile(compresse)):
            return super().send_head()
        try:
            f = open(compresse, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(chemin))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def guess_type(self, chemin):
        return TYPES.get(os.path.splitext(chemin)[1], super().guess_type(chemin))

    def log_message(self, format, *args):
        pass  # la console reste à l'adresse et aux erreurs


def main():
    lecteur = argparse.ArgumentParser(description="Sert la page de Vorn2 sur 127.0.0.1.")
    lecteur.add_argument("--port", type=int, default=8600)
    lecteur.add_argument("repertoire", nargs="?",
                         default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    arguments = lecteur.parse_args()
    repertoire = os.path.abspath(arguments.repertoire)
    if not os.path.isfile(os.path.join(repertoire, "vorn2.html")):
        print(f"serveur.py : pas de vorn2.html dans {repertoire} (bash scripts/web.sh le construit)",
              file=sys.stderr)
        return 1
    gestionnaire = functools.partial(Page, directory=repertoire)
    try:
        serveur = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), gestionnaire)
    except OSError as e:
        if arguments.port == 0:
            raise
        print(f"serveur.py : le port {arguments.port} est pris ({e.strerror}), un port libre à la place",
              file=sys.stderr)
        serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), gestionnaire)
    print(f"http://127.0.0.1:{serveur.server_address[1]}/vorn2.html", flush=True)
    try:
        serveur.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        serveur.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
