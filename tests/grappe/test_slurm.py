# tests/grappe/test_slurm.py — une courbe partagée sur une vraie grappe
# Slurm : une grappe d'un nœud (slurmctld, slurmd et munge de Debian, sur
# 127.0.0.1, leur configuration dans un répertoire temporaire) est démarrée,
# scripts/courbe_slurm.sh y soumet une courbe de 12 points en 4 parts (un
# tableau de tâches, puis la réunion qui en dépend), et le fichier réuni doit
# être, octet pour octet, celui de la même courbe calculée d'un seul tenant.
# Une part qui échoue doit annuler la réunion. La grappe est arrêtée à la fin.
#
#   python3 tests/grappe/test_slurm.py VORN2MESURE TRAVAIL

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(os.path.dirname(ICI))
sys.path.insert(0, os.path.join(RACINE, "tests", "bout_en_bout"))
import harnais as h  # noqa: E402

SCRIPT = os.path.join(RACINE, "scripts", "courbe_slurm.sh")
MOTS = ["etat", "dd", "gamma", "0.1:1.2:0.1"]
PARTIES = 4
DELAI = 120  # s, le plus long qu'attend une étape de la grappe
OUTILS = ("slurmctld", "slurmd", "sbatch", "sinfo", "scontrol", "scancel", "munged", "mungekey")


def port_libre(exclus):
    """Un port libre de 6817 à 6830 (ceux de Slurm), hors de exclus."""
    for port in range(6817, 6831):
        if port in exclus:
            continue
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise h.Echec("aucun port libre entre 6817 et 6830 pour Slurm")


def vivant(pid):
    """Le processus tourne encore (un zombie ne compte pas) : lu dans /proc."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


class Grappe:
    """Une grappe Slurm d'un nœud, entière dans un répertoire court."""

    def __init__(self):
        # Le chemin de la socket de slurmstepd doit rester sous 108 octets.
        self.rep = tempfile.mkdtemp(prefix="v2s", dir="/tmp")
        self.processus = []
        self.env = dict(os.environ, SLURM_CONF=os.path.join(self.rep, "slurm.conf"))

    def chemin(self, *parties):
        return os.path.join(self.rep, *parties)

    def demarre(self):
        munge = self.chemin("munge")
        for d in (self.rep, munge, self.chemin("etat"), self.chemin("spool")):
            os.makedirs(d, exist_ok=True)
            os.chmod(d, 0o755)  # munged refuse une socket que d'autres ne traversent pas
        socket_munge = os.path.join(munge, "munge.socket")
        cle = os.path.join(munge, "munge.key")
        subprocess.run(["mungekey", "--create", f"--keyfile={cle}"], check=True,
                       capture_output=True)
        subprocess.run(["munged", f"--socket={socket_munge}", f"--key-file={cle}",
                        f"--pid-file={munge}/munged.pid", f"--log-file={munge}/munged.log",
                        f"--seed-file={munge}/munged.seed"], check=True, capture_output=True)
        port_ctld = port_libre(())
        port_d = port_libre((port_ctld,))
        coeurs = max(2, os.cpu_count() or 2)
        with open(self.env["SLURM_CONF"], "w") as f:
            f.write(f"""ClusterName=vorn2essai
SlurmctldHost=localhost
SlurmctldPort={port_ctld}
SlurmdPort={port_d}
SlurmUser=root
AuthType=auth/munge
AuthInfo=socket={socket_munge}
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
StateSaveLocation={self.chemin("etat")}
SlurmdSpoolDir={self.chemin("spool")}
SlurmctldPidFile={self.chemin("slurmctld.pid")}
SlurmdPidFile={self.chemin("slurmd.pid")}
SlurmctldLogFile={self.chemin("slurmctld.log")}
SlurmdLogFile={self.chemin("slurmd.log")}
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
DependencyParameters=kill_invalid_depend
SchedulerParameters=batch_sched_delay=0
ReturnToService=2
NodeName=localhost NodeAddr=127.0.0.1 CPUs={coeurs} State=UNKNOWN
PartitionName=essai Nodes=localhost Default=YES MaxTime=INFINITE State=UP
""")
        for commande in (["slurmctld", "-D", "-c", "-f", self.env["SLURM_CONF"]],
                         ["slurmd", "-D", "-N", "localhost", "-f", self.env["SLURM_CONF"]]):
            self.processus.append(subprocess.Popen(commande, env=self.env,
                                                   stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL))
        fin = time.monotonic() + DELAI
        while time.monotonic() < fin:
            etat = subprocess.run(["sinfo", "-h", "-N", "-o", "%T"], env=self.env,
                                  capture_output=True, text=True)
            if etat.returncode == 0 and etat.stdout.strip() in ("idle", "mixed", "allocated"):
                return
            for p in self.processus:
                if p.poll() is not None:
                    raise h.Echec(f"{p.args[0]} s'est arrêté (statut {p.returncode}) :\n"
                                  + self.journaux())
            time.sleep(0.2)
        raise h.Echec("le nœud n'est jamais prêt :\n" + self.journaux())

    def journaux(self):
        texte = ""
        for nom in ("slurmctld.log", "slurmd.log"):
            try:
                with open(self.chemin(nom)) as f:
                    texte += f"--- {nom}\n" + "".join(f.readlines()[-15:])
            except OSError:
                pass
        return texte

    def arrete(self):
        if self.processus:
            subprocess.run(["scancel", "--partition=essai"], env=self.env, capture_output=True)
            subprocess.run(["scontrol", "shutdown"], env=self.env, capture_output=True)
            for p in self.processus:
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        try:
            with open(self.chemin("munge", "munged.pid")) as f:
                pid = int(f.read().strip())
            os.kill(pid, signal.SIGTERM)
            fin = time.monotonic() + 10
            while vivant(pid) and time.monotonic() < fin:
                time.sleep(0.1)
        except (OSError, ValueError):
            pass
        shutil.rmtree(self.rep, ignore_errors=True)


