# tests/bout_en_bout/test_mesure.py — l'image de l'outil de mesure est la
# fenêtre du vrai programme : lancé en pause avec les mêmes mots et le rendu
# logiciel de la SDL, l'état chargé par Maj+lettre, puis la fenêtre agrandie,
# la capture X est, pixel pour pixel, l'image que vorn2mesure dessine sans écran.

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

MOTS = ["nombre", "80", "support", "1"]
# L'outil charge l'état lui-même : le nombre de pendules est le sien, et le
# mot nombre y serait refusé.
MOTS_OUTIL = ["support", "1"]


def image_outil(b, outil, repertoire, sortie, *mots):
    r = subprocess.run([outil, "image", *MOTS_OUTIL, *mots, "repertoire", repertoire, "sortie", sortie],
                       capture_output=True, timeout=120)
    b.egal(0, r.returncode, f"vorn2mesure image {' '.join(mots)} : {r.stderr.decode(errors='replace')}")
    return h.Image.lit(sortie)


def compare(b, attendue, obtenue, quoi):
    b.egal((attendue.largeur, attendue.hauteur), (obtenue.largeur, obtenue.hauteur),
           f"{quoi} : taille")
    if (attendue.largeur, attendue.hauteur) == (obtenue.largeur, obtenue.hauteur):
        n = attendue.differences(obtenue, 0, 0, attendue.largeur - 1, attendue.hauteur - 1)
        b.egal(0, n, f"{quoi} : pixels différents entre la fenêtre et l'image de l'outil")


def corps(b, binaire, travail):
    outil = os.path.join(os.path.dirname(os.path.abspath(binaire)), "vorn2mesure")
    # Le rendu logiciel de la SDL, envoyé à X sans OpenGL.
    os.environ["SDL_RENDER_DRIVER"] = "software"
    os.environ["SDL_FRAMEBUFFER_ACCELERATION"] = "0"
    with h.Session(binaire, travail, options=["modePause", "-1", *MOTS], nom="mesure") as s:
        # L'emplacement q : la collision préparée, un demi-tour d'horloge plus loin.
        r = subprocess.run([outil, "serie", "etat", "bb", "temps", "0.55", "enregistre", "q",
                            "repertoire", s.repertoire, "sortie",
                            os.path.join(s.captures, "serie.csv")],
                           capture_output=True, timeout=120)
        b.egal(0, r.returncode, f"vorn2mesure serie : {r.stderr.decode(errors='replace')}")

        s.tape("shift+q")
        # Un tic en file au plus : celui d'avant la touche a pu passer avant
        # elle ; une seconde barrière garantit une trame dessinée après.
        s.barriere()
        fenetre = s.capture("fenetre")
        attendue = image_outil(b, outil, s.repertoire, os.path.join(s.captures, "outil.png"),
                               "etat", "q")
        compare(b, attendue, fenetre, "état q chargé")

        s.redimensionne(1000, 700)
        s.barriere()
        s.barriere()
        _, _, largeur, hauteur = s.geometrie()
        b.egal((1000, 700), (largeur, hauteur), "taille de la fenêtre agrandie")
        grande = s.capture("grande")
        attendue = image_outil(b, outil, s.repertoire, os.path.join(s.captures, "grande.png"),
                               "etat", "q", "taille", "1000x700")
        compare(b, attendue, grande, "fenêtre de 1000 × 700")
        b.egal(0, s.ferme(), "statut de sortie")


if __name__ == "__main__":
    h.principal("image de l'outil de mesure", corps)
