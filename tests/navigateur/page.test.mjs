// tests/navigateur/page.test.mjs — la page se charge sans erreur, ses données
// arrivent compressées, les mots de l'adresse deviennent la ligne de
// commande : la transcription entière, du démarrage à la fermeture, est celle
// du programme du bureau lancé avec les mêmes mots, erreurs comprises.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { HAUTEUR, LARGEUR, banc, bureauSansFenetre, ouvre } from './outils.mjs';

const essai = banc();

test('la page se charge sans erreur, données compressées, programme en marche', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur);
    await vue.attendCycles(3);
    assert.deepEqual(vue.erreurs, [], 'erreurs de la console ou des scripts');
    for (const fichier of ['vorn2.data', 'vorn2.wasm', 'vorn2.js']) {
        const r = vue.reponses[fichier];
        assert.ok(r, `${fichier} demandé`);
        assert.equal(r.status(), 200, `${fichier} : statut HTTP`);
        assert.equal(r.headers()['content-encoding'], 'gzip', `${fichier} servi compressé`);
    }
    const { erreur } = await vue.flux();
    assert.match(erreur, /Initialisation horloge SDL\nSimulation graphique du système\n$/);
    // Les boutons qui remplacent les raccourcis du navigateur sont actifs.
    for (const id of ['charger', 'enregistrer', 'recharger', 'f11', 'f12', 'arreter'])
        assert.equal(await vue.page.isDisabled('#' + id), false, `#${id} actif`);
    const reserve = await vue.page.textContent('#reserve');
    for (const raccourci of ['Ctrl+N', 'Ctrl+T', 'Ctrl+W', 'F11', 'F12'])
        assert.ok(reserve.includes(raccourci), `la page dit quoi faire de ${raccourci}`);
    await vue.ferme();
});

test('les boutons de la page font ce que font les raccourcis gardés par le navigateur', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });
    const apres = async (faire, flux, attendu) => {
        const avant = (await vue.flux())[flux];
        await faire();
        const tout = (await vue.attend(flux, attendu, avant.split(attendu).length))[flux];
        return tout.slice(avant.length);
    };
    // F12 et F11 : × 3,1 puis × 1,1, tronqués.
    assert.equal(await apres(() => vue.page.click('#f12'), 'erreur', 'duree = 309\n'), 'duree = 309\n');
    assert.equal(await apres(() => vue.page.click('#f11'), 'erreur', 'duree = 339\n'), 'duree = 339\n');
    // Ctrl+N : l'expérience préparée « nn ».
    await vue.page.selectOption('#experience', 'n');
    assert.match(await apres(() => vue.page.click('#charger'), 'erreur', 'Initialisation des positions nn\n'),
                 /^Réinitialisation du système\nInitialisation des paramètres nn\n/);
    // Maj+Ctrl+W puis Maj+W : enregistrer et recharger l'emplacement « w ».
    await vue.page.selectOption('#emplacement', 'w');
    assert.equal(await apres(() => vue.page.click('#enregistrer'), 'erreur', 'Ecriture des positions w\n'),
                 'Sauvegarde du système\nEcriture des paramètres w\nEcriture des positions w\n');
    assert.match(await apres(() => vue.page.click('#recharger'), 'erreur', 'Initialisation des positions w\n'),
                 /^Réinitialisation du système\nInitialisation des paramètres w\n/);
    // Le bouton garde le focus : le clavier reste à la page.
    assert.equal(await vue.page.evaluate(() => document.activeElement.id), 'recharger');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

// Mots de l'adresse ; le bureau reçoit les mêmes sur sa ligne de commande.
// vu : ce que la sortie standard doit montrer (le bureau ne fait que la
// même chose ; un mot inconnu n'y laisse aucune trace).
const ADRESSES = [
    { nom: 'nombre et équation', mots: [['nombre', '300'], ['equation', '2']],
      vu: /Option nombre valide, nombre = 300\n[^]*Option equation valide, equation = 2\n/ },
    { nom: 'valeurs hors limites', mots: [['duree', '700'], ['soliton', '49'], ['dt', '0.00301']],
      vu: /duree non valide[^]*soliton non valide[^]*dt non valide/ },
    { nom: 'valeur qui n\'est pas un nombre', mots: [['nombre', 'abc']],
      vu: /^Option nombre non valide, nombre = 150\n\toption nombre : 0.0 < nombre < 601\n/ },
    { nom: 'mot inconnu et mot sans valeur', mots: [['vitesse', '3'], ['nombre']],
      vu: /^Dissipation = / },
    { nom: 'écritures de l\'adresse', mots: [['support', ' 0'], ['duree', '50%']],
      vu: /^Option support valide, support = 0\nOption duree valide, duree = 50\n/ },
];