def corps(b, mesure, travail):
    manquants = [o for o in OUTILS if shutil.which(o) is None]
    if manquants:
        raise h.Echec("Slurm manque (paquets slurmctld, slurmd, slurm-client, munge) : "
                      + ", ".join(manquants))
    if os.geteuid() != 0:
        print("Essai passé : la grappe d'essai tourne en root (munged et slurmd), comme en CI.")
        return
    rep = tempfile.mkdtemp(prefix="vorn2_grappe_")
    grappe = Grappe()
    try:
        shutil.copytree(os.path.join(travail, "donnees"), os.path.join(rep, "donnees"))
        # La même courbe d'un seul tenant, calculée ici.
        seul = subprocess.run([mesure, "courbe"] + MOTS + ["independant", "sortie", "seul.csv"],
                              cwd=rep, capture_output=True, text=True, timeout=DELAI)
        b.egal(0, seul.returncode, f"la courbe d'un seul tenant : {seul.stderr}")

        debut = time.monotonic()
        grappe.demarre()
        b.vrai(True, f"grappe prête en {time.monotonic() - debut:.1f} s")
        soumise = subprocess.run(["bash", SCRIPT, "--parties", str(PARTIES), "--mesure", mesure,
                                  "--repertoire", rep, "--sortie", "grappe.csv", "--attend", "--"]
                                 + MOTS, env=grappe.env, capture_output=True, text=True,
                                 timeout=DELAI)
        b.egal(0, soumise.returncode, f"le script rend la main avec la réunion réussie : "
               f"{soumise.stderr}\n{grappe.journaux()}")
        travaux = soumise.stdout.split()
        b.egal(2, len(travaux), f"deux travaux soumis, le tableau puis la réunion : {soumise.stdout!r}")
        parts = sorted(os.listdir(os.path.join(rep, "parts_grappe")))
        b.egal([f"part_{k}de{PARTIES}.csv" for k in range(1, PARTIES + 1)],
               [p for p in parts if p.endswith(".csv")], "une part par tâche du tableau")
        with open(os.path.join(rep, "seul.csv"), "rb") as f:
            attendu = f.read()
        try:
            with open(os.path.join(rep, "grappe.csv"), "rb") as f:
                obtenu = f.read()
        except OSError as e:
            raise h.Echec(f"pas de fichier réuni : {e}\n{grappe.journaux()}")
        b.vrai(attendu == obtenu and attendu.count(b"\n") == 13,
               f"le fichier réuni est la courbe d'un seul tenant, 12 points :\n"
               f"{attendu.decode()[:400]}\n--- réuni :\n{obtenu.decode()[:400]}")

        # Une part qui échoue (un état absent) : la réunion est annulée, rien n'est écrit.
        rate = subprocess.run(["bash", SCRIPT, "--parties", "2", "--mesure", mesure,
                               "--repertoire", rep, "--sortie", "rate.csv", "--attend", "--",
                               "etat", "m", "gamma", "0.1:0.4:0.1"], env=grappe.env,
                              capture_output=True, text=True, timeout=DELAI)
        b.vrai(rate.returncode != 0, f"une part ratée fait échouer le script : {rate.returncode}")
        b.vrai(not os.path.exists(os.path.join(rep, "rate.csv")),
               "une part ratée : aucun fichier réuni")

        # Les mauvais mots du script sont refusés avant toute soumission.
        for mots, dit in ((["--parties", "0", "--"] + MOTS, "--parties 0"),
                          (["--mesure", mesure, "--"] + MOTS + ["partie", "1/2"], "partie"),
                          (["--mesure", mesure], "les mots de la courbe manquent")):
            refus = subprocess.run(["bash", SCRIPT] + mots, env=grappe.env, capture_output=True,
                                   text=True, timeout=DELAI)
            b.vrai(refus.returncode == 2 and dit in refus.stderr,
                   f"refusé avec le statut 2 et « {dit} » : {refus.returncode} {refus.stderr!r}")
    finally:
        grappe.arrete()
        shutil.rmtree(rep, ignore_errors=True)
    b.vrai(not any(vivant(p.pid) for p in grappe.processus), "la grappe est arrêtée")


if __name__ == "__main__":
    h.execute("grappe", corps, sys.argv[1], sys.argv[2])
