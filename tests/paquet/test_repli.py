# tests/paquet/test_repli.py — un utilisateur ordinaire dont le dossier
# personnel est en lecture seule lance Vorn2 installé, dans une vraie
# fenêtre (Xvfb) : le lanceur dit que le répertoire de données est
# impossible, le programme démarre quand même ; un état préparé se charge,
# mais Shift+Ctrl+lettre échoue avec les deux lignes d'erreur de
# l'enregistrement, pour chacun de ses deux fichiers, et rien n'est écrit ;
# à la fermeture, le répertoire provisoire est retiré.

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import commun_paquet as c  # noqa: E402

h = c.h

ERREUR_FICHIER = ("Erreur d'ouverture du fichier d'enregistrement\n"
                  "\tVérifier le répertoire donnees/enregistrement\n")


def corps(b, construction, programme, travail):
    for outil in ("Xvfb", "xdotool", "xwininfo", "import", "convert"):
        if shutil.which(outil) is None:
            raise h.Echec(f"l'outil {outil} manque (paquets xvfb, xdotool, x11-utils, imagemagick)")
    racine = tempfile.mkdtemp(prefix="vorn2_repli_")
    ancien = dict(os.environ)
    provisoire = None
    try:
        c.ouvre_a_tous(racine)
        prefixe = c.installe(construction, os.path.join(racine, "destdir"))
        fermee = os.path.join(racine, "home")
        os.mkdir(fermee)
        os.chmod(fermee, 0o555)
        # La session du harnais prend l'environnement du test.
        os.environ.clear()
        os.environ.update(c.environnement(fermee))
        del os.environ["SDL_VIDEODRIVER"]
        commande = c.en_utilisateur([os.path.join(prefixe, "bin", "vorn2"), "modePause", "-1"])
        with h.Session(shutil.which(commande[0]), travail, commande[1:], nom="repli") as s:
            erreur = s.attend_texte("erreur", c.BOUCLE)
            debut = f"vorn2 : impossible de créer le répertoire de données {fermee}/.local/share/vorn2.\n"
            b.vrai(erreur.startswith(debut), f"la cause est dite d'abord : {erreur[:300]!r}")
            ligne = erreur.split("\n")[1]
            provisoire = ligne[len("vorn2 : Vorn2 démarre quand même, dans "):].split(" ; ")[0]
            b.vrai(provisoire.startswith(tempfile.gettempdir() + "/vorn2."),
                   f"le départ dans un répertoire provisoire est dit : {ligne!r}")

            sortie, erreur = s.tape("shift+ctrl+a")
            b.egal(ERREUR_FICHIER * 2, sortie, "Shift+Ctrl+a : deux fois les deux lignes d'erreur")
            b.egal("Sauvegarde du système\nEcriture des paramètres a\nEcriture des positions a\n",
                   erreur, "Shift+Ctrl+a : la sauvegarde est tentée")
            sortie, erreur = s.tape("ctrl+b")
            b.vrai("Erreur" not in sortie and "ERREUR" not in sortie,
                   f"Ctrl+b : l'état préparé bb se charge sans erreur : {sortie[:300]!r}")
            b.vrai(erreur.startswith("Réinitialisation du système\nInitialisation des paramètres bb\n"),
                   f"Ctrl+b : chargement de bb : {erreur[:200]!r}")
            sortie, _ = s.tape("shift+a")
            b.egal(ERREUR_FICHIER * 2, sortie, "Shift+a : l'emplacement a n'existe nulle part")
            if provisoire is not None and os.path.isdir(provisoire):
                rep = os.path.join(provisoire, "donnees", "enregistrement")
                ecrits = [f for f in os.listdir(rep) if not os.path.islink(os.path.join(rep, f))]
                b.egal([], ecrits, "rien d'écrit dans le répertoire provisoire")
            b.egal(0, s.ferme(), "statut de sortie")
        b.egal([], os.listdir(fermee), "rien d'écrit dans le dossier personnel")
        b.vrai(provisoire is not None and not os.path.lexists(provisoire),
               f"le répertoire provisoire {provisoire} part avec le programme")
    finally:
        os.environ.clear()
        os.environ.update(ancien)
        if provisoire is not None and provisoire.startswith(tempfile.gettempdir() + "/vorn2."):
            c.efface(provisoire)
        c.efface(racine)


if __name__ == "__main__":
    c.principal("repli", corps, ["construction", "programme vorn2", "travail"])
