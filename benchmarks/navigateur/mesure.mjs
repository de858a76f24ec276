// benchmarks/navigateur/mesure.mjs — Vorn2 dans Chromium contre le bureau,
// dans la même exécution :
//  1. le pas de temps à la plus forte charge (601 pendules, 601 pas) : la
//     page vorn2pas.html, qui calcule en C pur (un pendule à la fois, le
//     sinus de SLEEF en ligne), et la même voie mesurée en natif par Google
//     Benchmark (vorn2bench, BM_PasDeTempsJeu/c), même charge
//     (benchmarks/charge.h), en ns par pendule et par pas ; objectif : au
//     plus 1,3 fois le natif. Le pas natif avec les vecteurs du processeur
//     (BM_PasDeTemps) est donné à côté, et la part d'un tic de 110 ms que
//     prennent les 601 pas de la page ;
//  2. le cycle le plus lourd dans la vraie page (vorn2.html?nombre=601&duree=601,
//     courant allumé), dessiné comme la page le choisit (sous SwiftShader, le
//     rendu logiciel de la SDL), en 868 × 626 et en 1920 × 1080 ; objectif :
//     moins de 25 ms. Le cycle natif (BM_Cycle, rendu logiciel de la SDL) est
//     donné à côté ;
//  3. le temps réel à la même charge, en 1920 × 1080 : l'horloge du modèle
//     (F6, « (*moteurs).chrono ») lue deux fois à 15 s d'écart, contre
//     duree × dt par tic de 110 ms ; avec le rendu de la page, puis avec WebGL
//     sur SwiftShader (le choix d'avant, forcé en faisant passer SwiftShader
//     pour une carte graphique). Objectif : au moins 0,95 ; à lancer aussi
//     sur deux cœurs, comme un petit portable :
//       taskset -c 0,1 node benchmarks/navigateur/mesure.mjs temps-reel
//
// Usage : bash scripts/mesure_web.sh   (construit, puis lance ce script)
//         node benchmarks/navigateur/mesure.mjs temps-reel   (la mesure 3 seule)
// Une mesure, jamais un test : rien n'échoue sur un chiffre, le bilan le dit.

import { spawnSync } from 'node:child_process';
import path from 'node:path';

import { CONSTRUCTION, TRAVAIL, demarreServeur, lanceNavigateur, ouvre } from '../../tests/navigateur/outils.mjs';

const REPETITIONS = 3; // de Google Benchmark, par manche
const MANCHES = 3; // natif puis navigateur, tour à tour : la charge de la machine touche les deux
const CYCLES = 60; // mesurés, après 10 cycles de mise en régime
const RAPPORT_PAS_MAX = 1.3;
const CYCLE_MAX_MS = 25;
const TEMPS_REEL_MIN = 0.95;
const SECONDES_TEMPS_REEL = 15;
const PERIODE_MS = 110; // un tic du programme
const PENDULES_PAS = 601 * 601; // la plus forte charge d'un tic

function natif(filtre) {
    const r = spawnSync(path.join(CONSTRUCTION, 'release', 'vorn2bench'),
                        [`--benchmark_filter=${filtre}`, `--benchmark_repetitions=${REPETITIONS}`,
                         '--benchmark_report_aggregates_only=true', '--benchmark_format=json'],
                        { cwd: TRAVAIL, env: { ...process.env, VORN2_TRAVAIL: TRAVAIL }, encoding: 'utf8',
                          maxBuffer: 1 << 24 });
    if (r.status !== 0)
        throw new Error(`vorn2bench : statut ${r.status}\n${r.stderr}`);
    // Google Benchmark écrit NaN (coefficient de variation d'un compteur nul).
    const mesures = JSON.parse(r.stdout.replace(/\bNaN\b/g, 'null')).benchmarks;
    return mesures.filter((b) => b.aggregate_name === 'median');
}