for (const { nom, mots, vu } of ADRESSES) {
    test(`adresse : ${nom} — même transcription que le bureau`, async () => {
        const vue = await ouvre(essai.navigateur, essai.serveur, { mots });
        const web = await vue.arrete();
        assert.equal(await vue.statut(), 0, 'statut de sortie dans la page');
        assert.deepEqual(vue.erreurs, []);
        await vue.ferme();
        const bureau = await bureauSansFenetre(mots.flat());
        assert.equal(bureau.statut, 0, 'statut de sortie du bureau');
        assert.match(web.sortie, vu);
        assert.equal(web.sortie, bureau.sortie, 'sortie standard');
        assert.equal(web.erreur, bureau.erreur, 'sortie d\'erreur');
    });
}

test('adresse ?aide : l\'aide, puis l\'arrêt avec le statut 1, comme au bureau', async () => {
    const mots = [['nombre', '12'], ['aide']];
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots, attendre: false });
    const web = await vue.attend('page', 's\'est arrêté (statut');
    assert.equal(await vue.statut(), 1);
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
    const bureau = await bureauSansFenetre(mots.flat());
    assert.equal(bureau.statut, 1);
    assert.match(bureau.sortie, /AIDE DE Vorn2/);
    assert.equal(web.sortie, bureau.sortie, 'sortie standard');
    assert.equal(web.erreur, bureau.erreur, 'sortie d\'erreur');
});

// Rapport d'Échap : la taille de la fenêtre du programme et la souris
// relevée au dernier tic.
const RAPPORT = /\(\*controleur\)\.graphique\.fenetreY = (\d+)\n\(\*controleur\)\.commandes\.sourisY = (-?\d+)\n\(\*controleur\)\.graphique\.fenetreX = (\d+)\n\(\*controleur\)\.commandes\.sourisX = (-?\d+)\n/g;

async function rapport(vue) {
    const avant = (await vue.flux()).erreur.match(RAPPORT)?.length ?? 0;
    await vue.touches('Escape');
    const { erreur } = await vue.attend('erreur', 'fenetreX / sourisX', avant + 1);
    const m = [...erreur.matchAll(RAPPORT)].pop();
    return { fenetre: [Number(m[3]), Number(m[1])], souris: [Number(m[4]), Number(m[2])] };
}

// Le canevas suit la scène, compté en pixels CSS, jamais sous la taille de
// départ de la fenêtre du bureau : le panneau garde sa taille quelle que soit
// la densité de l'écran, et grandit avec le zoom du navigateur (une densité
// double sur une page deux fois plus étroite).
test('le canevas suit la scène en pixels CSS, jamais sous 868 × 626', async () => {
    for (const densite of [1, 3]) {
        const vue = await ouvre(essai.navigateur, essai.serveur, { largeur: 900, hauteur: 700, densite });
        for (const [largeur, hauteur] of [[1280, 900], [900, 700], [640, 520]]) {
            await vue.page.setViewportSize({ width: largeur, height: hauteur });
            await vue.attendCycles(3);
            const c = await vue.cadre();
            const scene = await vue.page.evaluate(() => {
                const s = document.getElementById('scene');
                return [s.clientWidth, s.clientHeight];
            });
            const attendue = [Math.max(LARGEUR, scene[0]), Math.max(HAUTEUR, scene[1])];
            assert.deepEqual([c.width, c.height], attendue, `canevas, page ${largeur} × ${hauteur}`);
            assert.ok(Number.isInteger(c.x) && Number.isInteger(c.y), `canevas calé sur les pixels : ${c.x}, ${c.y}`);
            // Le programme a relevé la taille, et la souris, en pixels CSS.
            await vue.pointe(100, 50);
            const r = await rapport(vue);
            assert.deepEqual(r.fenetre, attendue, `fenêtre du programme, densité ${densite}`);
            assert.deepEqual(r.souris, [100, 50], `souris, densité ${densite}`);
            // Un pixel du canevas par pixel CSS.
            const pixels = await vue.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
            assert.deepEqual(pixels, attendue, 'pixels du canevas');
        }
        assert.deepEqual(vue.erreurs, []);
        await vue.ferme();
    }
});
