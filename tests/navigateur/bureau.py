# tests/navigateur/bureau.py — la référence du bureau pour les tests de la
# page : vorn2 natif dans une vraie fenêtre X (le harnais des tests de bout en
# bout), les touches tapées, la fenêtre capturée si demandé, puis fermée.
# Écrit en JSON les deux flux et le statut de sortie.
#
# Usage : bureau.py VORN2 TRAVAIL CAPTURE|- [mot…] -- [touche…]
#   CAPTURE : fichier PNG de la fenêtre après les touches (- : aucune)

import json
import os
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
        json.dump({"sortie": s.sortie.texte(), "erreur": s.erreur.texte(), "statut": statut},
                  sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