async function pasNavigateur(navigateur, serveur) {
    const ctx = await navigateur.newContext();
    const page = await ctx.newPage();
    const ligne = new Promise((resoudre) => page.on('console', (m) => {
        if (m.text().startsWith('ns_par_pendule_pas'))
            resoudre(m.text());
    }));
    await page.goto(serveur.adresse.replace('vorn2.html', 'vorn2pas.html'));
    const m = /mediane ([\d.]+) minimum ([\d.]+)/.exec(await ligne);
    await ctx.close();
    return { mediane: Number(m[1]), minimum: Number(m[2]) };
}

async function cycleNavigateur(navigateur, serveur, largeur, hauteur) {
    const vue = await ouvre(navigateur, serveur, { mots: [['nombre', '601'], ['duree', '601']],
                                                   largeur: largeur + 40, hauteur: hauteur + 300 });
    await vue.canevasDe(largeur, hauteur);
    await vue.touches('Right'); // le courant fait tourner toute la chaîne
    const durees = await vue.page.evaluate((n) => new Promise((fini) => {
        const vues = [];
        Module.vorn2Cycle = (ms) => {
            vues.push(ms);
            if (vues.length === n + 10) {
                Module.vorn2Cycle = null;
                fini(vues.slice(10));
            }
        };
    }), CYCLES);
    await vue.ferme();
    durees.sort((a, b) => a - b);
    const moyenne = durees.reduce((a, b) => a + b, 0) / durees.length;
    return { mediane: durees[durees.length >> 1], moyenne, maximum: durees[durees.length - 1] };
}

// Le temps réel de la page à la plus forte charge, en 1920 × 1080 : le temps
// du modèle écoulé contre celui que donneraient des tics de 110 ms, et les
// tics par seconde. webgl : SwiftShader passe pour une carte graphique.
async function tempsReel(navigateur, serveur, webgl) {
    const contexte = await navigateur.newContext({ viewport: { width: 1920 + 360, height: 1080 + 120 } });
    if (webgl)
        await contexte.addInitScript(() => {
            const lit = WebGLRenderingContext.prototype.getParameter;
            WebGLRenderingContext.prototype.getParameter = function (p) {
                return p === 0x9246 ? 'ANGLE (mesure, carte graphique)' : lit.call(this, p);
            };
        });
    const vue = await ouvre(navigateur, serveur, { mots: [['nombre', '601'], ['duree', '601']], contexte });
    await vue.canevasDe(1920, 1080);
    const rendu = await vue.page.evaluate(() => UTF8ToString(Module._navigateurRendu()));
    await vue.touches('Right'); // le courant fait tourner toute la chaîne
    await vue.attendCycles(10); // mise en régime
    const releve = async () => {
        const n = (await vue.flux()).sortie.split('chrono').length;
        await vue.touches('F6');
        const t = await vue.page.evaluate((k) => new Promise((fini) => {
            const regarde = () => {
                const sortie = Module.vorn2Transcription.filter((l) => l[0] === 'sortie').map((l) => l[1]).join('\n');
                if (sortie.split('chrono').length > k)
                    fini(performance.now());
                else
                    setTimeout(regarde, 5);
            };
            regarde();
        }), n);
        const lignes = (await vue.flux()).sortie.match(/chrono = +(-?\d+\.\d+)/g);
        return { t, chrono: Number(/(-?\d+\.\d+)$/.exec(lignes[lignes.length - 1])[1]) };
    };
    await vue.page.evaluate(() => {
        window.ticsMesure = 0;
        Module.vorn2Cycle = () => { window.ticsMesure++; };
    });
    const a = await releve();
    await new Promise((fini) => setTimeout(fini, SECONDES_TEMPS_REEL * 1000)); // la durée mesurée
    const b = await releve();
    const comptes = await vue.page.evaluate(() => window.ticsMesure);
    await contexte.close();
    const reel = (b.t - a.t) / 1000;
    const attendu = (reel * 1000 / PERIODE_MS) * 601 * 0.0011;
    return { rendu, rapport: (b.chrono - a.chrono) / attendu, ticsParSeconde: comptes / reel };
}

const f = (x, n = 2) => x.toFixed(n).replace('.', ',');

const mediane = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];

