# tests/bout_en_bout/test_rendu.py — sans carte graphique (Xvfb), le rendu
# OpenGL n'est que le rastériseur llvmpipe de Mesa : le programme prend le
# rendu logiciel de la SDL, sans les fils de llvmpipe, et dessine pareil ;
# SDL_RENDER_DRIVER=opengl impose quand même OpenGL.

import glob
import os
import sys

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402


def fils(pid):
    """Les noms des fils du processus."""
    noms = []
    for tache in glob.glob(f"/proc/{pid}/task/*/comm"):
        try:
            with open(tache) as f:
                noms.append(f.read().strip())
        except OSError:
            pass  # fil terminé entre-temps
    return noms


def session(b, binaire, travail, quoi):
    with h.Session(binaire, travail, options=["modePause", "-1"], nom="rendu") as s:
        s.barriere()
        image = s.attend_image(quoi, lambda im: im.compte(h.FACE, 0, 0, 867, 625) > 500)
        b.vrai(image.compte(h.FACE, 0, 0, 867, 625) > 500, f"{quoi} : le support est dessiné")
        noms = fils(s.programme.pid)
        erreur = s.erreur.texte()
        b.egal(0, s.ferme(), f"{quoi} : statut de sortie")
        return noms, erreur, s.erreur.texte()


def corps(b, binaire, travail):
    os.environ.pop("SDL_RENDER_DRIVER", None)
    os.environ.pop("SDL_FRAMEBUFFER_ACCELERATION", None)
    noms, erreur, _ = session(b, binaire, travail, "sans carte graphique")
    llvmpipe = [n for n in noms if n.startswith("llvmpipe")]
    b.egal([], llvmpipe, "aucun fil de llvmpipe dans le programme : rendu logiciel de la SDL")
    b.vrai("ERREUR" not in erreur, f"démarrage sans erreur : {erreur!r}")

    # Imposé, OpenGL sert même sur llvmpipe (là où Mesa le fournit).
    if not glob.glob("/usr/lib/*/dri/swrast_dri.so"):
        print("(pas de llvmpipe sur cette machine : le rendu imposé n'est pas vérifié)")
        return
    os.environ["SDL_RENDER_DRIVER"] = "opengl"
    try:
        noms, _, _ = session(b, binaire, travail, "opengl imposé")
    finally:
        os.environ.pop("SDL_RENDER_DRIVER", None)
    b.vrai(any(n.startswith("llvmpipe") for n in noms),
           f"SDL_RENDER_DRIVER=opengl : les fils de llvmpipe sont là ({sorted(set(noms))})")


if __name__ == "__main__":
    h.principal("rendu", corps)
