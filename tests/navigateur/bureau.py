# tests/navigateur/bureau.py — la référence du bureau pour les tests de la
# page : vorn2 natif dans une vraie fenêtre X (le harnais des tests de bout en
# bout), les touches tapées, la fenêtre capturée si demandé, puis fermée.
# Écrit en JSON les deux flux, le statut de sortie et les fichiers des
# emplacements d'une lettre enregistrés pendant la session (en base64).
#
# Usage : bureau.py VORN2 TRAVAIL CAPTURE|- [mot…] -- [touche…]
#   CAPTURE : fichier PNG de la fenêtre après les touches (- : aucune)

import base64
import json
import os
import re
import shutil
import sys

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bout_en_bout"))
import harnais as h  # noqa: E402


def main():
    if len(sys.argv) < 5 or "--" not in sys.argv[4:]:
        print(__doc__ or "usage : bureau.py VORN2 TRAVAIL CAPTURE|- [mot…] -- [touche…]",
              file=sys.stderr)
        return 2
    binaire, travail, capture = sys.argv[1:4]
    separation = sys.argv.index("--", 4)
    mots, touches = sys.argv[4:separation], sys.argv[separation + 1:]
    with h.Session(binaire, travail, options=mots, nom="bureau") as s:
        if capture != "-":
            # La barrière (Échap) prouve touches traitées et fenêtre redessinée ;
            # son rapport ne compte pas ici.
            if touches:
                s.tape(*touches)
            else:
                s.barriere()
            s.capture("bureau")
            shutil.copyfile(os.path.join(s.captures, "bureau.png"), capture)
        elif touches:
            s.touches(*touches)
        statut = s.ferme()
        dossier = os.path.join(s.repertoire, "donnees", "enregistrement")
        emplacements = {}
        for nom in sorted(os.listdir(dossier)):
            if re.fullmatch(r"(parametre|position)_[a-z]\.vorn", nom):
                with open(os.path.join(dossier, nom), "rb") as f:
                    emplacements[nom] = base64.b64encode(f.read()).decode("ascii")
        json.dump({"sortie": s.sortie.texte(), "erreur": s.erreur.texte(), "statut": statut,
                   "emplacements": emplacements}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
