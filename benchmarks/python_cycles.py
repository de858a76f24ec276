# benchmarks/python_cycles.py — le coût des cycles du module Python contre
# celui de l'outil de mesure pour les mêmes pas, dans la même exécution :
# vorn2mesure serie (un processus, une seule ligne CSV) et Chaine.cycles,
# tour à tour, en temps de processeur ; médianes et rapport (objectif ≤ 1,05).
#
#   PYTHONPATH=build/release/python /usr/bin/python3 benchmarks/python_cycles.py \
#       [--mesure build/release/vorn2mesure] [--cycles 300] [--tours 5]

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import vorn2

NOMBRE = 601
DUREE = 601


def cpu_enfants():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def outil(mesure, cycles, dt, sortie):
    """Temps de processeur de vorn2mesure serie pour ces cycles, démarrage compris."""
    temps = repr(cycles * DUREE * dt)
    avant = cpu_enfants()
    subprocess.run([mesure, "serie", "nombre", str(NOMBRE), "duree", str(DUREE), "temps", temps,
                    "echantillon", str(cycles), "sortie", sortie], check=True,
                   stderr=subprocess.DEVNULL)
    with open(sortie, encoding="ascii") as f:
        lignes = f.read().splitlines()
    if len(lignes) != 2:
        sys.exit(f"l'outil a fait {len(lignes) - 1} échantillons au lieu d'un")
    return cpu_enfants() - avant


def module(cycles):
    """Temps de processeur de Chaine.cycles pour ces cycles, sans la création."""
    c = vorn2.Chaine(nombre=NOMBRE)
    avant = time.process_time()
    c.cycles(cycles, duree=DUREE)
    return time.process_time() - avant


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--mesure", default=os.path.join("build", "release", "vorn2mesure"))
    p.add_argument("--cycles", type=int, default=300)
    p.add_argument("--tours", type=int, default=5)
    a = p.parse_args()
    dt = vorn2.Chaine(nombre=NOMBRE).dt
    with tempfile.TemporaryDirectory(prefix="vorn2_bench_") as racine:
        sortie = os.path.join(racine, "serie.csv")
        demarrage = statistics.median(outil(a.mesure, 1, dt, sortie) for _ in range(a.tours))
        outils, modules = [], []
        for _ in range(a.tours):
            outils.append(outil(a.mesure, a.cycles, dt, sortie))
            modules.append(module(a.cycles))
    pas = a.cycles * DUREE * NOMBRE
    o, m = statistics.median(outils), statistics.median(modules)
    print(f"{a.cycles} cycles de {DUREE} pas, {NOMBRE} pendules ({pas:.3g} pas de pendule), "
          f"médianes de {a.tours} tours alternés")
    print(f"  vorn2mesure serie   {o:.3f} s  ({o / pas * 1e9:.2f} ns par pendule et par pas ;"
          f" un cycle seul, démarrage compris : {demarrage:.3f} s)")
    print(f"  Chaine.cycles       {m:.3f} s  ({m / pas * 1e9:.2f} ns)")
    print(f"  rapport module / outil : {m / o:.3f} (objectif ≤ 1,05) ;"
          f" contre l'outil sans son démarrage : {m / (o - demarrage):.3f}")


if __name__ == "__main__":
    main()
