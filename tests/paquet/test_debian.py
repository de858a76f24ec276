# tests/paquet/test_debian.py — le paquet Debian fait par « cpack -G DEB »
# depuis la construction : ses champs et son contenu lus par dpkg-deb,
# lintian sans erreur, puis le lanceur du paquet déballé, démarré dans un
# HOME temporaire, donne la transcription d'usage et garnit le répertoire
# de données, où l'outil de mesure et le module Python déballés calculent.

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import commun_paquet as c  # noqa: E402

h = c.h


def version(construction):
    with open(os.path.join(construction, "CMakeCache.txt"), encoding="utf-8") as f:
        m = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", f.read(), re.M)
    if m is None:
        raise h.Echec("version du projet absente de CMakeCache.txt")
    return m.group(1)


def dpkg_deb(*arguments):
    r = subprocess.run(["dpkg-deb"] + list(arguments), capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        raise h.Echec(f"dpkg-deb {' '.join(arguments)} : {r.stderr}")
    return r.stdout


def corps(b, construction, programme, travail):
    for outil in ("dpkg-deb", "dpkg-shlibdeps", "lintian"):
        if shutil.which(outil) is None:
            raise h.Echec(f"l'outil {outil} manque (paquets dpkg-dev, lintian)")
    racine = tempfile.mkdtemp(prefix="vorn2_debian_")
    try:
        essai(b, racine, construction, programme, travail)
    finally:
        c.efface(racine)


def essai(b, racine, construction, programme, travail):
    r = subprocess.run(["cpack", "-G", "DEB", "-B", racine, "--config",
                        os.path.join(construction, "CPackConfig.cmake")],
                       cwd=construction, capture_output=True, text=True, timeout=240)
    if r.returncode != 0:
        raise h.Echec(f"cpack a échoué ({r.returncode}) :\n{r.stdout}{r.stderr}")
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    v = version(construction)
    paquets = glob.glob(os.path.join(racine, "*.deb"))
    b.egal([os.path.join(racine, f"vorn2_{v}_{arch}.deb")], paquets, "un paquet, nommé vorn2_…deb")
    if not paquets:
        return
    deb = paquets[0]

    # Les champs.
    champ = {nom: dpkg_deb("-f", deb, nom).strip()
             for nom in ("Package", "Version", "Architecture", "Section", "Priority", "Depends",
                         "Recommends", "Maintainer", "Description")}
    b.egal(("vorn2", v, arch, "science", "optional"),
           (champ["Package"], champ["Version"], champ["Architecture"], champ["Section"],
            champ["Priority"]), "Package, Version, Architecture, Section, Priority")
    dependances = {d.split("(")[0].strip() for d in champ["Depends"].split(",")}
    # Trouvées dans les binaires par dpkg-shlibdeps, plus la police de l'outil des images.
    for d in ("libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfftw3-double3",
              "libpng16-16", "libsleef3", "fonts-dejavu-core"):
        b.vrai(d in dependances, f"Depends : {d} ({champ['Depends']})")
    b.vrai(not any("asan" in d or "ubsan" in d for d in dependances), "Depends : pas de sanitizer")
    if c.module_python(construction) is not None:
        # Le module ne sert qu'avec son python3 et NumPy, que le simulateur n'exige pas.
        recommandes = {d.split("(")[0].strip() for d in champ["Recommends"].split(",")}
        b.egal({"python3", "python3-numpy"}, recommandes, f"Recommends : {champ['Recommends']}")
        b.vrai("python3" not in dependances, "Depends : pas de python3")
    b.vrai(re.search(r"<[^@>\s]+@[^@>\s]+>", champ["Maintainer"]) is not None,
           f"Maintainer : un nom et une adresse ({champ['Maintainer']})")
    description = champ["Description"]
    b.vrai("pendules couplés" in description and "coupled" in description.split("\n")[0],
           f"résumé en français et en anglais : {description.splitlines()[0]!r}")
    b.vrai("simule en temps réel" in description and "real-time, interactive simulator" in description,
           "description longue en français et en anglais")

    # Le contenu : propriétaire root, rien sous /usr/local, les seuls états préparés.
    contenu = {}
    for ligne in dpkg_deb("-c", deb).splitlines():
        champs = ligne.split(None, 5)
        chemin = champs[5].split(" -> ")[0].lstrip(".")
        contenu[chemin.rstrip("/") or "/"] = (champs[0], champs[1])
    b.vrai(all(proprietaire == "root/root" for _, proprietaire in contenu.values()),
           "tous les fichiers à root/root")
    b.vrai(not any(p.startswith("/usr/local") for p in contenu), "rien sous /usr/local")
    attendus = {
        "/usr/bin/vorn2": "-rwxr-xr-x", "/usr/bin/vorn2mesure": "-rwxr-xr-x",
        "/usr/lib/vorn2/vorn2": "-rwxr-xr-x",
        "/usr/lib/vorn2/vorn2images": "-rwxr-xr-x", "/usr/lib/vorn2/vorn2etats": "-rwxr-xr-x",
        "/usr/share/applications/vorn2.desktop": "-rw-r--r--",
        "/usr/share/man/man1/vorn2.1.gz": "-rw-r--r--",
        "/usr/share/man/man1/vorn2mesure.1.gz": "-rw-r--r--",
        "/usr/share/doc/vorn2/copyright": "-rw-r--r--",
        "/usr/share/doc/vorn2/changelog.gz": "-rw-r--r--",
    }
    for cote in (48, 128, 256):
        attendus[f"/usr/share/icons/hicolor/{cote}x{cote}/apps/vorn2.png"] = "-rw-r--r--"
    for image in c.IMAGES:
        attendus["/usr/share/vorn2/" + image] = "-rw-r--r--"
    module = c.module_python(construction)
    if module is not None:
        attendus["/usr/lib/python3/dist-packages/" + module] = "-rw-r--r--"
    prepares = c.emplacements_prepares(os.path.join(travail, "donnees", "enregistrement"))
    for f in prepares:
        attendus["/usr/share/vorn2/donnees/enregistrement/" + f] = "-rw-r--r--"
    fichiers = {p: droits for p, (droits, _) in contenu.items() if not droits.startswith("d")}
    b.egal(sorted(attendus.items()), sorted(fichiers.items()), "les fichiers du paquet et leurs droits")
    b.vrai(all(droits == "drwxr-xr-x" for droits, _ in contenu.values() if droits.startswith("d")),
           "répertoires en 755")

    # lintian : aucune erreur (les avertissements et informations sont montrés).
    r = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb],
                       capture_output=True, text=True, timeout=600)
    print("lintian :\n" + (r.stdout + r.stderr).strip(), flush=True)
    erreurs = [l for l in r.stdout.splitlines() if l.startswith("E:")]
    b.egal((0, []), (r.returncode, erreurs), "lintian : aucune erreur")
    b.egal([], [l for l in r.stdout.splitlines() if "no-manual-page" in l],
           "lintian : chaque programme de /usr/bin a son manuel")

    # Le paquet déballé : son lanceur démarre le programme dans un HOME neuf.
    deballe = os.path.join(racine, "deballe")
    dpkg_deb("-x", deb, deballe)
    usuel = c.reference(programme, travail)
    home = os.path.join(racine, "home")
    os.mkdir(home)
    b.egal(usuel, c.lance([os.path.join(deballe, "usr", "bin", "vorn2")], c.environnement(home)),
           "le lanceur du paquet : transcription d'usage")
    donnees = os.path.join(home, ".local", "share", "vorn2")
    b.egal(sorted(prepares), sorted(os.listdir(os.path.join(donnees, "donnees", "enregistrement"))),
           "le répertoire de données tient les états préparés")
    b.vrai(all(os.path.isfile(os.path.join(donnees, image)) for image in c.IMAGES),
           "le répertoire de données tient les six images")
    c.mesure_installee(b, os.path.join(deballe, "usr", "bin", "vorn2mesure"), donnees, home)
    if c.module_python(construction) is not None:
        c.python_installe(b, os.path.join(deballe, "usr", "lib", "python3", "dist-packages"),
                          donnees, home)

    r = subprocess.run([os.path.join(deballe, "usr", "lib", "vorn2", "vorn2"), "aide"],
                       capture_output=True, text=True, timeout=30)
    b.egal(1, r.returncode, "le programme du paquet (binaire réduit) : l'aide, statut 1")


if __name__ == "__main__":
    c.principal("debian", corps, ["construction", "programme vorn2", "travail"])
