# tests/paquet/test_plantes.py — le lanceur de la construction face à ce
# qu'on plante à chacun des noms qu'il lit ou écrit : un tube, un lien vers
# un périphérique, un lien vers un fichier ou un répertoire du dehors, un
# répertoire, un répertoire d'un autre utilisateur. Au nom d'une image ou
# d'un état préparé, la chose plantée est remplacée par le bon fichier sans
# être ouverte ; au nom d'un emplacement de l'utilisateur, rien n'y touche ;
# le répertoire de données ou l'un de ses dossiers planté est refusé avec
# un message en français, et le programme démarre dans un répertoire
# provisoire, retiré à la fin. Jamais d'attente, rien d'écrit au dehors.
# Enfin un disque plein (tmpfs, root) : la cause est dite, rien ne reste.
#
# Le programme est lancé avec « aide » : il écrit son aide et s'arrête (statut
# 1), ce qui suffit au lanceur, qui fait tout avant lui.

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import commun_paquet as c  # noqa: E402

h = c.h

REPLI = "vorn2 : Vorn2 démarre quand même, dans "
AUTRE = 65534  # nobody : le propriétaire d'un répertoire qui n'est pas le nôtre


def plante(genre, chemin, dehors):
    """Plante genre à chemin ; dehors est un répertoire hors des données,
    qui tient le fichier « fichier » et le répertoire « rep »."""
    if os.path.lexists(chemin):
        c.efface(chemin) if os.path.isdir(chemin) and not os.path.islink(chemin) else os.remove(chemin)
    if genre == "tube":
        os.mkfifo(chemin)
    elif genre == "lien vers /dev/zero":
        os.symlink("/dev/zero", chemin)
    elif genre == "lien vers un fichier":
        os.symlink(os.path.join(dehors, "fichier"), chemin)
    elif genre == "lien vers un répertoire":
        os.symlink(os.path.join(dehors, "rep"), chemin)
    elif genre in ("répertoire", "répertoire d'un autre"):
        os.mkdir(chemin)
        with open(os.path.join(chemin, "dedans"), "w") as f:
            f.write("à garder\n")
        if genre == "répertoire d'un autre":
            os.chown(chemin, AUTRE, AUTRE)


def dehors_intact(dehors):
    return (c.contenu(os.path.join(dehors, "fichier")) == b"du dehors\n"
            and os.listdir(os.path.join(dehors, "rep")) == [])


def temporaires(repertoire):
    """Les copies en cours du lanceur laissées dans un répertoire."""
    if not os.path.isdir(repertoire) or os.path.islink(repertoire):
        return []
    return sorted(f for f in os.listdir(repertoire) if f.startswith((".vorn2.", ".essai.")))


def aide(lanceur, env):
    """Le lanceur, le programme avec « aide » ; (statut, erreur). Un lanceur qui
    attendrait sur un tube dépasse le délai."""
    r = subprocess.run([lanceur, "aide"], env=env, capture_output=True, text=True, timeout=60,
                       stdin=subprocess.DEVNULL)
    return r.returncode, r.stderr


def corps(b, construction, programme, travail):
    lanceur = os.path.join(construction, "lanceur", "vorn2")
    racine = tempfile.mkdtemp(prefix="vorn2_plantes_")
    try:
        c.ouvre_a_tous(racine)
        essai(b, racine, lanceur, travail)
    finally:
        c.efface(racine)