async function mesureTempsReel(navigateur, serveur) {
    const coeurs = (await import('node:os')).availableParallelism();
    console.log(`Temps réel, 601 pendules × 601 pas, 1920 × 1080, ${coeurs} cœurs pour le navigateur ` +
                `(temps du modèle / temps attendu des tics de ${PERIODE_MS} ms)`);
    let tenu = true;
    for (const webgl of [false, true]) {
        const r = await tempsReel(navigateur, serveur, webgl);
        console.log(`  ${webgl ? 'WebGL sur SwiftShader (le choix d\'avant)' : 'rendu choisi par la page'} ` +
                    `(${r.rendu}) : ${f(r.rapport)} du temps réel, ${f(r.ticsParSeconde, 1)} tics par seconde ` +
                    `(9,1 en temps réel)` + (webgl ? '' : ` (objectif ≥ ${f(TEMPS_REEL_MIN)})`));
        if (!webgl)
            tenu = r.rapport >= TEMPS_REEL_MIN;
    }
    return tenu;
}

const serveur = await demarreServeur();
const navigateur = await lanceNavigateur();
let bilan = true;
try {
    if (process.argv[2] === 'temps-reel') {
        bilan = await mesureTempsReel(navigateur, serveur);
    } else {
        console.log('Pas de temps, 601 pendules × 601 pas (ns par pendule et par pas, médianes)');
        const rapports = [];
        const parts = [];
        for (let manche = 1; manche <= MANCHES; manche++) {
            const natifs = natif('BM_PasDeTemps$|BM_PasDeTempsJeu/c$');
            const ns = (nom) => natifs.find((b) => b.run_name === nom).ns_par_pendule_pas * 1e9;
            const pasC = ns('BM_PasDeTempsJeu/c');
            const pas = await pasNavigateur(navigateur, serveur);
            rapports.push(pas.mediane / pasC);
            parts.push(pas.mediane * PENDULES_PAS * 1e-6 / PERIODE_MS);
            console.log(`  manche ${manche} : natif en C pur (BM_PasDeTempsJeu/c) ${f(pasC)}, ` +
                        `Chromium (vorn2pas.html) ${f(pas.mediane)} (minimum ${f(pas.minimum)}), ` +
                        `rapport ${f(pas.mediane / pasC)} ; natif vectoriel (BM_PasDeTemps) ` +
                        `${f(ns('BM_PasDeTemps'))}`);
        }
        console.log(`  601 pas de 601 pendules dans la page : ${f(100 * mediane(parts), 0)} % d'un tic ` +
                    `de ${PERIODE_MS} ms (médiane des manches)`);
        const rapport = mediane(rapports);
        console.log(`  rapport navigateur / natif, médiane des manches : ${f(rapport)} ` +
                    `(objectif ≤ ${f(RAPPORT_PAS_MAX, 1)})`);
        bilan &&= rapport <= RAPPORT_PAS_MAX;

        const cyclesNatifs = natif('BM_Cycle/');

        console.log('Cycle le plus lourd, 601 pendules × 601 pas, dessin compris (ms)');
        for (const [largeur, hauteur] of [[868, 626], [1920, 1080]]) {
            const c = await cycleNavigateur(navigateur, serveur, largeur, hauteur);
            const n = cyclesNatifs.find((b) => b.run_name === `BM_Cycle/${largeur}/${hauteur}`);
            console.log(`  ${largeur} × ${hauteur} : Chromium, rendu de la page : médiane ${f(c.mediane, 1)}, ` +
                        `moyenne ${f(c.moyenne, 1)}, maximum ${f(c.maximum, 1)} (objectif < ${CYCLE_MAX_MS}) ; ` +
                        `natif, rendu logiciel de la SDL : ${f(n.real_time, 1)}`);
            bilan &&= c.mediane < CYCLE_MAX_MS;
        }
        bilan = (await mesureTempsReel(navigateur, serveur)) && bilan;
    }
} finally {
    await navigateur.close();
    serveur.arrete();
}
console.log(bilan ? 'Objectifs tenus.' : 'Un objectif n\'est pas tenu.');