def essai(b, racine, lanceur, travail):
    home = os.path.join(racine, "home")
    base = os.path.join(racine, "base")
    dehors = os.path.join(racine, "dehors")
    for d in (home, base, dehors, os.path.join(dehors, "rep")):
        os.mkdir(d)
    with open(os.path.join(dehors, "fichier"), "w") as f:
        f.write("du dehors\n")
    env = c.environnement(home, XDG_DATA_HOME=base)
    donnees = os.path.join(base, "vorn2")
    enregistrement = os.path.join(donnees, "donnees", "enregistrement")
    statut, erreur = aide(lanceur, env)
    b.egal((1, ""), (statut, erreur.split("\n")[0] if "vorn2 :" in erreur else ""),
           "premier démarrage : le répertoire de données est fait sans rien dire")
    with open(os.path.join(enregistrement, "parametre_a.vorn"), "w") as f:
        f.write("à moi\n")
    racine_est_root = os.geteuid() == 0

    # 1. Les noms que le lanceur remet à jour : la chose plantée part, le
    # bon fichier la remplace, le programme démarre dans les données.
    remis = [("vorn.bmp", os.path.join(donnees, "vorn.bmp"), os.path.join(travail, "vorn.bmp")),
             ("parametre_aa.vorn", os.path.join(enregistrement, "parametre_aa.vorn"),
              os.path.join(travail, "donnees", "enregistrement", "parametre_aa.vorn"))]
    for nom, chemin, origine in remis:
        for genre in ("tube", "lien vers /dev/zero", "lien vers un fichier", "répertoire"):
            quoi = f"{genre} à la place de {nom}"
            plante(genre, chemin, dehors)
            statut, erreur = aide(lanceur, env)
            b.egal((1, ""), (statut, erreur if "vorn2 :" in erreur else ""),
                   f"{quoi} : remplacé sans rien dire, le programme démarre")
            b.vrai(os.path.isfile(chemin) and not os.path.islink(chemin)
                   and c.contenu(chemin) == c.contenu(origine), f"{quoi} : le bon fichier à sa place")
            b.vrai(dehors_intact(dehors), f"{quoi} : rien d'écrit au dehors")
            b.egal([], temporaires(donnees) + temporaires(enregistrement), f"{quoi} : aucun reste")

    # 2. Un emplacement de l'utilisateur n'est jamais touché, même planté.
    chemin = os.path.join(enregistrement, "parametre_b.vorn")
    for genre in ("tube", "lien vers /dev/zero", "répertoire"):
        plante(genre, chemin, dehors)
        statut, erreur = aide(lanceur, env)
        b.egal(1, statut, f"{genre} à l'emplacement b : le programme démarre")
        b.vrai(os.path.lexists(chemin) and (os.path.islink(chemin) == genre.startswith("lien")),
               f"{genre} à l'emplacement b : laissé tel quel")
    b.egal(b"\xc3\xa0 moi\n", c.contenu(os.path.join(enregistrement, "parametre_a.vorn")),
           "l'emplacement a de l'utilisateur, intact")

    # 3. Le répertoire de données ou l'un de ses dossiers : refusé, dit, et le
    # programme démarre dans un répertoire provisoire qui part avec lui.
    genres = ["tube", "lien vers /dev/zero", "lien vers un répertoire"]
    if racine_est_root:
        genres.append("répertoire d'un autre")
    else:
        print("(répertoire d'un autre non essayé : il faut être root pour le donner à nobody)")
    causes = {"tube": "existe mais n'est pas un répertoire.",
              "lien vers /dev/zero": "est un lien symbolique",
              "lien vers un répertoire": "est un lien symbolique",
              "répertoire d'un autre": "n'appartient pas à l'utilisateur"}
    for chemin in (donnees, os.path.join(donnees, "donnees"), enregistrement):
        for genre in genres:
            quoi = f"{genre} à la place de {chemin[len(base):]}"
            sauve = chemin + ".vrai"
            os.rename(chemin, sauve)
            plante(genre, chemin, dehors)
            statut, erreur = aide(lanceur, env)
            lignes = erreur.split("\n")
            b.egal(1, statut, f"{quoi} : le programme démarre quand même")
            b.vrai(lignes[0].startswith(f"vorn2 : {chemin} ") and causes[genre] in lignes[0],
                   f"{quoi} : la cause, en français : {lignes[0]!r}")
            b.vrai(len(lignes) > 1 and lignes[1].startswith(REPLI), f"{quoi} : le repli est dit")
            provisoire = lignes[1][len(REPLI):].split(" ; ")[0] if len(lignes) > 1 else ""
            b.vrai(provisoire != "" and not os.path.lexists(provisoire),
                   f"{quoi} : le répertoire provisoire {provisoire} est retiré à la fin")
            b.vrai(dehors_intact(dehors), f"{quoi} : rien d'écrit au dehors")
            c.efface(chemin) if os.path.isdir(chemin) and not os.path.islink(chemin) else os.remove(chemin)
            os.rename(sauve, chemin)

    # 4. Un disque plein sous le répertoire de données : la copie de l'image
    # de fond échoue, sa cause est dite, aucune copie à moitié ne reste.
    if not racine_est_root:
        print("(disque plein non essayé : il faut être root pour monter un tmpfs ; la CI l'est)")
        return
    plein = os.path.join(racine, "plein")
    os.mkdir(plein)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "vorn2-essai", plein],
                       capture_output=True, text=True)
    if r.returncode != 0:
        print(f"(disque plein non essayé : le tmpfs ne se monte pas ici : {r.stderr.strip()})")
        return
    try:
        statut, erreur = aide(lanceur, c.environnement(home, XDG_DATA_HOME=plein))
        premiere = erreur.split("\n")[0]
        attendu = f"vorn2 : impossible de mettre vorn.bmp à jour dans {plein}/vorn2 : "
        b.vrai(premiere.startswith(attendu) and len(premiere) > len(attendu) + 1,
               f"disque plein : la copie ratée et sa cause : {premiere!r}")
        b.vrai(REPLI in erreur, "disque plein : le repli est dit")
        b.egal(1, statut, "disque plein : le programme démarre quand même")
        b.egal([], temporaires(os.path.join(plein, "vorn2")), "disque plein : aucune copie ne reste")
    finally:
        subprocess.run(["umount", "-l", plein])


if __name__ == "__main__":
    c.principal("plantes", corps, ["construction", "programme vorn2", "travail"])
